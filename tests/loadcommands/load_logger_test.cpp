// Load from a logger: on a base (a running logger stopped or kept, one and
// two channels, the clamp logger on its CH2, no logger, the keep-alive while
// the window waits) and through the adapter (the serial prompt, one pass per
// channel, a failing pass).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/files/TableCommands.h"
#include "app/files/frmTable.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphWindowHost.h"
#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/LoadFromLogger.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/link/ui/frmLoadLogger.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/ChData.h"
#include "app/shell/FileService.h"
#include "app/shell/MainGlobals.h"
#include "tests/loadcommands/LoadFixture.h"
#include "tests/sim/SimMemory.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Services.h"

namespace {

using platform::Answer;
using sim::DeviceKind;
using sim::Fault;

const QString CancelText = QStringLiteral("Canceling loading data.");
const QString PlaceText =
    QStringLiteral("Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.");

// The file module's part in a command: the open data tables follow the
// channels.
class TablesFollowChannels : public QuietFileService {
 public:
  // The leading :: picks the program's global function. Without it the override would call itself
  // without end.
  void RedrawAllCHData() override { ::RedrawAllCHData(); }
};

// A test prepares the unit and logger, registers the user's part with onLoadLoggerDialog (and
// typeSerial for the adapter), announces the downloads with runLinkWindows, and then calls
// mnuLoadLoggerSub. All of it must be in place first, because the command shows its windows and
// downloads before it returns.
class LoadFromLoggerTest : public LoadCommandTest {
 protected:
  // A logger of the memory type on a base, holding a recording of `words`
  // (two channels interleaved when channels is 2).
  void loggerOn(DeviceKind kind, int channels = 1, const std::string& memoryType = "-1") {
    startUnit(kind);
    sim::Logger logger;
    logger.memoryType = memoryType;
    device->placeLogger(logger);
    memory->logger.chCount = std::to_string(channels);
    // Eight readings a channel, counted up from 100. With two channels the first gets 100, 102,
    // 104 and the second 101, 103, 105, so a mix-up shows in the values.
    memory->logger.stream = sim::oneTimeStream(rampWords(channels * 8, 100));
  }
  // The adapter reaching wireless logger 40222930 with two channels.
  void wirelessLogger() {
    startUnit(DeviceKind::Wexa);
    sim::AdapterLogger l;
    l.serial = 40222930;
    l.header = sim::wirelessHeader(6);
    l.start = {24, 3, 1, 10, 0, 0};
    // The ramps start far apart so that the channels can be told from each other after the load,
    // as 20.0 and 60.0. Their six words match the 6 given to the header.
    l.data[0] = rampWords(6, 200);
    l.data[1] = rampWords(6, 600);
    memory->adapterLoggers = {l};
    // These texts come back twice: in the comment lines of the window and as the titles of the
    // loaded channels.
    commands->setAdapterComments(40222930, {"Room", "Humidity"});
  }
  // Takes the slot with a channel that has not been filled. ChData keeps ownership; use the
  // pointer to fill the channel or compare addresses, and do not follow it once the command may
  // have replaced the slot.
  ClassData* occupy(int slot) {
    ChData[static_cast<size_t>(slot)] = std::make_unique<ClassData>();
    return ChData[static_cast<size_t>(slot)].get();
  }
  // Runs the command with the stream cut short, the user having chosen CH1
  // and allowed its channel to be overwritten.
  void failedLoadOverCh1() {
    // The fault must be in place before :data? is sent, and the low time-out keeps the wait for
    // the missing rest short.
    device->addFault({Fault::Kind::Cut, ":data?", 1, "", 0, 9});
    setLinkTimeout(1);
    loadOverCh1();
  }
  // Runs the command, the user having chosen CH1 and allowed its channel to
  // be overwritten.
  void loadOverCh1() {
    // Callers fill slot 0 first. The window then proposes another slot, so CH1 is chosen by hand,
    // and the answer is queued ahead of the click because the overwrite question opens during it.
    onLoadLoggerDialog([](frmLoadFromLogger& d) {
      d.cboOutputCh[0]->setCurrentIndex(0);
      testsupport::dialogs().answer(Answer::Yes);  // overwrite CH1
      d.cmdLoadStart->click();
    });
    runLinkWindows(1);
    mnuLoadLoggerSub();
  }
};

// Only registers the reply. The prompt opens during the command, so this has to be called before
// mnuLoadLoggerSub.
void typeSerial(const QString& serial) {
  onAskSerial([serial](frmAskSerial& d) {
    d.cboSerial->setEditText(serial);
    d.cmdOk->click();
  });
}

// Statuses 3 and 5 each bring a question of their own, 4 ends in a transfer error, and 0 goes
// straight to the window. After a No the logger must be left running, so no :stop may be sent.
TEST_F(LoadFromLoggerTest, RunningLoggerIsStoppedOnYesOnly) {
  struct Case {
    std::string status;
    Answer answer;
    bool stopped;
    QStringList boxes;
  };
  const QString measuring = QStringLiteral(
      "Before loading data, measurement must be canceled.\r\nTo cancel measurement, select YES.");
  const QString scheduled = QStringLiteral(
      "Before loading data, time scheduling must be canceled.\r\nTo cancel time scheduling, "
      "select YES.");
  const Case cases[] = {
      {"3", Answer::Yes, true, {measuring}},
      {"5", Answer::Yes, true, {scheduled}},
      {"3", Answer::No, false, {measuring, CancelText}},
      {"5", Answer::No, false, {scheduled, CancelText}},
      {"4", Answer::Yes, false, {transferErrorText(), CancelText}},
      {"0", Answer::Yes, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + (c.answer == Answer::Yes ? " yes" : " no"));
    loggerOn(DeviceKind::Vosa);
    commands->setStatus(c.status);
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(c.answer);
    // A fresh flag for each case, set only from inside the window, tells whether the command got
    // that far.
    bool windowShown = false;
    onLoadLoggerDialog([&](frmLoadFromLogger& d) {
      windowShown = true;
      d.cmdLoadCancel->click();
    });
    setLinkTimeout(2);
    mnuLoadLoggerSub();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    const std::vector<std::string> lines = device->lines();
    const int status = indexOf(lines, ":status?");
    ASSERT_GE(status, 0);
    if (c.stopped) {
      // The presence check comes again before the stop.
      EXPECT_EQ(std::vector<std::string>(lines.begin() + status + 1, lines.begin() + status + 4),
                (std::vector<std::string>{"*WAKEUP", ":sensor?", ":stop"}));
      // The status has gone from 3 or 5 to 0, so the simulated logger acted on the stop.
      EXPECT_EQ(commands->status(), "0");
    } else {
      EXPECT_EQ(indexOf(lines, ":stop"), -1);
    }
    const bool reachesWindow = c.stopped || c.status == "0";
    EXPECT_EQ(windowShown, reachesWindow);
    if (reachesWindow) {
      EXPECT_EQ(testsupport::dialogs().boxes().empty() ? 0 : 1, static_cast<int>(c.boxes.size()));
      EXPECT_EQ(linesStarting(lines, ":time ").size(), 1u);  // both clocks
    }
    // LoadResultCancelled comes from the click in the window. A command that ends before the
    // window leaves LoadResultNothing.
    EXPECT_EQ(LoadFromLoggerResult, reachesWindow ? LoadResultCancelled : LoadResultNothing);
    EXPECT_EQ(getLinkTimeout(), 2);
    EXPECT_EQ(main->menuBracketDepth(), 0);
    testsupport::dialogs().clear();
    // The result is global, so it is put back; otherwise a case that sets nothing would be judged
    // by the one before it.
    LoadFromLoggerResult = LoadResultNothing;
    InstrumentTest::TearDown();
  }
}

// Each refusal shows its reason and then the cancel text, and it comes before the window opens or
// the unit's clock is set.
TEST_F(LoadFromLoggerTest, LoggersThatCannotBeReadHere) {
  struct Case {
    const char* name;
    DeviceKind kind;
    bool placed;
    std::string memoryType;
    QStringList boxes;
  };
  const QString vosaOnly =
      QStringLiteral("Use Vosa or Vuri to load Lagi, Lezo, Liku, Lomi measurement value.");
  // The clamp logger is turned down because of the base, not the logger: a later test loads memory
  // type 2 on a Vosa.
  const Case cases[] = {
      {"no logger", DeviceKind::Vosa, false, "-1", {PlaceText, CancelText}},
      {"clamp logger on a Vesk", DeviceKind::Vesk, true, "2", {vosaOnly, CancelText}},
      {"AC voltage logger on a Vesk", DeviceKind::Vesk, true, "3", {vosaOnly, CancelText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loggerOn(c.kind, 1, c.memoryType);
    // loggerOn places a logger each time, so the case without one takes it away again.
    if (!c.placed) device->removeLogger();
    testsupport::dialogs().clear();
    mnuLoadLoggerSub();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    EXPECT_EQ(testsupport::dialogs().modalCount(), 0);
    EXPECT_TRUE(linesStarting(device->lines(), ":system:time").empty());
    InstrumentTest::TearDown();
  }
}

TEST_F(LoadFromLoggerTest, OneChannelLoggerLoadsIntoTheFirstEmptySlot) {
  loggerOn(DeviceKind::Vosa, 1);
  occupy(0);
  // These start on values that fail the checks, so a window that did not open cannot pass for a
  // correct one.
  bool ch2Enabled = true, unit2Enabled = true;
  int proposal = -1;
  QString serialLine;
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    ch2Enabled = d.chkInputCh[1]->isEnabled() || d.cboOutputCh[1]->isEnabled();
    unit2Enabled = d.lblChInfo[6]->isEnabled();
    proposal = d.cboOutputCh[0]->currentIndex();
    serialLine = d.lblChInfo[2]->text();
    EXPECT_TRUE(d.chkInputCh[0]->isChecked());
    EXPECT_TRUE(d.Timer1->isActive());
    d.cmdLoadStart->click();
  });
  runLinkWindows(1);
  mnuLoadLoggerSub();
  EXPECT_FALSE(ch2Enabled);
  EXPECT_FALSE(unit2Enabled);
  EXPECT_EQ(proposal, 1);
  EXPECT_TRUE(serialLine.startsWith(QStringLiteral("Serial number : ")));
  // The whole list is compared: a load into an empty slot raises no overwrite question.
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{QStringLiteral("Data loaded.")});
  EXPECT_EQ(LoadFromLoggerResult, LoadResultLoaded);
  ASSERT_TRUE(ChData[1]);
  EXPECT_EQ(ChData[1]->DataNum, 8);
  EXPECT_FLOAT_EQ(ChData[1]->getDataY(0), 100 * 0.1f);
  EXPECT_EQ(ChData[1]->SaveStatus, 0);
  EXPECT_EQ(LoadedCh[1], -1);
  ASSERT_NE(graphWindow(), nullptr);
  EXPECT_EQ(graphWindow()->core().traces[1].Enabled, -1);
  EXPECT_EQ(main->menuBracketDepth(), 0);
}

