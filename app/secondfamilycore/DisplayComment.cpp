#include "app/secondfamilycore/DisplayComment.h"

#include <exception>

#include "app/shell/InputHelpers.h"
#include "platform/CodePage.h"

namespace {

// The character as the comment holds it, or a null character when it is
// dropped.
QChar keptChar(QChar c) {
  const QByteArray bytes = platform::charToCodePage(c);
  if (bytes.size() != 1) return QChar();
  const int code = static_cast<uint8_t>(bytes[0]);
  if (code < 32 || code > 125 || !isCommentChar(static_cast<int16_t>(code))) return QChar();
  // A character the code page lacks came back as "?", and "?" is what the
  // logger will show.
  return QChar(static_cast<char16_t>(code));
}

}  // namespace

int16_t convertDisplayComment(QString& text) {
  int16_t flags = 0;
  try {
    QString result;
    for (qsizetype i = 0; i < text.size() && result.size() <= DisplayCommentMaxChars; ++i) {
      const QChar kept = keptChar(text[i]);
      if (kept.isNull())
        flags |= DisplayCommentDropped;
      else
        result.append(kept);
    }
    if (result.size() > DisplayCommentMaxChars) {
      result.truncate(DisplayCommentMaxChars);
      flags |= DisplayCommentCut;
    }
    text = result;
    return flags;
  } catch (const std::exception&) {
    text.clear();
    return static_cast<int16_t>(flags | DisplayCommentFailed);
  }
}
