// Text export: preparing the value texts and time stamps of the chosen
// channels, and writing the channel information and the rows merged by time.
#include "app/files/TextExport.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLabel>
#include <QProgressBar>

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/files/FileJob.h"
#include "app/files/frmFileAccess.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "platform/CodePage.h"

namespace {

// 0.1 s in days: samples this close to a row's time may join it.
constexpr double kRowTolerance = 1.15740740741E-05 / 10;
// The window's events run (and Esc is looked at) after this many samples or
// lines, and after the last one.
constexpr int kPumpEvery = 256;
// Written text is handed to the file in blocks of about this size.
constexpr qsizetype kWriteBlock = 1 << 20;

// Null when no file window is open, so each use below tests it first.
frmFileAccess* window() { return frmFileAccess::current(); }

// The flag can change while events run, so a test is useful just after pumpEvents. Without a
// window the job cannot be cancelled.
bool cancelRequested() {
  const frmFileAccess* w = window();
  return w != nullptr && w->CancelRequested != 0;
}

void pumpEvents(int times = 1) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

// Values outside the bar's range are ignored. Callers pass a count less one, which matches a bar
// that starts at 0.
void setBar(int64_t value) {
  frmFileAccess* w = window();
  if (w == nullptr) return;
  QProgressBar* bar = w->ProgressBar1;
  if (value >= bar->minimum() && value <= bar->maximum()) bar->setValue(static_cast<int>(value));
}

// The bar counts in int, so a larger maximum is cut to INT32_MAX before the cast.
void setBarRange(int64_t maximum) {
  frmFileAccess* w = window();
  if (w == nullptr) return;
  w->ProgressBar1->setMaximum(static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
  w->ProgressBar1->setValue(0);
}

// Writes the last two decimal digits with a leading zero: 7 gives "07". The value must not be
// negative, and no terminator is added.
void twoDigits(char* out, int v) {
  out[0] = static_cast<char>('0' + (v / 10) % 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// "mm/dd/yy" and "hh:nn:ss" of a row, as formatExportDate and
// formatExportTime write them, straight into bytes (both empty for a date
// outside the calendar).
struct RowDateTime {
  // Neither array is terminated; length, 0 or 8, applies to both, and the bytes are unset while it
  // is 0.
  char date[8];
  char time[8];
  size_t length = 0;
};
RowDateTime rowDateTime(double t) {
  RowDateTime r;
  if (!dateInRange(t)) return r;
  const DateParts p = splitDate(t);
  twoDigits(r.date, p.month);
  r.date[2] = '/';
  twoDigits(r.date + 3, p.day);
  r.date[5] = '/';
  twoDigits(r.date + 6, p.year % 100);
  twoDigits(r.time, p.hour);
  r.time[2] = ':';
  twoDigits(r.time + 3, p.minute);
  r.time[5] = ':';
  twoDigits(r.time + 6, p.second);
  r.length = 8;
  return r;
}

// The texts formatValue gave for the (value, display code) pairs met in a
// job: recorded values repeat a lot (a logger's resolution is coarse), and
// the text depends on nothing else. Open addressing; once half full, new
// pairs are formatted without being kept. A text that does not fit an entry
// is not kept either.
class ValueTextCache {
 public:
  // The view points into an entry or, for a text that was not kept, into latin1_, which the next
  // miss overwrites. The caller must copy the text before asking again.
  QLatin1StringView text(float value, int16_t code) {
    // Comparing bits instead of floats keeps 0 and -0 apart and lets a NaN find its own entry.
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t mask = (1u << kBits) - 1;
    // The multiplication mixes the bits and the shift keeps the top 15, which gives a start index
    // from 0 to 32767.
    uint32_t at = ((bits ^ (static_cast<uint32_t>(code) << 24)) * 2654435761u) >> (32 - kBits);
    // Probing goes on to the next entry and wraps at the end. It must meet a free entry, because
    // no more than 16384 of the 32768 are ever filled.
    for (;; at = (at + 1) & mask) {
      const Entry& e = entries_[at];
      if (!e.used) break;
      if (e.bits == bits && e.code == code) return QLatin1StringView(e.chars, e.length);
    }
    // formatValue may change its argument, so it gets a copy.
    float copy = value;
    latin1_ = formatValue(copy, code).toLatin1();
    // The size test also guards the memcpy into chars and keeps the length within its single byte.
    if (kept_ < (1u << (kBits - 1)) &&
        latin1_.size() <= static_cast<qsizetype>(sizeof(Entry::chars))) {
      Entry& e = entries_[at];
      e.used = true;
      e.bits = bits;
      e.code = code;
      e.length = static_cast<uint8_t>(latin1_.size());
      std::memcpy(e.chars, latin1_.constData(), static_cast<size_t>(latin1_.size()));
      ++kept_;
    }
    return QLatin1StringView(latin1_);
  }

 private:
  static constexpr int kBits = 15;
  struct Entry {
    uint32_t bits = 0;
    int16_t code = 0;
    bool used = false;
    uint8_t length = 0;
    char chars[24] = {};
  };
  // A vector puts the table, about a megabyte, on the heap, as the cache itself is a local
  // variable of prepareTextData.
  std::vector<Entry> entries_ = std::vector<Entry>(size_t{1} << kBits);
  uint32_t kept_ = 0;
  QByteArray latin1_;
};

// Kinds 0 and 1 are the first two columns of a line; other kinds are channel columns, which are
// wider.
int padWidth(int kind) { return kind == 0 || kind == 1 ? 12 : 26; }

// One cell of a value row: the delimiter (unless first), then the text,
// padded in front with the blank delimiter.
void appendCell(std::string& line, char delimiter, std::string_view text, int kind, bool first) {
  if (!first) line.push_back(delimiter);
  if (delimiter == ' ') {
    const size_t width = static_cast<size_t>(padWidth(kind));
    if (text.size() < width) line.append(width - text.size(), ' ');
  }
  line.append(text);
}

// The position of an interval code in IntervalLabel.
int intervalLabelIndex(int code) {
  if (code == 14) return 0;
  if (code == 15) return 15;
  return code + 1;
}

// The cells of one line of the channel block, joined.
QString joinCells(const QStringList& cells, QChar delimiter) {
  QString line;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (i > 0) line.append(delimiter);
    line.append(PadCell(cells[i], i == 0 ? 0 : i == 1 ? 1 : 2));
  }
  return line;
}

// The sensor kinds with an upper limit and a result, and with a lower limit.
bool hasUpperLimit(int16_t kind) {
  return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 10;
}
// These kinds are a subset of those above: 5 and 10 have an upper limit but no lower one.
bool hasLowerLimit(int16_t kind) { return kind == 2 || kind == 4 || kind == 6; }

// The end of an export that did not finish: the file is dropped, so the
// target keeps what it held.
bool cancelExport() {
  closeJobFile();
  if (frmFileAccess* w = window()) {
    w->Label2->setText(QString());
    w->Label1->setText(QStringLiteral("Canceled processing."));
  }
  return false;
}

// A short write counts as a failure and throws. After success the buffer is emptied but keeps its
// capacity for the next block.
void writeBlock(QIODevice& file, std::string& out) {
  if (out.empty()) return;
  if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size())) {
    const QString error = file.errorString();
    throw ChannelDataError(error.isEmpty() ? "Device I/O error" : error.toStdString());
  }
  out.clear();
}

}  // namespace

