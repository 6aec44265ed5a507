#pragma once
// Text as files and devices of the original platform hold it: the Japanese
// system code page (CP932), in which ASCII is unchanged and a character takes
// one or two bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace platform {

// The bytes of a text in the code page; a character that the code page lacks
// becomes "?".
QByteArray toCodePage(const QString& text);
// The bytes of one character (one or two bytes; "?" when the code page lacks it).
QByteArray charToCodePage(QChar c);
// A text decoded from code-page bytes, double-byte characters intact; a byte
// sequence that is not valid in the code page gives U+FFFD for each byte.
QString fromCodePage(QByteArrayView bytes);
// One byte taken on its own as a code-page character: ASCII as it is, the
// single-byte katakana as their characters, a lead byte of a double-byte
// character (which means nothing alone) as U+FFFD.
QChar codePageByteChar(uint8_t byte);
// A lead byte of a two-byte character of the code page (0x81-0x9F, 0xE0-0xFC).
inline bool isLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Text that goes into a command line to a device: control characters
// (below 32, and 127) removed, so that nothing of the text can end the line
// early or carry a byte the device would act on.
QString withoutControlChars(const QString& text);
// As withoutControlChars, and without the field separators "," and ";" of
// the device protocol: for a value that must stay one field.
QString deviceFieldText(const QString& text);

}  // namespace platform
