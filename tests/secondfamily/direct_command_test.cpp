// The condition editor's direct commands (start, stop, clock) end to end
// against the simulated adapter on both transports: the question, the line
// the adapter relays, the answer's message, the status line's texts, and
// what every command puts back at its end.
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <optional>
#include <utility>

#include "app/link/transport/UsbTransport.h"
#include "app/secondfamily/MoxxDirectCommands.h"
#include "tests/secondfamily/AdapterFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using platform::Answer;
using platform::Icon;
using sim::Fault;
using Cmd = MoxxDirectCommand;
using Box = std::pair<QString, Icon>;

constexpr int32_t LoggerSerial = 123;
// The serial as text, the form runMoxxDirectCommand takes; it has to be nine characters, all
// digits.
const QString Typed = QStringLiteral("000000123");
const QString Ready = QStringLiteral("ready");

class DirectCommandTest : public AdapterTest {
 protected:
  // The logger, registered on the adapter, in its recording state.
  void reachable(const std::string& state) {
    sim::WirelessLogger l;
    l.serial = LoggerSerial;
    l.model = 21;
    l.status = state;
    adapter->addLogger(l);
    adapter->registerLoggers({LoggerSerial});
  }
  // Reduces the boxes shown to text and icon so that a whole sequence can be compared at once. The
  // title is checked on the way, so a caller need not do it.
  std::vector<Box> boxes() const {
    std::vector<Box> out;
    for (const platform::MessageBoxRequest& b : testsupport::dialogs().boxes()) {
      EXPECT_EQ(b.title, AppTitle);
      out.emplace_back(b.text, b.icon);
    }
    return out;
  }
};

using Prepare = std::function<void(sim::Instrument&, sim::AdapterCommands&)>;

// One start or stop run. The boxes and status texts are complete lists in order, so an additional
// message fails a case just as a missing one does.
struct Case {
  const char* name;
  Cmd command;
  Prepare setUp;
  QString serial;
  std::vector<Box> boxes;          // the question included
  std::vector<std::string> lines;  // from the identification on
  QStringList statusTexts;         // every text the status line was given
  // The simulated logger's afterwards; empty where a fault stood in for its
  // answer (the simulator acts on the line before the fault replaces it).
  std::string loggerState;
};

void nothing(sim::Instrument&, sim::AdapterCommands&) {}

// Makes the device answer a command beginning with the given word with this text. Only the
// pointers are captured, so they must stay valid until the case runs; the callers pass literals.
Prepare answer(const char* word, const char* text) {
  return [word, text](sim::Instrument& d, sim::AdapterCommands&) {
    Fault f{Fault::Kind::Answer, word};
    f.text = text;
    d.addFault(f);
  };
}

Prepare silent(const char* word) {
  return [word](sim::Instrument& d, sim::AdapterCommands&) {
    d.addFault({Fault::Kind::Silent, word});
  };
}

// The logger itself stays in the simulator, so its state can still be read afterwards to show that
// the command never reached it.
void outOfReach(sim::Instrument&, sim::AdapterCommands& a) { a.setRegistrations({}); }

// The device still answers *IDN?, but as another kind of instrument, so the command ends right
// after the identification.
void notTheAdapter(sim::Instrument& d, sim::AdapterCommands&) {
  d.setIdentity(sim::defaultIdentity(sim::DeviceKind::Vesk));
}

