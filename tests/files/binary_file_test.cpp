// Saving and loading channels through the jobs: round trips, refused and
// damaged files, cancelled and failed saves.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <limits>

#include <unistd.h>

#include "app/shell/Format.h"
#include "tests/files/FilesFixture.h"

namespace {

// Saves channels to files and loads them again through the job window, in many tests with bytes
// altered in between, and checks slots, messages and file contents. A test fills slots with
// putChannel, saves them with savedFile, patches fields at fixed offsets and loads the result
// under another name. Slots, selections, graph settings and the job's state are globals that
// outlast a step, so tests empty ChData before a load that should find free slots. The offsets
// rest on this layout: a 24-byte header, 174 bytes per channel record, the samples at 4 bytes
// each, a 260-byte view block and 8 bytes of settings per channel.
class BinaryFile : public FilesTest {
 protected:
  // A saved file of the channels put into the given slots.
  QString savedFile(const QString& name, std::vector<int> chosen) {
    const QString path = tempFile(name);
    // EXPECT and not ASSERT, because gtest's fatal checks can't be used in a function that returns
    // a value.
    EXPECT_EQ(saveJob(path, chosen), "Completed file save.");
    // saveJob marks the chosen slots and clears no mark itself, so a mark left here could pull
    // this slot into the test's next save.
    for (ChSelection& s : ChSelections) s.Selected = 0;
    return path;
  }
  // Writes the value low byte first at any offset, aligned or not; the caller keeps offset + 2
  // within the array. data() detaches the array, so a copy made from an unpatched original leaves
  // that original as it was.
  static void patch16(QByteArray& bytes, int offset, int16_t v) {
    qToLittleEndian<int16_t>(v, bytes.data() + offset);
  }
  static void patchF32(QByteArray& bytes, int offset, float v) {
    // The value goes in as its bit pattern, so the bytes in the file are exactly those of the
    // float passed.
    qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(v), bytes.data() + offset);
  }
  static void patchF64(QByteArray& bytes, int offset, double v) {
    qToLittleEndian<uint64_t>(std::bit_cast<uint64_t>(v), bytes.data() + offset);
  }
};

constexpr int kRecord0 = 24;  // offset of the first channel record

TEST_F(BinaryFile, RoundTripIntoOtherSlotsKeepsEverySampleBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> values = {0.0f,    -0.0f, 1.25f,   OverValue, MinusOverValue, ErrorValue,
                                     NoValue, nan,   3.4e38f, -1e-38f,   123.456f};
  ClassData& a = putChannel(0, static_cast<int>(values.size()),
                            [&](int i) { return values[static_cast<size_t>(i)]; });
  a.Title = QString::fromUtf8("温度 A");
  a.ScaleEnable = -1;
  a.ScaleA = 2.0f;
  a.ScaleB = -1.5f;
  a.ScaleUnitStr = "kPa";
  a.MeasureDot = 1;
  ClassData& b = putChannel(
      5, 200, [](int i) { return float(i) / 8.0f; }, 90);
  b.AlarmDp = 1;
  b.AlarmHiStr = "+25.0";
  b.AlarmLoStr = "-5.0";
  b.AlarmJudge = 3;
  b.MeasureUnit = 3;
  b.MeasureUnitStr = "stored text is not used";
  const QString path = savedFile("round.rqb", {0, 5});
  EXPECT_EQ(a.SaveStatus, 1);
  EXPECT_EQ(b.SaveStatus, 1);

  // Slots 0 and 5 stay occupied: the defaults load into the first empty slots.
  EXPECT_EQ(loadJob(path), "File loaded.");
  ASSERT_TRUE(ChData[1] && ChData[2]);
  const ClassData& la = *ChData[1];
  const ClassData& lb = *ChData[2];
  for (size_t i = 0; i < values.size(); ++i) {
    // Compared as bit patterns because == can't do it: NaN differs from itself, and -0.0f equals
    // 0.0f although the sign bit differs.
    EXPECT_EQ(std::bit_cast<uint32_t>(la.getDataY(static_cast<int>(i))),
              std::bit_cast<uint32_t>(values[i]))
        << i;
  }
  for (int i = 0; i < 200; ++i) ASSERT_EQ(lb.getDataY(i), float(i) / 8.0f);
  // The channels now lie in slots 1 and 2, but ch still tells where they were saved from: slot 5
  // gives 6 for the channel in slot 2.
  EXPECT_EQ(la.ch, 1);  // the stored slot plus one
  EXPECT_EQ(lb.ch, 6);
  EXPECT_EQ(la.Title, QString::fromUtf8("温度 A"));
  EXPECT_EQ(la.ScaleUnitStr, "kPa");
  EXPECT_EQ(la.ScaleA, 2.0f);
  EXPECT_EQ(la.ScaleB, -1.5f);
  // The text is looked up by the stored code 3, so the text given to b before the save must not
  // come back.
  EXPECT_EQ(lb.MeasureUnitStr, UnitStr[3]);
  EXPECT_EQ(lb.AlarmHiStr, "+25.0");
  EXPECT_EQ(lb.AlarmLoStr, "-5.0");
  EXPECT_EQ(lb.AlarmJudge, 3);
  // Time stamps are rebuilt: 90 s counts as whole minutes.
  EXPECT_EQ(lb.getDataX(1), 60);
  EXPECT_EQ(lb.getDataX(199), 199 * 60);
  EXPECT_EQ(secondsBetween(lb.getDataDate0(0), lb.getDataDate0(2)), 120);
  EXPECT_EQ(lb.MeasureStartDate, b.MeasureStartDate);
  // 200 samples have 199 steps between them. The stop date follows the rebuilt stamps, 199 * 60 =
  // 11940 s after the start, and not the 199 * 90 of the nominal interval.
  EXPECT_EQ(secondsBetween(lb.MeasureStartDate, lb.MeasureStopDate), 199 * 60);
  EXPECT_EQ(la.getDataX(3), 180);
  // A derived channel gets its display code from its data.
  EXPECT_EQ(la.MeasureDot, autosetMeasureDot(1));
  // Compared by address: the occupied slots must still hold the same objects, not just equal
  // channels.
  EXPECT_EQ(ChData[0].get(), &a);
  EXPECT_EQ(ChData[5].get(), &b);
}

