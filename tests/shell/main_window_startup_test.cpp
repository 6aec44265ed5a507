// Start-up, command line, close question and shut-down of the main window.
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "app/shell/Language.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/NamedPipe.h"

using platform::Answer;

namespace {
// The bytes a first run without switches leaves in qv.ini: CRLF line ends, PrinterSetting on and
// the other three flags off. The first-run test compares the whole file with it, so a changed
// order, spelling or line end in the writer shows there.
const QByteArray kFirstRunIni =
    "[PrinterSetting]\r\nPrinterSetting,Enable\r\nAlwaysColorPrint,Disable\r\n"
    "AlwaysMonochromePrint,Disable\r\n\r\n[ScalingSetting]\r\nScaleDPCustom,Disable\r\n\r\n";
}

TEST_F(MainWindowTest, FirstRunForcesUsbOpensHelpOnceWritesSettingsFileAndMakesFolder) {
  setRegistryValue("com", "2");  // ignored without a settings file
  const QString settings = platform::dataFolder() + "/Settings";
  // The folder must be absent beforehand, or finding it after the start-up would prove nothing.
  ASSERT_FALSE(QFileInfo::exists(settings));

  ASSERT_EQ(start(), StartUpResult::Show);

  EXPECT_TRUE(QFileInfo(settings).isDir());
  EXPECT_FALSE(window->IniExists);
  // The stored "2" would mean serial port 2. Getting USB shows that a missing settings file
  // outranks the registry.
  EXPECT_EQ(CommPortNo, CommPortUsb);
  EXPECT_TRUE(window->menus().mnuCommSelectUSB->isChecked());
  for (QAction* com : window->menus().mnuCommSelectCom) EXPECT_FALSE(com->isChecked());
  // The USB library starts whatever the port; no serial port is opened.
  EXPECT_EQ(calls, QStringList({"loadLinkWindow", "startUsb"}));
  // The count is asserted, not just expected, because the next lines index the first entry.
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, platform::HelpCommand::DisplayTopic);
  EXPECT_EQ(help[0].file, platform::programFolder() + "/QvVurie.chm");
  EXPECT_EQ(fileBytes(settings + "/qv.ini"), kFirstRunIni);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  // The start-up moves the process to the program folder, which is why relative file names on the
  // command line need the user's folder remembered.
  EXPECT_EQ(QDir::currentPath(), platform::programFolder());
}

