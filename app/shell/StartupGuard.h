#pragma once
// The start-up guard: decides, before anything is read or opened, whether
// this copy of the program may run.
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "app/shell/MainGlobals.h"
#include "platform/CodePage.h"

class QWidget;

// True when the program may start. Otherwise it has shown the reason in a
// message box: no top-level window of its own, a second copy of the program,
// or one of the maker's other programs running as the same user.
bool checkStartup();

// Visits one top-level window: a window with a parent is passed over (1);
// for any other the process number is kept in OwnProcessId, and a window of
// the program's GUI thread stops the walk (0).
int32_t enumOwnWindowProc(QWidget* window, int32_t parameter);

// The text held in a zero-terminated code-page byte buffer.
QString byteArrayToStr(const QByteArray& bytes);
// A lead byte of a two-byte character of the code page (0x81-0x9F, 0xE0-0xFC).
using platform::isLeadByte;
