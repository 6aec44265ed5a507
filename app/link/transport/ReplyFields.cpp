/*
 * Splits a reply byte by byte into the caller's array, with index_ marking the current field.
 */
#include "app/link/transport/ReplyFields.h"

#include "platform/CodePage.h"

ReplyFieldSplitter::ReplyFieldSplitter(ReplyFieldArray& fields) : fields_(fields) {
  fields_[0].clear();
}

bool ReplyFieldSplitter::feed(uint8_t byte) {
  if (byte == 10) return true;
  if (byte == ';' || byte == ',') {
    // Stops at ReplyFieldCount, so an overlong reply is still consumed up to its LF.
    if (index_ < ReplyFieldCount) ++index_;
    if (index_ < ReplyFieldCount) fields_[static_cast<size_t>(index_)].clear();
    return false;
  }
  if (byte < 32) return false;
  if (index_ < ReplyFieldCount)
    fields_[static_cast<size_t>(index_)].append(platform::codePageByteChar(byte));
  return false;
}