TEST_F(MainWindowTest, SettingsFilesThatAreNamedPipesDoNotHoldTheStartUpOrTheExit) {
  // The registry's file and the settings file are named pipes: the start-up
  // waits on neither and runs as a first run on the defaults.
  writeSettingsFile();
  const QString registry = platform::settingsFile(QStringLiteral("Telvyra"));
  // Nothing has written a registry value yet, so the file's folder may not exist, and a pipe
  // cannot be made in a missing folder.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(registry).path()));
  // A pipe cannot be created over an existing name. The regular file goes, but its folder stays.
  ASSERT_TRUE(QFile::remove(IniFilePath));
  for (const QString& pipe : {registry, IniFilePath}) ASSERT_TRUE(testsupport::makeNamedPipe(pipe));
  {
    // Both watchdogs live only in this block, so the pipes are examined after the watchdogs are
    // gone.
    testsupport::PipeWatchdog registryWatch(registry);
    testsupport::PipeWatchdog iniWatch(IniFilePath);
    ASSERT_EQ(start(), StartUpResult::Show);
    EXPECT_FALSE(window->IniExists);
    EXPECT_EQ(CommPortNo, CommPortUsb);
    // With the registry's file unreadable, the load name falls back to its default.
    EXPECT_EQ(LoadFileName, "test.rqb");
    EXPECT_EQ(help.size(), 1u);
    // The exit's writes neither wait on the registry's pipe nor write to it.
    LoadFileName = "/data/last.rqb";
    // The non-empty LoadFileName gives the exit a name and folder to store; an empty one would be
    // skipped and the registry write left untried.
    window->MDIForm_Unload();
    EXPECT_FALSE(registryWatch.hadToRelease()) << "the registry's pipe was waited on";
    EXPECT_FALSE(iniWatch.hadToRelease()) << "the settings file's pipe was waited on";
  }
  // Still a pipe: the exit did not rename a regular file over it.
  EXPECT_TRUE(testsupport::isNamedPipe(registry));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

// The forced port is written during the start-up itself: the registry is read here while the first
// window still exists, before any exit could have stored it. The second start finds the qv.ini the
// first one wrote, so it trusts the registry instead of forcing USB.
TEST_F(MainWindowTest, FirstRunsUsbChoiceIsStoredForTheNextRun) {
  ASSERT_EQ(start(), StartUpResult::Show);
  EXPECT_EQ(CommPortNo, CommPortUsb);
  EXPECT_EQ(registryValue("com"), "100");
  window.reset();
  // The port is a global that outlives the window. Zeroing it means the value seen after the
  // second start can only have been read back.
  CommPortNo = 0;
  calls.clear();

  ASSERT_EQ(start(), StartUpResult::Show);
  EXPECT_TRUE(window->IniExists);
  EXPECT_EQ(CommPortNo, CommPortUsb);
  EXPECT_TRUE(window->menus().mnuCommSelectUSB->isChecked());
  // Port 0 is what a missing "com" value reads as, so opening it would mean the choice had been
  // lost.
  EXPECT_FALSE(calls.contains("openCommPort 0"));
}

TEST_F(MainWindowTest, SecondRunReadsSettingsFileAndOpensNoHelp) {
  writeSettingsFile();
  QFile ini(IniFilePath);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[ScalingSetting]\r\nScaleDPCustom,Enable\r\n");
  ini.close();

  // Without a settings file /color would leave AlwaysColorPrint at -1. This file does not name
  // that key, and keys it does not name come out as 0.
  ASSERT_EQ(start({"/color"}), StartUpResult::Show);
  EXPECT_TRUE(window->IniExists);
  EXPECT_TRUE(help.empty());
  // The file decides: its flags replace /color and the PrinterSetting set
  // at the start-up.
  EXPECT_EQ(AlwaysColorPrint, 0);
  EXPECT_EQ(PrinterSetting, 0);
  // A flag that is on is held as -1, one that is off as 0.
  EXPECT_EQ(ScaleDPCustom, -1);
}

TEST_F(MainWindowTest, StoredPortChoosesTheCheckedItem) {
  // Ports 0 to 5 are serial and each has its own menu item. Numbers outside that range end as USB,
  // so "7" gives port 100, the USB item checked and no serial port opened. Text that is no number
  // reads as 0 and therefore opens serial port 0.
  struct Case {
    const char* stored;
    int16_t port;
    bool opensSerial;
  };
  const Case cases[] = {{"7", 100, false},   {"-1", 100, false}, {"6", 100, false},
                        {"100", 100, false}, {"0", 0, true},     {"5", 5, true},
                        {"junk", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The settings file has to be there in every pass; without it the start-up would force USB and
    // ignore the stored value.
    writeSettingsFile();
    setRegistryValue("com", c.stored);
    // The log still holds the calls of the previous pass, including its shut-down.
    calls.clear();
    ASSERT_EQ(start(), StartUpResult::Show);
    EXPECT_EQ(CommPortNo, c.port);
    MainMenus& m = window->menus();
    EXPECT_EQ(m.mnuCommSelectUSB->isChecked(), c.port == 100);
    // For port 100 no index matches, so all six serial items must be unchecked.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.mnuCommSelectCom[i]->isChecked(), c.port == i);
    EXPECT_EQ(calls.contains(QStringLiteral("openCommPort %1").arg(c.port)), c.opensSerial);
    EXPECT_TRUE(calls.contains("startUsb"));
    window.reset();
  }
}

TEST_F(MainWindowTest, CommandLineWordsAreSwitchesOrFileNames) {
  // At most ten words; the switches are exact and case-sensitive.
  QStringList words;
  for (int i = 1; i <= 12; ++i) words << QStringLiteral("/data/f%1.rqb").arg(i);
  ASSERT_EQ(start(words), StartUpResult::Show);
  // The files open once the window is shown, not during the start-up.
  EXPECT_TRUE(opened.isEmpty());
  showAndOpenStartFiles();
  // Twelve words go in, f1 to f10 come out; f11 and f12 are dropped.
  EXPECT_EQ(opened, words.mid(0, 10));
  window.reset();

  opened.clear();
  // The outer two words differ from real switches only in case, so they count as file names. The
  // middle one is an exact switch and is not opened.
  ASSERT_EQ(start({"/COLOR", "/color_cell_mode2", "/Uninstall"}), StartUpResult::Show);
  showAndOpenStartFiles();
  EXPECT_EQ(opened, QStringList({"/COLOR", "/Uninstall"}));
  EXPECT_EQ(TableColorMode, 2);
  EXPECT_EQ(AlwaysColorPrint, 0);
  // No box appeared, so "/Uninstall" did not raise the uninstall question.
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  window.reset();

  opened.clear();
  ASSERT_EQ(start({"/color_cell_mode1"}), StartUpResult::Show);
  EXPECT_EQ(TableColorMode, 1);
}

TEST_F(MainWindowTest, ColorSwitchOnFirstRunIsWrittenToTheSettingsFile) {
  ASSERT_EQ(start({"/color"}), StartUpResult::Show);
  EXPECT_EQ(AlwaysColorPrint, -1);
  // The file is read while the window is still open, so it was written in the start-up, after the
  // switch had been applied.
  EXPECT_TRUE(fileBytes(IniFilePath).contains("AlwaysColorPrint,Enable\r\n"));
}

TEST_F(MainWindowTest, RelativeFileNamesMeanTheFolderTheUserStartedIn) {
  QTemporaryDir userFolder;
  // This has to come before the start, which changes the current folder; a name resolved later
  // would point into the program folder.
  ASSERT_TRUE(QDir::setCurrent(userFolder.path()));
  ASSERT_EQ(start({"my data.rqb", "sub/../b.rqb"}), StartUpResult::Show);
  showAndOpenStartFiles();
  // The ".." is resolved by text alone: no folder "sub" exists here, yet "sub/../b.rqb" becomes
  // "b.rqb".
  EXPECT_EQ(opened, QStringList({QDir(userFolder.path()).filePath("my data.rqb"),
                                 QDir(userFolder.path()).filePath("b.rqb")}));
}

TEST_F(MainWindowTest, UninstallCancelledGoesOnWithTheNextWord) {
  setRegistryValue("MainLeft", "1234");
  // The question is asked inside start(), so its answer must be queued first.
  testsupport::dialogs().answer(Answer::Cancel);
  ASSERT_EQ(start({"/data/a.rqb", "/uninstall", "/data/b.rqb"}), StartUpResult::Show);
  // Only the question itself; the completion message belongs to the confirmed path.
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  // Even the name in front of /uninstall has not been opened yet, because names are collected
  // first and opened after the window is shown.
  EXPECT_TRUE(opened.isEmpty());
  showAndOpenStartFiles();
  EXPECT_EQ(opened, QStringList({"/data/a.rqb", "/data/b.rqb"}));
  EXPECT_FALSE(window->UninstallExit);
  EXPECT_EQ(registryValue("MainLeft"), "1234");
}

TEST_F(MainWindowTest, UninstallConfirmedDeletesTheValuesAndEndsWithoutWritingAnything) {
  setRegistryValue("MainLeft", "1234");
  // On a later run this value would open serial port 3. Here there is no settings file, so USB is
  // forced and the expected calls contain neither an open nor a close of a serial port.
  setRegistryValue("com", "3");
  testsupport::dialogs().answer(Answer::Ok);
  // The result is kept because it is checked twice: as the outcome and as the exit status derived
  // from it.
  const StartUpResult result = start({"/data/a.rqb", "/uninstall", "/data/b.rqb"});
  ASSERT_EQ(result, StartUpResult::Closed);
  EXPECT_EQ(startUpExitStatus(result), 0);

  // The files wait for the window to be shown, which a confirmed uninstall
  // never does.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // This includes the file named before the switch.
  EXPECT_TRUE(opened.isEmpty());
  const auto& boxes = testsupport::dialogs().boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Do you eliminate the information of Telvyra from Registry?");
  EXPECT_EQ(boxes[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(boxes[0].title, "Telvyra");
  EXPECT_EQ(boxes[1].text, "The elimination work of Registry completed.");
  EXPECT_EQ(boxes[1].buttons, platform::Buttons::Ok);
  EXPECT_EQ(boxes[1].icon, platform::Icon::None);

  EXPECT_TRUE(window->unloaded());
  EXPECT_FALSE(window->isVisible());
  // Nothing was written back: no value, no settings file, no help.
  for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "WindowState", "com",
                          "SavePath", "SaveFileName", "LoadPath", "LoadFileName"}) {
    EXPECT_TRUE(registryValue(key).isNull()) << key;
  }
  // A first run would normally create this file and open the help, so the confirmed uninstall must
  // end before that step.
  EXPECT_FALSE(QFileInfo::exists(IniFilePath));
  EXPECT_TRUE(help.empty());
  // The link is released all the same.
  EXPECT_EQ(calls, QStringList({"loadLinkWindow", "startUsb", "endUsb", "unloadLinkWindow"}));
}

TEST_F(MainWindowTest, CloseQuestionListsUnsavedChannelsAndNoKeepsRunning) {
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showAfterLoad();
  // The first argument is a channel index from zero, the second its saved mark. Indexes 1 and 4
  // are unsaved and appear as CH2 and CH5; index 2 is saved, so CH3 is missing from the text.
  putChannel(1, 0);
  putChannel(2, 1);
  putChannel(4, 0);

  testsupport::dialogs().answer(Answer::No);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->unloaded());
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  const platform::MessageBoxRequest box = testsupport::dialogs().boxes()[0];
  EXPECT_EQ(box.text,
            "The following channel data is not saved in file.\r\n\r\nCH2, CH5\r\n\r\n"
            "Do you want to exit now?");
  EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
  EXPECT_EQ(box.icon, platform::Icon::Exclamation);
  // Buttons count from 0, so 1 is the second of Yes and No.
  EXPECT_EQ(box.defaultButton, 1);  // No
  EXPECT_EQ(box.title, "Telvyra");

  // Exit through the menu: Yes lets the close go on.
  testsupport::dialogs().answer(Answer::Yes);
  // The channels are still unsaved, so the menu's exit raises the same question again and takes
  // the second answer.
  window->menus().mnuFileExit->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->unloaded());
}