TEST_P(DirectCommandTest, StartAndStopReportTheLoggersAnswer) {
  const QString askStart = QStringLiteral("記録を開始しますか？");
  const QString askStop = QStringLiteral("記録を停止しますか？");
  const QString starting = QStringLiteral("測定開始コマンド送信中...");
  const QString stopping = QStringLiteral("記録停止コマンド送信中...");
  const Box mazoMebu{QStringLiteral(" No response from Mazo or Mebu."), Icon::Exclamation};
  const Box noResponse{noResponseText(usb()), Icon::Exclamation};
  const std::string start = ":start 0,000000123";
  const std::string stop = ":stop 0,000000123";
  // The question is the first box of each case, shown without an icon, unlike the error boxes that
  // carry an exclamation mark.
  const auto ask = [&](Cmd command) {
    return Box{command == Cmd::Start ? askStart : askStop, Icon::None};
  };
  // A command the adapter relays: the identification, then the command's
  // line; the status line shows the sending text first.
  const auto relayed = [&](const char* name, Cmd command, Prepare setUp, Box answerBox,
                           QStringList statusAfter, std::string state) {
    const bool starts = command == Cmd::Start;
    // Only the identification comes before the command's line. Unlike a condition send, start and
    // stop ask for neither the model nor the state of the logger first.
    return Case{name,
                command,
                std::move(setUp),
                Typed,
                {ask(command), std::move(answerBox)},
                {"*IDN?", starts ? start : stop},
                QStringList{starts ? starting : stopping} + statusAfter,
                std::move(state)};
  };
  // A command that ends after the identification.
  const auto notSent = [&](const char* name, Cmd command, Prepare setUp, QString serial,
                           Box answerBox, std::string state) {
    // The serial is a parameter here because a bad one ends up on this path too: it is refused
    // only after the question was answered and the adapter identified. The sending text is not
    // shown; the status line goes directly to ready.
    return Case{name,
                command,
                std::move(setUp),
                std::move(serial),
                {ask(command), std::move(answerBox)},
                {"*IDN?"},
                {Ready},
                std::move(state)};
  };
  // After an OK the status line is emptied and then set to ready; after a failure only ready
  // follows. The two bad serials test different rules: 00000012 has eight digits, while 00000012A
  // has the right length but contains a letter.
  const Case cases[] = {
      relayed("start OK", Cmd::Start, nothing, {QStringLiteral("測定を開始しました。"), Icon::None},
              {QString(), Ready}, "1"),
      relayed("start refused", Cmd::Start, answer(":start", "NG"),
              {QStringLiteral("測定開始コマンドを送信しましたが、失敗しました。"), Icon::None},
              {Ready}, ""),
      relayed("start, logger out of reach", Cmd::Start, outOfReach, mazoMebu, {Ready}, "0"),
      relayed("start unanswered", Cmd::Start, silent(":start"), noResponse, {Ready}, ""),
      notSent("start, no adapter", Cmd::Start, notTheAdapter, Typed,
              {noAdapterText(), Icon::Exclamation}, "0"),
      notSent(
          "start, bad serial", Cmd::Start, nothing, QStringLiteral("00000012"),
          {QStringLiteral("シリアル番号が正しくありません。シリアル番号は９桁で入力してください。"),
           Icon::Exclamation},
          "0"),
      relayed("stop OK", Cmd::Stop, nothing, {QStringLiteral("測定を停止しました。"), Icon::None},
              {QString(), Ready}, "0"),
      relayed("stop refused", Cmd::Stop, answer(":stop", "NG"),
              {QStringLiteral("記録停止コマンドを送信しましたが、失敗しました。"), Icon::None},
              {Ready}, ""),
      relayed("stop, ERR", Cmd::Stop, answer(":stop", "ERR"), mazoMebu, {Ready}, ""),
      relayed("stop unanswered", Cmd::Stop, silent(":stop"), noResponse, {Ready}, ""),
      notSent("stop, serial with a letter", Cmd::Stop, nothing, QStringLiteral("00000012A"),
              {QStringLiteral(
                   "シリアル番号が正しくありません。シリアル番号には数字しか使用できません。"),
               Icon::Exclamation},
              "1"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each command starts from the opposite state, so a logger that ends up in the expected one
    // was really switched: start takes it from 0 to 1, stop from 1 to 0.
    reachable(c.command == Cmd::Stop ? "1" : "0");
    c.setUp(*device, *adapter);
    testsupport::dialogs().answer(Answer::Yes);
    // A known value set in advance, so that the check below can tell whether the command put the
    // time-out back.
    setLinkTimeout(7);
    RecordingStatus status;
    std::vector<bool> busy;
    // The callback is given false when the command begins its work and true when it has finished,
    // so the expected sequence in each case is false, true.
    runMoxxDirectCommand(c.command, c.serial, &status, [&busy](bool on) { busy.push_back(on); });
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(linesFromIdn(), c.lines);
    EXPECT_EQ(status.shown, c.statusTexts);
    if (!c.loggerState.empty()) {
      EXPECT_EQ(adapter->logger(LoggerSerial)->status, c.loggerState);
    }
    // Everything the command changed is back; the editor was busy meanwhile.
    EXPECT_EQ(busy, (std::vector<bool>{false, true}));
    EXPECT_EQ(getLinkTimeout(), 7);
    // Qt returns null only when no override cursor is left, so a wait cursor set without being
    // restored would fail here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    restart();
  }
}

TEST_P(DirectCommandTest, NoToTheQuestionSendsNothing) {
  reachable("0");
  for (Cmd command : {Cmd::Start, Cmd::Stop}) {
    testsupport::dialogs().answer(Answer::No);
    RecordingStatus status;
    // After a No the callback must not run at all, not even as a matching false and true pair.
    int busyCalls = 0;
    runMoxxDirectCommand(command, Typed, &status, [&busyCalls](bool) { ++busyCalls; });
    EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
    EXPECT_EQ(device->lines(), std::vector<std::string>());
    EXPECT_EQ(busyCalls, 0);
    EXPECT_TRUE(status.shown.isEmpty());
    // Emptied so that the next command's box count starts from zero. The logger and adapter can be
    // kept, since nothing was sent to them.
    testsupport::dialogs().clear();
  }
}

// The clock command asks no question, so no answer is prepared and each case expects exactly one
// box, the result.
TEST_P(DirectCommandTest, TheClockIsSetUnlessTheLoggerRecords) {
  const QString checking = QStringLiteral("測定状態確認中...");
  const QString setting = QStringLiteral("時計設定中...");
  const std::string status = ":status? 0,000000123";
  const std::string adapterClock = ":system:time 09,10,11,12,13,14";
  const std::string loggerClock = ":time ,0,000000123,09,10,11,12,13,14";
  struct TimeCase {
    const char* name;
    std::string state;
    Prepare setUp;
    std::vector<Box> boxes;
    std::vector<std::string> lines;
    QStringList statusTexts;
    int32_t serialAfter;           // MoxxCond.Serial; 777 before
    // Three outcomes: true for a clock that was set, false for one left alone, and empty where the
    // result is not checked.
    std::optional<bool> clockSet;  // unknown where a fault stood in for the answer
  };
  // The clock sent to the adapter and the logger after the state was read.
  const auto clockSent = [&](const char* name, std::string state, Prepare setUp, Box box,
                             QStringList statusAfter, std::optional<bool> clockSet) {
    // The serial is 123 afterwards even when the logger refuses its clock: MoxxCond takes over the
    // typed serial once the clock lines are sent, whatever the answer.
    return TimeCase{name,
                    std::move(state),
                    std::move(setUp),
                    {std::move(box)},
                    {"*IDN?", status, adapterClock, loggerClock},
                    QStringList{checking, setting} + statusAfter,
                    123,
                    clockSet};
  };
  // The command ends after the state was asked for.
  const auto clockNotSent = [&](const char* name, std::string state, Prepare setUp, Box box) {
    // Covers a recording logger as well as one whose state cannot be read. In these cases neither
    // clock line goes out, so the adapter's clock is not touched either, and MoxxCond keeps its
    // serial.
    return TimeCase{name,
                    std::move(state),
                    std::move(setUp),
                    {std::move(box)},
                    {"*IDN?", status},
                    {checking, Ready},
                    777,
                    false};
  };
  const Box clockWasSet{QStringLiteral("時計を設定しました。"), Icon::None};
  // Only state 1 stops the command; a logger in state 2, waiting for its start, still gets the
  // clock. For a logger out of reach it is the :status? query that fails.
  const TimeCase cases[] = {
      clockSent("idle", "0", nothing, clockWasSet, {QString(), Ready}, true),
      clockSent("waiting for its start", "2", nothing, clockWasSet, {QString(), Ready}, true),
      clockNotSent("recording", "1", nothing,
                   {QStringLiteral(
                        "指定された子機は、現在測定中です。\r\n測定中は、時計の設定を行えません。"),
                    Icon::None}),
      clockSent("logger clock refused", "0", answer(":time", "NG"),
                {QStringLiteral("Failed to set clock in LOGGER."), Icon::Exclamation}, {Ready},
                std::nullopt),
      clockNotSent("state ERR", "0", outOfReach,
                   {QStringLiteral(" No response from Mazo or Mebu."), Icon::Exclamation}),
      clockNotSent("state unanswered", "0", silent(":status?"),
                   {noResponseText(usb()), Icon::Exclamation}),
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    reachable(c.state);
    c.setUp(*device, *adapter);
    // MoxxCond is global and outlives a case, so it gets a value other than the typed serial each
    // time; otherwise the 123 left by one case would hide a missing change in the next.
    MoxxCond.Serial = 777;
    setLinkTimeout(7);
    RecordingStatus line;
    std::vector<bool> busy;
    runMoxxDirectCommand(Cmd::Time, Typed, &line, [&busy](bool on) { busy.push_back(on); });
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(linesFromIdn(), c.lines);
    EXPECT_EQ(line.shown, c.statusTexts);
    EXPECT_EQ(MoxxCond.Serial, c.serialAfter);
    // Only a clock that was sent moved.
    if (c.clockSet) {
      // The surrounding condition asks whether a result is known, and the dereference here reads
      // that result. A clock that was never set has the year 0.
      EXPECT_EQ(adapter->logger(LoggerSerial)->clock.year, *c.clockSet ? 2009 : 0);
    }
    EXPECT_EQ(busy, (std::vector<bool>{false, true}));
    EXPECT_EQ(getLinkTimeout(), 7);
    // Gives the next case a fresh start, so faults and cleared registrations do not carry over.
    restart();
  }
}

INSTANTIATE_TEST_SUITE_P(BothTransports, DirectCommandTest,
                         ::testing::Values(Transport::Serial, Transport::Usb), transportName);

}  // namespace
