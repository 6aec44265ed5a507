#pragma once
// Commands to a wireless logger of the second family through the adapter:
// the adapter passes a line that names the logger (by its nine-digit serial)
// on by radio and returns the logger's answer. Sending a whole measurement
// condition, the clocks of adapter and logger, and the detection of a
// logger that did not answer. The command texts themselves are in the
// family's core (app/secondfamilycore/MoxxCommandText.h).
//
// Every message has the exclamation icon and the title AppTitle.
#include <QString>

#include <cstdint>

#include "app/link/transport/ReplyFields.h"
#include "app/secondfamilycore/MoxxRecords.h"

class QLabel;

// The status line of the window that runs a sequence: the sequence shows its
// step there (and puts the earlier text back where it says so).
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;
};

// A window's status label as the status line.
class LabelStatusLine final : public StatusLine {
 public:
  explicit LabelStatusLine(QLabel* label) : label_(label) {}
  QString text() const override;
  void setText(const QString& text) override;

 private:
  QLabel* label_;
};

// Sends the record to its logger: model and state check (asking before a
// recording is stopped), channel comments, scaling, both clocks, then the
// condition. True when the logger took the condition. The record's values
// are checked before anything is sent. Under the old-firmware rule the
// record's display comment is emptied. The link time-out and the status
// line are put back at the end, and the link is drained.
bool sendMoxxCondition(MoxxCondition& record, StatusLine* status = nullptr);

// The adapter's clock; then, for setMoxxClock, the clock of the record's
// logger. Each line carries its own reading of the computer's clock.
bool setWexaClock();
bool setMoxxClock(const MoxxCondition& record);
// The time text of the computer's clock (the link's clock): year form 3 the
// two-digit year, any other the full year.
QString getPcTimeStr(int16_t yearForm);

// A reply whose field 0 contains "ERR" (the adapter's answer when the logger
// did not answer).
bool isErrReply(const ReplyFieldArray& fields);
// " No response from Mazo or Mebu."
void showNoResponseMsg();

// The texts the sequences show.
QString noAdapterText();
QString commErrorText();  // a comment, clock or runtime step failed
QString loggerFailedText();