// ---- Tables ----

void TextSampleTables::reserve() {
  if (reserved_) return;
  reserved_ = true;
  for (Slot& s : slots_) {
    s.ends.reserve(MaxDataCount);
    s.times.resize(MaxDataCount);
    s.keys.resize(MaxDataCount);
  }
}

// The texts lie end to end in chars, and ends[i] is the offset just past text i. With "12.5" and
// "OVER" ends holds 4 and 8, so text 1 is bytes 4 to 7. The view is valid until the slot's texts
// change.
QLatin1StringView TextSampleTables::valueText(int slot, int i) const {
  if (!isChIndex(slot)) throw ChannelDataError(ErrSubscriptRange);
  const Slot& s = slots_[static_cast<size_t>(slot)];
  if (i < 0 || i >= static_cast<int>(s.ends.size())) throw ChannelDataError(ErrSubscriptRange);
  const uint32_t begin = i == 0 ? 0 : s.ends[static_cast<size_t>(i - 1)];
  return QLatin1StringView(s.chars.data() + begin,
                           static_cast<qsizetype>(s.ends[static_cast<size_t>(i)] - begin));
}

// The index is checked against the table's full size, not against the number of texts in the slot.
// Before reserve() has run the arrays are empty, hence the test of reserved_.
double TextSampleTables::SampleTimes(int slot, int i) const {
  if (!isChIndex(slot) || i < 0 || i >= MaxDataCount || !reserved_)
    throw ChannelDataError(ErrSubscriptRange);
  return slots_[static_cast<size_t>(slot)].times[static_cast<size_t>(i)];
}

