// Import of the second binary format: files built byte by byte from the
// layout, loaded through the load job and its dialog.
#include <QCheckBox>
#include <QComboBox>

#include <cstring>
#include <string>

#include "app/files/FileCommands.h"
#include "app/files/ImportFile.h"
#include "platform/CodePage.h"
#include "tests/files/FilesFixture.h"

namespace {

struct Stamp {
  int year = 2024;
  int month = 3;
  int day = 5;
  int hour = 10;
  int minute = 0;
  int second = 0;
};

struct RqtSample {
  Stamp at;
  int16_t raw = 0;
  uint8_t channel = 1;
  int16_t commentNo = 0;
};

struct RqtComment {
  QByteArray shortText;  // stored bytes, cut or filled with blanks to 13
  QByteArray longText;   // stored bytes, cut or filled with blanks to 25
};

void putLe(QByteArray& out, int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray field(QByteArray text, int width) {
  text.truncate(width);
  return text + QByteArray(width - text.size(), ' ');
}

// A file of the layout; counts written as given unless left at their
// defaults (then the numbers of records).
struct Rqt {
  QByteArray magic = "VELDO PLOSKAVIN QUIN BINARY FILE";
  QByteArray model = "Tolu-50\r";
  QByteArray serial = "ABCDEFGHIJK\r";
  std::vector<RqtComment> comments1;
  std::vector<RqtComment> comments2;
  std::vector<RqtSample> samples;
  std::optional<int> commentCount1;
  std::optional<int> commentCount2;
  std::optional<int32_t> sampleCount;

  QByteArray bytes() const {
    QByteArray out;
    out += field(magic, 50);
    out += field("unused one", 20) + field("unused two", 20);
    out += '\x07';
    out += field("ab", 5) + field("cd", 8);
    out += field("other", 20);
    out += field(model, 20);
    out += field(serial, 20);
    out += field("x", 20) + field("y", 50);
    putLe(out, commentCount1.value_or(static_cast<int>(comments1.size())), 2);
    putLe(out, commentCount2.value_or(static_cast<int>(comments2.size())), 2);
    putLe(out, sampleCount.value_or(static_cast<int32_t>(samples.size())), 4);
    for (const auto* list : {&comments1, &comments2}) {
      for (const RqtComment& c : *list) out += field(c.shortText, 13) + field(c.longText, 25);
    }
    for (const RqtSample& s : samples) {
      putLe(out, s.at.year, 2);
      for (int v : {s.at.month, s.at.day, s.at.hour, s.at.minute, s.at.second}) putLe(out, v, 1);
      putLe(out, s.raw, 2);
      putLe(out, s.commentNo, 2);
      putLe(out, 0x01020304, 4);
      putLe(out, 0x55, 1);
      putLe(out, s.channel, 1);
    }
    return out;
  }
};

// Samples of one channel, `step` seconds apart from 10:00:00.
std::vector<RqtSample> run(uint8_t channel, int count, int step, int16_t firstRaw = 0) {
  std::vector<RqtSample> out;
  for (int k = 0; k < count; ++k) {
    RqtSample s;
    s.channel = channel;
    s.raw = static_cast<int16_t>(firstRaw + k);
    s.at.second = step * k % 60;
    s.at.minute = step * k / 60 % 60;
    s.at.hour = 10 + step * k / 3600;
    out.push_back(s);
  }
  return out;
}

void append(std::vector<RqtSample>& to, const std::vector<RqtSample>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

double at(int hour, int minute, int second) {
  return makeDate(2024, 3, 5) + makeTime(hour, minute, second);
}

class ImportFile : public FilesTest {
 protected:
  void SetUp() override { FilesTest::SetUp(); }

  // Loads the file through the load job with the dialog's defaults (or a
  // change to them); the job's result line.
  QString importFile(const Rqt& file, std::function<void(frmSelectLoadCh&)> change = {}) {
    const QString path = tempFile(QStringLiteral("in.rqt"));
    writeBytes(path, file.bytes());
    ImportSecondFormat = secondFormatFlag(path);
    return loadJob(path, std::move(change));
  }
  // The same for a file that fails before its dialog opens.
  QString importRefused(const QByteArray& bytes) {
    const QString path = tempFile(QStringLiteral("bad.rqt"));
    writeBytes(path, bytes);
    ImportSecondFormat = 1;
    openForLoading(path);
    return runLoadJob();
  }
};

TEST_F(ImportFile, ChannelsValuesDatesAndUnitsComeFromTheRuns) {
  Rqt file;
  file.model = "Pelu-3\r";
  // Channel bytes 1,1,1,2,2: CH1 every 10 s, CH2 60 s apart.
  file.samples = run(1, 3, 10, -5);
  std::vector<RqtSample> ch2 = run(2, 2, 60, 32764);
  append(file.samples, ch2);
  file.samples[1].raw = 32765;
  file.samples[2].raw = 32766;
  file.samples[4].raw = 32767;

  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  EXPECT_EQ(FileJobResult, -1);
  EXPECT_EQ(openJobFileCount(), 0);
  ASSERT_TRUE(ChData[0] && ChData[1]);
  const ClassData& a = *ChData[0];
  const ClassData& b = *ChData[1];
  EXPECT_EQ(a.ch, 1);
  EXPECT_EQ(a.DataNum, 3);
  EXPECT_EQ(a.IntervalNo, 2);
  EXPECT_EQ(a.Interval, 10);
  EXPECT_EQ(a.LastTime, 20);
  EXPECT_FLOAT_EQ(a.getDataY(0), -0.5f);
  EXPECT_EQ(a.getDataY(1), MinusOverValue);
  EXPECT_EQ(a.getDataY(2), OverValue);
  EXPECT_EQ(b.ch, 2);
  EXPECT_EQ(b.DataNum, 2);
  EXPECT_EQ(b.IntervalNo, 6);
  EXPECT_EQ(b.Interval, 60);
  EXPECT_FLOAT_EQ(b.getDataY(0), 3276.4f);
  EXPECT_EQ(b.getDataY(1), OverValue);
  EXPECT_DOUBLE_EQ(a.MeasureStartDate, at(10, 0, 0));
  EXPECT_DOUBLE_EQ(a.MeasureStopDate, at(10, 0, 20));
  EXPECT_DOUBLE_EQ(b.getDataDate0(1), at(10, 1, 0));
  EXPECT_EQ(a.MeasureUnit, 0);
  EXPECT_EQ(a.MeasureUnitStr, UnitStr[0]);
  EXPECT_EQ(a.ScaleUnitStr, UnitStr[0]);
  EXPECT_EQ(a.MeasureDot, 2);
  EXPECT_EQ(a.ScaleEnable, 0);
  EXPECT_EQ(a.AlarmDp, -1);
  EXPECT_TRUE(a.AlarmHiStr.isEmpty());
  EXPECT_EQ(a.SensorKind, 12);
  EXPECT_EQ(a.SerialNoStr, QStringLiteral("ABCDEFGHIJK"));
  EXPECT_EQ(a.Title, QString());
  // The dialog read the records as a version-2 file.
  EXPECT_EQ(MeasFileHead.Version, 200);
  // The buffers are released after the job.
  EXPECT_TRUE(ImportSamples.empty());
}

TEST_F(ImportFile, WhatLiesBehindTheRecordsIsNeverReadIntoMemory) {
  Rqt file;
  file.samples = run(1, 3, 10, 7);
  const QString path = tempFile(QStringLiteral("long.rqt"));
  writeBytes(path, file.bytes());
  // Far more than the memory holds; the file system keeps it as a hole.
  ASSERT_TRUE(QFile::resize(path, qint64(64) << 30));
  ImportSecondFormat = secondFormatFlag(path);
  EXPECT_EQ(loadJob(path), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->DataNum, 3);
  EXPECT_FLOAT_EQ(ChData[0]->getDataY(2), 0.9f);
}

TEST_F(ImportFile, TimeStampsFollowTheStartAndIntervalNotTheFile) {
  Rqt file;
  file.samples = run(3, 4, 30);
  file.samples[2].at.second = 7;  // irregular in the file
  file.samples[3].at.minute = 9;
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0]);
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(ChData[0]->getDataDate0(k), at(10, 0, 0) + k * 30 / 86400.0) << k;
  EXPECT_EQ(ChData[0]->ch, 3);
}

TEST_F(ImportFile, IntervalComesFromTheFirstTwoSamples) {
  struct Case {
    int secondsApart;
    uint8_t code;
  };
  for (const Case c :
       {Case{0, 14}, Case{1, 14}, Case{2, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2},
        Case{59, 5}, Case{60, 6}, Case{3599, 12}, Case{3600, 13}, Case{7200, 13}, Case{-5, 14}}) {
    const double span = c.secondsApart / 86400.0;
    EXPECT_EQ(importIntervalCode(span), c.code) << c.secondsApart;
  }
  // Through a file: one sample only is 1 s with LastTime 0; later samples
  // never change the interval.
  Rqt file;
  file.samples = run(1, 1, 0);
  append(file.samples, run(2, 3, 300));
  file.samples[3].at.hour = 14;
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0] && ChData[1]);
  EXPECT_EQ(ChData[0]->IntervalNo, 14);
  EXPECT_EQ(ChData[0]->Interval, 1);
  EXPECT_EQ(ChData[0]->LastTime, 0);
  EXPECT_EQ(ChData[1]->IntervalNo, 8);
  EXPECT_EQ(ChData[1]->Interval, 300);
}