TEST_F(LoadFromLoggerTest, TwoChannelsProposeTheOnlyEmptySlots) {
  loggerOn(DeviceKind::Vuri, 2);
  for (int ch = 0; ch < 16; ++ch)
    if (ch != 2 && ch != 3) occupy(ch);
  std::array<int, 2> proposals{};
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    proposals = {d.cboOutputCh[0]->currentIndex(), d.cboOutputCh[1]->currentIndex()};
    EXPECT_TRUE(d.chkInputCh[0]->isChecked());
    EXPECT_TRUE(d.chkInputCh[1]->isChecked());
    d.cmdLoadStart->click();
  });
  // A logger on a base sends both channels in one download, so one link window serves both. The
  // adapter needs one for each pass.
  runLinkWindows(1);
  mnuLoadLoggerSub();
  EXPECT_EQ(proposals, (std::array<int, 2>{2, 3}));
  ASSERT_TRUE(ChData[2]);
  ASSERT_TRUE(ChData[3]);
  EXPECT_EQ(ChData[2]->DataNum, 8);
  // Reading 1 of each channel: the words 100 to 103 split into 100, 102 and 101, 103, which gives
  // 10.2 and 10.3.
  EXPECT_FLOAT_EQ(ChData[2]->getDataY(1), 102 * 0.1f);
  EXPECT_FLOAT_EQ(ChData[3]->getDataY(1), 103 * 0.1f);
  // One download of both channels, read twice for its check.
  EXPECT_EQ(linesStarting(device->lines(), ":data?").size(), 2u);
  EXPECT_EQ(LoadedCh[2], -1);
  EXPECT_EQ(LoadedCh[3], -1);
}

