#pragma once
// The queries of the information readers. Each shows the no-response warning
// and raises NoReply when no reply comes, so that a reader ends quietly.
#include <QString>

namespace inforeaders {

// A query that got no reply: its warning has been shown.
struct NoReply {};

// A one-line reply, returned (it also stays in ReplyStr).
QString askLine(const QString& command);
// A reply of fields, left in ReplyField.
void askFields(const QString& command);
// A reply that is one line of text (a comment).
QString askTextLine(const QString& command);

}  // namespace inforeaders