// The span of a run read from a file is the difference of two calendar
// values, which for whole seconds lands a hair below or above the exact
// number of seconds depending on the time of day; the 0.1 s tolerance keeps
// every gap at its own code. One channel per gap, many starting seconds
// spread over the day (and one that crosses midnight).
TEST_F(ImportFile, WholeSecondGapsGiveTheirCodeAtAnyTimeOfDay) {
  struct Gap {
    int seconds;
    uint8_t code;
  };
  const std::vector<Gap> gaps = {{1, 14},    {2, 0},     {4, 0},     {5, 1},     {9, 1},
                                 {10, 2},    {15, 3},    {20, 4},    {30, 5},    {59, 5},
                                 {60, 6},    {120, 7},   {300, 8},   {600, 9},   {900, 10},
                                 {1200, 11}, {1800, 12}, {3599, 12}, {3600, 13}, {7200, 13}};
  auto stampAt = [](int secondOfDay) {
    Stamp s;
    s.day += secondOfDay / 86400;
    s.hour = secondOfDay / 3600 % 24;
    s.minute = secondOfDay / 60 % 60;
    s.second = secondOfDay % 60;
    return s;
  };
  std::vector<int> starts = {86398};
  for (int k = 0; k < 24; ++k) starts.push_back((k * 3607 + k * k * 53 + 11) % 86400);

  for (const int start : starts) {
    // Sixteen channels per file at most.
    for (size_t first = 0; first < gaps.size(); first += 16) {
      const size_t count = std::min<size_t>(16, gaps.size() - first);
      Rqt file;
      for (size_t g = 0; g < count; ++g) {
        const uint8_t channel = static_cast<uint8_t>(g + 1);
        file.samples.push_back({stampAt(start), 1, channel});
        file.samples.push_back({stampAt(start + gaps[first + g].seconds), 2, channel});
      }
      for (auto& slot : ChData) slot.reset();
      ASSERT_EQ(importFile(file), QStringLiteral("File loaded.")) << start;
      for (size_t g = 0; g < count; ++g) {
        const Gap& gap = gaps[first + g];
        const auto& d = ChData[g];
        ASSERT_TRUE(d) << g;
        EXPECT_EQ(int{d->IntervalNo}, int{gap.code}) << "start " << start << " gap " << gap.seconds;
        EXPECT_EQ(d->Interval, IntervalSeconds[gap.code]) << "start " << start;
      }
    }
  }
}

