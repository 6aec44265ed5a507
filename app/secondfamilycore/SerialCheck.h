#pragma once
// The check of a logger or adapter serial number typed by the user.
#include <QString>

#include <cstdint>

// "" when text is a valid serial (nine digits, not all zeros), else the
// message to show.
QString checkSerialNumber(const QString& text);

// The serial as it goes on the wire and into file names: nine digits with
// leading zeros.
QString serialText9(int32_t serial);
