// The bytes of a saved measurement file, computed by hand from its layout,
// and the version classes of the reader.
#include <bit>
#include <cstring>

#include "app/files/MeasFileFormat.h"
#include "app/shell/GraphRecordIO.h"
#include "tests/files/FilesFixture.h"

namespace {

// Little-endian fields appended one after the other.
struct Bytes {
  // Its size doubles as the current offset, which the tests compare with the expected layout.
  QByteArray b;
  void i16(int16_t v) {
    // Going through the unsigned type makes the shift bring in zeros for negative values: -7 is
    // written as F9 FF. The shifts also fix the byte order whatever the host uses.
    const auto u = static_cast<uint16_t>(v);
    b.append(static_cast<char>(u & 0xFF));
    b.append(static_cast<char>(u >> 8));
  }
  void u8(uint8_t v) { b.append(static_cast<char>(v)); }
  void i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) b.append(static_cast<char>((u >> s) & 0xFF));
  }
  // Writes the bit pattern, not the converted number: 1.5f is 0x3FC00000 and becomes 00 00 C0 3F.
  void f32(float v) { i32(std::bit_cast<int32_t>(v)); }
  void f64(double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    for (int s = 0; s < 64; s += 8) b.append(static_cast<char>((u >> s) & 0xFF));
  }
  // A text field: the bytes, then blanks to the width.
  void text(const QByteArray& t, int width) {
    b.append(t);
    // t must not be longer than width, because nothing here cuts it and the later fields would
    // shift.
    b.append(QByteArray(width - t.size(), ' '));
  }
  void zeros(int n) { b.append(QByteArray(n, '\0')); }
};

class MeasFileBytes : public FilesTest {};

TEST_F(MeasFileBytes, ASavedChannelIsWrittenFieldByField) {
  // The middle sample is the over-range marker, which has to reach the file unchanged like an
  // ordinary value.
  ClassData& c = putChannel(2, 3, [](int i) { return std::array{1.5f, OverValue, -2.25f}[i]; });
  c.LastTime = 120;
  c.ScaleUnit = 7;
  c.AlarmHiStr = QStringLiteral("30.0");
  SavedGraphSettings.TimeScale = 2.5f;
  SavedGraphSettings.IndexTime = -7;
  SavedGraphSettings.ScaleMemory[1].YZoomNo = 3;
  SavedGraphSettings.UndoNext = 4;
  SavedGraphSettings.GridOn = -1;
  SavedGraphSettings.GridSize = 1.0f;
  GraphChSettings[2] = GraphChSetting{-1, 0x00FF8040, 1};

  const QString path = tempFile("one.rqb");
  EXPECT_EQ(saveJob(path, {2}), "Completed file save.");
  EXPECT_EQ(FileJobResult, -1);

  Bytes e;
  e.text("Veldo Vormello", 20);
  e.i16(274);
  e.i16(1);
  // The size checks test the expected bytes themselves: 20 + 2 + 2 = 24 here. A slip in the
  // hand-made layout stops the test at its own block instead of showing up as a long difference at
  // the end.
  ASSERT_EQ(e.b.size(), 24);
  const double start = makeDate(2024, 3, 5) + makeTime(10, 20, 30);
  e.i16(2);    // ch
  e.i16(3);    // DataNum
  // Index of the last sample, so 3 samples give 2. With 60 seconds between samples, that matches
  // the LastTime of 120.
  e.i16(2);    // LastDataNo
  e.i16(2);    // LastDataNo2
  e.i32(120);  // LastTime
  e.i16(0);    // MeasureUnit
  e.i16(2);    // MeasureDot
  e.i16(60);   // Interval
  // A single byte with no padding after it, so the fields that follow start at odd offsets within
  // the record. This part takes 4 * 2 + 4 + 3 * 2 + 1 = 19 bytes.
  e.u8(6);     // IntervalNo
  ASSERT_EQ(e.b.size(), 24 + 19);
  e.f64(start);
  e.f64(addSeconds(start, 120));
  e.i16(0);     // ScaleEnable
  e.f32(1.0f);  // ScaleA
  e.f32(0.0f);  // ScaleB
  e.i16(7);     // ScaleUnit
  ASSERT_EQ(e.b.size(), 24 + 47);
  // The literal is split because a hex escape takes in every hex digit after it: written in one
  // piece, the C would become part of \x8b.
  e.text(
      "\x81\x8b"
      "C\r",
      20);  // the degree sign in the code page
  e.text("Room 3\r", 50);
  e.text(
      "\x81\x8b"
      "C\r",
      10);
  e.text("52D81234\r", 15);
  ASSERT_EQ(e.b.size(), 24 + 142);
  e.i16(2);   // SensorKind
  e.i16(-1);  // AlarmDp
  e.i16(0);
  e.i16(0);
  e.text("30.0\r", 10);
  e.text("\r", 10);
  e.i16(0);  // AlarmJudge
  e.i16(0);  // AveOn
  ASSERT_EQ(e.b.size(), 24 + 174);
  e.f32(1.5f);
  e.f32(OverValue);
  e.f32(-2.25f);
  // The view block.
  const int view = static_cast<int>(e.b.size());
  // The settings not assigned above are expected as zeros, so the nonzero values mark the offsets:
  // IndexTime at 8, YZoomNo of the second memory at 74, UndoNext at 250 and GridOn at 254.
  e.f32(2.5f);
  e.f32(0.0f);
  e.i32(-7);
  e.zeros(74 - 12);  // up to ScaleMemory[1].YZoomNo
  e.i16(3);
  e.zeros(250 - 76);
  e.i16(4);  // UndoNext
  e.i16(0);
  e.i16(-1);  // GridOn
  e.f32(1.0f);
  ASSERT_EQ(e.b.size() - view, 260);
  // The channel's own graph setting follows the view block and takes 2 + 4 + 2 = 8 bytes, which
  // brings the file to 24 + 174 + 12 + 260 + 8 = 478.
  e.i16(-1);
  e.i32(0x00FF8040);
  e.i16(1);
  ASSERT_EQ(e.b.size(), 478);

  // Compared as hex text so that a failure prints readable bytes.
  EXPECT_EQ(fileBytes(path).toHex().toStdString(), e.b.toHex().toStdString());
  EXPECT_EQ(ChData[2]->SaveStatus, 1);
}