TEST_F(BinaryFile, OneDayAndSecondIntervalsStepTheirOwnUnits) {
  putChannel(
      0, 3, [](int i) { return float(i); }, 10000);
  putChannel(
      1, 3, [](int i) { return float(i); }, 30);
  const QString path = savedFile("steps.rqb", {0, 1});
  // With free slots the load dialog's defaults put the two channels back into 0 and 1, where the
  // checks look for them.
  for (auto& slot : ChData) slot.reset();
  loadJob(path);
  ASSERT_TRUE(ChData[0] && ChData[1]);
  // An interval of 10000 steps by one day and is not cut to whole minutes, which would give 166 *
  // 60 s. Two steps make 172800 s.
  EXPECT_EQ(ChData[0]->getDataX(2), 2 * 1440 * 60);
  EXPECT_EQ(ChData[1]->getDataX(2), 60);
}

// Start dates before 1899-12-30, stored as the calendar keeps them (the whole
// part counts days down, the fraction is the time of day): the time stamps
// rise across midnight and across 1899-12-30 00:00.
TEST_F(BinaryFile, TimeStampsOfAStartBefore1899Increase) {
  putChannel(0, 4, [](int i) { return float(i); });
  putChannel(
      1, 4, [](int i) { return float(i); }, 30);
  QByteArray bytes = fileBytes(savedFile("early.rqb", {0, 1}));
  const double second = 1.0 / 86400.0;
  // Below zero the time of day counts away from zero: 23:58 is about -1.9986, 23:59 about -1.9993,
  // and the next midnight is 0. Adding 60 / 86400 to the value would therefore run back in time.
  const double epochEve = -(1.0 + 86280 * second);   // 1899-12-29 23:58:00
  const double dayBefore = -(2.0 + 86340 * second);  // 1899-12-28 23:59:00
  patchF64(bytes, kRecord0 + 19, epochEve);
  // The stop date is set to the start as well. The load has to replace it by the last time stamp,
  // which the check of getStopDateTime at the end proves.
  patchF64(bytes, kRecord0 + 27, epochEve);
  patchF64(bytes, kRecord0 + 174 + 19, dayBefore);
  patchF64(bytes, kRecord0 + 174 + 27, dayBefore);
  const QString path = tempFile("early2.rqb");
  writeBytes(path, bytes);
  for (auto& slot : ChData) slot.reset();
  ASSERT_EQ(loadJob(path), "File loaded.");
  ASSERT_TRUE(ChData[0] && ChData[1]);
  const QStringList across = {"99/12/29 23:58:00", "99/12/29 23:59:00", "99/12/30 00:00:00",
                              "99/12/30 00:01:00"};
  const QStringList midnight = {"99/12/28 23:59:00", "99/12/28 23:59:30", "99/12/29 00:00:00",
                                "99/12/29 00:00:30"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ChData[0]->getDataDateTime(i), across[i]);
    EXPECT_EQ(ChData[1]->getDataDateTime(i), midnight[i]);
    EXPECT_EQ(secondsBetween(epochEve, ChData[0]->getDataDate0(i)), 60 * i);
    EXPECT_EQ(secondsBetween(dayBefore, ChData[1]->getDataDate0(i)), 30 * i);
  }
  EXPECT_EQ(ChData[0]->getStopDateTime(), "99/12/30 00:01:00");
}

