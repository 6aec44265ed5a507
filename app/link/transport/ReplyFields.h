#pragma once
// How a reply line is taken apart, the same on both transports: fields are
// separated by "," or ";", LF ends the reply, other control bytes are
// skipped, and every other byte is one character of the code page.
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int ReplyFieldCount = 71;
using ReplyFieldArray = std::array<QString, ReplyFieldCount>;

class ReplyFieldSplitter {
 public:
  // Starts a reply: field 0 empty, the other fields untouched until the
  // reply reaches them.
  explicit ReplyFieldSplitter(ReplyFieldArray& fields);
  // Takes one byte; true when it ended the reply (LF). Fields beyond the
  // last one of the array are dropped.
  bool feed(uint8_t byte);
  // The index of the field being filled (ReplyFieldCount once the reply ran
  // past the last field).
  int index() const { return index_; }

 private:
  ReplyFieldArray& fields_;
  int index_ = 0;
};
