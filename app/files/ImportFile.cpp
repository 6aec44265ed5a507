// Import of the second binary format: reading the file, the runs of the
// channels, the channel records the load dialog offers, and the load job.
#include "app/files/ImportFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>

#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/RecordCodec.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* ErrInputPastEnd = "Input past end of file";
// 0.1 s in days: the tolerance added to the span of a run's first two samples.
constexpr double kTenthSecond = 1.15740740741E-05 / 10;

// The text of a text field decoded from the code page: the whole field, CR
// and what follows included.
QString fieldString(QByteArrayView bytes, qsizetype offset, qsizetype width) {
  return platform::fromCodePage(bytes.sliced(offset, width).toByteArray());
}

// The text before the first CR of a stored field when that CR stands after
// its first character; nullopt otherwise (no CR, or CR first).
std::optional<QString> textBeforeLaterCr(const QByteArray& field) {
  const QString text = platform::fromCodePage(field);
  const qsizetype cr = text.indexOf(QLatin1Char('\r'));
  if (cr < 1) return std::nullopt;
  return text.left(cr);
}

// The comment of a run from the first comment list.
QString runComment(const ImportRun& run) {
  if (ImportComments1.empty() || run.CommentNo == 0) return QString();
  if (run.CommentNo < 1 || run.CommentNo > static_cast<int>(ImportComments1.size()))
    throw ChannelDataError(ErrSubscriptRange);
  const ImportComment& c = ImportComments1[static_cast<size_t>(run.CommentNo - 1)];
  if (std::optional<QString> text = textBeforeLaterCr(c.LongText)) return *text;
  if (std::optional<QString> text = textBeforeLaterCr(c.ShortText)) return *text;
  return QString();
}

// The channel record built for a run, or nullptr.
const MeasChHeader* recordOfRun(int run) {
  for (const MeasChHeader& r : MeasChHeads) {
    if (r.DataNum == 0) break;
    if (r.ch == run) return &r;
  }
  return nullptr;
}

// The sample value of a raw field in tenths: the over-range marks, or the
// tenths computed in double precision and stored as a float. For a 16-bit
// raw value that float is exactly the float quotient raw / 10 (the double's
// error never carries the product across a float rounding border), which the
// vector unit computes four at a time.
float importValue(int16_t raw) {
  if (raw == ImportRawMinusOver) return MinusOverValue;
  if (raw > ImportRawMinusOver) return OverValue;
  return static_cast<float>(raw) / 10.0f;
}

// The values of records first .. first + count - 1 into out: as importValue,
// the marks chosen by masks instead of jumps.
void importValues(const ImportSampleRecords& records, int32_t first, float* out, int count) {
  const uint8_t* raw0 = records.rawField(first);
  auto raw = [raw0](int k) { return ImportSampleRecords::le16(raw0 + k * ImportSampleSize); };
  int k = 0;
#if defined(__SSE2__)
  const __m128 ten = _mm_set1_ps(10.0f);
  const __m128i minusOverRaw = _mm_set1_epi32(ImportRawMinusOver);
  const __m128 minusOver = _mm_set1_ps(MinusOverValue);
  const __m128 over = _mm_set1_ps(OverValue);
  for (; k + 4 <= count; k += 4) {
    const __m128i raws = _mm_setr_epi32(raw(k), raw(k + 1), raw(k + 2), raw(k + 3));
    const __m128 tenths = _mm_div_ps(_mm_cvtepi32_ps(raws), ten);
    const __m128 isMinusOver = _mm_castsi128_ps(_mm_cmpeq_epi32(raws, minusOverRaw));
    const __m128 isOver = _mm_castsi128_ps(_mm_cmpgt_epi32(raws, minusOverRaw));
    const __m128 marks = _mm_or_ps(_mm_and_ps(isMinusOver, minusOver), _mm_and_ps(isOver, over));
    _mm_storeu_ps(out + k, _mm_or_ps(_mm_andnot_ps(_mm_or_ps(isMinusOver, isOver), tenths), marks));
  }
#endif
  for (; k < count; ++k) out[k] = importValue(raw(k));
}

}  // namespace