TEST_F(BinaryFile, RefusedFilesChangeNoSlot) {
  putChannel(0, 4, [](int i) { return float(i); });
  const QByteArray good = fileBytes(savedFile("good.rqb", {0}));
  ClassData* before = ChData[0].get();

  struct Case {
    const char* what;
    QByteArray bytes;
  };
  QByteArray lowerMagic = good;
  lowerMagic.replace(0, 5, "veldo");
  QByteArray noChannels = good;
  // Offset 22 holds the number of channel records, the last two bytes of the header.
  patch16(noChannels, 22, 0);
  const Case cases[] = {{"magic in another case", lowerMagic},
                        {"no channel records", noChannels},
                        {"shorter than a header", good.left(10)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::dialogs().clear();
    const QString path = tempFile("refused.rqb");
    writeBytes(path, c.bytes);
    openForLoading(path);
    // No handler is given for the load dialog, since the content must be refused before that
    // dialog opens. The one modal counted below is the job window.
    EXPECT_EQ(runLoadJob(), "Failed to load file.");
    EXPECT_EQ(FileJobResult, 0);
    ASSERT_EQ(testsupport::dialogs().boxTexts(),
              QStringList{"File content cannot be loaded.\r\nCanceling loading."});
    EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(testsupport::dialogs().modalCount(), 1);  // no load dialog
    EXPECT_EQ(ChData[0].get(), before);
    // A refused file must also be closed and its number given back, or the next case would start
    // with a job file still open.
    EXPECT_EQ(FileJobFileNo, -1);
    EXPECT_EQ(openJobFileCount(), 0);
  }
}

TEST_F(BinaryFile, CancellingTheLoadDialogLoadsNothing) {
  putChannel(0, 4, [](int i) { return float(i); });
  const QString path = savedFile("cancel.rqb", {0});
  ClassData* before = ChData[0].get();
  openForLoading(path);
  EXPECT_EQ(runLoadJob(cancelLoading()), "Canceled loading file.");
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(ChData[0].get(), before);
  // Slot 0 is occupied, so slot 1 is where the defaults would have put the channel had the load
  // gone on.
  EXPECT_FALSE(ChData[1]);
}

// Damaged records, found after the channel choice: the chosen slots are
// emptied, the others keep their channels.
TEST_F(BinaryFile, DamagedRecordsTakeTheInputErrorPath) {
  putChannel(0, 4, [](int i) { return float(i); });
  putChannel(1, 4, [](int i) { return float(i); });
  const QByteArray good = fileBytes(savedFile("two.rqb", {0, 1}));
  const int record1 = kRecord0 + 174;

  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
    QString description;
  };
  // Each entry damages a fresh copy of the good file and names the text the error box must end
  // with. The cut at 24 + 2 * 174 + 20 = 392 bytes leaves room for five of the eight samples.
  const Case cases[] = {
      {"second record without samples", [&](QByteArray& f) { patch16(f, record1 + 2, 0); },
       "Subscript out of range"},
      {"unit code beyond the table", [&](QByteArray& f) { patch16(f, kRecord0 + 12, 9); },
       "Subscript out of range"},
      {"channel number beyond 15", [&](QByteArray& f) { patch16(f, record1, 16); },
       "Subscript out of range"},
      {"comment without its CR",
       [&](QByteArray& f) { f.replace(kRecord0 + 67, 50, QByteArray(50, 'c')); },
       "Invalid procedure call or argument"},
      {"samples cut short", [&](QByteArray& f) { f.truncate(kRecord0 + 2 * 174 + 20); },
       "Input past end of file"},
      {"view block cut short", [&](QByteArray& f) { f.chop(10); }, "Input past end of file"},
      // A record's samples are read before the record is checked.
      {"samples cut short after a bad unit code",
       [&](QByteArray& f) {
         patch16(f, record1 + 12, 9);
         // Without this cut the unit code alone would give "Subscript out of range", as in the
         // second case; the other text shows which of the two the reader meets first.
         f.truncate(kRecord0 + 2 * 174 + 20);
       },
       "Input past end of file"},
      {"interval of zero", [&](QByteArray& f) { patch16(f, kRecord0 + 16, 0); },
       "Invalid procedure call or argument"},
      {"start date not a number", [&](QByteArray& f) { patchF64(f, kRecord0 + 19, std::nan("")); },
       "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts slots, settings and job state back to their start values, so that nothing from the case
    // before can decide this one.
    resetGlobals();
    ClassData& keep = putChannel(7, 2, [](int) { return 1.0f; });
    // The occupied slot makes the dialog ask before overwriting, which is why a Yes is queued
    // below. It also gives the failed load a channel to lose.
    putChannel(2, 2, [](int) { return 2.0f; });  // overwritten by the choice below
    QByteArray bytes = good;
    c.damage(bytes);
    const QString path = tempFile("damaged.rqb");
    writeBytes(path, bytes);
    openForLoading(path);
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(platform::Answer::Yes);  // overwrite slot 3's neighbour
    // The box index is the channel number stored in the file, the entry chosen in it the
    // destination slot: channel 0 goes to slot 2, channel 1 to slot 3.
    EXPECT_EQ(runLoadJob(startLoading([](frmSelectLoadCh& d) {
                d.cboOutputCh[0]->setCurrentIndex(2);
                d.cboOutputCh[1]->setCurrentIndex(3);
              })),
              "Failed to load file.");
    EXPECT_EQ(FileJobResult, 0);
    const QStringList texts = testsupport::dialogs().boxTexts();
    ASSERT_FALSE(texts.isEmpty());
    // The overwrite question may stand in the list before it, so the error is looked for at the
    // end.
    EXPECT_EQ(texts.back(), "Error occurred during file input\r\n" + c.description);
    // This holds even where only the second record is damaged: the good first record is not kept,
    // and the channel that was in slot 2 does not come back.
    EXPECT_FALSE(ChData[2]) << "a chosen slot is emptied";
    EXPECT_FALSE(ChData[3]);
    EXPECT_EQ(ChData[7].get(), &keep);
    EXPECT_EQ(GraphSettingsLoaded, 0);
    EXPECT_EQ(openJobFileCount(), 0);
  }
}

// A damaged field that the load can do without costs no channel: a display
// code outside the table is kept (its values show as empty texts), a stop
// date is replaced by the last time stamp, and a view whose value position
// the value grid cannot number is not adopted, even by an empty program,
// while the channels' own graph settings are.
TEST_F(BinaryFile, ADamagedFieldTheLoadCanDoWithoutCostsNoChannel) {
  // The sample formulas are kept in variables because the checks after each load call them again
  // for the expected values.
  const auto first = [](int i) { return float(i); };
  const auto second = [](int i) { return float(i) * 0.5f - 1.0f; };
  putChannel(0, 4, first);
  putChannel(1, 6, second, 30);
  SavedGraphSettings.TimeScale = 9.0f;
  GraphChSettings[1] = GraphChSetting{0, 0x00FF00, 1};
  const QByteArray good = fileBytes(savedFile("fields.rqb", {0, 1}));
  // Taken from the channels before any damage; a load must arrive at these dates whatever the
  // file's stop date says.
  const double stops[] = {ChData[0]->MeasureStopDate, ChData[1]->MeasureStopDate};
  const int record1 = kRecord0 + 174;
  // The view block (260 bytes) and two channel settings end the file; the
  // view's value position stands at 12, the first undo entry's at 154.
  const int view = static_cast<int>(good.size()) - 260 - 2 * 8;

  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
    int16_t dot0;
    bool viewAdopted;
  };
  const Case cases[] = {
      {"display code outside the table", [&](QByteArray& f) { patch16(f, kRecord0 + 14, 7); }, 7,
       true},
      {"display code below zero", [&](QByteArray& f) { patch16(f, kRecord0 + 14, -1); }, -1, true},
      {"stop date not a number", [&](QByteArray& f) { patchF64(f, kRecord0 + 27, std::nan("")); },
       2, true},
      {"stop date beyond the calendar", [&](QByteArray& f) { patchF64(f, record1 + 27, 1e12); }, 2,
       true},
      {"view position beyond what the value grid can number",
       [&](QByteArray& f) { patchF32(f, view + 12, 9.9e27f); }, 2, false},
      {"undo entry position beyond what the value grid can number",
       [&](QByteArray& f) { patchF32(f, view + 154, -9.9e27f); }, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A view is adopted only while no slot is occupied, so channels left from the case before
    // would make the viewAdopted checks fail.
    for (auto& slot : ChData) slot.reset();
    // Different from the 9 stored in the file, so that the value after the load tells whether the
    // view was adopted.
    SavedGraphSettings.TimeScale = 1.0f;
    GraphChSettings = {};
    testsupport::dialogs().clear();
    QByteArray bytes = good;
    c.damage(bytes);
    const QString path = tempFile("field.rqb");
    writeBytes(path, bytes);
    ASSERT_EQ(loadJob(path), "File loaded.");
    EXPECT_TRUE(testsupport::dialogs().boxes().empty());
    ASSERT_TRUE(ChData[0] && ChData[1]);
    ASSERT_EQ(ChData[0]->DataNum, 4);
    ASSERT_EQ(ChData[1]->DataNum, 6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ChData[0]->getDataY(i), first(i)) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ChData[1]->getDataY(i), second(i)) << i;
    EXPECT_EQ(ChData[0]->MeasureDot, c.dot0);
    // 2 is the code putChannel sets. The damaged codes 7 and -1 come through unchanged, and
    // formatting with them gives an empty text instead of failing.
    if (c.dot0 != 2) {
      float v = 1.5f;
      EXPECT_EQ(formatValue(v, ChData[0]->MeasureDot), QString());
    }
    EXPECT_EQ(ChData[0]->MeasureStopDate, stops[0]);
    EXPECT_EQ(ChData[1]->MeasureStopDate, stops[1]);
    EXPECT_EQ(ChData[1]->MeasureStopDate, ChData[1]->getDataDate0(5));
    // Set in the cases with a refused view too, since the channels' own graph settings were still
    // taken over.
    EXPECT_EQ(GraphSettingsLoaded, -1);
    EXPECT_EQ(SavedGraphSettings.TimeScale, c.viewAdopted ? 9.0f : 1.0f);
    EXPECT_EQ(GraphChSettings[1].Color, 0x00FF00);
    EXPECT_EQ(GraphChSettings[1].GraphMode, 1);
  }
}

