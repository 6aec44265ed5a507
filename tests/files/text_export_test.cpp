// Text export: the bytes of whole files for each delimiter, the merge of
// channels by time, start-time alignment, the alarm rows, and the ends of an
// export that does not finish.
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>

#include "app/files/FileCommands.h"
#include "app/files/TextExport.h"
#include "app/shell/Format.h"
#include "platform/CodePage.h"
#include "tests/files/FilesFixture.h"

namespace {

// The seconds go in as a fraction of a day, so 0.04 gives a stamp 40 ms past the minute. The date
// is fixed at 5 March 2024, which is why the expected rows begin with 03/05/24.
double at(int hour, int minute, double second) {
  return makeDate(2024, 3, 5) + makeTime(hour, minute, 0) + second / 86400.0;
}

class TextExport : public FilesTest {
 protected:
  void SetUp() override { FilesTest::SetUp(); }

  // Exports the chosen slots with the delimiter into path through the save
  // job; the job's result line. `during` runs inside the job window before
  // its job starts.
  static QString exportJob(const QString& path, std::vector<int> chosen, int16_t delimiter = 0,
                           std::function<void(frmFileAccess&)> during = {}) {
    // Selection only adds to what is already chosen (-1 is chosen, 0 is not). A test that exports
    // twice must zero the earlier choices itself, or the old channels come out again.
    for (const int s : chosen) ChSelections[static_cast<size_t>(s)].Selected = -1;
    SaveKind = 1;
    TextDelimiter = delimiter;
    OpenWriteError kind = OpenWriteError::None;
    QString error;
    FileJobFileNo = openJobFileForWriting(path, kind, error);
    // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_NE(FileJobFileNo, -1) << error.toStdString();
    FileJobMode = FileJobSave;
    QString label;
    // The handler has to be registered before the job window is shown. It fills label through the
    // pointer while showFileJobWindow runs, so label is read only after that call returns.
    testsupport::dialogs().onModal(runJobWindow(&label, std::move(during)));
    showFileJobWindow();
    return label;
  }