TEST_F(ImportFile, SerialNumberRule) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case c :
       {Case{"1234567\r", "2002-0000000"}, Case{"ABCDEFGH\r", "20AB-ABCDEFGH"},
        Case{"ABCDEFGHI\r", "20AB-ABCDEFGHI"}, Case{"ABCDEFGHIJ\r", "ABCDEFGHIJ"},
        Case{"ABCDEFGHIJKLMN\r", "ABCDEFGHIJKLMN"}, Case{"NOCARRIAGERETURN", "2002-0000000"}}) {
    EXPECT_EQ(importSerialText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown));
  }
}

// A serial number of 15 or more characters is cut to what the channel's
// field holds instead of failing the import.
TEST_F(ImportFile, ALongSerialNumberIsCutToTheField) {
  Rqt file;
  file.serial = "ABCDEFGHIJKLMNOPQRS\r";
  file.samples = run(1, 2, 10);
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->SerialNoStr, QStringLiteral("ABCDEFGHIJKLMN"));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());

  // A double-byte character is not split by the cut.
  const QString wide = QStringLiteral("ABCDEFGHIJKLM") + QChar(0x6E29) + QStringLiteral("XYZ\r");
  file.serial = platform::toCodePage(wide);
  ChData[0].reset();
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->SerialNoStr, QStringLiteral("ABCDEFGHIJKLM"));
}