TEST_F(BinaryFile, MoreThanSixteenRecordsFailAtTheSeventeenth) {
  for (int ch = 0; ch < 16; ++ch) putChannel(ch, 2, [ch](int) { return float(ch); });
  std::vector<int> all(16);
  for (int i = 0; i < 16; ++i) all[static_cast<size_t>(i)] = i;
  QByteArray bytes = fileBytes(savedFile("sixteen.rqb", all));
  // Only the count is changed. The 128 bytes of samples and the view block still follow the
  // sixteenth record, more than the 174 a further one needs, so the input does not run out there.
  patch16(bytes, 22, 17);
  const QString path = tempFile("seventeen.rqb");
  writeBytes(path, bytes);
  for (auto& slot : ChData) slot.reset();
  EXPECT_EQ(loadJob(path), "Failed to load file.");
  EXPECT_EQ(testsupport::dialogs().boxTexts().back(),
            "Error occurred during file input\r\nSubscript out of range");
  // The sixteen sound records are not kept either; the failure leaves all slots empty.
  for (const auto& slot : ChData) EXPECT_FALSE(slot);
}

TEST_F(BinaryFile, ARepeatedChannelNumberLoadsTheLaterRecordInPlaceOfTheEarlier) {
  putChannel(0, 3, [](int) { return 1.0f; });
  putChannel(1, 5, [](int) { return 2.0f; });
  // The two settings differ in each field, so the colour found in slot 4 tells which record's
  // settings were kept.
  GraphChSettings[0] = GraphChSetting{-1, 0x0000FF, 0};
  GraphChSettings[1] = GraphChSetting{0, 0x00FF00, 1};
  QByteArray bytes = fileBytes(savedFile("repeat.rqb", {0, 1}));
  patch16(bytes, kRecord0 + 174, 0);  // the second record names channel 0 as well
  const QString path = tempFile("repeat2.rqb");
  writeBytes(path, bytes);
  for (auto& slot : ChData) slot.reset();
  GraphChSettings = {};
  // The dialog offers channel 0 once; both records go to its destination.
  EXPECT_EQ(loadJob(path, [](frmSelectLoadCh& d) { d.cboOutputCh[0]->setCurrentIndex(4); }),
            "File loaded.");
  ASSERT_TRUE(ChData[4]);
  // Five samples of 2.0 belong to the second record; the first had three samples of 1.0.
  EXPECT_EQ(ChData[4]->DataNum, 5);
  EXPECT_EQ(ChData[4]->getDataY(0), 2.0f);
  EXPECT_EQ(GraphChSettings[4].Color, 0x00FF00);
  for (int ch = 0; ch < 16; ++ch) {
    if (ch != 4) {
      EXPECT_FALSE(ChData[static_cast<size_t>(ch)]) << ch;
    }
  }
}