  // The value rows of an exported comma file: cells of each line from the
  // 13th on.
  static std::vector<QStringList> rows(const QString& path) {
    // The file ends with a line break, so the split leaves one empty string at the end. It is
    // checked and dropped before the rows are counted.
    const QString text = platform::fromCodePage(fileBytes(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    std::vector<QStringList> out;
    // Ten lines of channel information, the value heading and the column captions make twelve
    // lines, so index 12 is the first value row. A plain split at commas is enough here because
    // value rows hold no quoted text.
    for (qsizetype i = 12; i < lines.size(); ++i) out.push_back(lines[i].split(QLatin1Char(',')));
    return out;
  }
  // The line number counts from 0: 5 is the start time, 6 the interval, 7 to 9 the alarm rows. A
  // line past the end reads as empty text, so a short file fails the comparison and does not crash
  // the test.
  static QStringList lineCells(const QString& path, int line) {
    return platform::fromCodePage(fileBytes(path))
        .split(QStringLiteral("\r\n"))
        .value(line)
        .split(QLatin1Char(','));
  }
};

// Two channels of different intervals with every kind of value text, in the
// three delimiters.
TEST_F(TextExport, FileBytesForEachDelimiter) {
  // Both channels start at the default 10:20:30. Slot 0 has samples at +0, +10 and +20 s and slot
  // 2 at +0 and +20 s, so the row of 10:20:40 has no value for slot 2.
  channel(0, {1.5f, MinusOverValue, OverValue}, 10, 2);
  ClassData& b = channel(2, {ErrorValue, 12.25f}, 20, 4);
  // A display code other than slot 0's: 12.25 keeps two decimals while 1.5 has one, so the columns
  // must be formatted separately.
  b.MeasureDot = 1;
  b.Title = QStringLiteral("Tank, north");
  const QString unit = UnitStr[0];

  // Slot numbers are shown plus one, so slot 2 is CH3. Cells without a value hold one blank and
  // are not empty, and the two section headings end in three and two delimiters; the comparison is
  // by bytes, so these count too.
  const QString comma =
      "<<Channel information>>,,,\r\n"
      " ,CH,\"CH1\",\"CH3\"\r\n"
      " ,Serial number,52D81234,52D81234\r\n"
      " ,Comments,\"Room 1\",\"Tank, north\"\r\n"
      " ,Unit," +
      unit + "," + unit +
      "\r\n"
      " ,Measurement start time.,\"2024/03/05 10:20:30\",\"2024/03/05 10:20:30\"\r\n"
      " ,Interval,10sec,20sec\r\n"
      " ,upper limit, , \r\n"
      " ,lower limit, , \r\n"
      " ,result, , \r\n"
      "<<Measurement value>>,,\r\n"
      "Date,Time,CH1,CH3\r\n"
      "03/05/24,10:20:30,1.5,ERROR\r\n"
      "03/05/24,10:20:40,'-OVER, \r\n"
      "03/05/24,10:20:50,OVER,12.25\r\n";
  QString tab = comma;
  tab.replace(QLatin1Char(','), QLatin1Char('\t'));
  // The comment's own comma is written as it is.
  tab.replace(QStringLiteral("Tank\t north"), QStringLiteral("Tank, north"));

  // Eleven blanks: together with the one-blank cell they make up the first column of 12 in the
  // layout check below.
  const QString pad12(11, QLatin1Char(' '));
  // Aligns to the right but never cuts: "Measurement start time." has 23 characters in a column of
  // 12 and is written whole, which pushes the rest of its line to the right.
  auto right = [](const QString& text, int width) {
    return QString(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' ')) + text;
  };
  // The first two columns are 12 wide and the value columns 26, with one blank between them. "CH1"
  // therefore has 23 blanks of padding and one separator before it, the 24 that the spot check
  // looks for.
  auto spaced = [&](const QStringList& cells) {
    QString line = right(cells[0], 12) + " " + right(cells[1], 12);
    for (qsizetype i = 2; i < cells.size(); ++i) line += " " + right(cells[i], 26);
    return line + "\r\n";
  };
  // The section headings are not padded to columns; they only carry their three and two
  // delimiters, here blanks.
  const QString space =
      "<<Channel information>>   \r\n" + spaced({" ", "CH", "\"CH1\"", "\"CH3\""}) +
      spaced({" ", "Serial number", "52D81234", "52D81234"}) +
      spaced({" ", "Comments", "\"Room 1\"", "\"Tank, north\""}) +
      spaced({" ", "Unit", unit, unit}) +
      spaced(
          {" ", "Measurement start time.", "\"2024/03/05 10:20:30\"", "\"2024/03/05 10:20:30\""}) +
      spaced({" ", "Interval", "10sec", "20sec"}) + spaced({" ", "upper limit", " ", " "}) +
      spaced({" ", "lower limit", " ", " "}) + spaced({" ", "result", " ", " "}) +
      "<<Measurement value>>  \r\n" + spaced({"Date", "Time", "CH1", "CH3"}) +
      spaced({"03/05/24", "10:20:30", "1.5", "ERROR"}) +
      spaced({"03/05/24", "10:20:40", "'-OVER", " "}) +
      spaced({"03/05/24", "10:20:50", "OVER", "12.25"});
  // Spot checks of the layout the helper builds.
  EXPECT_TRUE(space.contains("        Date         Time" + QString(24, QLatin1Char(' ')) + "CH1"));
  // Before "CH" stand 23 blanks: 12 for the first column, one separator and 10 of padding, written
  // here as 11 + 2 + 10.
  EXPECT_TRUE(space.contains(pad12 + "  " + QString(10, QLatin1Char(' ')) + "CH "));

  struct Case {
    int16_t delimiter;
    QString expected;
  };
  for (const Case& c : {Case{0, comma}, Case{1, tab}, Case{2, space}}) {
    SCOPED_TRACE(c.delimiter);
    const QString path = tempFile(QStringLiteral("out%1.txt").arg(c.delimiter));
    EXPECT_EQ(exportJob(path, {0, 2}, c.delimiter), QStringLiteral("Completed file save."));
    // -1 reports a finished job; the cancelled and failed exports further down leave 0.
    EXPECT_EQ(FileJobResult, -1);
    EXPECT_EQ(fileBytes(path), platform::toCodePage(c.expected));
    EXPECT_EQ(openJobFileCount(), 0);
    for (int s : {0, 2}) ChSelections[static_cast<size_t>(s)].Selected = 0;
  }
}

// The label table is in display order (1 s first, 1 day last) while the
// codes are not: the 1 s and 1 day codes sit at the end of the code range.
TEST_F(TextExport, IntervalRowShowsTheLabelOfEachCode) {
  struct Case {
    uint8_t code;
    int16_t seconds;
    const char* label;
  };
  // Using the code directly as an index into the label table would show "1sec" for code 0 in place
  // of "2sec". The one-day interval is given as a mark because 86400 seconds do not fit in an
  // int16_t.
  const Case cases[] = {{14, 1, "1sec"},
                        {0, 2, "2sec"},
                        {6, 60, "1min"},
                        {13, 3600, "60min"},
                        {15, IntervalOneDayMark, "1day"}};
  QStringList expected = {" ", "Interval"};
  std::vector<int> chosen;
  for (int ch = 0; ch < static_cast<int>(std::size(cases)); ++ch) {
    const Case& c = cases[ch];
    channel(ch, {1.0f, 2.0f}, c.seconds, c.code);
    chosen.push_back(ch);
    expected.push_back(QString::fromLatin1(c.label));
  }
  const QString path = tempFile(QStringLiteral("intervals.csv"));
  EXPECT_EQ(exportJob(path, chosen), QStringLiteral("Completed file save."));
  EXPECT_EQ(lineCells(path, 6), expected);
}

TEST_F(TextExport, RowsMergeTheChannelsByTime) {
  struct Case {
    const char* name;
    // A function and not ready-made channels, because the globals are reset before each case and
    // the slots have to be filled after that.
    std::function<void()> channels;
    std::vector<int> chosen;
    std::vector<QStringList> rows;  // time and value cells of every row
  };
  auto values = [](int n, float first) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(first + static_cast<float>(i));
    return v;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"same start and interval",
       [&] {
         channel(0, values(3, 1), 60, 6);
         channel(1, values(3, 11), 60, 6);
       },
       {0, 1},
       {{"10:20:30", "1.0", "11.0"}, {"10:21:30", "2.0", "12.0"}, {"10:22:30", "3.0", "13.0"}}});
  // Slot 1 ends at 10:21:30 while slot 0 has one more sample at 10:21:40. The last row must leave
  // the finished channel blank and not read past its end.
  cases.push_back({"10 s beside 30 s, the shorter one used up first",
                   [&] {
                     channel(0, values(8, 1), 10, 2);
                     channel(1, values(3, 11), 30, 5);
                   },
                   {0, 1},
                   {{"10:20:30", "1.0", "11.0"},
                    {"10:20:40", "2.0", " "},
                    {"10:20:50", "3.0", " "},
                    {"10:21:00", "4.0", "12.0"},
                    {"10:21:10", "5.0", " "},
                    {"10:21:20", "6.0", " "},
                    {"10:21:30", "7.0", "13.0"},
                    {"10:21:40", "8.0", " "}}});
  // Slot 1 starts at 09:00:00 but is not chosen, so it must add neither rows nor a column. Slot 2
  // starts between two samples of slot 0, and from there the rows alternate.
  cases.push_back({"a later start, an unselected channel between",
                   [&] {
                     channel(0, values(4, 1), 120, 7, at(10, 0, 0));
                     channel(1, values(2, 5), 120, 7, at(9, 0, 0));
                     channel(2, values(2, 21), 120, 7, at(10, 5, 0));
                   },
                   {0, 2},
                   {{"10:00:00", "1.0", " "},
                    {"10:02:00", "2.0", " "},
                    {"10:04:00", "3.0", " "},
                    {"10:05:00", " ", "21.0"},
                    {"10:06:00", "4.0", " "},
                    {"10:07:00", " ", "22.0"}}});
  // Slot 1 lies 0.04 s behind slot 0 and shares its rows. Slot 2 at 0.6 s is shown as 10:00:01, so
  // it gets a row of its own.
  cases.push_back({"within 0.1 s and the same second, or not",
                   [&] {
                     channel(0, values(2, 1), 60, 6, at(10, 0, 0));
                     channel(1, values(2, 11), 60, 6, at(10, 0, 0.04));
                     channel(2, values(1, 21), 60, 6, at(10, 0, 0.6));
                   },
                   {0, 1, 2},
                   {{"10:00:00", "1.0", "11.0", " "},
                    {"10:00:01", " ", " ", "21.0"},
                    {"10:01:00", "2.0", "12.0", " "}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGlobals();
    c.channels();
    const QString path = tempFile(QStringLiteral("merge.csv"));
    EXPECT_EQ(exportJob(path, c.chosen), QStringLiteral("Completed file save."));
    std::vector<QStringList> got;
    // Each row is copied because takeFirst removes its date cell; what is left is the time and the
    // values, the shape of the expected rows.
    for (QStringList r : rows(path)) {
      EXPECT_EQ(r.takeFirst(), QStringLiteral("03/05/24"));
      got.push_back(r);
    }
    EXPECT_EQ(got, c.rows);
  }
}

// With alignment the other channels are stamped from the standard channel's
// start at their own intervals; the standard channel keeps its stamps, and
// need not be exported itself.
TEST_F(TextExport, StartTimeAlignment) {
  ClassData& standard = channel(1, {1, 2, 3}, 60, 6, at(10, 0, 0));
  // A stored stamp that is not regular stays as it is for the standard channel.
  standard.setDataDate(2, at(10, 2, 5));
  // Its own start of 10:07:13 must not show anywhere: counted from 10:00:00 in steps of 30 s, the
  // samples land on 10:00:00, 10:00:30 and 10:01:00.
  channel(4, {11, 12, 13}, 30, 5, at(10, 7, 13));
  channel(6, {21, 22}, 3600, 13, at(8, 0, 0));
  ArrangeStartTime = -1;
  StandardCh = 1;
  const QString path = tempFile(QStringLiteral("aligned.csv"));
  EXPECT_EQ(exportJob(path, {1, 4, 6}), QStringLiteral("Completed file save."));
  EXPECT_EQ(lineCells(path, 5),
            (QStringList{" ", "Measurement start time.", "\"2024/03/05 10:00:00\"",
                         "\"2024/03/05 10:00:00\"", "\"2024/03/05 10:00:00\""}));
  // The third sample of slot 4 now meets the second of the standard channel at 10:01:00. The
  // irregular stamp keeps its own row at 10:02:05, and slot 6 follows one hour after the common
  // start.
  std::vector<QStringList> expected = {{"03/05/24", "10:00:00", "1.0", "11.0", "21.0"},
                                       {"03/05/24", "10:00:30", " ", "12.0", " "},
                                       {"03/05/24", "10:01:00", "2.0", "13.0", " "},
                                       {"03/05/24", "10:02:05", "3.0", " ", " "},
                                       {"03/05/24", "11:00:00", " ", " ", "22.0"}};
  EXPECT_EQ(rows(path), expected);

  // The standard channel not exported: every exported channel is restamped.
  for (ChSelection& s : ChSelections) s.Selected = 0;
  // Set again so that this export does not depend on what the first one leaves in these globals.
  // Slot 1 still holds its data, and its start is used although it is not chosen.
  ArrangeStartTime = -1;
  StandardCh = 1;
  EXPECT_EQ(exportJob(path, {4}), QStringLiteral("Completed file save."));
  expected = {{"03/05/24", "10:00:00", "11.0"},
              {"03/05/24", "10:00:30", "12.0"},
              {"03/05/24", "10:01:00", "13.0"}};
  EXPECT_EQ(rows(path), expected);
}

TEST_F(TextExport, AlarmRowsFollowTheSensorKind) {
  struct Case {
    int16_t kind;
    int16_t alarmDp;
    QStringList rows;  // upper, lower, result
  };
  // Limits and judgement are the same in each case, so only the kind and AlarmDp decide what is
  // shown: kinds 5 and 10 leave out the lower limit, while kind 11, or an AlarmDp of -1, blanks
  // the three rows.
  for (const Case& c : {Case{5, 0, {"12.0", " ", "HI"}}, Case{2, 1, {"12.0", "3.5", "HI"}},
                        Case{6, 0, {"12.0", "3.5", "HI"}}, Case{10, 0, {"12.0", " ", "HI"}},
                        Case{2, -1, {" ", " ", " "}}, Case{11, 0, {" ", " ", " "}}}) {
    // One number that tells the cases apart: kind 2 with AlarmDp 1 gives 21, and with -1 it gives
    // 19.
    SCOPED_TRACE(c.kind * 10 + c.alarmDp);
    resetGlobals();
    ClassData& d = channel(0, {1, 2}, 60, 6);
    d.SensorKind = c.kind;
    d.AlarmDp = c.alarmDp;
    d.AlarmHiStr = QStringLiteral("12.0");
    d.AlarmLoStr = QStringLiteral("3.5");
    d.AlarmJudge = 1;
    const QString path = tempFile(QStringLiteral("alarm.csv"));
    EXPECT_EQ(exportJob(path, {0}), QStringLiteral("Completed file save."));
    for (int line = 7; line <= 9; ++line)
      EXPECT_EQ(lineCells(path, line).value(2), c.rows.value(line - 7)) << line;
  }
}

TEST_F(TextExport, ThePrintListingShowsMinusOverPlain) {
  channel(0, {MinusOverValue, 2.0f}, 60, 6);
  ChSelections[0].Selected = -1;
  FileJobMode = FileJobPrint;
  // Called directly, with one channel and two samples in total, so no file or job window is
  // involved. A file export writes the same value as '-OVER, with a leading apostrophe.
  ASSERT_TRUE(prepareTextData(1, 2));
  EXPECT_EQ(textTables().ValueTexts(0, 0), QStringLiteral("-OVER"));
  EXPECT_EQ(textTables().ValueTexts(0, 1), QStringLiteral("2.0"));
  EXPECT_DOUBLE_EQ(textTables().SampleTimes(0, 1), at(10, 21, 30));
  EXPECT_EQ(TextChInfos[0].IntervalStr, QStringLiteral("1min"));
}

// Values repeat across channels and samples; each text is still the one
// formatValue gives for the value in its own channel's display code.
TEST_F(TextExport, RepeatedValuesKeepTheirChannelsDisplayCode) {
  std::vector<float> values;
  // The values run from -2.0 to 2.5 and repeat after 37 samples, in the same order in the four
  // channels. A text reused by value alone, without the display code, would appear in the wrong
  // format.
  for (int i = 0; i < 400; ++i) values.push_back(0.125f * static_cast<float>(i % 37) - 2.0f);
  values.push_back(1.0e30f);  // a text longer than most
  const std::array<int16_t, 4> codes = {0, 3, 21, 24};
  for (int ch = 0; ch < 4; ++ch) {
    channel(ch, values, 60, 6).MeasureDot = codes[static_cast<size_t>(ch)];
    ChSelections[static_cast<size_t>(ch)].Selected = -1;
  }
  FileJobMode = FileJobSave;
  // The second argument is the total over the channels: 4 times 401 samples, 1604.
  ASSERT_TRUE(prepareTextData(4, 4 * static_cast<int32_t>(values.size())));
  for (int ch = 0; ch < 4; ++ch) {
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
      float v = values[static_cast<size_t>(i)];
      ASSERT_EQ(textTables().ValueTexts(ch, i), formatValue(v, codes[static_cast<size_t>(ch)]))
          << ch << " " << i;
    }
  }
  // Both samples are -1.875. If the two codes gave the same text, the loop above could not notice
  // a mix-up between them.
  EXPECT_NE(textTables().ValueTexts(0, 1), textTables().ValueTexts(1, 1));
}

// Esc while the rows are written, or while the values are prepared: the
// export stops, the temporary file goes and an existing file keeps its
// bytes.
TEST_F(TextExport, EscapeLeavesTheTargetAsItWas) {
  std::vector<float> many(3000, 1.0f);
  // Samples each second for 3000 s beside samples each 2 s for 6000 s merge into 4500 rows, enough
  // work for the key to arrive in the middle of the job.
  channel(0, many, 1, 14);
  channel(1, many, 2, 0);
  // A folder of its own, so that the listing below would show a temporary file left beside the
  // target.
  const QString folder = tempFile(QStringLiteral("esc"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/kept.csv";
  writeBytes(path, "old bytes");

  for (const char* stage : {"Saving measurement value in file.", "Preparing to data."}) {
    SCOPED_TRACE(stage);
    // Stays at -1 if the key is never sent, so a job that slips past the stage fails the check
    // below.
    int linesWhenPressed = -1;
    const QString label = exportJob(path, {0, 1}, 0, [&](frmFileAccess& window) {
      // Esc as soon as the job has reached the stage (and, while writing,
      // once some rows are out).
      auto* poll = new QTimer(&window);
      // A timer of 0 ms fires whenever the job lets the event loop run. It belongs to the window
      // and goes with it, and linesWhenPressed outlives it because exportJob returns only after
      // the job.
      QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, stage, &linesWhenPressed] {
        if (window.Label1->text() != QLatin1String(stage)) return;
        // The threshold holds for the saving stage alone, recognised by its first letter; in the
        // preparing stage the key goes out at the first chance.
        if (window.ProgressBar1->value() < 600 && stage[0] == 'S') return;
        linesWhenPressed = window.ProgressBar1->value();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &esc);
        poll->stop();
      });
      poll->start(0);
    });
    EXPECT_GE(linesWhenPressed, 0);
    EXPECT_EQ(label, QStringLiteral("Canceled file save."));
    EXPECT_EQ(FileJobResult, 0);
    EXPECT_EQ(fileBytes(path), QByteArray("old bytes"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"kept.csv"});
    EXPECT_EQ(openJobFileCount(), 0);
    // The channels stay in their slots for the second stage; only the choice is taken back.
    for (ChSelection& s : ChSelections) s.Selected = 0;
  }
}

