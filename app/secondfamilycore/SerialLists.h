#pragma once
// The lists of recently used serial numbers in the Settings folder: text
// files of one entry a line (CR LF), the most recent first, at most 128
// lines, each entry once. None of these routines shows a message.
#include <QString>

#include <span>

inline constexpr int SerialListMaxLines = 128;

// The list files.
inline const QString MoxxSerialListFile = QStringLiteral("Moxxserial.ini");
inline const QString WexaSerialListFile = QStringLiteral("Wexaserial.ini");
inline const QString LoadMoxxSerialListFile = QStringLiteral("loadMoxxserial.ini");

// Puts text first in the list: the old lines follow, at most 127 of them,
// without those equal to text (letter case aside). A list that exists but
// cannot be read is left as it was; the new list replaces the old one only
// once it is completely written.
void pushSerialList(const QString& text, const QString& fileName);

// Reads the list's lines into entries from index 0, at most 128; entries past
// the last line read keep their values. False when the file cannot be opened
// or read, or holds more lines than entries can take.
bool readSerialList(const QString& fileName, std::span<QString> entries);

// Line index (0 = the most recent) of the list; empty when the list has no
// such line among its first 128, or cannot be read.
QString readSerialListLine(int index, const QString& fileName);