// Time stamps step from the start by calendar addition: each is the day and
// the time of day of the result, built into a value as a date is built from
// them. A file whose stop date is such a value comes back byte for byte.
TEST_F(BinaryFile, ALoadedFileIsSavedAgainByteForByte) {
  // Nine samples a minute apart from 10:20:30: the last is 10:28:30, whose
  // built value differs in its last bit from the start plus 480 seconds.
  const double start = makeDate(2024, 3, 5) + makeTime(10, 20, 30);
  const double stop = makeDate(2024, 3, 5) + makeTime(10, 28, 30);
  // Guards the test itself: if both ways of reaching 10:28:30 gave the same bits, the comparison
  // below could not tell calendar addition from adding seconds.
  ASSERT_NE(stop, start + 480.0 / 86400.0);
  putChannel(0, 9, [](int i) { return float(i) * 0.25f; });
  putChannel(
      3, 200, [](int i) { return float(i); }, 10);
  QByteArray bytes = fileBytes(savedFile("calendar.rqb", {0, 3}));
  patchF64(bytes, kRecord0 + 27, stop);
  // 10:20:30 plus 1990 seconds is 10:53:40.
  patchF64(bytes, kRecord0 + 174 + 27, makeDate(2024, 3, 5) + makeTime(10, 53, 40));
  const QString path = tempFile("calendar2.rqb");
  writeBytes(path, bytes);

  for (auto& slot : ChData) slot.reset();
  // By default channel 3 would go to the first free slot. The file stores the slot number, so the
  // second save can match only if the channel is back in slot 3.
  ASSERT_EQ(loadJob(path, [](frmSelectLoadCh& d) { d.cboOutputCh[3]->setCurrentIndex(3); }),
            "File loaded.");
  ASSERT_TRUE(ChData[0] && ChData[3]);
  const QString again = tempFile("again.rqb");
  EXPECT_EQ(saveJob(again, {0, 3}), "Completed file save.");
  EXPECT_EQ(fileBytes(again).toHex().toStdString(), bytes.toHex().toStdString());

  EXPECT_EQ(std::bit_cast<uint64_t>(ChData[0]->getDataDate0(8)), std::bit_cast<uint64_t>(stop));
  for (int i = 0; i < 200; ++i) {
    // The last sample, i = 199, is 30 + 1990 = 2020 seconds past 10:20, which gives 10:53:40. The
    // minutes stay below 60, so the hour needs no carry.
    const int second = 30 + 10 * i;
    ASSERT_EQ(ChData[3]->getDataDate0(i),
              makeDate(2024, 3, 5) + makeTime(10, 20 + second / 60, second % 60))
        << i;
  }
}