TEST_F(LoadFromLoggerTest, ClampLoggerOnItsSecondChannelIsStoredAsTheFirstSource) {
  loggerOn(DeviceKind::Vosa, 1, "2");
  // The recording has one channel, but it is the logger's second: the window disables CH1 and
  // ticks CH2, while the stream is still read as a single channel.
  memory->logger.clChannel = "2";
  occupy(0);
  bool ch1Enabled = true;
  std::array<int, 2> proposals{};
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    ch1Enabled = d.chkInputCh[0]->isEnabled();
    proposals = {d.cboOutputCh[0]->currentIndex(), d.cboOutputCh[1]->currentIndex()};
    EXPECT_TRUE(d.chkInputCh[1]->isChecked());
    d.cmdLoadStart->click();
  });
  runLinkWindows(1);
  mnuLoadLoggerSub();
  EXPECT_FALSE(ch1Enabled);
  EXPECT_EQ(proposals[1], 1);  // the slot proposed for CH1
  ASSERT_TRUE(ChData[1]);
  EXPECT_EQ(LoadedCh[1], -1);
  // All eight words belong to one channel. Reading them as pairs would leave four.
  EXPECT_EQ(ChData[1]->DataNum, 8);
}

TEST_F(LoadFromLoggerTest, RefusalsKeepTheWindowOpenAndDownloadNothing) {
  loggerOn(DeviceKind::Vuri, 2);
  occupy(5);
  bool startEnabled = false;
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    // Nothing ticked.
    for (QCheckBox* box : d.chkInputCh) box->setChecked(false);
    // This click and the two after it must each leave the window open and the start button usable,
    // or the next step would have no effect.
    d.cmdLoadStart->click();
    // The same destination twice.
    for (QCheckBox* box : d.chkInputCh) box->setChecked(true);
    d.cboOutputCh[0]->setCurrentIndex(2);
    d.cboOutputCh[1]->setCurrentIndex(2);
    d.cmdLoadStart->click();
    // A destination that holds a channel, overwrite declined (No is the default).
    d.cboOutputCh[1]->setCurrentIndex(5);
    d.cmdLoadStart->click();
    startEnabled = d.cmdLoadStart->isEnabled();
    d.cmdLoadCancel->click();
  });
  mnuLoadLoggerSub();
  EXPECT_TRUE(startEnabled);
  ASSERT_EQ(testsupport::dialogs().boxTexts(),
            (QStringList{QStringLiteral("Specify input channel."),
                         QStringLiteral("Destination channel is already selected.\r\nChoose "
                                        "another destination channel."),
                         QStringLiteral("Specified channel already exists in destination "
                                        "channel.\r\nIf OK to overwrite, select YES.")}));
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(testsupport::dialogs().boxes()[2].defaultButton, 1);
  EXPECT_EQ(memory->dataRequests(), 0);
  EXPECT_EQ(LoadFromLoggerResult, LoadResultCancelled);
}

