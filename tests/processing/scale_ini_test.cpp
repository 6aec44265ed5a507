// The registered processing settings and their file: the bytes written, what
// is read back, the reader's rules, a faulty file kept as it is, and the
// registration rules every window shares.
#include "tests/processing/ProcessingFixture.h"

#include <QDir>

#include <sys/stat.h>

#include <functional>

#include "tests/support/NamedPipe.h"

namespace {

// Holds one set of settings twice, as values and as the bytes of its file, so that writing and
// reading are checked against the same text and not merely against each other.
class ScaleIniTest : public ProcessingTest {
 protected:
  // The braces fill the fields in their order of declaration. A field added or moved in one of
  // these types changes what the numbers here mean.
  static void fillKnownSet() {
    ScaleList[0] = {QStringLiteral("Volt"), 1.5f, -2.0f, QStringLiteral("V")};
    ScaleList[1] = {QStringLiteral("電圧"), 0.1f, 0.0f, QStringLiteral("mV")};
    Scale2List[0] = {QStringLiteral("P2"), 0.0f, 0.0f, 10.0f, 100.0f, QStringLiteral("kPa")};
    OFList[0] = {QStringLiteral("Cut"), 100.0f, 3, 999.0f, 0.0f, -2, -50.0f};
    PowerList[0] = {QStringLiteral("Pw"), 100.0f, 0.9f, QStringLiteral("W")};
    Power3PList[0] = {QStringLiteral("3P"), 200.0f, 200.0f, 0.85f, QStringLiteral("kW")};
    ChargeRate = 21.5f;
    ChargeVoltage = 100.0f;
    ChargePowerFactor = 0.9f;
    OperateThreshold = -1.25f;
  }
  static const QByteArray& knownBytes() {
    // The bytes are fixed: CRLF line ends, names in Shift-JIS, a blank in the place of the sign
    // for numbers from zero up, and a blank behind each number of a "Title" line. A unit closes
    // its line with no blank added. In the second title the comma also ends the hex escape; a hex
    // digit there would be read as part of it.
    static const QByteArray bytes =
        "[SCALE]\r\n"
        "Title,Volt, 1.5 ,-2 ,V\r\n"
        "Title,\x93\x64\x88\xb3, 0.1 , 0 ,mV\r\n"
        "\r\n"
        "[SCALE2]\r\n"
        "Title,P2, 0 , 0 , 10 , 100 ,kPa\r\n"
        "\r\n"
        "[OF]\r\n"
        "Title,Cut, 100 , 3 , 999 , 0 ,-2 ,-50 \r\n"
        "\r\n"
        "[POWER]\r\n"
        "Title,Pw, 100 , 0.9 ,W\r\n"
        "\r\n"
        "[POWER3P]\r\n"
        "Title,3P, 200 , 200 , 0.85 ,kW\r\n"
        "\r\n"
        "[CHARGE]\r\n"
        "Charge, 21.5\r\n"
        "Voltage, 100\r\n"
        "Power Rate, 0.9\r\n"
        "\r\n"
        "[OPERATE]\r\n"
        "Threshold,-1.25\r\n";
    return bytes;
  }
};

TEST_F(ScaleIniTest, WritesTheKnownSetByteForByteAndReadsItBack) {
  fillKnownSet();
  SaveGraphIniFile();
  EXPECT_EQ(fileBytes(scaleIniPath()), knownBytes());

  // Empties the lists first, so that the values below can come only from the file.
  resetProcessingState();
  LoadGraphIniFile();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("Volt"));
  EXPECT_EQ(ScaleList[0].A, 1.5f);
  EXPECT_EQ(ScaleList[0].B, -2.0f);
  EXPECT_EQ(ScaleList[0].Unit, QStringLiteral("V"));
  EXPECT_EQ(ScaleList[1].Name, QStringLiteral("電圧"));
  // The comparison is exact: the text 0.1 must read back as the same single, with no rounding on
  // the way.
  EXPECT_EQ(ScaleList[1].A, 0.1f);
  EXPECT_TRUE(ScaleList[2].Name.isEmpty());
  EXPECT_EQ(Scale2List[0].X2, 10.0f);
  EXPECT_EQ(Scale2List[0].Y2, 100.0f);
  EXPECT_EQ(Scale2List[0].Unit, QStringLiteral("kPa"));
  EXPECT_EQ(OFList[0].UpperCount, 3);
  EXPECT_EQ(OFList[0].LowerCount, -2);
  EXPECT_EQ(OFList[0].LowerValue, -50.0f);
  EXPECT_EQ(PowerList[0].PowerFactor, 0.9f);
  EXPECT_EQ(Power3PList[0].PowerFactor, 0.85f);
  EXPECT_EQ(Power3PList[0].Unit, QStringLiteral("kW"));
  EXPECT_EQ(ChargeRate, 21.5f);
  EXPECT_EQ(ChargeVoltage, 100.0f);
  EXPECT_EQ(ChargePowerFactor, 0.9f);
  EXPECT_EQ(OperateThreshold, -1.25f);
  // Written again, the file is the same.
  SaveGraphIniFile();
  EXPECT_EQ(fileBytes(scaleIniPath()), knownBytes());
}