// Files with time stamps on both sides of 1899-12-30, on the days 1, 2, 4, 8
// and 16 before it among others: each stored date is the day and the time of
// day put into one value in one step (below zero the day less the seconds
// over 86,400), and a load and a save give the file back byte for byte.
TEST_F(BinaryFile, FilesBeforeAndAfter1899AreSavedAgainByteForByte) {
  struct Start {
    int day;      // from 1899-12-30
    int seconds;  // of the day
    int16_t interval;
  };
  // Twelve starts, which fit into the 16 slots. Intervals and times of day are mixed so that many
  // series cross midnight or day 0 on their way.
  const Start starts[] = {
      {-1, 37230, 7},  {-1, 86340, 30},   {-2, 1, 13},     {-2, 50000, 90},
      {-4, 43211, 59}, {-8, 71999, 3600}, {-16, 12345, 1}, {-16, 86399, 10000},
      {-3, 45678, 17}, {-36524, 3, 600},  {0, 86000, 45},  {45356, 37230, 7},
  };
  const auto value = [](int64_t day, int64_t seconds) {
    // Whole days are carried first, so the sign is chosen by the resulting day. The second start
    // ends 399 * 30 s later: 86340 + 11970 = 98310 s, which is day 0 and 11910 s.
    day += seconds / 86400;
    seconds %= 86400;
    const double fraction = static_cast<double>(seconds) / 86400.0;
    // For day -2 and 50000 s this gives about -2.5787. The comparisons are made on bits, so the
    // fraction has to be formed first and joined to the day in one operation.
    return day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction;
  };
  constexpr int kSamples = 400;
  std::vector<int> chosen;
  for (size_t k = 0; k < std::size(starts); ++k) {
    const Start& s = starts[k];
    // All samples of a channel hold its index, so channels that were swapped would change the
    // bytes of the second file.
    const std::vector<float> values(kSamples, static_cast<float>(k));
    channel(static_cast<int>(k), values, s.interval, 6, value(s.day, s.seconds));
    chosen.push_back(static_cast<int>(k));
  }
  const QByteArray written = fileBytes(savedFile("early.rqb", chosen));
  for (size_t k = 0; k < std::size(starts); ++k) {
    SCOPED_TRACE(k);
    const Start& s = starts[k];
    // The same rule the time stamps follow: 10000 is a day, anything below 60 counts in seconds,
    // and the rest is cut to whole minutes, so 90 gives 60.
    const int64_t step = s.interval == 10000 ? 86400
                         : s.interval < 60   ? s.interval
                                             : s.interval / 60 * 60;
    const int record = kRecord0 + static_cast<int>(k) * 174;
    const auto date = [&](int offset) {
      return std::bit_cast<uint64_t>(qFromLittleEndian<uint64_t>(written.constData() + offset));
    };
    EXPECT_EQ(date(record + 19), std::bit_cast<uint64_t>(value(s.day, s.seconds)));
    // Checked in the first file, before any load: the stop date must already be the 400th stamp,
    // 399 steps after the start.
    EXPECT_EQ(date(record + 27),
              std::bit_cast<uint64_t>(value(s.day, s.seconds + step * (kSamples - 1))));
  }

  for (auto& slot : ChData) slot.reset();
  ASSERT_EQ(loadJob(tempFile("early.rqb")), "File loaded.");
  const QString again = tempFile("early-again.rqb");
  EXPECT_EQ(saveJob(again, chosen), "Completed file save.");
  EXPECT_EQ(fileBytes(again).toHex().toStdString(), written.toHex().toStdString());
}