TEST_F(ImportFile, CommentAndModelRules) {
  Rqt file;
  file.model = "Tolu\r";
  file.comments1 = {
      {"first\r", "\r"}, {"Short6\r", "\rlong ignored"}, {"s\r", "Long text\r"}, {"none", "none"}};
  file.comments2 = {{"other\r", "other list\r"}};
  file.samples = run(1, 2, 10);
  file.samples[0].commentNo = 2;  // LongText starts with CR: the short text
  append(file.samples, run(2, 2, 10));
  file.samples[2].commentNo = 3;
  append(file.samples, run(3, 2, 10));
  file.samples[4].commentNo = 4;  // no CR anywhere: empty
  append(file.samples, run(4, 2, 10));
  file.samples[7].commentNo = 1;  // only the run's first sample counts
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0] && ChData[1] && ChData[2] && ChData[3]);
  EXPECT_EQ(ChData[0]->Title, QStringLiteral("Short6"));
  EXPECT_EQ(ChData[1]->Title, QStringLiteral("Long text"));
  EXPECT_EQ(ChData[2]->Title, QString());
  EXPECT_EQ(ChData[3]->Title, QString());
  EXPECT_EQ(ChData[0]->SensorKind, 11);

  // With an empty first list a comment number means nothing.
  for (auto& slot : ChData) slot.reset();
  file.comments1.clear();
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->Title, QString());
}

// Runs that do not start at CH1 or leave gaps are all offered, in channel
// order, at their own boxes.
TEST_F(ImportFile, EveryChannelWithARunIsOffered) {
  Rqt file;
  file.samples = run(5, 2, 10, 50);
  append(file.samples, run(2, 3, 10, 20));
  append(file.samples, run(16, 1, 10, 160));
  std::array<bool, 16> offered{};
  std::array<int, 16> dest{};
  EXPECT_EQ(importFile(file,
                       [&](frmSelectLoadCh& d) {
                         for (int n = 0; n < 16; ++n) {
                           offered[static_cast<size_t>(n)] =
                               d.chkInputCh[static_cast<size_t>(n)]->isEnabled() &&
                               d.chkInputCh[static_cast<size_t>(n)]->isChecked();
                           dest[static_cast<size_t>(n)] =
                               d.cboOutputCh[static_cast<size_t>(n)]->currentIndex();
                         }
                       }),
            QStringLiteral("File loaded."));
  for (int n = 0; n < 16; ++n)
    EXPECT_EQ(offered[static_cast<size_t>(n)], n == 1 || n == 4 || n == 15) << n;
  EXPECT_EQ(dest[1], 0);
  EXPECT_EQ(dest[4], 1);
  EXPECT_EQ(dest[15], 2);
  ASSERT_TRUE(ChData[0] && ChData[1] && ChData[2]);
  EXPECT_EQ(ChData[0]->ch, 2);
  EXPECT_FLOAT_EQ(ChData[0]->getDataY(2), 2.2f);
  EXPECT_EQ(ChData[1]->ch, 5);
  EXPECT_FLOAT_EQ(ChData[1]->getDataY(0), 5.0f);
  EXPECT_EQ(ChData[2]->ch, 16);
}

// A channel recorded in several stretches keeps only its last stretch, and
// the user is told so before choosing.
TEST_F(ImportFile, AChannelInSeveralStretchesKeepsItsLastAndSaysSo) {
  Rqt file;
  file.samples = run(1, 2, 10, 10);
  append(file.samples, run(2, 1, 10, 20));
  std::vector<RqtSample> again = run(1, 1, 10, 30);
  again[0].at.minute = 5;
  append(file.samples, again);
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  ASSERT_TRUE(ChData[0] && ChData[1]);
  EXPECT_EQ(ChData[0]->DataNum, 1);
  EXPECT_FLOAT_EQ(ChData[0]->getDataY(0), 3.0f);
  EXPECT_DOUBLE_EQ(ChData[0]->MeasureStartDate, at(10, 5, 0));
  EXPECT_EQ(ChData[1]->DataNum, 1);
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxTexts().front(),
            QStringLiteral("Samples of CH1 are recorded in several parts.\r\n"
                           "Only the last part of each is loaded."));
  // A channel in one stretch, with samples of no channel around it, is not
  // named.
  for (auto& slot : ChData) slot.reset();
  testsupport::dialogs().clear();
  file.samples = run(0, 2, 10);
  append(file.samples, run(3, 2, 10));
  append(file.samples, run(0, 1, 10));
  EXPECT_EQ(importFile(file), QStringLiteral("File loaded."));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->DataNum, 2);
}

