// The link layer: the procedures that send command lines, read replies, open
// the port, wake the base and keep a logger awake, and the link's timers.
#include "app/link/protocol/LinkEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <exception>

#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "platform/Clock.h"

namespace {

// The application object owns the engine as its parent. QPointer turns null when the engine is
// deleted, so linkEngine() tests for that instead of following a dangling pointer.
QPointer<LinkEngine> g_engine;
std::function<LinkView*()> g_viewProvider;

bool loggerBusy() { return LoggerBusy; }

}  // namespace

void setLinkViewProvider(std::function<LinkView*()> provider) {
  g_viewProvider = std::move(provider);
}

LinkEngine& linkEngine() {
  if (!g_engine) g_engine = new LinkEngine(QCoreApplication::instance());
  return *g_engine;
}

void waitCommFree() {
  platform::waitUntil([] { return !LoggerBusy; });
}

LinkEngine::LinkEngine(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("LinkEngine"));
  Timer1 = new platform::ClockTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &platform::ClockTimer::timeout, this, &LinkEngine::Timer1_Timer);
  Timer2 = new platform::ClockTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(500);
  tmrTimeOut = new platform::ClockTimer(this);
  tmrTimeOut->setObjectName(QStringLiteral("tmrTimeOut"));
  connect(tmrTimeOut, &platform::ClockTimer::timeout, this, &LinkEngine::tmrTimeOut_Timer);
}

LinkEngine::~LinkEngine() = default;

LinkView* LinkEngine::view() const { return g_viewProvider ? g_viewProvider() : nullptr; }

bool LinkEngine::OpenComm() {
  LineTransport& line = linkTransport();
  line.waitFree(loggerBusy);
  if (line.open()) return true;
  showCannotOpenCommPort();
  return false;
}

void LinkEngine::RS_CommCloseVesk() {
  // The countdown does not advance while the abort flag stands, and no read
  // runs here: clear it so that the drain is bounded.
  CommAbort = false;
  StartDrainWait();
  LineTransport& line = linkTransport();
  // The output queue tells nothing when it has emptied: it is looked at
  // again now and then, and whenever the countdown ticks.
  QTimer look;
  look.setSingleShot(true);
  bool looked = false;
  connect(&look, &QTimer::timeout, [&looked] { looked = true; });
  platform::letEventsRun();
  for (;;) {
    // At 100 ms a tick the drain is given up on the eleventh tick, after about 1.1 s. That is well
    // before the limit of 30 set by StartDrainWait, so Timer1_Timer does not reach its time-out
    // branch here.
    if (WaitTicks > 10) break;
    const int32_t waiting = line.bytesWaitingOut();
    if (waiting == 0 || waiting == -1) break;
    looked = false;
    look.start(10);
    const int16_t ticks = WaitTicks;
    platform::waitUntil([&] { return looked || WaitTicks != ticks; });
  }
  StopWait();
  line.close();
}

// Turns a transport exception into false, so that callers have one kind of send failure to test.
bool LinkEngine::RS_PrintVesk(const QString& moji) {
  try {
    return linkTransport().writeLine(moji);
  } catch (const std::exception&) {
    return false;
  }
}

bool LinkEngine::InputStrFromVesk() {
  // Cleared first because a flag left by an expired countdown would make the test below reject a
  // good line.
  LinkTimedOut = false;
  ArmLineTimeout(getLinkTimeoutMs());
  const bool ok = linkTransport().readLine(ReplyStr, -1) && !LinkTimedOut;
  DisarmLineTimeout();
  return ok;
}

bool LinkEngine::InputFieldsFromVesk() {
  LinkTimedOut = false;
  // Emptied before reading, so that a field the new reply does not supply cannot pass for one with
  // the value of an earlier reply.
  clearReplyFields();
  ArmLineTimeout(getLinkTimeoutMs());
  const bool ok = linkTransport().readFields(ReplyField, -1) && !LinkTimedOut;
  DisarmLineTimeout();
  return ok;
}

bool LinkEngine::PrintAndInputVesk(const QString& command) {
  // A command that could not be sent ends here at once, without sitting out the reply time-out.
  return RS_PrintVesk(command) && InputStrFromVesk();
}