// Checks two things: a start click during a keep-alive is dropped, and among the sent lines each
// keep-alive pair stays whole and ahead of the first data request.
TEST_F(LoadFromLoggerTest, KeepAliveNeverInterleavesWithACommand) {
  loggerOn(DeviceKind::Vosa, 1);
  bool busyAtClick = false;
  // Starts at -1, not the expected 0, so the check also fails if the timed callback did not run.
  int requestsAfterBusyClick = -1;
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    d.Timer1->setInterval(20);
    // A keep-alive whose logger answers late is running when start is
    // clicked: the click is ignored.
    device->addFault({Fault::Kind::Late, ":sensor?", 1, "", 400});
    // 150 lies well inside the 400 by which the answer is late, so the click meets a keep-alive
    // that is still waiting.
    platform::ClockTimer::singleShot(150, &d, [&] {
      busyAtClick = LoggerBusy;
      d.cmdLoadStart->click();
      requestsAfterBusyClick = memory->dataRequests();
    });
    // The condition is false each time, so this waits out the full 700. Timers run meanwhile, and
    // by the end the late answer is over and the next click can start the load.
    platform::waitUntil([] { return false; }, 700);
    d.cmdLoadStart->click();
  });
  runLinkWindows(1);
  mnuLoadLoggerSub();
  EXPECT_TRUE(busyAtClick);
  EXPECT_EQ(requestsAfterBusyClick, 0);
  EXPECT_EQ(LoadFromLoggerResult, LoadResultLoaded);
  const std::vector<std::string> lines = device->lines();
  const int firstData = indexOf(lines, ":data?");
  ASSERT_GE(firstData, 0);
  int keepAlives = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    // A keep-alive sends :WAKEUP with a colon, the presence check *WAKEUP with a star, so this
    // counts keep-alives alone.
    if (lines[static_cast<size_t>(i)] != ":WAKEUP") continue;
    ++keepAlives;
    EXPECT_LT(i, firstData);
    ASSERT_LT(i + 1, static_cast<int>(lines.size()));
    // The line right behind must be the keep-alive's own :sensor?. Anything else would mean that
    // another command had come between the two.
    EXPECT_EQ(lines[static_cast<size_t>(i) + 1], ":sensor?");
  }
  // Without this, a timer that did not fire would let the loop pass with nothing checked.
  EXPECT_GE(keepAlives, 2);
}