// Codes beyond their tables are not in the reader's failure list: the file
// loads, the codes stay as stored, a reorder copies them and a save writes
// them back.
TEST_F(BinaryFile, IntervalAndAlarmCodesBeyondTheirTablesLoad) {
  ClassData& c = putChannel(0, 4, [](int i) { return float(i); });
  c.AlarmDp = 1;
  QByteArray bytes = fileBytes(savedFile("codes.rqb", {0}));
  // The interval code is a single byte at offset 18, right before the start date at 19, so patch16
  // would damage the date.
  bytes[kRecord0 + 18] = static_cast<char>(16);
  patch16(bytes, kRecord0 + 170, 4);
  const QString path = tempFile("codes2.rqb");
  writeBytes(path, bytes);
  for (auto& slot : ChData) slot.reset();
  EXPECT_EQ(loadJob(path), "File loaded.");
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->IntervalNo, 16);
  EXPECT_EQ(ChData[0]->AlarmJudge, 4);

  ClassData moved;
  ASSERT_NO_THROW(copyChData(*ChData[0], moved, 5));
  EXPECT_EQ(moved.IntervalNo, 16);
  EXPECT_EQ(moved.AlarmJudge, 4);

  const QString again = tempFile("codes3.rqb");
  EXPECT_EQ(saveJob(again, {0}), "Completed file save.");
  // The whole file is compared, so the load and the second save may change nothing else besides
  // keeping the two codes.
  EXPECT_EQ(fileBytes(again), bytes);
}

TEST_F(BinaryFile, ViewBlockAdoptedOnlyByAnEmptyProgram) {
  putChannel(0, 3, [](int i) { return float(i); });
  SavedGraphSettings.TimeScale = 9.0f;
  GraphChSettings[0] = GraphChSetting{-1, 0x0000FF, 1};
  const QString path = savedFile("view.rqb", {0});

  SavedGraphSettings.TimeScale = 1.0f;
  GraphChSettings = {};
  EXPECT_EQ(loadJob(path), "File loaded.");  // into slot 1; slot 0 was occupied
  EXPECT_EQ(GraphSettingsLoaded, -1);
  EXPECT_EQ(SavedGraphSettings.TimeScale, 1.0f);
  // The channel's settings follow it from slot 0 in the file to slot 1, although the view itself
  // is not adopted.
  EXPECT_EQ(GraphChSettings[1].Color, 0x0000FF);
  EXPECT_EQ(GraphChSettings[1].GraphMode, 1);
  // The view read from the file is kept here even when the current one stays in force.
  EXPECT_EQ(LoadedGraphSettings.TimeScale, 9.0f);

  // With all slots empty the same file now does change the current view.
  for (auto& slot : ChData) slot.reset();
  EXPECT_EQ(loadJob(path), "File loaded.");
  EXPECT_EQ(SavedGraphSettings.TimeScale, 9.0f);
}

