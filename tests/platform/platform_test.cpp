/*
 * Checks message boxes, stored settings and folder lookups through the platform functions. The
 * scripted dialogs answer the boxes, first from a queue and then with the default button, and
 * record what was asked for the test to look at. The settings tests all work on the one store file
 * that settingsFile() names below the test's temporary root, so they can put a pipe, a protection
 * or a huge size there and see that the calls leave it alone. The folder tests compare paths with
 * that same root.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScriptedDialogs.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;

TEST(MessageBoxSeam, RecordsBoxAndUsesScriptedAnswerThenDefaultButton) {
  auto& d = testsupport::dialogs();
  // Answers one box only; the two after it fall to their default buttons.
  d.answer(Answer::No);
  EXPECT_EQ(platform::messageBox("Exit?", Buttons::YesNo, Icon::Question, 1), Answer::No);
  // Nothing queued: the default button answers, here the second one (No).
  EXPECT_EQ(platform::messageBox("Again?", Buttons::YesNo, Icon::Question, 1), Answer::No);
  EXPECT_EQ(platform::messageBox("Again?", Buttons::YesNoCancel, Icon::Question, 0), Answer::Yes);
  ASSERT_EQ(d.boxes().size(), 3u);
  EXPECT_EQ(d.boxes()[0].text, "Exit?");
  EXPECT_EQ(d.boxes()[0].icon, Icon::Question);
  EXPECT_EQ(d.boxes()[0].title, "Telvyra");
}

TEST(MessageBoxSeam, ExplicitTitleWinsOverDefault) {
  platform::messageBox("x", Buttons::Ok, Icon::Information, 0, "Other");
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].title, "Other");
}

TEST(MessageBoxSeam, DefaultButtonOutOfRangeFallsBackToFirst) {
  // Index 7 lies past the two buttons of OkCancel, so the first one, Ok, answers.
  platform::MessageBoxRequest r{"t", Buttons::OkCancel, Icon::None, 7, "T"};
  EXPECT_EQ(platform::defaultAnswer(r), Answer::Ok);
}

TEST(Settings, RoundTripDefaultsAndRemoval) {
  EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "100"), "100");
  platform::saveSetting("Telvyra", "Settings", "Port", "3");
  // A second section shows that deleteSetting() takes out just the named one.
  platform::saveSetting("Telvyra", "Other", "Keep", "1");
  EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "100"), "3");
  // Stored under the user's configuration folder of this test.
  EXPECT_TRUE(platform::settingsFile("Telvyra").startsWith(testsupport::tempRoot() + "/config/"));
  EXPECT_TRUE(QFileInfo::exists(platform::settingsFile("Telvyra")));
  platform::deleteSetting("Telvyra", "Settings");
  EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "none"), "none");
  EXPECT_EQ(platform::getSetting("Telvyra", "Other", "Keep"), "1");
}

TEST(Settings, ANamedPipeInTheFilesPlaceIsNeitherWaitedOnNorWritten) {
  const QString file = platform::settingsFile("Telvyra");
  // A pipe can only be made in a folder that exists, and no save has made it yet here.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  ASSERT_TRUE(testsupport::makeNamedPipe(file));
  {
    testsupport::PipeWatchdog watchdog(file);
    EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "100"), "100");
    platform::saveSetting("Telvyra", "Settings", "Port", "3");
    platform::deleteSetting("Telvyra", "Settings");
    EXPECT_FALSE(watchdog.hadToRelease()) << "the settings waited on the pipe";
  }
  EXPECT_TRUE(testsupport::isNamedPipe(file));
}

TEST(Settings, AWriteProtectedStoreIsReadNotWrittenAndAHugeOneIsLeftAlone) {
  platform::saveSetting("Telvyra", "Settings", "Port", "3");
  const QString file = platform::settingsFile("Telvyra");
  const QByteArray before = testsupport::fileBytes(file);
  // Without this an empty store would equal itself below and prove nothing.
  ASSERT_FALSE(before.isEmpty());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  platform::saveSetting("Telvyra", "Settings", "Port", "4");
  platform::deleteSetting("Telvyra", "Settings");
  EXPECT_EQ(testsupport::fileBytes(file), before);
  EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "100"), "3");

  // A store far larger than any set of values is not read into memory.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // The write permission is given back first because resize() needs it. Growing the file keeps the
  // old bytes in front, so Port is still 3 in there and the answer 100 shows that the store was
  // not read.
  ASSERT_TRUE(QFile::resize(file, 4 * 1024 * 1024));
  EXPECT_EQ(platform::getSetting("Telvyra", "Settings", "Port", "100"), "100");
  platform::saveSetting("Telvyra", "Settings", "Port", "5");
  EXPECT_EQ(QFileInfo(file).size(), 4 * 1024 * 1024);
}

TEST(Folders, DataFolderFollowsXdgAndIsMade) {
  const QString folder = platform::dataFolder();
  EXPECT_EQ(folder, testsupport::tempRoot() + "/data/Telvyra");
  EXPECT_TRUE(QDir(folder).exists());
}

TEST(Folders, RelativeXdgValueIsIgnored) {
  // XDG folders count only when absolute, so this value is passed over for .local/share under the
  // home folder.
  qputenv("XDG_DATA_HOME", "relative/path");
  EXPECT_EQ(platform::dataFolder(), testsupport::tempRoot() + "/.local/share/Telvyra");
}

TEST(Folders, LibraryPathIsAbsoluteAndBesideTheProgram) {
  const QString path = platform::libraryPath("libZeLib.so");
  EXPECT_TRUE(QDir::isAbsolutePath(path));
  EXPECT_TRUE(path.endsWith("/libZeLib.so"));
}