TEST_F(LoadFromLoggerTest, EscapeCancelsAndMarksNothing) {
  loggerOn(DeviceKind::Vosa, 1);
  onLoadLoggerDialog([](frmLoadFromLogger& d) {
    // Both halves of the key stroke go straight to the window, so focus plays no part. sendEvent
    // returns after the event is handled and does not take ownership, so the events can be locals.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &press);
    QCoreApplication::sendEvent(&d, &release);
  });
  mnuLoadLoggerSub();
  EXPECT_EQ(LoadFromLoggerResult, LoadResultCancelled);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(memory->dataRequests(), 0);
  EXPECT_EQ(graphWindow(), nullptr);
}

TEST_F(LoadFromLoggerTest, AdapterAsksTheSerialAndLoadsOneChannelPerPass) {
  wirelessLogger();
  // Nine digits with a leading 0, while the simulated logger holds the number 40222930. The
  // nine-digit form is the one expected in the sent lines and in the serial list.
  typeSerial(QStringLiteral("040222930"));
  bool timerAfterNo = true, buttonsAfterNo = false;
  onLoadLoggerDialog([&](frmLoadFromLogger& d) {
    EXPECT_EQ(d.lblChInfo[1]->text(), QStringLiteral("Comments : Room"));
    EXPECT_TRUE(d.chkInputCh[0]->isChecked());
    EXPECT_TRUE(d.chkInputCh[1]->isChecked());
    // No to the time estimate: the buttons come back, the keep-alive does not.
    testsupport::dialogs().answer(Answer::No);
    d.cmdLoadStart->click();
    timerAfterNo = d.Timer1->isActive();
    buttonsAfterNo = d.cmdLoadStart->isEnabled() && d.cmdLoadCancel->isEnabled();
    // The first answer was used up by the first click. The second click asks for the time estimate
    // again and needs an answer of its own.
    testsupport::dialogs().answer(Answer::Yes);
    d.cmdLoadStart->click();
  });
  runLinkWindows(2);
  mnuLoadLoggerSub();
  EXPECT_FALSE(timerAfterNo);
  EXPECT_TRUE(buttonsAfterNo);
  const std::vector<std::string> lines = device->lines();
  // The adapter: no logger queries, its own clock only.
  EXPECT_EQ(indexOf(lines, ":sensor?"), -1);
  EXPECT_EQ(indexOf(lines, ":status?"), -1);
  EXPECT_EQ(linesStarting(lines, ":system:time").size(), 1u);
  EXPECT_TRUE(linesStarting(lines, ":time").empty());
  EXPECT_GE(indexOf(lines, ":header? 0,040222930"), 0);
  EXPECT_GE(indexOf(lines, ":COMMENT? 0,040222930,1"), 0);
  // The field after the serial is the channel counted from 0: 0 in the first pass, 1 in the
  // second.
  EXPECT_EQ(linesStarting(lines, ":data?"),
            (std::vector<std::string>{":data? 0,040222930,0,0,0,0,0,0,0,-1",
                                      ":data? 0,040222930,1,0,0,0,0,0,0,-1"}));
  const QStringList texts = testsupport::dialogs().boxTexts();
  // Two time estimates, one for each click on start, and then the closing message.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], QStringLiteral("データの取り込みには、1CHあたり最大で約20秒かかります。"
                                     "\r\n取り込みを行いますか？"));
  EXPECT_EQ(texts[2], QStringLiteral("Data loaded."));
  ASSERT_TRUE(ChData[0]);
  ASSERT_TRUE(ChData[1]);
  EXPECT_FLOAT_EQ(ChData[0]->getDataY(0), 200 * 0.1f);
  EXPECT_FLOAT_EQ(ChData[1]->getDataY(0), 600 * 0.1f);
  EXPECT_EQ(ChData[0]->Title, QStringLiteral("Room"));
  EXPECT_EQ(ChData[1]->Title, QStringLiteral("Humidity"));
  EXPECT_EQ(readSerialListLine(0, LoadMoxxSerialListFile), QStringLiteral("040222930"));
  EXPECT_EQ(LoadFromLoggerResult, LoadResultLoaded);
}