TEST_F(ScaleIniTest, SinglesThatNeedNineDigitsComeBackExactly) {
  // Values at the edges of a single: a third, one beyond 2^24, a very small one, one near the
  // largest and the smallest normal one. Seven digits would not do: 0.3333333 reads back as a
  // different single than 1/3.
  const float awkward[] = {1.0f / 3.0f, 16777217.0f, -1.0e-7f, 3.4e38f, 1.17549435e-38f};
  for (int i = 0; i < 5; ++i)
    ScaleList[static_cast<size_t>(i)] = {QStringLiteral("n%1").arg(i), awkward[i], -awkward[i], {}};
  // The names "n0" to "n4" matter, since an entry without a name counts as an empty place. The
  // units are empty, so these lines also end in an empty last field.
  SaveGraphIniFile();
  resetProcessingState();
  LoadGraphIniFile();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ScaleList[static_cast<size_t>(i)].A, awkward[i]) << i;
    EXPECT_EQ(ScaleList[static_cast<size_t>(i)].B, -awkward[i]) << i;
  }
}

TEST_F(ScaleIniTest, NoFileChangesNothingAndTheFirstSaveWritesEverySection) {
  // A missing file is the normal first start: no message, and the values stay at their zeros.
  LoadGraphIniFile();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_TRUE(ScaleList[0].Name.isEmpty());
  EXPECT_EQ(OperateThreshold, 0.0f);
  SaveGraphIniFile();
  // Sections without entries still get their heading and a blank line. The last section has no
  // blank line behind it.
  EXPECT_EQ(fileBytes(scaleIniPath()),
            QByteArray("[SCALE]\r\n\r\n[SCALE2]\r\n\r\n[OF]\r\n\r\n[POWER]\r\n\r\n[POWER3P]\r\n\r\n"
                       "[CHARGE]\r\nCharge, 0\r\nVoltage, 0\r\nPower Rate, 0\r\n\r\n"
                       "[OPERATE]\r\nThreshold, 0\r\n"));
}

TEST_F(ScaleIniTest, ASectionTakesElevenEntriesAndTheWindowsThenRegisterNoMore) {
  QByteArray text = "[SCALE]\r\n";
  // Twelve entries are offered. "s0" to "s10" fill slots 0 to 10 and "s11" is dropped without a
  // message.
  for (int i = 0; i < 12; ++i) text += "Title,s" + QByteArray::number(i) + ", 1 , 0 ,V\r\n";
  writeBytes(scaleIniPath(), text);
  LoadGraphIniFile();
  EXPECT_EQ(countNamed(ScaleList), 11);
  EXPECT_EQ(ScaleList[10].Name, QStringLiteral("s10"));
  // The file may hold one entry more than the windows register: they refuse from a count of ten,
  // so a list of eleven is full as well.
  EXPECT_FALSE(checkRegistration(QStringLiteral("more"), countNamed(ScaleList)));
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Cannot register.  Registration is full.")});
}