TEST_F(MainWindowTest, CloseWithEveryChannelSavedAsksNothing) {
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showAfterLoad();
  // A channel with data but marked as saved does not raise the question.
  putChannel(0, 1);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(MainWindowTest, ShutDownWritesValuesSettingsFileAndReleasesTheLink) {
  writeSettingsFile();
  // Together with the settings file this opens a serial port at the start, which is why
  // closeCommPort leads the shut-down calls.
  setRegistryValue("com", "2");
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showAfterLoad();
  window->move(40, 30);
  window->resize(500, 400);
  SaveFileName = "out.txt";
  SavePath = "/tmp/out";
  LoadFileName = "";
  LoadPath = "/tmp/ignored";
  // Removing the file proves that the exit writes it anew.
  QFile::remove(IniFilePath);
  // Drops the start-up's calls, leaving only the release order: serial port, USB, then the link
  // window.
  calls.clear();

  ASSERT_TRUE(window->close());
  // Placement is stored in twips, not pixels. At 15 twips a pixel, for example, a width of 500 is
  // stored as 7500.
  const int tx = TwipsPerPixelX;
  const int ty = TwipsPerPixelY;
  EXPECT_EQ(registryValue("MainLeft").toDouble(), window->pos().x() * tx);
  EXPECT_EQ(registryValue("MainTop").toDouble(), window->pos().y() * ty);
  EXPECT_EQ(registryValue("MainWidth").toDouble(), 500 * tx);
  EXPECT_EQ(registryValue("MainHeight").toDouble(), 400 * ty);
  EXPECT_EQ(registryValue("WindowState"), "0");
  EXPECT_EQ(registryValue("SaveFileName"), "out.txt");
  EXPECT_EQ(registryValue("SavePath"), "/tmp/out");
  // An empty file name leaves the stored pair alone.
  EXPECT_TRUE(registryValue("LoadPath").isNull());
  EXPECT_TRUE(QFileInfo::exists(IniFilePath));
  // back() on an empty list would be undefined, hence the assertion.
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.back().command, platform::HelpCommand::CloseAll);
  EXPECT_EQ(calls, QStringList({"closeCommPort", "endUsb", "unloadLinkWindow"}));
}

