// The clock, power-save and memory-clear commands against the simulated
// base and adapter.
#include <gtest/gtest.h>

#include <chrono>

#include "app/link/protocol/CommCommands.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "tests/loadcommands/LoadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using platform::Answer;
using sim::DeviceKind;
using sim::Fault;

// Each case starts its own unit through baseWithLogger and must end it before the next one. The
// transcript's time stamps let the tests measure the waits between commands.
class CommCommandsTest : public LoadCommandTest {
 protected:
  void baseWithLogger(DeviceKind kind = DeviceKind::Vosa, bool placed = true) {
    startUnit(kind);
    if (placed) device->placeLogger(sim::Logger{});
  }
  // When the unit received the first line that equals text.
  std::chrono::steady_clock::time_point receivedAt(const std::string& text) const {
    // The transcript keeps the line ends, so they are taken off a copy before comparing. When a
    // line was sent more than once, the first one counts.
    for (const sim::TranscriptEntry& e : device->transcript()) {
      std::string l = e.line;
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      if (l == text) return e.at;
    }
    // This marks the test as failed but does not stop it. The empty time point returned makes a
    // wait computed from it meaningless.
    ADD_FAILURE() << "never received: " << text;
    return {};
  }
};

long long msBetween(std::chrono::steady_clock::time_point a,
                    std::chrono::steady_clock::time_point b) {
  // The result is negative when b came before a, so a wrong order of the two lines also fails a
  // check for a minimum wait.
  return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

TEST_F(CommCommandsTest, ClockSetsTheLoggerToo_OnlyWhenOneIsReady) {
  struct Case {
    const char* name;
    DeviceKind kind;
    bool placed;
    std::string status;
    Answer answer;
    QStringList boxes;
    bool loggerClock;
  };
  const QString both = QStringLiteral("Sent settings to COMMUNICATION BASE and LOGGER.");
  const QString base = QStringLiteral("Sent settings to COMMUNICATION BASE.");
  const QString measuring = QStringLiteral(
      "Before loading data, measurement must be canceled.\r\nTo cancel measurement, select YES.");
  // Status "0" lets the logger's clock be set without a question, and "3" asks first whether to
  // stop the measurement. In "kept on No" the logger is left alone, and the message names the base
  // only. Status "7" ends the command with the transfer error.
  const Case cases[] = {
      {"no logger", DeviceKind::Vosa, false, "0", Answer::Yes, {base}, false},
      {"idle logger", DeviceKind::Vesk, true, "0", Answer::Yes, {both}, true},
      {"stopped on Yes", DeviceKind::Vuri, true, "3", Answer::Yes, {measuring, both}, true},
      {"kept on No", DeviceKind::Vosa, true, "3", Answer::No, {measuring, base}, false},
      {"odd status", DeviceKind::Vosa, true, "7", Answer::Yes, {transferErrorText()}, false},
      {"adapter", DeviceKind::Wexa, false, "0", Answer::Yes, {base}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    baseWithLogger(c.kind, c.placed);
    commands->setStatus(c.status);
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(c.answer);
    mnuCommSetTimeSub();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    EXPECT_EQ(device->loggerClock().set, c.loggerClock);
    // With status "7" even the base keeps its clock, so the logger's state has to be settled
    // before the first clock line is sent.
    EXPECT_EQ(device->baseClock().set, c.status != "7");
    // Ends this case's unit, so that the next pass can start another kind. The main window from
    // SetUp stays. The fixture's own TearDown makes this call once more after the last case.
    InstrumentTest::TearDown();
  }
}

TEST_F(CommCommandsTest, PowerSaveStopsTheLoggerThenWaitsBetweenItsSteps) {
  baseWithLogger();
  commands->setStatus("3");
  // The answers are used in the order in which the questions appear, so these two lines must not
  // be swapped if they ever differ.
  testsupport::dialogs().answer(Answer::Yes);  // initialise the conditions
  testsupport::dialogs().answer(Answer::Yes);  // stop the measurement
  APSOn();
  const std::vector<std::string> lines = device->lines();
  // The sensor query stands directly before the first status query. If no status query was sent,
  // indexOf gives -1 and sensor becomes -2; the assertion then stops the test before a bad
  // iterator is formed.
  const int sensor = indexOf(lines, ":status?") - 1;
  ASSERT_GE(sensor, 0);
  // The logger is woken and stopped before the first setting is sent, and the reset comes last.
  // The 1 behind ":lcdoff" switches power saving on; APSOff sends 0.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + sensor, lines.begin() + sensor + 8),
            (std::vector<std::string>{":sensor?", ":status?", "*WAKEUP", ":sensor?", ":stop",
                                      ":lcdoff 1", ":adjust_end", ":reset"}));
  // Has to be an assertion, because element 0 of this list is used below. The line holds the
  // current time, so it is found by its start and its full text is then looked up.
  ASSERT_EQ(linesStarting(lines, ":system:time").size(), 1u);
  EXPECT_EQ(linesStarting(lines, ":time ").size(), 1u);
  // The stamps are taken where the unit receives the lines, so a late arrival of the first can
  // shorten the measured gap; 20 ms are allowed for that.
  EXPECT_GE(msBetween(receivedAt(":adjust_end"), receivedAt(":reset")), ApsAdjustWaitMs - 20);
  EXPECT_GE(msBetween(receivedAt(":reset"), receivedAt(linesStarting(lines, ":system:time")[0])),
            ApsResetWaitMs - 20);
  EXPECT_EQ(commands->powerSave(), 1);
  const QStringList texts = testsupport::dialogs().boxTexts();
  // The three boxes are the question about the conditions, the one about the measurement and the
  // final message.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], QStringLiteral("Changing power save settings initializes Lapz-Lufa,Lype "
                                     "measurement conditions.\r\nIf OK, select YES."));
  // The default here is button 1, while the question before clearing the memory has button 0.
  EXPECT_EQ(testsupport::dialogs().boxes()[0].defaultButton, 1);
  EXPECT_EQ(texts[2], QStringLiteral("Power save function turned ON"));
}