double importDate(const ImportTime& t) {
  DateParts p;
  p.year = t.Year;
  p.month = t.Month;
  p.day = t.Day;
  p.hour = t.Hour;
  p.minute = t.Minute;
  p.second = t.Second;
  return makeDateTime(p);
}

uint8_t importIntervalCode(double spanDays) {
  // Thresholds in seconds and the code of the span below each.
  struct Step {
    double seconds;
    uint8_t code;
  };
  static constexpr Step kSteps[] = {{2, 14},  {5, 0},     {10, 1},    {15, 2},   {20, 3},
                                    {30, 4},  {60, 5},    {120, 6},   {300, 7},  {600, 8},
                                    {900, 9}, {1200, 10}, {1800, 11}, {3600, 12}};
  const double span = spanDays + kTenthSecond;
  for (const Step& s : kSteps) {
    if (span < s.seconds / SecondsPerDayD) return s.code;
  }
  return 13;
}

QString importSerialText(const QString& serialField) {
  const qsizetype p = serialField.indexOf(QLatin1Char('\r')) + 1;
  if (p <= 8) return QStringLiteral("2002-0000000");
  if (p <= 10)
    return QStringLiteral("20") + serialField.left(2) + QStringLiteral("-") +
           serialField.left(p - 1);
  return serialField.left(p - 1);
}

int16_t parseImportBytes(const QByteArray& bytes) {
  // A file shorter than its first header reads as zeros there, which no
  // magic matches.
  if (bytes.size() < ImportFileHeaderSize) return ImportNotThisFormat;
  const QString magic = fieldString(bytes, 0, ImportMagicSize);
  if (magic.left(ImportMagicTextLength) != QLatin1String(ImportMagicText))
    return ImportNotThisFormat;

  showLoadingFromFile();
  freeImportBuffers();

  if (bytes.size() < ImportHeadSize) throw ChannelDataError(ErrInputPastEnd);
  ImportHeader.ModelName = fieldString(bytes, ImportModelNameOffset, ImportTextFieldSize);
  ImportHeader.SerialNo = fieldString(bytes, ImportSerialNoOffset, ImportTextFieldSize);
  RecordReader counts(QByteArrayView(bytes).sliced(ImportCountsOffset, 8));
  const int16_t commentCount1 = counts.i16();
  const int16_t commentCount2 = counts.i16();
  const int32_t sampleCount = counts.i32();
  if (sampleCount == 0) return ImportNoSamples;
  if (sampleCount < 0 || commentCount1 < 0 || commentCount2 < 0)
    throw ChannelDataError(ErrSubscriptRange);
  if (sampleCount > ImportMaxSamples) throw ChannelDataError(ErrOverflow);
  // Every record the counts announce must be in the file before any is read.
  const int64_t needed = ImportHeadSize +
                         (static_cast<int64_t>(commentCount1) + commentCount2) * ImportCommentSize +
                         static_cast<int64_t>(sampleCount) * ImportSampleSize;
  if (needed > bytes.size()) throw ChannelDataError(ErrInputPastEnd);

  RecordReader rd(QByteArrayView(bytes).sliced(ImportHeadSize));
  ImportComments1.resize(static_cast<size_t>(commentCount1));
  for (ImportComment& c : ImportComments1) {
    c.ShortText = rd.bytes(13);
    c.LongText = rd.bytes(25);
  }
  ImportComments2.resize(static_cast<size_t>(commentCount2));
  for (ImportComment& c : ImportComments2) {
    c.ShortText = rd.bytes(13);
    c.LongText = rd.bytes(25);
  }

  if (rd.failed()) throw ChannelDataError(ErrInputPastEnd);

  ImportRuns = {};
  // The sample records stay where they were read (their count checked
  // against the file's size above).
  ImportSamples = ImportSampleRecords(bytes, ImportHeadSize + rd.pos(), sampleCount);
  const ImportSampleRecords& records = ImportSamples;
  int p = 0;      // channel of the previous sample
  int32_t n = 0;  // samples of the current run
  bool changed = false;
  int32_t j = 0;
  while (j < sampleCount) {
    const int c = records.channel(j);
    if (c > ChannelCount) throw ChannelDataError(ErrSubscriptRange);
    if (c != p) {
      changed = true;
      if (n != 0) {
        ImportRun& old = ImportRuns[static_cast<size_t>(p - 1)];
        old.Count = n;
        old.LastTime = records.time(j - 1);
      }
      if (c != 0) {
        ImportRun& run = ImportRuns[static_cast<size_t>(c - 1)];
        run.FirstIndex = j;
        run.FirstTime = records.time(j);
        run.CommentNo = records.commentNo(j);
        ++run.Stretches;
        n = 1;
      } else {
        n = 0;
      }
      p = c;
      ++j;
    }
    // The samples that follow in the same channel (or in none) only count.
    const int32_t from = j;
    const auto same = [p](int32_t k) { return ImportSamples.channel(k) ^ p; };
    while (j + 4 <= sampleCount && (same(j) | same(j + 1) | same(j + 2) | same(j + 3)) == 0) j += 4;
    while (j < sampleCount && same(j) == 0) ++j;
    if (p != 0 && j > from) {
      if (n == 1) ImportRuns[static_cast<size_t>(p - 1)].SecondTime = records.time(from);
      n += j - from;
    }
  }
  if (p != 0) {
    ImportRun& run = ImportRuns[static_cast<size_t>(p - 1)];
    run.Count = n;
    run.LastTime = records.time(sampleCount - 1);
  }
  if (!changed) return ImportNoRuns;
  ConvImportHeader();
  return ImportParsed;
}