TEST_F(MainWindowTest, MaximisedWindowIsStoredAndReopensMaximisedAtNinetyPercent) {
  writeSettingsFile();
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showMaximized();
  ASSERT_TRUE(window->close());
  // States are 0 for normal, 1 for minimised and 2 for maximised.
  EXPECT_EQ(registryValue("WindowState"), "2");
  window.reset();

  ASSERT_EQ(start(), StartUpResult::Show);
  EXPECT_EQ(window->startState, 2);
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // Ninety percent need not be a whole pixel: a screen 1366 wide gives 1229.4, while a window's
  // width is an integer.
  EXPECT_NEAR(window->width(), 0.9 * screen.width(), 1.0);
  EXPECT_NEAR(window->height(), 0.9 * screen.height(), 1.0);
}

TEST_F(MainWindowTest, MinimisedWindowKeepsTheValuesStoredBefore) {
  writeSettingsFile();
  setRegistryValue("MainLeft", "300");
  setRegistryValue("MainWidth", "6000");
  setRegistryValue("WindowState", "0");
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showMinimized();
  // If the window had not really been minimised, the checks below would test the ordinary store.
  ASSERT_TRUE(window->isMinimized());
  ASSERT_TRUE(window->close());
  EXPECT_EQ(registryValue("MainLeft"), "300");
  EXPECT_EQ(registryValue("MainWidth"), "6000");
  // The state is kept too, so the next start does not come up minimised.
  EXPECT_EQ(registryValue("WindowState"), "0");
}