TEST_F(MeasFileBytes, TwoChannelsReplaceALongerFileAndTheFileEndsAfterThem) {
  putChannel(0, 100, [](int i) { return float(i); });
  putChannel(9, 100, [](int i) { return float(-i); });
  const QString path = tempFile("two.rqb");
  // The old content is longer than the new file, so any tail left from it would break the size
  // check below.
  writeBytes(path, QByteArray(5000, 'x'));
  EXPECT_EQ(saveJob(path, {0, 9}), "Completed file save.");
  const QByteArray bytes = fileBytes(path);
  // Each channel has a 174-byte record, 100 samples of 4 bytes and an 8-byte graph setting, while
  // the 260-byte view block is there once.
  ASSERT_EQ(bytes.size(), 24 + 2 * 174 + 2 * 400 + 260 + 2 * 8);  // 1448
  // Records in slot order, then the samples of each.
  EXPECT_EQ(bytes.at(24), 0);
  // Both records come before any samples, so the second one starts right after the first. The byte
  // read is the low half of its channel number.
  EXPECT_EQ(bytes.at(24 + 174), 9);
  // No temporary file is left beside the target.
  EXPECT_EQ(QDir(testsupport::tempRoot()).entryList({"*.rqb*"}, QDir::Files),
            QStringList{"two.rqb"});
}

// The CR marks where the text ends and the blanks after it are filler. Reading therefore stops at
// the CR, keeps blanks inside the text, and gives no value when there is no CR.
TEST_F(MeasFileBytes, TextFieldsEndInACrEvenWhenTheTextFillsThem) {
  // Cut to one byte less than the field so the CR fits.
  EXPECT_EQ(makeTextField(QString(60, 'a'), 50), QByteArray(49, 'a') + "\r");
  EXPECT_EQ(makeTextField(QString(49, 'a'), 50), QByteArray(49, 'a') + "\r");
  EXPECT_EQ(makeTextField("ab", 5), QByteArray("ab\r  "));
  // A two-byte character that would lose its second byte goes whole.
  EXPECT_EQ(makeTextField(QString(8, 'a') + QString::fromUtf8("モ"), 10),
            QByteArray(8, 'a') + "\r ");
  EXPECT_EQ(textFieldText(QByteArray("x y\r   ")), QString("x y"));
  EXPECT_EQ(textFieldText(QByteArray("\x83\x82\r ")), QString::fromUtf8("モ"));
  EXPECT_FALSE(textFieldText(QByteArray("abc  ")).has_value());
}