TEST_F(TextExport, RefusedAndFailedExportsLeaveTheTarget) {
  const QString path = tempFile(QStringLiteral("target.csv"));
  // A chosen slot without samples: cancelled before anything is written.
  channel(0, {1, 2}, 60, 6);
  // The slot is occupied but holds no samples, which is a different case from an empty slot.
  ChData[1] = std::make_unique<ClassData>();
  writeBytes(path, "before");
  EXPECT_EQ(exportJob(path, {0, 1}), QStringLiteral("Canceled file save."));
  EXPECT_EQ(fileBytes(path), QByteArray("before"));
  // This refusal is reported only in the job's result line, without a message box.
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());

  // An alarm result outside its table: the error message, and the target
  // is kept.
  for (ChSelection& s : ChSelections) s.Selected = 0;
  ChData[1].reset();
  ClassData& d = *ChData[0];
  // With AlarmDp at -1 the alarm rows would be blank; 0 has the result text looked up, and 4 is
  // the index that fails.
  d.AlarmDp = 0;
  d.AlarmJudge = 4;
  exportJob(path, {0});
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      (QStringList{QStringLiteral("Error occurred during file output.\r\nSubscript out of range"),
                   QStringLiteral("Canceled processing.")}));
  EXPECT_EQ(fileBytes(path), QByteArray("before"));
  EXPECT_EQ(openJobFileCount(), 0);

  // A full disk: the system's description of the failure.
  d.AlarmJudge = 0;
  // The recorded boxes add up over the test. Without this the next comparison would also find the
  // two from the alarm error.
  testsupport::dialogs().clear();
  {
    // The inner block ends the full disk before the target is read back.
    FullDisk full;
    exportJob(path, {0});
  }
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      (QStringList{QStringLiteral("Error occurred during file output.\r\nNo space left on device"),
                   QStringLiteral("Canceled processing.")}));
  EXPECT_EQ(fileBytes(path), QByteArray("before"));
  EXPECT_EQ(openJobFileCount(), 0);
}