TEST_F(BinaryFile, AChosenChannelWithoutSamplesWritesNothing) {
  putChannel(0, 3, [](int i) { return float(i); });
  auto empty = std::make_unique<ClassData>();
  ChData[4] = std::move(empty);
  const QString path = tempFile("none.rqb");
  writeBytes(path, "old");
  // One empty channel stops the whole save: slot 0 has samples but is neither written nor marked
  // as saved, and the existing file keeps its content.
  EXPECT_EQ(saveJob(path, {0, 4}), "Canceled file save.");
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_EQ(fileBytes(path), "old");
  EXPECT_EQ(ChData[0]->SaveStatus, 0);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(BinaryFile, AFileNameAsLongAsTheSystemTakesIsSaved) {
  putChannel(0, 10, [](int i) { return float(i); });
  const long longest =
      ::pathconf(QFile::encodeName(testsupport::tempRoot()).constData(), _PC_NAME_MAX);
  // pathconf gives -1 where there is no fixed limit; this stops the test before a negative length
  // reaches QString.
  ASSERT_GT(longest, 4);
  // The last four characters are the extension. Each 'm' is one byte in the file name, so
  // characters and bytes agree. A save that added anything to this name for a temporary file would
  // go over the limit.
  const QString name = QString(static_cast<qsizetype>(longest) - 4, QLatin1Char('m')) + ".rqb";
  EXPECT_EQ(saveJob(tempFile(name), {0}), "Completed file save.");
  EXPECT_EQ(fileBytes(tempFile(name)).size(), 24 + 174 + 40 + 260 + 8);
  EXPECT_EQ(ChData[0]->SaveStatus, 1);
}

TEST_F(BinaryFile, EscBeforeTheSaveWritesKeepsTheOldFile) {
  putChannel(0, 30, [](int i) { return float(i); });
  const QString path = tempFile("keep.rqb");
  // The length is given because the text contains a zero byte, at which a plain literal would end.
  const QByteArray old = QByteArray("an older file\0with bytes", 24);
  writeBytes(path, old);
  // The job is set up by hand, as saveJob does it, because saveJob has no way to pass a step that
  // runs before the first tick.
  ChSelections[0].Selected = -1;
  OpenWriteError kind;
  QString error;
  FileJobFileNo = openJobFileForWriting(path, kind, error);
  FileJobMode = FileJobSave;
  SaveKind = 2;
  QString label;
  testsupport::dialogs().onModal(runJobWindow(&label, [](frmFileAccess& w) {
    // The key press is only queued here, and Qt deletes the event after delivery, so it must come
    // from new. It takes effect when the job handles pending events during its tick.
    QCoreApplication::postEvent(&w,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  }));
  showFileJobWindow();
  EXPECT_EQ(label, "Canceled file save.");
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_EQ(fileBytes(path), old);
  EXPECT_EQ(ChData[0]->SaveStatus, 0);
  // The old file is the only one in the folder, so the cancelled save has left no temporary file
  // behind.
  EXPECT_EQ(QDir(testsupport::tempRoot()).entryList(QDir::Files), QStringList{"keep.rqb"});
}

TEST_F(BinaryFile, AFailedSaveSaysWhyLeavesTheOldFileAndMarksNothing) {
  putChannel(0, 30, [](int i) { return float(i); });
  const QString path = tempFile("fail.rqb");
  writeBytes(path, "previous content");
  ChSelections[0].Selected = -1;
  OpenWriteError kind;
  QString error;
  FileJobFileNo = openJobFileForWriting(path, kind, error);
  // The file must open normally, so the full disk is switched on only afterwards; the failure then
  // comes from the writes.
  ASSERT_NE(FileJobFileNo, -1);
  FileJobMode = FileJobSave;
  SaveKind = 2;
  QString label;
  testsupport::dialogs().onModal(runJobWindow(&label));
  {
    // The block ends the simulated full disk as soon as the window closes, so later writes work
    // again.
    FullDisk full;
    showFileJobWindow();
  }
  EXPECT_EQ(label, "Canceled file save.");
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{"Error occurred during file output.\r\nNo space left on device"});
  EXPECT_EQ(fileBytes(path), "previous content");
  // The channel must still count as unsaved after the failure, as its data has reached no file.
  EXPECT_EQ(ChData[0]->SaveStatus, 0);
  EXPECT_EQ(openJobFileCount(), 0);
  EXPECT_EQ(QDir(testsupport::tempRoot()).entryList(QDir::Files), QStringList{"fail.rqb"});
}

}  // namespace