TEST_F(ImportFile, CancelInTheDialogChangesNothing) {
  putChannel(0, 5, [](int i) { return float(i); });
  const ClassData* before = ChData[0].get();
  Rqt file;
  file.samples = run(1, 3, 10);
  const QString path = tempFile(QStringLiteral("in.rqt"));
  writeBytes(path, file.bytes());
  ImportSecondFormat = 1;
  openForLoading(path);
  EXPECT_EQ(runLoadJob(cancelLoading()), QStringLiteral("Canceled loading file."));
  EXPECT_EQ(ChData[0].get(), before);
  EXPECT_EQ(openJobFileCount(), 0);
}

// Files that must be refused, each before its dialog opens, with the slots
// left as they were.
TEST_F(ImportFile, BrokenFilesAreRefusedWithoutChangingASlot) {
  const QString cannot = QStringLiteral("File content cannot be loaded.\r\nCanceling loading.");
  const QString input = QStringLiteral("Error occurred during file input\r\n");
  Rqt good;
  good.samples = run(1, 3, 10);
  good.comments1 = {{"a\r", "b\r"}};
  const QByteArray whole = good.bytes();

  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than the magic", whole.left(60), cannot});
  {
    Rqt f = good;
    f.magic = "veldo ploskavin quin binary file";
    cases.push_back({"magic in lower case", f.bytes(), cannot});
  }
  cases.push_back({"header cut short", whole.left(200), input + "Input past end of file"});
  cases.push_back(
      {"last sample cut short", whole.left(whole.size() - 1), input + "Input past end of file"});
  {
    Rqt f = good;
    f.sampleCount = 4;
    cases.push_back(
        {"more samples than the file holds", f.bytes(), input + "Input past end of file"});
  }
  {
    Rqt f = good;
    f.commentCount1 = 30000;
    cases.push_back({"comments past the end", f.bytes(), input + "Input past end of file"});
  }
  {
    Rqt f = good;
    f.commentCount2 = -1;
    cases.push_back({"negative comment count", f.bytes(), input + "Subscript out of range"});
  }
  {
    Rqt f = good;
    f.sampleCount = -3;
    cases.push_back({"negative sample count", f.bytes(), input + "Subscript out of range"});
  }
  {
    Rqt f = good;
    f.sampleCount = 32769;
    cases.push_back({"more samples than the index holds", f.bytes(), input + "Overflow"});
  }
  {
    Rqt f = good;
    f.samples.clear();
    cases.push_back({"no samples", f.bytes(), input});
  }
  {
    Rqt f = good;
    for (RqtSample& s : f.samples) s.channel = 0;
    cases.push_back({"samples of no channel", f.bytes(), cannot});
  }
  {
    Rqt f = good;
    f.samples[1].channel = 17;
    cases.push_back({"channel 17", f.bytes(), input + "Subscript out of range"});
  }
  {
    Rqt f = good;
    f.samples[0].commentNo = 2;
    cases.push_back({"comment outside the list", f.bytes(), input + "Subscript out of range"});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putChannel(0, 4, [](int i) { return float(i); });
    putChannel(1, 4, [](int i) { return float(i); });
    const ClassData* a = ChData[0].get();
    const ClassData* b = ChData[1].get();
    testsupport::dialogs().clear();
    EXPECT_EQ(importRefused(c.bytes), QStringLiteral("Failed to load file."));
    EXPECT_EQ(FileJobResult, 0);
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{c.message});
    EXPECT_EQ(ChData[0].get(), a);
    EXPECT_EQ(ChData[1].get(), b);
    for (int s = 2; s < 16; ++s) EXPECT_FALSE(ChData[static_cast<size_t>(s)]) << s;
    EXPECT_EQ(openJobFileCount(), 0);
  }
}