int16_t ParseImportFile(int16_t fileNo) {
  QIODevice* file = jobFile(fileNo);
  if (file == nullptr) throw ChannelDataError("Bad file name or number");
  const QByteArray bytes = file->read(ImportMaxFileSize);
  return parseImportBytes(bytes);
}

void ConvImportHeader() {
  MeasFileHead.Version = 200;
  const QByteArray unitField = makeTextField(UnitStr[0], MeasureUnitStrSize);
  const QByteArray emptyAlarm = makeTextField(QString(), AlarmStrSize);
  const int16_t sensorKind = ImportHeader.ModelName.left(4) == QLatin1String("Pelu") ? 12 : 11;
  const QByteArray serialField =
      makeTextField(importSerialText(ImportHeader.SerialNo), SerialNoStrSize);
  // The channels that have a run are listed from record 0 on in channel
  // order, so that the load dialog offers every one of them, also after a
  // channel without a run.
  size_t next = 0;
  for (int i = 0; i < ChannelCount; ++i) {
    const ImportRun& run = ImportRuns[static_cast<size_t>(i)];
    if (run.Count == 0) continue;
    MeasChHeader& r = MeasChHeads[next++];
    r = MeasChHeader{};
    r.ch = static_cast<int16_t>(i);
    // A run beyond the capacity of a channel is refused when it is loaded.
    r.DataNum = static_cast<int16_t>(std::min<int32_t>(run.Count, ImportMaxSamples - 1));
    r.LastDataNo = static_cast<int16_t>(r.DataNum - 1);
    r.LastDataNo2 = r.LastDataNo;
    r.MeasureUnit = 0;
    r.MeasureUnitStr = unitField;
    r.ScaleEnable = 0;
    r.ScaleA = 1.0f;
    r.ScaleB = 0.0f;
    r.MeasureDot = 2;
    r.ScaleUnit = r.MeasureUnit;
    r.ScaleUnitStr = unitField.left(ScaleUnitStrSize);
    r.AveOn = 0;
    r.AlarmDp = -1;
    r.AlarmHiInt = 0;
    r.AlarmLoInt = 0;
    r.AlarmHiStr = emptyAlarm;
    r.AlarmLoStr = emptyAlarm;
    r.AlarmJudge = 0;
    // A serial number longer than the field is cut to what it holds.
    r.SerialNoStr = serialField;
    r.SensorKind = sensorKind;
    r.Title = makeTextField(runComment(run), TitleSize);
    r.MeasureStartDate = importDate(run.FirstTime);
    r.MeasureStopDate = importDate(run.LastTime);
    if (run.Count == 1) {
      r.IntervalNo = 14;
    } else {
      const double span = linearDays(importDate(run.SecondTime)) - linearDays(r.MeasureStartDate);
      r.IntervalNo = importIntervalCode(span);
    }
    r.Interval = IntervalSeconds[r.IntervalNo];
    r.LastTime = static_cast<int32_t>(r.Interval) * r.LastDataNo;
  }
  for (; next < MeasChHeads.size(); ++next) MeasChHeads[next].DataNum = 0;
}