// The CR costs one byte of each field: 50 characters come back as 49 from the comment field and 15
// as 14 from the serial field, while a comment of 49 returns whole.
TEST_F(MeasFileBytes, FullCommentAndSerialSurviveASaveAndLoadCut) {
  ClassData& c = putChannel(0, 5, [](int i) { return float(i); });
  c.Title = QString(50, 'T');
  c.SerialNoStr = QString(15, 'S');
  ClassData& d = putChannel(1, 5, [](int i) { return float(i); });
  d.Title = QString(49, 'U');
  const QString path = tempFile("full.rqb");
  saveJob(path, {0, 1});
  // Emptied so that what is checked below can only come from the file, and so that slots 0 and 1
  // are free for it.
  for (auto& slot : ChData) slot.reset();
  EXPECT_EQ(loadJob(path), "File loaded.");
  ASSERT_TRUE(ChData[0] && ChData[1]);
  EXPECT_EQ(ChData[0]->Title, QString(49, 'T'));
  EXPECT_EQ(ChData[0]->SerialNoStr, QString(14, 'S'));
  EXPECT_EQ(ChData[1]->Title, QString(49, 'U'));
}

// A file of one channel (slot 0, 4 samples) in the layout of a version class.
QByteArray fileOfVersion(int16_t version, bool withViewBlock) {
  // These two calls fill MeasChHeads and MeasSamples from the channel in slot 0, so that channel
  // must exist and they must come before the packing below.
  fillSaveRecord(0);
  fillSaveSamples(0);
  MeasFileHeader head = makeFileHeader(1);
  head.Version = version;
  QByteArray out = packFileHeader(head);
  // The file stores the raw version number, but the record layout follows its class: class 1 has a
  // record format of its own, and classes 2 and 3 share the other.
  const int v = fileVersionOf(version);
  out += v == 1 ? packChHeaderV1(MeasChHeads[0]) : packChHeader(MeasChHeads[0]);
  appendSamples(out, MeasSamples.data(), static_cast<int>(MeasSamples.size()));
  if (withViewBlock) {
    GraphSettingsRecord view;
    view.TimeScale = 4.0f;
    out += packGraphSettings(view);
    out += packGraphChSetting(GraphChSetting{-1, 0x123456, 1});
  }
  return out;
}

TEST_F(MeasFileBytes, VersionClassesDecideRecordSizeAndViewBlock) {
  struct Case {
    int16_t version;
    int expectedClass;
  };
  // The cases sit on the edges of the ranges: 200 to 249 is class 2 and 250 to 299 is class 3.
  // Numbers outside them, including 300, 0 and negative ones, fall back to class 1.
  const Case cases[] = {{274, 3}, {250, 3}, {299, 3}, {249, 2}, {200, 2},
                        {199, 1}, {300, 1}, {0, 1},   {-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(fileVersionOf(c.version), c.expectedClass);
    // Clears what the previous case loaded. Otherwise its channel and view settings would still be
    // there, and GraphSettingsLoaded could carry over.
    resetGlobals();
    ClassData& source = putChannel(0, 4, [](int i) { return 0.5f * float(i) - 1.0f; });
    // Values that differ from the defaults, so the checks below can tell a field that was read
    // from one that was left alone.
    source.AlarmDp = 1;
    source.AlarmHiStr = "25.0";
    source.SensorKind = 6;
    source.AveOn = -1;
    const QString path = tempFile(QStringLiteral("v%1.rqb").arg(c.version));
    writeBytes(path, fileOfVersion(c.version, c.expectedClass == 3));
    // Only after the file is written, since fileOfVersion() reads this channel. Emptying the slot
    // then leaves the program without channels, which is the state in which the file's view
    // settings are adopted.
    ChData[0].reset();

    EXPECT_EQ(loadJob(path), "File loaded.");
    EXPECT_TRUE(testsupport::dialogs().boxes().empty());
    ASSERT_TRUE(ChData[0]);
    const ClassData& d = *ChData[0];
    // The samples -1, -0.5, 0 and 0.5 are exact in a float, so comparing for equality is sound.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.getDataY(i), 0.5f * float(i) - 1.0f);
    EXPECT_EQ(GraphSettingsLoaded, c.expectedClass == 3 ? -1 : 0);
    if (c.expectedClass == 3) {
      EXPECT_EQ(SavedGraphSettings.TimeScale, 4.0f);  // adopted by an empty program
      EXPECT_EQ(GraphChSettings[0].Color, 0x123456);
    }
    // A class 1 file brings none of these four settings, so the loaded channel must show the
    // defaults and not the values given to the source.
    if (c.expectedClass == 1) {
      EXPECT_EQ(d.AlarmDp, 0);
      EXPECT_EQ(d.AlarmHiStr, "");
      EXPECT_EQ(d.AveOn, 0);
      EXPECT_EQ(d.SensorKind, 1);
    } else {
      EXPECT_EQ(d.AlarmDp, 1);
      EXPECT_EQ(d.AlarmHiStr, "25.0");
      EXPECT_EQ(d.AveOn, -1);
      EXPECT_EQ(d.SensorKind, 6);
    }
  }
}

}  // namespace
