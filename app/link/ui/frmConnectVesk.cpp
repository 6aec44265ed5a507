// The link window itself: its controls, loading and unloading, and what it
// shows for the link.
#include "app/link/ui/frmConnectVesk.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/link/protocol/Download.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/ui/StopDate.h"
#include "app/secondfamilycore/AdapterSupport.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "platform/Clock.h"
#include "platform/Modal.h"

namespace {

// QPointer goes null by itself if the window is destroyed elsewhere, for instance by the main
// window it was given as parent, so linkWindow() then builds a new one.
QPointer<frmConnectVesk> g_window;

}  // namespace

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

  tmrStart = new platform::ClockTimer(this);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setInterval(200);
  connect(tmrStart, &platform::ClockTimer::timeout, this, &frmConnectVesk::runAutomaticDownload);

  Form_Load();
}

// Covers destruction that bypasses unloadLinkWindow(); after that function it does nothing, since
// unloaded_ is already set.
frmConnectVesk::~frmConnectVesk() { Form_Unload(); }

// BaseKind and the two AutoStart flags are read here, once, so they have to be set before the
// window is built; changing them later alters neither the notice nor whether the timer starts.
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

  if (AutoStartLoad != 0) tmrStart->start();

  // The engine hears of the window last, when its controls, size and timer are ready.
  linkEngine().windowLoaded();
}

void frmConnectVesk::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  unsetCursor();
  tmrStart->stop();
  linkEngine().windowUnloaded();
}

void frmConnectVesk::reject() {
  if (!isVisible()) {
    QDialog::reject();
    return;
  }
  linkEngine().cancelDownload();
}

double frmConnectVesk::AskStopDate() {
  frmStopDate dialog(this);
  platform::execModal(dialog);
  // The dialog refuses to close until a date is accepted, and that date is what StopDateInput
  // holds now.
  return StopDateInput;
}

void frmConnectVesk::showProgressWindow() { show(); }

void frmConnectVesk::hideProgressWindow() { hide(); }

void frmConnectVesk::setProgressText(const QString& text) { Label1->setText(text); }

void frmConnectVesk::clearProgressNotices() {
  Label2[0]->clear();
  Label2[1]->clear();
}

void frmConnectVesk::setBusyPointer(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void frmConnectVesk::runAutomaticDownload() {
  if (AutoStartLoad == 0) return;
  // Stopped before the download, so that a further 200 ms tick can't start a second one if events
  // are handled while this one runs.
  tmrStart->stop();
  waitCommFree();
  // Kept in a global, because the window itself may be gone when the load dialog reads the result.
  LoadSucceeded = LoadDataFromVesk();
  hide();
  // The window goes once its timer tick has returned.
  QTimer::singleShot(0, this, [] { unloadLinkWindow(); });
}

frmConnectVesk& linkWindow() {
  // g_window is still null while the constructor and its Form_Load() run, so nothing they call may
  // ask for linkWindow(): it would build another window.
  if (!g_window) g_window = new frmConnectVesk;
  return *g_window;
}

bool isLinkWindowLoaded() { return !g_window.isNull(); }

void unloadLinkWindow() {
  if (!g_window) return;
  frmConnectVesk* window = g_window;
  // Cleared before the teardown, so isLinkWindowLoaded() already answers false while Form_Unload()
  // tells the engine. The local pointer keeps the window reachable until it is deleted.
  g_window = nullptr;
  window->hide();
  window->Form_Unload();
  delete window;
}

void installLinkWindow() {
  // A provider instead of a fixed pointer, because the window is deleted and rebuilt around each
  // download.
  setLinkViewProvider([]() -> LinkView* { return &linkWindow(); });
}
