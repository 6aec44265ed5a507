// The code-page codec on any bytes: decoding never yields more characters
// than bytes, and what it yields survives encoding and decoding again, except
// that the mark of an undecodable byte comes back as "?".
#include <QString>

#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = fuzzsupport::bytes(data, size);
  const QString text = platform::fromCodePage(input);
  if (text.size() > input.size()) fuzzsupport::fail("more characters than bytes");

  const QByteArray encoded = platform::toCodePage(text);
  QString expected = text;
  expected.replace(QChar(0xFFFD), QLatin1Char('?'));
  if (platform::fromCodePage(encoded) != expected)
    fuzzsupport::fail("decoded text does not survive a round trip");

  for (const QChar c : text) {
    const QByteArray one = platform::charToCodePage(c);
    if (one.isEmpty() || one.size() > 2) fuzzsupport::fail("a character takes one or two bytes");
  }
  for (size_t i = 0; i < size; ++i) (void)platform::codePageByteChar(data[i]);
  (void)platform::deviceFieldText(text);
  return 0;
}