bool LinkEngine::PrintAndLineInputVesk(const QString& command) {
  return RS_PrintVesk(command) && InputFieldsFromVesk();
}

bool LinkEngine::OpenCommAndWakeUpVesk() {
  LineTransport& line = linkTransport();
  // The wait comes before the isOpen test because WakeupLogger closes the line before it clears
  // LoggerBusy; a test made earlier could see a port that is about to close.
  line.waitFree(loggerBusy);
  if (!line.isOpen() && !OpenComm()) return false;
  if (!line.needsWakeUp()) return true;
  return WakeUpBase();
}

bool LinkEngine::SendWakeUp() {
  if (!RS_PrintVesk(QStringLiteral("*WAKEUP"))) return false;
  LinkTimedOut = false;
  // The wake-up reply is timed by the Timer1 countdown, not by the line time-out that ordinary
  // replies use.
  StartWakeUpWait();
  const bool got = readCommLine(ReplyStr);
  StopWait();
  return got && !LinkTimedOut;
}

// Silence on the first try fails at once. A line other than OK or CMD ERROR leads to a second
// *WAKEUP, and then whatever line comes is accepted without a look at its text.
bool LinkEngine::WakeUpBase() {
  if (!SendWakeUp()) {
    showNoResponse();
    return false;
  }
  if (ReplyStr == QLatin1String("OK") || ReplyStr == QLatin1String("CMD ERROR")) return true;
  if (SendWakeUp()) return true;
  showNoResponse();
  return false;
}

void LinkEngine::WakeupLogger() {
  LineTransport& line = linkTransport();
  // Events may run during the reads below, so the flag makes other users of the line wait. It is
  // cleared last, after the port is closed; the next user has to open the line again. The replies
  // are not examined, but they do overwrite ReplyStr.
  LoggerBusy = true;
  if (line.isOpen()) {
    try {
      if (RS_PrintVesk(QStringLiteral(":WAKEUP"))) InputStrFromVesk();
      if (RS_PrintVesk(QStringLiteral(":sensor?"))) InputStrFromVesk();
      line.purge();
    } catch (const std::exception&) {
    }
    line.purge();
    line.close();
  }
  LoggerBusy = false;
}

double LinkEngine::AskStopDate() {
  if (LinkView* v = view()) return v->askStopDate();
  return StopDateInput;
}

void LinkEngine::ArmLineTimeout(int32_t milliseconds) {
  // Both timer handlers do nothing while CommAbort is set, so a flag left from an earlier abort
  // would keep this time-out from firing.
  CommAbort = false;
  tmrTimeOut->stop();
  tmrTimeOut->setInterval(milliseconds);
  tmrTimeOut->start();
}

void LinkEngine::DisarmLineTimeout() {
  CommAbort = false;
  tmrTimeOut->stop();
}

void LinkEngine::tmrTimeOut_Timer() {
  if (!CommAbort) abortCommRead();
}

void LinkEngine::StartCountdown(int16_t limit) {
  WaitTickLimit = limit;
  WaitTicks = 0;
  Timer1->start();
}

void LinkEngine::StartWakeUpWait() { StartCountdown(10); }
void LinkEngine::StartDrainWait() { StartCountdown(30); }
void LinkEngine::StopWait() { Timer1->stop(); }

void LinkEngine::Timer1_Timer() {
  if (CommAbort) return;
  ++WaitTicks;
  if (WaitTicks > WaitTickLimit) {
    LinkTimedOut = true;
    abortCommRead();
  }
}

void LinkEngine::windowLoaded() {
  initCommState();
  ConnectProgressPhase = -1000;
  DownloadCancelled = false;
}

void LinkEngine::windowUnloaded() {
  // The timers stop before the close, not after it, because RS_CommCloseVesk starts Timer1 again
  // to bound its drain and stops it itself.
  stopTimers();
  if (linkTransport().isOpen()) RS_CommCloseVesk();
}

void LinkEngine::stopTimers() {
  Timer1->stop();
  Timer2->stop();
  tmrTimeOut->stop();
}

void LinkEngine::cancelDownload() {
  // Set before the abort, so that download code resuming from the broken-off read already finds
  // the cancel. CommAbort could not carry it, since ArmLineTimeout clears that flag for the next
  // read.
  DownloadCancelled = true;
  abortCommRead();
}