int64_t TextSampleTables::timeKey(int slot, int i) const {
  if (!isChIndex(slot) || i < 0 || i >= MaxDataCount || !reserved_)
    throw ChannelDataError(ErrSubscriptRange);
  return slots_[static_cast<size_t>(slot)].keys[static_cast<size_t>(i)];
}

// Must come before addText and setTime for a slot, as it makes the arrays exist and drops the
// texts of the previous job. Old times stay until overwritten.
void TextSampleTables::beginSlot(int slot) {
  reserve();
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.chars.clear();
  s.ends.clear();
  // Room for the usual texts of a full channel, taken once.
  s.chars.reserve(static_cast<size_t>(MaxDataCount) * 8);
}

// Texts have no index of their own: the nth call after beginSlot stores sample n - 1, so they must
// be added in sample order.
void TextSampleTables::addText(int slot, QLatin1StringView text) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.ends.size() >= MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  s.chars.append(text.data(), static_cast<size_t>(text.size()));
  s.ends.push_back(static_cast<uint32_t>(s.chars.size()));
}

// The key is worked out once here, so the merge can compare integers without splitting each date
// again.
void TextSampleTables::setTime(int slot, int i, double date) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.times[static_cast<size_t>(i)] = date;
  s.keys[static_cast<size_t>(i)] = secondKey(date);
}

// One set of tables shared by the job's steps: prepareTextData fills it and SaveToTextFile2 reads
// it.
TextSampleTables& textTables() {
  static TextSampleTables tables;
  return tables;
}

// ---- Formats ----

QString formatLongDate(double date) {
  // A date outside the calendar gives an empty text.
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return QStringLiteral("%1/%2/%3")
      .arg(p.year, 4, 10, QLatin1Char('0'))
      .arg(p.month, 2, 10, QLatin1Char('0'))
      .arg(p.day, 2, 10, QLatin1Char('0'));
}

QString formatLongTime(double date) { return formatTime(date); }

// Two dates get the same key when they show the same date and time to the second. Keys are meant
// for comparing for equality; a date that is not finite gets a value of its own.
int64_t secondKey(double date) {
  if (!std::isfinite(date)) return INT64_MIN;
  // From the epoch on (and within its first day before it) the parts follow
  // the day count and the rounded second of the day, with the same carry
  // into the next day that splitDate makes.
  if (date > -1.0 && date < 1.0e7) {
    const double day = std::trunc(date);
    // The fraction counts forward from the day even for a negative date, so -0.25 and 0.25 both
    // give 21600. Rounding can reach 86400: 2.999999 becomes 2 * 86400 + 86400 = 259200, the key
    // of 3.0.
    const double seconds = std::nearbyint(std::fabs(date - day) * SecondsPerDayD);
    return static_cast<int64_t>(day) * 86400 + static_cast<int64_t>(seconds);
  }
  // Earlier days (rare): the parts themselves, kept apart from the above.
  const DateParts p = splitDate(date);
  // Each factor exceeds the largest value of the field it makes room for (13 for months, 32 for
  // days), so different dates and times cannot pack to the same number.
  const int64_t packed =
      ((((static_cast<int64_t>(p.year) * 13 + p.month) * 32 + p.day) * 24 + p.hour) * 60 +
       p.minute) *
          60 +
      p.second;
  // The offset puts these keys far below those made from the day count, yet above INT64_MIN.
  return INT64_MIN / 2 + packed;
}

