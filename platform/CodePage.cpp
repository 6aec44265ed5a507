#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>

namespace {

constexpr const char* kCodePage = "CP932";

enum class Direction { FromCodePage, ToCodePage };

// The two conversions of this thread, opened on first use: opening one costs
// far more than converting a character.
struct Descriptors {
  iconv_t fromCodePage = iconv_open("UTF-8", kCodePage);
  iconv_t toCodePage = iconv_open(kCodePage, "UTF-8");
  Descriptors() = default;
  Descriptors(const Descriptors&) = delete;
  Descriptors& operator=(const Descriptors&) = delete;
  ~Descriptors() {
    for (iconv_t cd : {fromCodePage, toCodePage}) {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  }
};

// Runs one conversion of a character (at most a few bytes) from the initial
// conversion state. Returns false when iconv refuses the input (invalid or
// incomplete sequence) or is unavailable.
bool convert(Direction direction, QByteArrayView in, QByteArray& out) {
  thread_local Descriptors descriptors;
  iconv_t cd =
      direction == Direction::FromCodePage ? descriptors.fromCodePage : descriptors.toCodePage;
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[32];
  if (static_cast<size_t>(in.size()) * 4 > sizeof buffer) return false;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = static_cast<size_t>(in.size());
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  if (rc == static_cast<size_t>(-1) || srcLeft != 0) return false;
  out = QByteArray(buffer, static_cast<qsizetype>(sizeof buffer - dstLeft));
  return true;
}

}  // namespace

namespace platform {

QByteArray charToCodePage(QChar c) {
  const ushort u = c.unicode();
  if (u < 0x80) return QByteArray(1, static_cast<char>(u));
  QByteArray out;
  if (convert(Direction::ToCodePage, QString(c).toUtf8(), out) && !out.isEmpty()) return out;
  return QByteArray("?");
}

QByteArray toCodePage(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      out.append(static_cast<char>(c.unicode()));
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      // Outside the basic plane: the code page has none of these.
      out.append('?');
      ++i;
    } else {
      out.append(charToCodePage(c));
    }
  }
  return out;
}

QString fromCodePage(QByteArrayView bytes) {
  // Most texts are ASCII alone, which reads as it is.
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  QString text;
  text.reserve(bytes.size());
  qsizetype i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes.at(i));
    if (b < 0x80) {
      text.append(QChar(b));
      ++i;
      continue;
    }
    // Try the character as one byte, then as two; a lead byte alone is
    // never a character.
    QByteArray out;
    if (!isLeadByte(b) && convert(Direction::FromCodePage, bytes.sliced(i, 1), out)) {
      text.append(QString::fromUtf8(out));
      ++i;
    } else if (i + 1 < bytes.size() && convert(Direction::FromCodePage, bytes.sliced(i, 2), out)) {
      text.append(QString::fromUtf8(out));
      i += 2;
    } else {
      text.append(QChar(QChar::ReplacementCharacter));
      ++i;
    }
  }
  return text;
}

QChar codePageByteChar(uint8_t byte) {
  if (byte < 0x80) return QChar(byte);
  if (byte >= 0xA1 && byte <= 0xDF) return QChar(static_cast<ushort>(0xFF61 + (byte - 0xA1)));
  return QChar(QChar::ReplacementCharacter);
}

QString withoutControlChars(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() < 32 || c.unicode() == 127) continue;
    out.append(c);
  }
  return out;
}

QString deviceFieldText(const QString& text) {
  QString out = withoutControlChars(text);
  out.remove(QLatin1Char(','));
  out.remove(QLatin1Char(';'));
  return out;
}

}  // namespace platform
