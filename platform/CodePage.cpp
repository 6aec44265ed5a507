#include "platform/CodePage.h"

#include <iconv.h>

#include <vector>

namespace {

constexpr const char* kCodePage = "CP932";

// Runs one conversion with a fresh conversion state. Returns false when iconv
// refuses the input (invalid or incomplete sequence) or is unavailable.
bool convert(const char* from, const char* to, const QByteArray& in, QByteArray& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buffer(static_cast<size_t>(in.size()) * 4 + 8);
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = static_cast<size_t>(in.size());
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || srcLeft != 0) return false;
  out = QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size() - dstLeft));
  return true;
}

}  // namespace

namespace platform {

QByteArray charToCodePage(QChar c) {
  const ushort u = c.unicode();
  if (u < 0x80) return QByteArray(1, static_cast<char>(u));
  QByteArray out;
  if (convert("UTF-8", kCodePage, QString(c).toUtf8(), out) && !out.isEmpty()) return out;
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

QString fromCodePage(const QByteArray& bytes) {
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
    // Try the character as one byte, then as two.
    QByteArray out;
    if (convert(kCodePage, "UTF-8", bytes.mid(i, 1), out)) {
      text.append(QString::fromUtf8(out));
      ++i;
    } else if (i + 1 < bytes.size() && convert(kCodePage, "UTF-8", bytes.mid(i, 2), out)) {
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
