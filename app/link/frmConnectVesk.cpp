// The link window itself: its controls, timers, loading and unloading.
#include "app/link/frmConnectVesk.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/link/Download.h"
#include "app/link/Identification.h"
#include "app/link/LineTimeout.h"
#include "app/link/UsbTransport.h"
#include "app/secondfamily/core/AdapterSupport.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"

QString ReplyStr;
ReplyFieldArray ReplyField;
bool LinkTimedOut = false;
bool LoggerBusy = false;
// Ticks of Timer1 (100 ms each) since StartCountdown, and the number they must exceed before the
// wait is given up.
int16_t WaitTicks = 0;
int16_t WaitTickLimit = 0;
bool AutoStartFromBase = false;
bool LoadSucceeded = false;

namespace {

// The one link window. QPointer turns null by itself when the window is deleted elsewhere, so
// linkWindow() then makes a new one instead of returning a dangling pointer.
QPointer<frmConnectVesk> g_window;

}  // namespace

// Creates all controls and timers before Form_Load runs, because Form_Load fills and places the
// labels and may start tmrStart.
frmConnectVesk::frmConnectVesk(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmConnectVesk"));
  setModal(true);
  const QFont font = uiFont(9);
  Label1 = plainLabel(this, QStringLiteral("Label1"), font);
  for (int i = 0; i < 2; ++i) {
    Label2[i] = plainLabel(this, QStringLiteral("Label2_%1").arg(i), font);
    QPalette red = Label2[i]->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2[i]->setPalette(red);
  }
  Label3 = plainLabel(this, QStringLiteral("Label3"), font);
  cmd1 = addControl<QPushButton>(this, QStringLiteral("cmd1"), font);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &frmConnectVesk::Timer1_Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(500);
  tmrTimeOut = new QTimer(this);
  tmrTimeOut->setObjectName(QStringLiteral("tmrTimeOut"));
  // A time-out must not fire early, as a coarse timer may.
  tmrTimeOut->setTimerType(Qt::PreciseTimer);
  connect(tmrTimeOut, &QTimer::timeout, this, &frmConnectVesk::tmrTimeOut_Timer);
  tmrStart = new QTimer(this);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setInterval(200);
  connect(tmrStart, &QTimer::timeout, this, [] { runAutomaticDownload(); });

  Form_Load();
}

frmConnectVesk::~frmConnectVesk() { Form_Unload(); }

void frmConnectVesk::Form_Load() {
  setWindowTitle(QStringLiteral("Establish connection"));
  Label1->setText(QStringLiteral("Connecting!") + QStringLiteral("     -----"));
  Label2[0]->setText(QStringLiteral("Do not operate or, trigger other software."));
  Label2[1]->setText(QString());
  // A direct download through the adapter announces how long it may take.
  const bool adapterNotice = BaseKind == BaseKindWexa && !AutoStartFromBase;
  Label3->setText(adapterNotice ? QStringLiteral("データ取り込みには1CHあたり最大で約") +
                                      estimateLoadTimeStr() + QStringLiteral("かかります。")
                                : QString());
  cmd1->hide();

  const int w = twipsToPixelsX(adapterNotice ? 4900 : 4600);
  const int h = twipsToPixelsY(1230);
  setFixedSize(w, h);
  const int margin = twipsToPixelsX(120);
  const int line = twipsToPixelsY(240);
  Label2[0]->setGeometry(margin, 0, w - 2 * margin, line);
  Label2[1]->setGeometry(margin, line, w - 2 * margin, line);
  Label1->setGeometry(margin, 2 * line, w - 2 * margin, line);
  Label3->setGeometry(margin, 3 * line,
                      adapterNotice ? w - twipsToPixelsX(100) - margin : w - 2 * margin, line);
  setCursor(Qt::WaitCursor);

  // The download does not begin here: tmrStart fires from the event loop about 200 ms later.
  if (AutoStartLoad != 0) tmrStart->start();

  initCommState();
  ConnectProgressPhase = -1000;
}

// Runs once per window: unloadLinkWindow calls it and the destructor calls it again, and unloaded_
// turns the second call into a no-op. The timers stop before the line is closed, so none of them
// can abort a read during the closing.
void frmConnectVesk::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  unsetCursor();
  Timer1->stop();
  Timer2->stop();
  tmrTimeOut->stop();
  tmrStart->stop();
  // USB is tested by its port number, apart from the open serial port, so that its line is closed
  // too.
  if (isCommPortOpen() || CommPortNo == CommPortUsb) RS_CommCloseVesk();
}

// Escape on the visible window does not close it. It marks the download as cancelled and aborts
// the read in progress, leaving the window to the code that runs the download; only a hidden
// window is rejected in the usual way.
void frmConnectVesk::reject() {
  if (!isVisible()) {
    QDialog::reject();
    return;
  }
  DownloadCancelled = true;
  abortCommRead();
}

// Starts the time-out afresh from its full length. Clearing CommAbort keeps an earlier abort from
// ending the next read at once and lets tmrTimeOut_Timer act again.
void frmConnectVesk::ArmLineTimeout(int32_t milliseconds) {
  CommAbort = false;
  tmrTimeOut->stop();
  tmrTimeOut->setInterval(milliseconds);
  tmrTimeOut->start();
}

void frmConnectVesk::DisarmLineTimeout() {
  CommAbort = false;
  tmrTimeOut->stop();
}

// The timer repeats until it is disarmed, so an abort that is already flagged is not raised a
// second time.
void frmConnectVesk::tmrTimeOut_Timer() {
  if (!CommAbort) abortCommRead();
}

void frmConnectVesk::StartCountdown(int16_t limit) {
  WaitTickLimit = limit;
  WaitTicks = 0;
  Timer1->start();
}

// The limit must be exceeded, not just reached: 10 gives up on the 11th tick, after about 1.1 s,
// and the 30 of the drain wait on the 31st, after about 3.1 s.
void frmConnectVesk::StartWakeUpWait() { StartCountdown(10); }
void frmConnectVesk::StartDrainWait() { StartCountdown(30); }
void frmConnectVesk::StopWait() { Timer1->stop(); }

void frmConnectVesk::Timer1_Timer() {
  if (CommAbort) return;
  ++WaitTicks;
  if (WaitTicks > WaitTickLimit) {
    // Set before the abort, so that code woken by it can tell an expired countdown from a cancel
    // or a line time-out, which leave this flag alone.
    LinkTimedOut = true;
    abortCommRead();
  }
}

// Creates the window on first use, so a mere call has that side effect; ask isLinkWindowLoaded()
// where no window should appear.
frmConnectVesk& linkWindow() {
  if (!g_window) g_window = new frmConnectVesk;
  return *g_window;
}

bool isLinkWindowLoaded() { return !g_window.isNull(); }

void unloadLinkWindow() {
  if (!g_window) return;
  frmConnectVesk* window = g_window;
  // Cleared first, so the window already counts as not loaded while it is hidden and unloaded.
  g_window = nullptr;
  window->hide();
  window->Form_Unload();
  delete window;
}

// Arms the window's single time-out timer for the life of the scope. Scopes share that timer, so
// the end of an inner scope also disarms an outer one.
LineTimeoutScope::LineTimeoutScope() { linkWindow().ArmLineTimeout(getLinkTimeoutMs()); }
LineTimeoutScope::~LineTimeoutScope() {
  // Without this test, leaving a scope after the window was unloaded would create a new window
  // just to disarm it.
  if (isLinkWindowLoaded()) linkWindow().DisarmLineTimeout();
}