TEST_F(ScaleIniTest, ReaderOverwritesOnlyTheSlotsTheFileHoldsAndSkipsWhatIsNotAnEntry) {
  // Old entries in five slots show which ones the reader touches. It fills from slot 0 and does
  // not clear the rest, so "old2" to "old4" survive below.
  for (int i = 0; i < 5; ++i)
    ScaleList[static_cast<size_t>(i)] = {QStringLiteral("old%1").arg(i), 2.0f, 0.0f, {}};
  ChargeVoltage = 7.0f;
  // The key must stand at the start of the line in exactly this case, so "title" and " Title" are
  // no entries. An unknown heading ends the section before it, and the entries under it go
  // nowhere.
  writeBytes(scaleIniPath(),
             "junk before\r\n"
             "[SCALE]\r\n"
             "title,lower, 1 , 0 ,V\r\n"
             " Title,blank, 1 , 0 ,V\r\n"
             "Title,, 9 , 9 ,V\r\n"  // no name: skipped, no gap
             "Title,a b , 3 , 4 , unit \r\n"
             "Title,second,x, 1.5e1 ,V\r\n"
             "[UNKNOWN]\r\n"
             "Title,ignored, 1 , 1 ,V\r\n"
             "[CHARGE]\r\n"
             "Charge, 12.5\r\n");
  LoadGraphIniFile();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("a b "));  // blanks kept
  EXPECT_EQ(ScaleList[0].A, 3.0f);
  // Text fields keep their blanks while number fields ignore theirs, so " unit " stays as it is
  // and " 3 " is read as 3.
  EXPECT_EQ(ScaleList[0].Unit, QStringLiteral(" unit "));
  EXPECT_EQ(ScaleList[1].Name, QStringLiteral("second"));
  EXPECT_EQ(ScaleList[1].A, 0.0f);  // no leading number
  // Exponents are read: 1.5e1 is 15. The "x" before it counts as 0 and does not spoil the fields
  // behind it.
  EXPECT_EQ(ScaleList[1].B, 15.0f);
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(ScaleList[static_cast<size_t>(i)].Name, QStringLiteral("old%1").arg(i));
  EXPECT_EQ(ChargeRate, 12.5f);
  // The [CHARGE] section of this file has just the one line, so the voltage keeps the 7 set before
  // the load.
  EXPECT_EQ(ChargeVoltage, 7.0f);
}

TEST_F(ScaleIniTest, AFaultyFileKeepsWhatWasReadIsToldAndIsNotWrittenOver) {
  // The fault is the count of 40000 in the second [OF] entry. It has a good entry before it and a
  // good one behind it, which shows where reading stops.
  const QByteArray faulty =
      "[SCALE]\r\nTitle,kept, 2 , 0 ,V\r\n\r\n"
      "[OF]\r\nTitle,good, 1 , 1 , 1 , 1 , 1 , 1 \r\nTitle,bad, 1 , 40000 , 1 , 1 , 1 , 1 \r\n"
      "Title,behind, 1 , 1 , 1 , 1 , 1 , 1 \r\n";
  writeBytes(scaleIniPath(), faulty);
  LoadGraphIniFile();
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("kept"));
  EXPECT_EQ(OFList[0].Name, QStringLiteral("good"));
  // Neither the faulty entry nor the good one behind it is taken; what was read before the fault
  // stays.
  EXPECT_TRUE(OFList[1].Name.isEmpty());
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_TRUE(testsupport::dialogs().boxes()[0].text.contains(QStringLiteral("scale.ini")));

  // A registration made meanwhile does not cost the user the entries behind
  // the fault.
  ScaleList[1] = {QStringLiteral("new"), 1.0f, 0.0f, {}};
  SaveGraphIniFile();
  EXPECT_EQ(fileBytes(scaleIniPath()), faulty);

  // Once the file reads cleanly again it is written as usual.
  writeBytes(scaleIniPath(), "[SCALE]\r\nTitle,fixed, 1 , 0 ,V\r\n");
  LoadGraphIniFile();
  // "new" is still in slot 1, because loading replaced only slot 0. It is therefore written behind
  // "fixed", and the meanwhile registration is not lost.
  SaveGraphIniFile();
  EXPECT_TRUE(
      fileBytes(scaleIniPath()).startsWith("[SCALE]\r\nTitle,fixed, 1 , 0 ,V\r\nTitle,new,"));

  // The module's reset forgets a faulty read along with the lists, so that
  // one test's faulty file does not keep the next from writing.
  writeBytes(scaleIniPath(), faulty);
  LoadGraphIniFile();
  resetProcessingState();
  EXPECT_TRUE(ScaleList[0].Name.isEmpty());
  SaveGraphIniFile();
  // Different bytes prove that the file was written, so the reset has lifted the block.
  EXPECT_NE(fileBytes(scaleIniPath()), faulty);
}