QString PadCell(const QString& text, int kind) {
  // Only the blank-delimited form (2) lines up its columns by width; a longer text passes
  // unchanged.
  if (TextDelimiter != 2) return text;
  const qsizetype width = padWidth(kind);
  if (text.size() >= width) return text;
  return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// ---- Preparation ----

bool prepareTextData(uint8_t channelCount, int32_t totalSamples) {
  // With up to four channels the bar and the cancel test advance by samples, from five on by whole
  // channels.
  const bool bySample = channelCount < 5;
  if (frmFileAccess* w = window()) {
    w->Label1->setText(QStringLiteral("Preparing to data."));
    w->ProgressBar1->setValue(0);
  }
  setBarRange(bySample ? totalSamples : channelCount);
  pumpEvents(3);
  if (cancelRequested()) return false;

  const bool save = FileJobMode == FileJobSave;
  TextSampleTables& tables = textTables();
  // One cache serves all channels of the call, so a text met in one channel is reused in the next.
  ValueTextCache texts;
  int64_t samplesDone = 0;
  int channelsDone = 0;
  for (int j = 0; j < ChannelCount; ++j) {
    if (ChSelections[static_cast<size_t>(j)].Selected != -1) continue;
    const ClassData* d = ChData[static_cast<size_t>(j)].get();
    if (d == nullptr) throw ChannelDataError(ErrObjectNotSet);
    TextChInfo& info = TextChInfos[static_cast<size_t>(j)];
    info.ChName = QStringLiteral("CH%1").arg(j + 1);
    info.DataNum = d->DataNum;
    if (d->IntervalNo >= IntervalCount) throw ChannelDataError(ErrSubscriptRange);
    info.IntervalStr = IntervalLabel[static_cast<size_t>(intervalLabelIndex(d->IntervalNo))];

    // Alignment gives the channels the start time of StandardCh. It applies when saving; a print
    // job keeps the recorded starts.
    const bool aligned = save && ArrangeStartTime == -1;
    if (aligned) {
      if (!isChIndex(StandardCh)) throw ChannelDataError(ErrSubscriptRange);
      const ClassData* standard = ChData[static_cast<size_t>(StandardCh)].get();
      if (standard == nullptr) throw ChannelDataError(ErrObjectNotSet);
      info.ExportStart = standard->MeasureStartDate;
    } else {
      info.ExportStart = d->MeasureStartDate;
    }
    info.StartDateText = formatLongDate(info.ExportStart);
    info.StartTimeText = formatLongTime(info.ExportStart);
    const bool zeroSeconds = save && ForceZeroSeconds == -1;
    // The start is cut to its minute in both text and date: 10:15:42 shows as 10:15:00, and the
    // stamps below count from there.
    if (zeroSeconds) {
      DateParts p = splitDate(info.ExportStart);
      info.StartTimeText = QStringLiteral("%1:%2:00 ")
                               .arg(p.hour, 2, 10, QLatin1Char('0'))
                               .arg(p.minute, 2, 10, QLatin1Char('0'));
      p.second = 0;
      info.ExportStart = makeDateTime(p);
    }
    info.UnitText = d->getSUnitStr();
    info.SerialNoStr = d->SerialNoStr;
    info.Title = d->Title;
    info.SensorKind = d->SensorKind;
    info.AlarmDp = d->AlarmDp;
    info.AlarmHiStr = d->AlarmHiStr;
    info.AlarmLoStr = d->AlarmLoStr;
    info.AlarmJudge = d->AlarmJudge;

    // Recorded stamps no longer fit once the start has moved. The standard channel already has the
    // right start, so it keeps its own stamps unless its seconds were cut.
    const bool restamp = (aligned && j != StandardCh) || zeroSeconds;
    // A one-day interval is stored as a mark, not as a number of seconds.
    const int32_t e = d->Interval == IntervalOneDayMark ? SecondsPerDay : d->Interval;
    const bool print = FileJobMode == FileJobPrint || FileJobMode == FileJobPrintMore;
    const QLatin1StringView minusOver =
        print ? QLatin1StringView("-OVER") : QLatin1StringView("'-OVER");
    const int n = std::clamp<int>(d->DataNum, 0, MaxDataCount);
    tables.beginSlot(j);
    for (int i = 0; i < n; ++i) {
      const float v = d->getDataY(i);
      tables.addText(j, v == MinusOverValue ? minusOver : texts.text(v, d->MeasureDot));
      double t = 0;
      if (restamp) {
        // Each offset is worked out from the start, not added to the previous stamp, so rounding
        // does not build up. Intervals from a minute on count in minutes: 600 s at i = 3 gives 10
        // * 3 * 60 = 1800 s.
        const double seconds =
            e < 60 ? static_cast<double>(e) * i : static_cast<double>(e / 60) * i * 60.0;
        t = addSeconds(info.ExportStart, seconds);
      } else {
        t = d->getDataDate0(i);
      }
      tables.setTime(j, i, t);
      if (bySample) {
        ++samplesDone;
        // The channel's last sample also triggers an update, so a short channel does not pass
        // without a look at cancel.
        if (samplesDone % kPumpEvery == 0 || i == n - 1) {
          setBar(samplesDone - 1);
          pumpEvents();
          if (cancelRequested()) return false;
        }
      }
    }
    if (!bySample) {
      ++channelsDone;
      setBar(channelsDone - 1);
      pumpEvents();
      if (cancelRequested()) return false;
    }
  }
  return true;
}

// ---- Writing ----

bool SaveToTextFile2(int16_t fileNo) {
  if (frmFileAccess* w = window()) w->Label2->setText(QStringLiteral("Press ESC key to cancel."));

  std::vector<int> list;
  int32_t total = 0;
  // An empty choice ends the same way as a cancel.
  if (!chosenChannelsWithSamples(list, total) || list.empty()) return cancelExport();

  pumpEvents(2);
  if (!prepareTextData(static_cast<uint8_t>(list.size()), total)) return cancelExport();

  const char delimiter = TextDelimiter == 1 ? '\t' : TextDelimiter == 2 ? ' ' : ',';
  const QChar qdelimiter = QLatin1Char(delimiter);
  if (frmFileAccess* w = window())
    w->Label1->setText(QStringLiteral("Saving measurement value in file."));
  // The bar starts again, now counting written samples; a row can advance it by several.
  setBarRange(total);
  pumpEvents();
  if (cancelRequested()) return cancelExport();

  QIODevice* file = jobFile(fileNo);
  if (file == nullptr) throw ChannelDataError("Bad file name or number");

  // The channel block (lines 1 to 12).
  const auto n = static_cast<qsizetype>(list.size());
  const QString crlf = QStringLiteral("\r\n");
  const QString blank = QStringLiteral(" ");
  const QString quote = QStringLiteral("\"");
  QString head;
  // One cell and n + 1 delimiters make n + 2 columns: two leading ones and one per channel.
  head += PadCell(QStringLiteral("<<Channel information>>"), 0) + QString(n + 1, qdelimiter) + crlf;
  // Builds a line from a blank cell, the name and one cell per channel in list order, the order
  // the value rows use too.
  auto infoLine = [&](const QString& name, const auto& cellOf) {
    QStringList cells{blank, name};
    for (const int j : list) cells << cellOf(TextChInfos[static_cast<size_t>(j)]);
    head += joinCells(cells, qdelimiter) + crlf;
  };
  infoLine(QStringLiteral("CH"), [&](const TextChInfo& c) { return quote + c.ChName + quote; });
  infoLine(QStringLiteral("Serial number"), [](const TextChInfo& c) { return c.SerialNoStr; });
  infoLine(QStringLiteral("Comments"),
           [&](const TextChInfo& c) { return quote + c.Title + quote; });
  infoLine(QStringLiteral("Unit"), [](const TextChInfo& c) { return c.UnitText; });
  infoLine(QStringLiteral("Measurement start time."), [&](const TextChInfo& c) {
    return quote + c.StartDateText + blank + c.StartTimeText + quote;
  });
  infoLine(QStringLiteral("Interval"), [](const TextChInfo& c) { return c.IntervalStr; });
  // A channel whose sensor kind has no such limit, or whose AlarmDp is -1, gets a blank so that
  // later columns stay in place.
  infoLine(QStringLiteral("upper limit"), [&](const TextChInfo& c) {
    return hasUpperLimit(c.SensorKind) && c.AlarmDp != -1 ? c.AlarmHiStr : blank;
  });
  infoLine(QStringLiteral("lower limit"), [&](const TextChInfo& c) {
    return hasLowerLimit(c.SensorKind) && c.AlarmDp != -1 ? c.AlarmLoStr : blank;
  });
  infoLine(QStringLiteral("result"), [&](const TextChInfo& c) -> QString {
    if (!hasUpperLimit(c.SensorKind) || c.AlarmDp == -1) return blank;
    // The judgement is used as an index into the label table, so it is checked first.
    if (!isAlarmJudge(c.AlarmJudge)) throw ChannelDataError(ErrSubscriptRange);
    return AlarmJudgeStr[static_cast<size_t>(c.AlarmJudge)];
  });
  head += PadCell(QStringLiteral("<<Measurement value>>"), 0) + QString(n, qdelimiter) + crlf;
  {
    QStringList cells{QStringLiteral("Date"), QStringLiteral("Time")};
    for (const int j : list) cells << TextChInfos[static_cast<size_t>(j)].ChName;
    head += joinCells(cells, qdelimiter) + crlf;
  }
  // Titles and units may hold any character, so the heading goes through the code page. The rows
  // are appended as bytes directly.
  const QByteArray headBytes = platform::toCodePage(head);
  std::string out(headBytes.constData(), static_cast<size_t>(headBytes.size()));
  // The extra 4096 bytes take the row that crosses the block size, so the buffer need not grow.
  out.reserve(kWriteBlock + 4096);
  writeBlock(*file, out);
  pumpEvents();
  if (cancelRequested()) return cancelExport();

  // The rows: each holds the earliest pending time and every channel whose
  // next sample shows the same date and time.
  const TextSampleTables& tables = textTables();
  std::vector<int> pending = list;  // channels with samples left, in slot order
  std::array<int, 16> next{};
  std::vector<int> members;
  members.reserve(list.size());
  int64_t written = 0;
  int64_t rows = 0;
  while (!pending.empty()) {
    double t0 = tables.SampleTimes(pending.front(), next[static_cast<size_t>(pending.front())]);
    int64_t key0 = secondKey(t0);
    // The first pending channel proposes the row's time; the loop below may replace it.
    double limit = t0 + kRowTolerance;
    members.clear();
    for (const int j : pending) {
      const int i = next[static_cast<size_t>(j)];
      const double t = tables.SampleTimes(j, i);
      // Too late for this row; the sample stays pending.
      if (t > limit) continue;
      if (tables.timeKey(j, i) == key0) {
        members.push_back(j);
      } else {
        // An earlier sample takes the row over and the members found so far wait for a later one.
        // With next samples at 10:00:05, 10:00:05 and 10:00:03, the row becomes 10:00:03 with the
        // third channel alone.
        t0 = t;
        key0 = tables.timeKey(j, i);
        limit = t + kRowTolerance;
        members.assign(1, j);
      }
    }

    const RowDateTime stamp = rowDateTime(t0);
    appendCell(out, delimiter, std::string_view(stamp.date, stamp.length), 0, true);
    appendCell(out, delimiter, std::string_view(stamp.time, stamp.length), 1, false);
    size_t m = 0;
    // members keeps the order of list, because pending does, so a single index m walks both. At
    // least one member exists, so each row uses up a sample and the outer loop ends.
    for (const int j : list) {
      if (m < members.size() && members[m] == j) {
        int& i = next[static_cast<size_t>(j)];
        const QLatin1StringView text = tables.valueText(j, i);
        appendCell(out, delimiter, std::string_view(text.data(), static_cast<size_t>(text.size())),
                   2, false);
        ++i;
        ++written;
        ++m;
      } else {
        // A channel without a sample at this time still gets a cell, which keeps the columns
        // aligned.
        appendCell(out, delimiter, " ", 2, false);
      }
    }
    out.append("\r\n");
    if (out.size() >= static_cast<size_t>(kWriteBlock)) writeBlock(*file, out);

    ++rows;
    // A finished channel must leave before the next row, which would otherwise read past its last
    // sample.
    std::erase_if(pending, [&](int j) {
      return next[static_cast<size_t>(j)] >= TextChInfos[static_cast<size_t>(j)].DataNum;
    });
    // The test for an empty list gives a cancel one last chance before the file is committed.
    if (rows % kPumpEvery == 0 || pending.empty()) {
      setBar(written - 1);
      pumpEvents();
      if (cancelRequested()) return cancelExport();
    }
  }
  // Writes what is left below a full block.
  writeBlock(*file, out);

  QString error;
  // The commit comes before the close, since closing an uncommitted file drops it.
  if (!commitJobFile(fileNo, error)) throw ChannelDataError(error.toStdString());
  closeJobFile();
  return true;
}
