#pragma once
// The readers of what describes a recording before it is downloaded: for a
// logger on a communication base they ask the logger and fill the two source
// headers LoggerChInfo; for the memory of a base or of the adapter they fill
// one entry of BaseMemoryTable, from which a download later copies the
// headers. A query without reply shows the no-response warning; a reply
// field that is no number of its field, or a code outside its table, shows
// the transfer-error message; the reader then returns false.
#include <QString>

#include <cstdint>

// LoggerChInfo and the download selection for the next download pass: from
// the memory entry MemoryEntryNo when LoadFromMemory is set, as filled
// already for the adapter's direct download, else from the logger.
bool ReadChInfo();
// Entry (0..31) of a base's memory.
bool ReadInfoVesk(uint8_t entry);
// Entry (0..31) of the adapter's memory, with CH1's scaling and alarm in MoxxCond.
bool ReadInfoWexa(uint8_t entry);
// ":comment?" as a text line; false without message when it cannot be sent,
// with the no-response warning when no line comes.
bool ReadCommentFromLogger(QString& text);

// The unit rule: "-1" or a number above 8 is unit 5 (no unit text); 0..8
// stay. Raises BadReply for anything else.
uint8_t unitCodeFromReply(const QString& text);
// The unit text of a unit code: UnitStr below 9, else empty.
QString unitTextOf(int code);