TEST_F(CommCommandsTest, PowerSaveRefusalsAndFailures) {
  struct Case {
    const char* name;
    DeviceKind kind;
    bool placed;
    std::vector<Fault> faults;
    Answer answer;
    QStringList boxes;
    std::string lastSent;
  };
  const QString question = QStringLiteral(
      "Changing power save settings initializes Lapz-Lufa,Lype measurement conditions.\r\nIf OK, "
      "select YES.");
  // The last line sent shows how far the command came. The adapter is turned away right after
  // "*IDN?", a declined question sends nothing more, and a missing logger ends it at ":sensor?".
  // The same reply "NG" gives two different messages: no response for ":lcdoff", a transfer error
  // for ":adjust_end".
  const Case cases[] = {
      {"adapter",
       DeviceKind::Wexa,
       false,
       {},
       Answer::Yes,
       {QStringLiteral("Mazo,Mebuの省電力の設定は\r\n測定条件の設定画面で行ってください。")},
       "*IDN?"},
      {"declined", DeviceKind::Vosa, true, {}, Answer::No, {question}, "*IDN?"},
      {"no logger",
       DeviceKind::Vosa,
       false,
       {},
       Answer::Yes,
       {question,
        QStringLiteral(
            "Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.")},
       ":sensor?"},
      {"lcdoff refused",
       DeviceKind::Vosa,
       true,
       {{Fault::Kind::Answer, ":lcdoff", 1, "NG"}},
       Answer::Yes,
       {question, noResponseText(false)},
       ":lcdoff 0"},
      {"adjust_end refused",
       DeviceKind::Vosa,
       true,
       {{Fault::Kind::Answer, ":adjust_end", 1, "NG"}},
       Answer::Yes,
       {question, transferErrorText()},
       ":adjust_end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    baseWithLogger(c.kind, c.placed);
    for (const Fault& f : c.faults) device->addFault(f);
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(c.answer);
    APSOff();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    // Calling back() on an empty list is undefined, so the test must stop here if nothing was
    // sent.
    ASSERT_FALSE(device->lines().empty());
    EXPECT_EQ(device->lines().back(), c.lastSent);
    InstrumentTest::TearDown();
  }
}

TEST_F(CommCommandsTest, AdapterEntriesAreClearedFromTheHighestDown) {
  startUnit(DeviceKind::Wexa);
  memory->adapterEntries.resize(3);
  // Two seconds is just a value to recognise: the command must leave the time-out as it found it,
  // which the last line checks.
  setLinkTimeout(2);
  testsupport::dialogs().answer(Answer::Yes);
  mnuCommClearSub();
  // Three entries have the numbers 0 to 2. Going down from 2, no removal can shift the number of
  // an entry that is still to be cleared.
  EXPECT_EQ(linesStarting(device->lines(), ":mem:clear"),
            (std::vector<std::string>{":mem:clear 2", ":mem:clear 1", ":mem:clear 0"}));
  EXPECT_TRUE(memory->adapterEntries.empty());
  const auto& boxes = testsupport::dialogs().boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Clear COMMUNICATION BASE memory."));
  EXPECT_EQ(boxes[0].defaultButton, 0);
  EXPECT_EQ(boxes[1].text, QStringLiteral("All COMMUNICATION BASE memory cleared."));
  EXPECT_EQ(getLinkTimeout(), 2);
}

TEST_F(CommCommandsTest, MemoryClearOutcomes) {
  struct Case {
    const char* name;
    DeviceKind kind;
    int entries;
    std::vector<Fault> faults;
    Answer answer;
    QString last;
    std::vector<std::string> clears;
  };
  const QString done = QStringLiteral("All COMMUNICATION BASE memory cleared.");
  const QString failed = QStringLiteral("Failed to clear COMMUNICATION BASE memory.");
  // The adapter is cleared entry by entry, and the first refusal ends it: after "NG" for entry 2,
  // entries 1 and 0 are not tried. With no entries it reports success without sending a clear. A
  // base gets a single "*rst", for which even "XYZ" counts as done; only silence is a failure.
  const Case cases[] = {
      {"adapter without entries", DeviceKind::Wexa, 0, {}, Answer::Yes, done, {}},
      {"adapter entry refused",
       DeviceKind::Wexa,
       3,
       {{Fault::Kind::Answer, ":mem:clear", 2, "NG"}},
       Answer::Yes,
       failed,
       {":mem:clear 2"}},
      {"base, any reply",
       DeviceKind::Vosa,
       0,
       {{Fault::Kind::Answer, "*rst", 1, "XYZ"}},
       Answer::Yes,
       done,
       {}},
      {"base silent",
       DeviceKind::Vesk,
       0,
       {{Fault::Kind::Silent, "*rst", 1}},
       Answer::Yes,
       failed,
       {}},
      {"declined",
       DeviceKind::Vosa,
       0,
       {},
       Answer::No,
       QStringLiteral("Delete all data saved in COMMUNICATION BASE. \r\nIf OK, select YES."),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startUnit(c.kind);
    memory->adapterEntries.resize(static_cast<size_t>(c.entries));
    for (const Fault& f : c.faults) device->addFault(f);
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(c.answer);
    // One second keeps the wait for the silent base short, and it is also the value that must
    // still be set at the end.
    setLinkTimeout(1);
    mnuCommClearSub();
    // For the declined case the last box is the question itself, so no result message may follow a
    // No.
    EXPECT_EQ(testsupport::dialogs().boxTexts().last(), c.last);
    EXPECT_EQ(linesStarting(device->lines(), ":mem:clear"), c.clears);
    if (c.answer == Answer::No) {
      // The question comes before the identification here, so a No leaves the line untouched.
      // APSOff has already sent "*IDN?" when it asks.
      EXPECT_TRUE(device->lines().empty());
    }
    EXPECT_EQ(getLinkTimeout(), 1);
    InstrumentTest::TearDown();
  }
}

}  // namespace