void SetImportChData(int16_t run, int16_t slot) {
  if (!isChIndex(run) || !isChIndex(slot)) throw ChannelDataError(ErrSubscriptRange);
  const ImportRun& source = ImportRuns[static_cast<size_t>(run)];
  const MeasChHeader* record = recordOfRun(run);
  if (record == nullptr) throw ChannelDataError(ErrSubscriptRange);
  const MeasChHeader& r = *record;
  if (source.Count > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  const int16_t n = r.DataNum;
  if (n < 1 || source.FirstIndex < 0 ||
      static_cast<int64_t>(source.FirstIndex) + n > static_cast<int64_t>(ImportSamples.size()))
    throw ChannelDataError(ErrSubscriptRange);
  // Every time stamp of the channel must stay a calendar date.
  const int32_t stepSeconds = r.Interval >= 60 ? r.Interval / 60 * 60 : r.Interval;
  if (!dateInRange(r.MeasureStartDate) ||
      !dateInRange(addSeconds(r.MeasureStartDate, static_cast<double>(stepSeconds) * (n - 1))))
    throw ChannelDataError(ErrOverflow);

  ChData[static_cast<size_t>(slot)].reset();
  // The values are written straight into the new channel.
  std::unique_ptr<ClassData> data = makeRegularChannel(
      [first = source.FirstIndex](float* values, int count) {
        importValues(ImportSamples, first, values, count);
      },
      n, r.MeasureStartDate, r.Interval);
  putLoadedChannel(slot, std::move(data), r, &r, static_cast<int32_t>(r.Interval) * (n - 1));
}

void freeImportBuffers() {
  ImportSamples.release();
  ImportComments1.clear();
  ImportComments1.shrink_to_fit();
  ImportComments2.clear();
  ImportComments2.shrink_to_fit();
}

int16_t LoadFromImportFile(int16_t fileNo) {
  GraphSettingsLoaded = 0;
  bool dialogRan = false;
  try {
    const int16_t parsed = ParseImportFile(fileNo);
    if (parsed == ImportNotThisFormat || parsed == ImportNoRuns) return refuseFileContent();
    if (parsed == ImportNoSamples) throw ChannelDataError("");

    // Of a channel recorded in several stretches only the last stretch is
    // loaded; the user is told so before choosing.
    QStringList split;
    for (int i = 0; i < ChannelCount; ++i) {
      const ImportRun& run = ImportRuns[static_cast<size_t>(i)];
      if (run.Count != 0 && run.Stretches > 1) split << QStringLiteral("CH%1").arg(i + 1);
    }
    if (!split.isEmpty()) {
      warnBox(QStringLiteral("Samples of %1 are recorded in several parts.")
                  .arg(split.join(QStringLiteral(", "))) +
              files_ui::CrLf + QStringLiteral("Only the last part of each is loaded."));
    }

    const int16_t count = chooseChannelsToLoad(1, 0);
    dialogRan = true;
    if (count == 0) return 2;

    for (int r = 0; r < ChannelCount; ++r) {
      const MeasChHeader& record = MeasChHeads[static_cast<size_t>(r)];
      if (record.DataNum == 0) break;
      const int16_t run = record.ch;
      if (!isChIndex(run)) throw ChannelDataError(ErrSubscriptRange);
      const ChSelection& choice = ChSelections[static_cast<size_t>(run)];
      // Only the record the chosen box offered.
      if (choice.Selected == 0 || LoadSourceRecord[static_cast<size_t>(run)] != r) continue;
      SetImportChData(run, choice.DestCh);
      QCoreApplication::processEvents();
    }
    closeJobFile();
    return 0;
  } catch (const ChannelDataError& error) {
    return failFileInput(error, dialogRan);
  }
}