TEST_F(ScaleIniTest, WhatIsNoSoundFileIsNeitherReadNorWrittenOver) {
  const QString path = scaleIniPath();
  struct Case {
    const char* what;
    // The makers return nothing because an ASSERT leaves its function with a plain return. It ends
    // the lambda, not the test.
    std::function<void()> make;
  };
  const Case cases[] = {
      {"named pipe", [&] { ASSERT_TRUE(testsupport::makeNamedPipe(path)); }},
      {"device", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
      {"file larger than the writer makes",
       [&] {
         writeBytes(path, "[SCALE]\r\nTitle,big, 1 , 0 ,V\r\n");
         // The file starts with a valid entry and is then stretched to 8 MiB. An empty list after
         // loading therefore comes from its size and not from its text.
         ASSERT_TRUE(QFile::resize(path, 8 * 1024 * 1024));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    struct stat before {};
    // lstat looks at the directory entry itself. With stat the link would be followed to the
    // device, and a replaced link would go unnoticed.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    {
      // Opening a pipe without a writer can block for good. The watchdog frees such a reader, so
      // that a fault fails the test instead of hanging it; the block limits it to the load.
      testsupport::PipeWatchdog watchdog(path);
      LoadGraphIniFile();
      EXPECT_FALSE(watchdog.hadToRelease()) << "the reader waited on the pipe";
    }
    EXPECT_TRUE(ScaleList[0].Name.isEmpty());
    ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
    EXPECT_TRUE(testsupport::dialogs().boxes()[0].text.contains(QStringLiteral("scale.ini")));

    // Gives the save something to write, so that an unchanged file is the result of a refusal and
    // not of an empty list.
    ScaleList[0] = {QStringLiteral("new"), 1.0f, 0.0f, {}};
    SaveGraphIniFile();
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    // Replacing the file through a rename would give another inode, and writing into it would
    // change the size. The two checks together cover both ways.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);

    // Clears the path, the lists with their block on writing, and the boxes, so that the next case
    // starts fresh. For the device this removes the link, not its target.
    ASSERT_TRUE(QFile::remove(path));
    resetProcessingState();
    testsupport::dialogs().clear();
  }
}

TEST_F(ScaleIniTest, AWriteProtectedFileIsReadButNotReplaced) {
  writeBytes(scaleIniPath(), knownBytes());
  // Write protection alone does not stop a replacement by rename, which depends on the rights of
  // the directory. The writer has to respect the file's own permission by itself.
  ASSERT_TRUE(QFile::setPermissions(scaleIniPath(), QFileDevice::ReadOwner));
  LoadGraphIniFile();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("Volt"));
  ScaleList[2] = {QStringLiteral("new"), 1.0f, 0.0f, {}};
  SaveGraphIniFile();
  EXPECT_EQ(fileBytes(scaleIniPath()), knownBytes());
  // Hidden and system files are listed too, so that a temporary file left behind by the refused
  // save would be seen.
  EXPECT_EQ(
      QDir(QFileInfo(scaleIniPath()).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
      QStringList{"scale.ini"});
}

TEST_F(ScaleIniTest, RegistrationNamesFollowTheSharedRules) {
  struct Case {
    QString name;
    // The count is the number of entries already registered: 9 still leaves the tenth place, 10 is
    // full.
    int16_t count;
    bool accepted;
    QString message;
  };
  const Case cases[] = {
      {QString(), 0, false, QStringLiteral("Enter registration name.")},
      {QStringLiteral("a,b"), 0, false, QStringLiteral("Cannot use comma (,) in registration.")},
      {QStringLiteral("a\r\nb"), 0, false,
       QStringLiteral("Cannot use line break in registration.")},
      {QStringLiteral("a\nb"), 0, false, QStringLiteral("Cannot use line break in registration.")},
      {QStringLiteral("a\rb"), 0, false, QStringLiteral("Cannot use line break in registration.")},
      // Inside a "Title" line a name never starts a section, so "[" is a
      // character like any other.
      {QStringLiteral("[SCALE]"), 0, true, QString()},
      {QStringLiteral("full"), 10, false,
       QStringLiteral("Cannot register.  Registration is full.")},
      {QStringLiteral("tenth"), 9, true, QString()},
      {QStringLiteral(" same name "), 0, true, QString()},
  };
  for (const Case& c : cases) {
    testsupport::dialogs().clear();
    EXPECT_EQ(checkRegistration(c.name, c.count), c.accepted) << c.name.toStdString();
    // An empty message stands for no box at all, so an accepted name must also be a silent one.
    const QStringList expected = c.message.isEmpty() ? QStringList{} : QStringList{c.message};
    EXPECT_EQ(testsupport::dialogs().boxTexts(), expected) << c.name.toStdString();
  }
}

TEST_F(ScaleIniTest, PackingMovesTheNamedEntriesToTheFront) {
  for (int i = 0; i < 3; ++i)
    OFList[static_cast<size_t>(i)] = {QStringLiteral("e%1").arg(i), float(i), 0, 0, 0, 0, 0};
  OFList[0].Name.clear();
  // Clearing the first name makes the gap. "e1" and "e2" move to slots 0 and 1, the return value
  // is their number, and slot 2 is emptied so that "e2" does not appear twice.
  EXPECT_EQ(packList(OFList), 2);
  EXPECT_EQ(OFList[0].Name, QStringLiteral("e1"));
  EXPECT_EQ(OFList[0].UpperThreshold, 1.0f);
  EXPECT_EQ(OFList[1].Name, QStringLiteral("e2"));
  EXPECT_TRUE(OFList[2].Name.isEmpty());
}

}  // namespace
