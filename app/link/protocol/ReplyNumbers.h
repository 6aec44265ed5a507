#pragma once
// Numbers in device replies. A reply field is a number when it holds, with
// blanks around it allowed, an optional sign, digits and an optional
// fraction. Whole-number fields are rounded halves to even and must fit the
// field they go into; a code that indexes a table or drives a loop must lie
// in its range. A field that is none of this is a bad reply, raised as
// BadReply so that the reader ends as a transfer error.
#include <QString>

#include <cstdint>
#include <optional>

#include "app/shell/BadReply.h"

// The number a reply text holds, or nullopt.
std::optional<double> replyNumber(const QString& text);
// The text as a whole number in min..max, or nullopt.
std::optional<int32_t> replyWhole(const QString& text, int32_t min, int32_t max);
// The same, raising BadReply when the text is no such number.
int32_t replyCode(const QString& text, int32_t min, int32_t max);
inline int16_t replyInteger(const QString& text) {
  return static_cast<int16_t>(replyCode(text, INT16_MIN, INT16_MAX));
}