TEST(MainWindowPlacement, FollowsTheStoredStateAndTheScreen) {
  // Screen 19200 x 14400 twips.
  const MainPlacement normal = placeMainWindow(0, 100, 200, 9000, 6000, 19200, 14400);
  EXPECT_EQ(normal.state, 0);
  EXPECT_EQ(normal.left, 100);
  EXPECT_EQ(normal.top, 200);
  EXPECT_EQ(normal.width, 9000);
  EXPECT_EQ(normal.height, 6000);

  // Each size is one twip over the screen and falls back to nine tenths of it: 17280 by 12960.
  const MainPlacement tooWide = placeMainWindow(0, 0, 0, 19201, 14401, 19200, 14400);
  EXPECT_DOUBLE_EQ(tooWide.width, 0.9 * 19200);
  EXPECT_DOUBLE_EQ(tooWide.height, 0.9 * 14400);

  // A minimised state turns into normal. The position is kept, but the size is replaced although
  // 9000 by 6000 would fit.
  const MainPlacement minimised = placeMainWindow(1, 5, 6, 9000, 6000, 19200, 14400);
  EXPECT_EQ(minimised.state, 0);
  EXPECT_EQ(minimised.left, 5);
  EXPECT_DOUBLE_EQ(minimised.width, 0.9 * 19200);
  EXPECT_DOUBLE_EQ(minimised.height, 0.9 * 14400);

  // Maximised keeps its state and also takes the nine-tenths size instead of the stored one.
  const MainPlacement maximised = placeMainWindow(2, 5, 6, 9000, 6000, 19200, 14400);
  EXPECT_EQ(maximised.state, 2);
  EXPECT_DOUBLE_EQ(maximised.width, 0.9 * 19200);
}

TEST_F(MainWindowTest, GuardRefusalEndsBeforeAnythingIsTouched) {
  // The substituted list contains one process under the program's name, which the guard takes for
  // a copy already running.
  platform::setProcessLister([] {
    return std::vector<platform::ProcessEntry>{{999999, QByteArray("QvVurie")}};
  });
  const StartUpResult result = start({"/data/a.rqb"});
  EXPECT_EQ(result, StartUpResult::Refused);
  // A refused second copy ends with a failure status.
  EXPECT_EQ(startUpExitStatus(result), 1);
  // Neither the link nor the settings folder has been touched, so the guard has to run ahead of
  // both.
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(platform::dataFolder() + "/Settings"));
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
}

TEST_F(MainWindowTest, MissingUsbLibraryStopsTheStartUpAndReleasesTheLink) {
  writeSettingsFile();
  setRegistryValue("com", "2");
  // Makes the USB start fail after serial port 2 has been opened. The port must then be closed and
  // the link window unloaded; endUsb is absent because USB never started.
  usbLoads = false;
  EXPECT_EQ(start({"/data/a.rqb"}), StartUpResult::Refused);
  EXPECT_EQ(calls, QStringList({"loadLinkWindow", "openCommPort 2", "startUsb", "closeCommPort",
                                "unloadLinkWindow"}));
  // The command line is not acted on.
  EXPECT_TRUE(opened.isEmpty());
}