TEST_F(LoadFromLoggerTest, FailedPassEmptiesOnlyItsOwnDestination) {
  // CH2's stream carries a word no count can be: its pass fails, CH1's stays.
  wirelessLogger();
  memory->adapterLoggers[0].data[1] = {600, 0x8000, 602};
  typeSerial(QStringLiteral("040222930"));
  onLoadLoggerDialog([](frmLoadFromLogger& d) {
    testsupport::dialogs().answer(Answer::Yes);
    d.cmdLoadStart->click();
  });
  runLinkWindows(2);
  mnuLoadLoggerSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("Failed to load data."));
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->DataNum, 6);
  // Slot 1 was empty before and stays so, while slot 0 keeps the six readings of the pass that
  // succeeded.
  EXPECT_FALSE(ChData[1]);
  EXPECT_EQ(LoadedCh[0], -1);
  EXPECT_EQ(LoadedCh[1], 0);
  // What did arrive is shown.
  EXPECT_EQ(LoadFromLoggerResult, LoadResultLoaded);
  ASSERT_NE(graphWindow(), nullptr);
  EXPECT_EQ(graphWindow()->core().traces[0].Enabled, -1);
}

TEST_F(LoadFromLoggerTest, FailedFirstPassSkipsTheSecondAndLeavesItsSlotAlone) {
  wirelessLogger();
  // The bad word is now in the first channel, so the command ends after one pass and only one link
  // window is expected.
  memory->adapterLoggers[0].data[0] = {0x8000};
  ClassData* ch2Slot = occupy(5);
  typeSerial(QStringLiteral("040222930"));
  onLoadLoggerDialog([](frmLoadFromLogger& d) {
    d.cboOutputCh[1]->setCurrentIndex(5);
    testsupport::dialogs().answer(Answer::Yes);  // the time estimate
    testsupport::dialogs().answer(Answer::Yes);  // overwrite CH6
    d.cmdLoadStart->click();
  });
  runLinkWindows(1);
  mnuLoadLoggerSub();
  EXPECT_EQ(linesStarting(device->lines(), ":data?").size(), 1u);
  // The user agreed to overwrite CH6, but the pass that would have filled it did not begin, so the
  // same object is still there.
  EXPECT_EQ(ChData[5].get(), ch2Slot);
  EXPECT_FALSE(ChData[0]);
  EXPECT_EQ(LoadFromLoggerResult, LoadResultNothing);
  EXPECT_EQ(graphWindow(), nullptr);
}

TEST_F(LoadFromLoggerTest, NoDataLeavesTheDestinationsAsTheyWere) {
  loggerOn(DeviceKind::Vosa, 1);
  // The stream is built from an empty list of words: the download has nothing to store, which is a
  // different case from a stream cut short.
  memory->logger.stream = sim::oneTimeStream({});
  ClassData* kept = occupy(0);
  loadOverCh1();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("Failed to load data."));
  // The slot keeps its old channel although overwriting was allowed. A download that breaks off,
  // as in the tests below, empties it.
  EXPECT_EQ(ChData[0].get(), kept);
  EXPECT_EQ(LoadFromLoggerResult, LoadResultNothing);
}