// The base is the last second of a day, so a stamp that rounds up changes the date as well as the
// time. With offset 0.2 and other 0.6 the stamps are 59.2 and 59.8 s: the first shows 23:59:59,
// the second midnight, and their keys must differ.
TEST_F(TextExport, SecondKeysMatchTheShownDateAndTime) {
  const double base = at(23, 59, 59);
  for (const double offset : {0.0, 0.2, 0.49, 0.51, 0.9, 1.2, -0.3}) {
    const double a = base + offset / 86400.0;
    for (const double other : {0.0, 0.3, 0.6, 1.0}) {
      const double b = a + other / 86400.0;
      const bool sameText =
          formatLongDate(a) == formatLongDate(b) && formatLongTime(a) == formatLongTime(b);
      // Checks both directions: stamps with the same text share a key, and stamps with different
      // text do not.
      EXPECT_EQ(secondKey(a) == secondKey(b), sameText) << offset << " " << other;
    }
  }
  // Fixed texts for one stamp, since the loop only compares the formatters with themselves.
  EXPECT_EQ(formatLongDate(at(1, 2, 3)), QStringLiteral("2024/03/05"));
  EXPECT_EQ(formatLongTime(at(1, 2, 3)), QStringLiteral("01:02:03"));
}

}  // namespace
