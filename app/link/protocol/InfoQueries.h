#pragma once
// The queries of the information readers. Each shows the no-response warning
// and raises NoReply when no reply comes, so that a reader ends quietly.
#include <QString>

#include <exception>

#include "app/link/protocol/LinkMessages.h"

namespace inforeaders {

// A query that got no reply: its warning has been shown.
struct NoReply {};

// A one-line reply, returned (it also stays in ReplyStr).
QString askLine(const QString& command);
// A reply of fields, left in ReplyField.
void askFields(const QString& command);
// A reply that is one line of text (a comment).
QString askTextLine(const QString& command);

// Runs a reader (a callable returning bool): false after a query without
// reply, whose warning has been shown, and false with the transfer-error
// message when anything else goes wrong (a bad reply field, a code outside its
// table).
template <typename Read>
bool runInfoReader(Read&& read) {
  try {
    return read();
  } catch (const NoReply&) {
    return false;
  } catch (const std::exception&) {
    showTransferError();
    return false;
  }
}

}  // namespace inforeaders