TEST_F(LoadFromLoggerTest, FailedDownloadOverAShownChannelTakesItOffTheGraphAndTable) {
  // CH1 holds a channel that the graph window and its data table show.
  loggerOn(DeviceKind::Vosa, 1);
  ClassData* old = occupy(0);
  old->Title = QStringLiteral("Old");
  old->DataNum = 1;
  TablesFollowChannels tables;
  // The optional lets the test end the installation by hand. tables is declared first, so it
  // outlives the installation even when an assertion ends the test early.
  std::optional<testsupport::ScopedService<FileService>> installed;
  installed.emplace(installFileService, &tables);
  main->ShowGraphWindow(false);
  showTableForm(0);
  ASSERT_NE(graphWindow(), nullptr);
  // The graph and the table must both show the channel before the load, or the checks at the end
  // would prove nothing.
  ASSERT_EQ(graphWindow()->core().traces[0].Enabled, -1);
  ASSERT_TRUE(TableForms[0]);
  ASSERT_TRUE(TableForms[0]->windowTitle().contains(QStringLiteral("Old")));

  // The stream stops short: the download fails and empties CH1.
  failedLoadOverCh1();
  installed.reset();

  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("Failed to load data."));
  EXPECT_EQ(LoadFromLoggerResult, LoadResultNothing);
  EXPECT_FALSE(ChData[0]);
  ASSERT_NE(graphWindow(), nullptr);
  // The graph window stays open with its trace switched off, while the emptied channel's table
  // window is gone.
  EXPECT_EQ(graphWindow()->core().traces[0].Enabled, 0);
  EXPECT_FALSE(TableForms[0]);
}

// The same failure with no graph window open: slot 0 is emptied, and there is no window to bring
// up to date, so none may be created.
TEST_F(LoadFromLoggerTest, FailedDownloadOverAChannelOpensNoGraphWindow) {
  loggerOn(DeviceKind::Vosa, 1);
  occupy(0)->DataNum = 1;
  failedLoadOverCh1();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("Failed to load data."));
  EXPECT_FALSE(ChData[0]);
  EXPECT_EQ(graphWindow(), nullptr);
}

TEST_F(LoadFromLoggerTest, WindowThatCannotOpenThePortSaysWhichDeviceAndWhy) {
  resetLinkForTest();
  // Port numbers count from 0 here, so 1 stands for COM2, and the variable below points that port
  // at a path that does not exist.
  CommPortNo = 1;
  qputenv("TELVYRA_COM2", "/nonexistent/tty");
  bool opened = true;
  {
    // The window is built directly, without the command, and is destroyed at the end of the block,
    // before the variable is unset.
    frmLoadFromLogger window(main.get());
    opened = window.opened();
  }
  // The environment belongs to the whole process, so a value left behind would reach later tests.
  qunsetenv("TELVYRA_COM2");
  EXPECT_FALSE(opened);
  // The reason is the system's own text for ENOENT. Taking it from strerror keeps the expected
  // text in step with the system's wording.
  const QString text = QStringLiteral("Cannot open COM port.\r\n/nonexistent/tty: ") +
                       QString::fromLocal8Bit(strerror(ENOENT));
  // The link layer's warning, then the window's own.
  EXPECT_EQ(testsupport::dialogs().boxTexts(), (QStringList{text, text}));
}

TEST_F(LoadFromLoggerTest, CancelledSerialPromptCancelsTheCommand) {
  wirelessLogger();
  // Cancelling ends the command before the logger's window would open, so no reply to that window
  // is registered.
  onAskSerial([](frmAskSerial& d) { d.cmdCancel->click(); });
  mnuLoadLoggerSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{CancelText});
  // No serial is kept after the cancel, and the adapter's clock is not set either.
  EXPECT_EQ(MoxxCond.Serial, 0);
  EXPECT_TRUE(linesStarting(device->lines(), ":system:time").empty());
}

}  // namespace
