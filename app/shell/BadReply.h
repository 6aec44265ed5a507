#pragma once
// A value that came from a device or a stored record and is not what its
// field allows (a number that is none, a code outside its table). Raised
// where the value is taken, so that the reader that asked for it ends as a
// transfer error instead of indexing or scaling with it.
#include <stdexcept>

class BadReply : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
