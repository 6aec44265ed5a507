/*
 * Checks what the shell keeps between runs: four print and scaling flags in the text file qv.ini,
 * and the window placement, port and file paths in the registry values. Flags and paths travel
 * through globals, not arguments, so a round trip sets the globals, calls the writer, overwrites
 * the globals and calls the reader. The ini tests share a fixture that resets this state before
 * and after each test and creates the settings folder, which the writer does not do itself. The
 * registry tests have no fixture, and the first of them expects a store with nothing in it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <array>

#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using Flags = std::array<int16_t, 4>;  // PrinterSetting, AlwaysColor, AlwaysMonochrome, ScaleDP

// Gathers the globals in the order of Flags so that a test can compare all four at once. setFlags
// must keep the same order, or the table's expected values would be held against the wrong flags.
Flags currentFlags() {
  return {PrinterSetting, AlwaysColorPrint, AlwaysMonochromePrint, ScaleDPCustom};
}

// Assigns directly, without the reader's rule that colour printing excludes monochrome, so a
// writer test can have both on.
void setFlags(const Flags& f) {
  PrinterSetting = f[0];
  AlwaysColorPrint = f[1];
  AlwaysMonochromePrint = f[2];
  ScaleDPCustom = f[3];
}

// The marker text keeps a file that cannot be opened apart from an empty one, which gives empty
// bytes.
QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// The assertions leave only this helper, not the calling test, which runs on after a failure here.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShellState();
    // This fills SettingsPath, so it must come before the folder is made from that path.
    initSettingsPaths();
    ASSERT_TRUE(QDir().mkpath(SettingsPath));
  }
  // The globals outlive a test and would otherwise leak into the next one.
  void TearDown() override { resetShellState(); }
};

TEST_F(IniFileTest, PathsLieInTheSettingsFolderOfTheDataFolder) {
  EXPECT_EQ(SettingsPath, platform::dataFolder() + "/Settings");
  EXPECT_EQ(IniFilePath, platform::dataFolder() + "/Settings/qv.ini");
  // Guards the tests themselves: they delete and overwrite files here, so the folder has to lie
  // under the temporary root.
  EXPECT_TRUE(IniFilePath.startsWith(testsupport::tempRoot()));
}

TEST_F(IniFileTest, WriterProducesTheEightLinesByteForByte) {
  setFlags({-1, 0, 0, 0});  // the first run without switches
  writeIniFile();
  EXPECT_EQ(readAll(IniFilePath), QByteArray("[PrinterSetting]\r\n"
                                             "PrinterSetting,Enable\r\n"
                                             "AlwaysColorPrint,Disable\r\n"
                                             "AlwaysMonochromePrint,Disable\r\n"
                                             "\r\n"
                                             "[ScalingSetting]\r\n"
                                             "ScaleDPCustom,Disable\r\n"
                                             "\r\n"));

  // Any non-zero flag is "Enable"; the whole old file is replaced.
  setFlags({0, 1, -1, -1});
  writeIniFile();
  EXPECT_EQ(readAll(IniFilePath), QByteArray("[PrinterSetting]\r\n"
                                             "PrinterSetting,Disable\r\n"
                                             "AlwaysColorPrint,Enable\r\n"
                                             "AlwaysMonochromePrint,Enable\r\n"
                                             "\r\n"
                                             "[ScalingSetting]\r\n"
                                             "ScaleDPCustom,Enable\r\n"
                                             "\r\n"));
}

TEST_F(IniFileTest, WriterReplacesTheFileByRenameNotInPlace) {
  // A second link to the old file keeps the old text: the new text went to a
  // new file that was renamed over the name, so a failed write could never
  // leave half a file behind.
  writeBytes(IniFilePath, "old text");
  const QString other = SettingsPath + "/other-link";
  // This must be a hard link, a second name for the same file data. A symbolic link, as
  // QFile::link makes, would follow the name and show the new text.
  ASSERT_EQ(
      ::link(QFile::encodeName(IniFilePath).constData(), QFile::encodeName(other).constData()), 0);
  setFlags({-1, 0, 0, 0});
  writeIniFile();
  EXPECT_TRUE(readAll(IniFilePath).startsWith("[PrinterSetting]\r\n"));
  EXPECT_EQ(readAll(other), QByteArray("old text"));
  // Nothing else is left in the folder.
  EXPECT_EQ(QDir(SettingsPath).entryList(QDir::Files | QDir::Hidden),
            QStringList({"other-link", "qv.ini"}));
}

TEST_F(IniFileTest, WriterWithoutSettingsFolderIsSilent) {
  ASSERT_TRUE(QDir(SettingsPath).removeRecursively());
  writeIniFile();
  EXPECT_FALSE(QFileInfo::exists(IniFilePath));
  // The writer must not create the folder on its own; here it gives up without a message.
  EXPECT_FALSE(QFileInfo::exists(SettingsPath));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(IniFileTest, ReaderOnATableOfFiles) {
  struct Case {
    const char* what;
    QByteArray text;
    Flags expected;
  };
  // Expected values follow the order of Flags, with -1 for on. Headers, keys and the word Enable
  // must match exactly, so " Enable" with a blank counts as off. A key counts only inside its own
  // section, and its last occurrence wins. With colour and monochrome both enabled, colour stays
  // and monochrome is cleared, whichever comes first.
  const Case cases[] = {
      {"the first-run file",
       "[PrinterSetting]\r\nPrinterSetting,Enable\r\nAlwaysColorPrint,Disable\r\n"
       "AlwaysMonochromePrint,Disable\r\n\r\n[ScalingSetting]\r\nScaleDPCustom,Disable\r\n\r\n",
       {-1, 0, 0, 0}},
      {"only the scaling section", "[ScalingSetting]\r\nScaleDPCustom,Enable\r\n", {0, 0, 0, -1}},
      {"sections in the other order",
       "[ScalingSetting]\r\nScaleDPCustom,Enable\r\n[PrinterSetting]\r\nAlwaysColorPrint,"
       "Enable\r\n",
       {0, -1, 0, -1}},
      {"colour then monochrome",
       "[PrinterSetting]\r\nAlwaysColorPrint,Enable\r\nAlwaysMonochromePrint,Enable\r\n",
       {0, -1, 0, 0}},
      {"monochrome then colour",
       "[PrinterSetting]\r\nAlwaysMonochromePrint,Enable\r\nAlwaysColorPrint,Enable\r\n",
       {0, -1, 0, 0}},
      {"monochrome alone", "[PrinterSetting]\r\nAlwaysMonochromePrint,Enable\r\n", {0, 0, -1, 0}},
      {"a blank after the comma", "[ScalingSetting]\r\nScaleDPCustom, Enable\r\n", {0, 0, 0, 0}},
      {"value word in lower case", "[ScalingSetting]\r\nScaleDPCustom,enable\r\n", {0, 0, 0, 0}},
      {"key in lower case", "[ScalingSetting]\r\nscaledpcustom,Enable\r\n", {0, 0, 0, 0}},
      {"header in lower case", "[scalingsetting]\r\nScaleDPCustom,Enable\r\n", {0, 0, 0, 0}},
      {"more fields after the value",
       "[ScalingSetting]\r\nScaleDPCustom,Enable,x\r\n",
       {0, 0, 0, -1}},
      {"a key without a value", "[ScalingSetting]\r\nScaleDPCustom\r\n", {0, 0, 0, 0}},
      {"repeated key, the later wins",
       "[ScalingSetting]\r\nScaleDPCustom,Enable\r\nScaleDPCustom,Disable\r\n",
       {0, 0, 0, 0}},
      {"repeated key, enabled last",
       "[ScalingSetting]\r\nScaleDPCustom,Disable\r\nScaleDPCustom,Enable\r\n",
       {0, 0, 0, -1}},
      {"lines before the first header are passed over",
       "ScaleDPCustom,Enable\r\nPrinterSetting,Enable\r\n[ScalingSetting]\r\n",
       {0, 0, 0, 0}},
      {"an unknown section and its keys are passed over",
       "[Other]\r\nScaleDPCustom,Enable\r\n[ScalingSetting]\r\nPrinterSetting,Enable\r\n",
       {0, 0, 0, 0}},
      {"an unknown section between two known ones",
       "[PrinterSetting]\r\nPrinterSetting,Enable\r\n[Other]\r\nAlwaysColorPrint,Enable\r\n"
       "[ScalingSetting]\r\nScaleDPCustom,Enable\r\n",
       {-1, 0, 0, -1}},
      {"a key in the other section counts not",
       "[PrinterSetting]\r\nScaleDPCustom,Enable\r\n",
       {0, 0, 0, 0}},
      {"a header on the last line without line end",
       "[ScalingSetting]\r\nScaleDPCustom,Enable\r\n[PrinterSetting]",
       {0, 0, 0, -1}},
      {"lines ending in LF only", "[ScalingSetting]\nScaleDPCustom,Enable\n", {0, 0, 0, -1}},
      {"an empty file", "", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(IniFilePath, c.text);
    // Starting with all flags on shows that keys absent from the file are cleared. With only the
    // scaling section present, the result must be 0, 0, 0, -1 and not four times -1.
    setFlags({-1, -1, -1, -1});  // the file alone decides
    readIniFile();
    EXPECT_EQ(currentFlags(), c.expected);
  }
}

TEST_F(IniFileTest, ReaderWithoutAReadableFileClearsTheFlags) {
  setFlags({-1, -1, -1, -1});
  // A missing file is treated like an empty one: the flags are cleared, not left at their old
  // values.
  readIniFile();  // no file
  EXPECT_EQ(currentFlags(), (Flags{0, 0, 0, 0}));

  ASSERT_TRUE(QDir().mkpath(IniFilePath));  // a folder in the file's place cannot be read
  setFlags({-1, -1, -1, -1});
  readIniFile();
  EXPECT_EQ(currentFlags(), (Flags{0, 0, 0, 0}));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());

  // A named pipe cannot be read either, and is not waited on.
  ASSERT_TRUE(QDir().rmdir(IniFilePath));
  // The folder had to go first, since a pipe cannot take a name in use.
  ASSERT_TRUE(testsupport::makeNamedPipe(IniFilePath));
  setFlags({-1, -1, -1, -1});
  {
    testsupport::PipeWatchdog watchdog(IniFilePath);
    readIniFile();
    EXPECT_FALSE(watchdog.hadToRelease()) << "the reader waited on the pipe";
  }
  EXPECT_EQ(currentFlags(), (Flags{0, 0, 0, 0}));

  // Nor a device, nor a file far larger than the program's own, however
  // sound its start.
  ASSERT_TRUE(QFile::remove(IniFilePath));
  // Reading /dev/zero has no end, so a reader that tried to take in the whole file would not
  // return.
  ASSERT_TRUE(QFile::link("/dev/zero", IniFilePath));
  setFlags({-1, -1, -1, -1});
  readIniFile();
  EXPECT_EQ(currentFlags(), (Flags{0, 0, 0, 0}));
  // Removes just the symbolic link, not the device it points to.
  ASSERT_TRUE(QFile::remove(IniFilePath));
  writeBytes(IniFilePath,
             "[ScalingSetting]\r\nScaleDPCustom,Enable\r\n" + QByteArray(1024 * 1024, ' '));
  setFlags({-1, -1, -1, -1});
  readIniFile();
  // The file begins with a valid "ScaleDPCustom,Enable", so a 0 in the last place shows that the
  // oversized file was refused as a whole, not read up to a limit.
  EXPECT_EQ(currentFlags(), (Flags{0, 0, 0, 0}));
}

TEST_F(IniFileTest, TheWriterLeavesWhatItMayNotReplaceAsItWas) {
  setFlags({-1, -1, 0, -1});
  // A write-protected file.
  writeBytes(IniFilePath, "old");
  // Renaming a new file over this one needs write permission on the folder only, so the protection
  // would not stop it. The writer has to look at the file's own permissions first.
  ASSERT_TRUE(QFile::setPermissions(
      IniFilePath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  writeIniFile();
  EXPECT_EQ(readAll(IniFilePath), "old");
  // Deleting works despite the protection because it, too, depends on the folder's permissions.
  ASSERT_TRUE(QFile::remove(IniFilePath));
  // A named pipe.
  ASSERT_TRUE(testsupport::makeNamedPipe(IniFilePath));
  {
    testsupport::PipeWatchdog watchdog(IniFilePath);
    writeIniFile();
    EXPECT_FALSE(watchdog.hadToRelease());
  }
  // The pipe was neither waited on nor replaced by a regular file.
  EXPECT_TRUE(testsupport::isNamedPipe(IniFilePath));
  // QDir lists pipes only with the System filter. Finding qv.ini alone also shows that no
  // temporary file was left behind.
  EXPECT_EQ(QDir(SettingsPath)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"qv.ini"});
}

TEST_F(IniFileTest, WrittenFlagsReadBack) {
  // No set has colour and monochrome on together: the reader would turn 0, -1, -1, 0 into 0, -1,
  // 0, 0, and the round trip would not match.
  for (const Flags& flags : {Flags{-1, -1, 0, 0}, Flags{0, 0, -1, -1}, Flags{-1, 0, 0, -1}}) {
    setFlags(flags);
    writeIniFile();
    // Clears the flags so that a reader that did nothing would be noticed.
    setFlags({0, 0, 0, 0});
    readIniFile();
    EXPECT_EQ(currentFlags(), flags);
  }
}

// The registry values.

QString stored(const QString& key) {
  // Fetches the raw text, past the defaults and number conversion of the read functions. A value
  // that is not there comes back as a null string.
  return platform::getSetting(AppTitle, RegistryKey::Section, key);
}

// Plants text directly, including forms the write functions would not produce.
void store(const QString& key, const QString& value) {
  platform::saveSetting(AppTitle, RegistryKey::Section, key, value);
}

// A fixed screen in twips turns the defaults into plain numbers that do not depend on the machine.
constexpr float kScreenWidth = 19200;
constexpr float kScreenHeight = 10800;

// The main window's values read back on that screen, field by field.
void expectMainWindowValues(const MainWindowValues& want) {
  // The screen size matters only where a value is missing or unusable and its default must be
  // worked out.
  const MainWindowValues w = readMainWindowValues(kScreenWidth, kScreenHeight);
  EXPECT_EQ(w.WindowState, want.WindowState);
  EXPECT_FLOAT_EQ(w.MainLeft, want.MainLeft);
  EXPECT_FLOAT_EQ(w.MainTop, want.MainTop);
  EXPECT_FLOAT_EQ(w.MainWidth, want.MainWidth);
  EXPECT_FLOAT_EQ(w.MainHeight, want.MainHeight);
}

// Both left and top come from the screen's height: 0.05 x 10800 = 540 and 0.02 x 10800 = 216. The
// size is 0.9 x 19200 = 17280 by 0.9 x 10800 = 9720.
TEST(RegistryValues, DefaultsWhenNothingIsStored) {
  // Left 0.05 and top 0.02 x screen height, width and height 0.9 x the
  // screen's.
  expectMainWindowValues({0, 540, 216, 17280, 9720});
  // This is the default for the stored value alone; a start-up without a settings file forces USB
  // instead.
  EXPECT_EQ(readCommPortValue(), 0);
  readPathValues();
  EXPECT_EQ(SavePath, platform::dataFolder());
  EXPECT_EQ(SaveFileName, "test.txt");
  EXPECT_EQ(LoadPath, platform::dataFolder());
  EXPECT_EQ(LoadFileName, "test.rqb");
}

TEST(RegistryValues, RoundTrip) {
  // The values are in the order state, left, top, width, height. The fraction in 120.5 shows that
  // positions are not rounded to whole twips.
  writeMainWindowValues({2, 120.5f, 75, 15000, 9000});
  writeCommPortValue(100);
  SavePath = "/home/u/data/";
  SaveFileName = "run 1.csv";
  LoadPath = "/home/u/in/";
  LoadFileName = "a.rqb";
  writePathValues();
  EXPECT_EQ(stored(RegistryKey::MainLeft), "120.5");  // decimal text with "."
  EXPECT_EQ(stored(RegistryKey::Com), "100");

  // Emptied so that the texts checked below can only come from the store.
  SavePath = SaveFileName = LoadPath = LoadFileName = QString();
  readPathValues();
  EXPECT_EQ(SavePath, "/home/u/data/");
  EXPECT_EQ(SaveFileName, "run 1.csv");
  EXPECT_EQ(LoadPath, "/home/u/in/");
  EXPECT_EQ(LoadFileName, "a.rqb");
  expectMainWindowValues({2, 120.5f, 75, 15000, 9000});
  EXPECT_EQ(readCommPortValue(), 100);
}

TEST(RegistryValues, MinimisedWindowAndEmptyFileNamesLeaveStoredValues) {
  writeMainWindowValues({0, 100, 200, 3000, 4000});
  // State 1 means minimised, and then nothing is written, not even the state. The small numbers 1
  // to 4 would show up at once if they had replaced the first set.
  writeMainWindowValues({1, 1, 2, 3, 4});
  const MainWindowValues w = readMainWindowValues(kScreenWidth, kScreenHeight);
  EXPECT_EQ(w.WindowState, 0);
  EXPECT_FLOAT_EQ(w.MainLeft, 100);
  EXPECT_FLOAT_EQ(w.MainHeight, 4000);

  SavePath = "/kept/save";
  SaveFileName = "kept.txt";
  LoadPath = "/kept/load";
  LoadFileName = "kept.rqb";
  writePathValues();
  // An empty name writes neither the name nor its folder.
  SavePath = "/other/save";
  SaveFileName.clear();
  LoadPath = "/other/load";
  LoadFileName.clear();
  // The folders have changed but the names are empty, so both pairs must stay as the first call
  // left them.
  writePathValues();
  EXPECT_EQ(stored(RegistryKey::SavePath), "/kept/save");
  EXPECT_EQ(stored(RegistryKey::SaveFileName), "kept.txt");
  EXPECT_EQ(stored(RegistryKey::LoadPath), "/kept/load");
  EXPECT_EQ(stored(RegistryKey::LoadFileName), "kept.rqb");
}

TEST(RegistryValues, RemovalDeletesTheWholeSection) {
  // The state must not be 1 here, or nothing would be written and there would be nothing to
  // delete.
  writeMainWindowValues({2, 1, 2, 3, 4});
  writeCommPortValue(3);
  SaveFileName = "x.txt";
  SavePath = "/x";
  writePathValues();
  // Another application's values in the same store are not ours to delete.
  platform::saveSetting(AppTitle, "Other", "keep", "1");

  deleteRegistryValues();
  for (const QString& key : {RegistryKey::WindowState, RegistryKey::MainLeft, RegistryKey::Com,
                             RegistryKey::SavePath, RegistryKey::SaveFileName})
    EXPECT_TRUE(stored(key).isNull()) << key.toStdString();
  // Same application name but a different section: the deletion is limited to the program's own
  // section.
  EXPECT_EQ(platform::getSetting(AppTitle, "Other", "keep"), "1");
  EXPECT_EQ(readCommPortValue(), 0);
  // With the stored 1 gone, the left edge is the default again, 0.05 x 10800 = 540.
  EXPECT_FLOAT_EQ(readMainWindowValues(kScreenWidth, kScreenHeight).MainLeft, 540);
}

TEST(RegistryValues, StoredTextThatIsNoNumberGivesTheDefault) {
  store(RegistryKey::WindowState, "maximised");
  // Text must be a number as a whole; the leading 12 is not taken on its own.
  store(RegistryKey::MainLeft, "12abc");
  store(RegistryKey::MainTop, "");
  // A floating-point parser may accept "nan", yet it is no usable width and must give the default.
  store(RegistryKey::MainWidth, "nan");
  // The largest Single is about 3.4e38, so this would overflow to infinity.
  store(RegistryKey::MainHeight, "1e39");  // beyond a Single
  // An Integer holds 16 bits and ends at 32767.
  store(RegistryKey::Com, "70000");        // beyond an Integer
  // All five bad values are replaced one by one, which gives the same result as an empty store.
  expectMainWindowValues({0, 540, 216, 17280, 9720});
  EXPECT_EQ(readCommPortValue(), 0);

  // Numbers with blanks or decimals are read; an Integer rounds halves to even.
  store(RegistryKey::Com, " 2.5 ");
  // 2.5 lies halfway between 2 and 3 and goes to the even 2; by the same rule 3.5 would give 4.
  EXPECT_EQ(readCommPortValue(), 2);
  store(RegistryKey::Com, "-1");
  // The reader passes a negative port on unchanged. Turning it into USB is the start-up's task,
  // not the reader's.
  EXPECT_EQ(readCommPortValue(), -1);
}

}  // namespace