// Every 16-bit raw value, in two full files of sixteen runs (two of them a
// few samples off a multiple of four), becomes its tenths computed in double
// precision and stored as a float, or its over-range mark.
TEST_F(ImportFile, EveryRawValueBecomesItsTenthsOrItsMark) {
  const int lengths[16] = {2045, 2051, 2048, 2048, 2048, 2048, 2048, 2048,
                           2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048};
  for (const int firstRaw : {-32768, 0}) {
    Rqt file;
    int raw = firstRaw;
    for (int ch = 1; ch <= 16; ++ch) {
      const int n = lengths[ch - 1];
      append(file.samples, run(static_cast<uint8_t>(ch), n, 10, static_cast<int16_t>(raw)));
      raw += n;
    }
    ASSERT_EQ(file.samples.size(), 32768u);
    ASSERT_EQ(parseImportBytes(file.bytes()), ImportParsed);
    int wrong = 0;
    int16_t firstWrong = 0;
    for (int16_t r = 0; r < 16; ++r) {
      SetImportChData(r, r);
      const ClassData& d = *ChData[static_cast<size_t>(r)];
      const ImportRun& source = ImportRuns[static_cast<size_t>(r)];
      ASSERT_EQ(d.DataNum, lengths[r]);
      for (int k = 0; k < d.DataNum; ++k) {
        const int16_t value = file.samples[static_cast<size_t>(source.FirstIndex + k)].raw;
        const float expected = value == 32765  ? MinusOverValue
                               : value > 32765 ? OverValue
                                               : static_cast<float>(value * 0.1);
        const float got = d.getDataY(k);
        if (std::memcmp(&got, &expected, sizeof got) != 0 && wrong++ == 0) firstWrong = value;
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong raw value " << firstWrong;
    freeImportBuffers();
  }
}

// A run longer than a channel holds fails when it is loaded: the chosen
// destination is emptied, the other slots keep their channels.
TEST_F(ImportFile, ARunBeyondAChannelFailsWhenLoaded) {
  putChannel(3, 4, [](int i) { return float(i); });
  const ClassData* kept = ChData[3].get();
  Rqt file;
  file.samples = run(1, MaxDataCount + 1, 1);
  append(file.samples, run(2, 2, 10));
  EXPECT_EQ(importFile(file), QStringLiteral("Failed to load file."));
  EXPECT_FALSE(ChData[0]);
  EXPECT_FALSE(ChData[1]);
  EXPECT_EQ(ChData[3].get(), kept);
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      QStringList{QStringLiteral("Error occurred during file input\r\nSubscript out of range")});
}

// Damaged files (bytes changed, cut or added at random) are either read or
// refused with the input error; nothing is read outside the file.
TEST_F(ImportFile, DamagedFilesAreReadOrRefusedSafely) {
  Rqt file;
  file.comments1 = {{"a\r", "b\r"}, {"c\r", "d\r"}};
  file.comments2 = {{"e\r", "f\r"}};
  file.samples = run(1, 6, 10);
  append(file.samples, run(2, 5, 30));
  file.samples[2].commentNo = 1;
  const QByteArray good = file.bytes();
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int parsed = 0;
  int refused = 0;
  for (int round = 0; round < 1000; ++round) {
    QByteArray bytes = good;
    const int changes = 1 + static_cast<int>(next() % 4);
    for (int c = 0; c < changes; ++c) {
      // Mostly the counts and the sample records.
      const qsizetype at = next() % 2 == 0 ? 234 + static_cast<qsizetype>(next() % 8)
                                           : static_cast<qsizetype>(next() % bytes.size());
      bytes[at] = static_cast<char>(next() & 0xFF);
    }
    if (next() % 5 == 0) bytes.truncate(static_cast<qsizetype>(next() % bytes.size()));
    if (next() % 7 == 0) bytes.append(QByteArray(static_cast<qsizetype>(next() % 40), '\x11'));
    try {
      if (parseImportBytes(bytes) == ImportParsed) {
        ++parsed;
        for (int16_t r = 0; r < 16; ++r) {
          if (ImportRuns[static_cast<size_t>(r)].Count == 0) continue;
          try {
            SetImportChData(r, 0);
          } catch (const ChannelDataError&) {
          }
        }
      } else {
        ++refused;
      }
    } catch (const ChannelDataError&) {
      ++refused;
    }
  }
  EXPECT_GT(parsed, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
