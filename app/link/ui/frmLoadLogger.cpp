/*
 * Runs the modal window that chooses which logger channels to download and where to store them.
 * The constructor builds the controls and ends with Form_Load, which opens the port, reads the
 * channel information, ticks the channels the logger has and starts a wake-up timer. The start
 * handler turns ticks and lists into the globals LoadSourceCh and LoadDestCh, runs one or two
 * downloads in the link window and records stored destinations in LoadedCh. Start, cancel, Escape
 * and closing stop the timer first. The caller reads the outcome from LoadFromLoggerResult.
 */
#include "app/link/ui/frmLoadLogger.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/ui/CommandWindows.h"
#include "app/link/ui/DestinationList.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/LoadFromLogger.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/secondfamilycore/AdapterSupport.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

void tell(const QString& text, platform::Icon icon) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

// A clamp-type logger that measures on its CH2 only, read on a base.
bool clampOnCh2() {
  return (LoggerType == 2 || LoggerType == 4 || LoggerType == 6) && ClampChannel == 2 &&
         BaseKind != BaseKindWexa;
}

}  // namespace

// The title bar gets no close button, because CustomizeWindowHint drops the default hints and only
// the title is asked for again. The user leaves through the two buttons or Escape.
frmLoadFromLogger::frmLoadFromLogger(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmLoadFromLogger"));
  setModal(true);

  const QFont font = uiFont(9);
  Label1 = plainLabel(this, QStringLiteral("Label1"), 240, 10, 4932, 252, font);
  Label2 = plainLabel(this, QStringLiteral("Label2"), 240, 255, 4932, 252, font);
  frnChInfo = addControl<QGroupBox>(this, QStringLiteral("frnChInfo"), 120, 495, 4932, 852, font);
  lblChInfo[1] = plainLabel(frnChInfo, QStringLiteral("lblChInfo_1"), 360, 240, 4452, 252, font);
  lblChInfo[2] = plainLabel(frnChInfo, QStringLiteral("lblChInfo_2"), 360, 500, 4452, 252, font);
  lblChInfo[5] = plainLabel(this, QStringLiteral("lblChInfo_5"), 360, 1455, 1932, 252, font);
  lblChInfo[6] = plainLabel(this, QStringLiteral("lblChInfo_6"), 3000, 1455, 1932, 252, font);

  // Index 0 is the left column for CH1 and index 1 the right column for CH2; the same index is
  // used for the box, the list and LoadSourceCh.
  for (int k = 0; k < 2; ++k) {
    auto* box =
        addControl<QCheckBox>(this, QStringLiteral("chkInputCh_%1").arg(k),
                              k == 0 ? QStringLiteral("CH1 -->") : QStringLiteral("CH2 -->"),
                              k == 0 ? 360 : 3000, 1695, 972, 200, kInheritedFont);
    chkInputCh[static_cast<size_t>(k)] = box;
    cboOutputCh[static_cast<size_t>(k)] = addDestinationList(
        this, QStringLiteral("cboOutputCh_%1").arg(k), k == 0 ? 1440 : 4080, 1695);
  }
  cmdLoadStart =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadStart"), 360, 2160, 1932, 372, font);
  cmdLoadCancel =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadCancel"), 3000, 2160, 1932, 372, font);
  // Buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a list or
  // check box could start a download.
  for (QPushButton* b : {cmdLoadStart, cmdLoadCancel}) b->setAutoDefault(false);
  connect(cmdLoadStart, &QPushButton::clicked, this, &frmLoadFromLogger::cmdLoadStart_Click);
  connect(cmdLoadCancel, &QPushButton::clicked, this, &frmLoadFromLogger::cmdLoadCancel_Click);
  setFixedSize(twipsToPixelsX(5400), twipsToPixelsY(3060));

  Timer1 = new platform::ClockTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(KeepAliveIntervalMs);
  connect(Timer1, &platform::ClockTimer::timeout, this, &frmLoadFromLogger::Timer1_Timer);

  // Must stay last: Form_Load writes to the labels and lists and starts Timer1, so all of them
  // have to exist.
  opened_ = Form_Load();
}

frmLoadFromLogger::~frmLoadFromLogger() { Timer1->stop(); }

// Returns false when the port cannot be opened or the channel information cannot be read; the
// timer is started only on success. A failed open leaves the result at cancelled, a failed read
// sets it to nothing loaded.
bool frmLoadFromLogger::Form_Load() {
  setWindowTitle(QStringLiteral("Load recording data (LOGGER)"));
  Label1->setText(QStringLiteral("Select channel to load from LOGGER"));
  Label2->setText(QStringLiteral("and specify destination channel to save data in."));
  cmdLoadStart->setText(QStringLiteral("Start loading"));
  cmdLoadCancel->setText(QStringLiteral("Cancel"));
  frnChInfo->setTitle(QStringLiteral("Channel information"));
  // Until a start or a cancel reports otherwise the window counts as cancelled.
  LoadFromLoggerResult = LoadResultCancelled;

  LinkEngine& link = linkEngine();
  // A port that is already open is used as it is; OpenComm runs only when it is closed.
  if (!isCommPortOpen() && !link.OpenComm()) {
    showCannotOpenCommPort();
    return false;
  }
  LoadFromMemory = 0;
  if (!ReadChInfo()) {
    showTransferError();
    LoadFromLoggerResult = LoadResultNothing;
    if (isCommPortOpen()) link.RS_CommCloseVesk();
    return false;
  }
  // The proposals follow the channels the logger now reports, so that every
  // enabled list shows a channel.
  proposeDestinations();

  // LoadChCount is not a plain count: 2 ticks both channels, while 3 means CH2 alone, with CH1
  // disabled. With 3 the comment and serial number therefore come from LoggerChInfo[1], otherwise
  // from LoggerChInfo[0].
  const int k = LoadChCount == 3 ? 1 : 0;
  const ChannelHeader& info = LoggerChInfo[static_cast<size_t>(k)];
  lblChInfo[1]->setText(QStringLiteral("Comments : ") + info.Title);
  lblChInfo[2]->setText(QStringLiteral("Serial number : ") + info.SerialNoStr);
  lblChInfo[5]->setText(QStringLiteral("Channel 1 unit : ") + info.MeasureUnitStr);
  lblChInfo[6]->setText(QStringLiteral("Channel 2 unit : ") + (LoadChCount == 2 || LoadChCount == 3
                                                                   ? LoggerChInfo[1].MeasureUnitStr
                                                                   : QString()));

  // The box, its list and its unit label are switched together; source 0 belongs to label 5 and
  // source 1 to label 6.
  auto enableSource = [this](int source, bool enabled) {
    chkInputCh[static_cast<size_t>(source)]->setEnabled(enabled);
    cboOutputCh[static_cast<size_t>(source)]->setEnabled(enabled);
    lblChInfo[source == 0 ? 5 : 6]->setEnabled(enabled);
  };
  if (LoadChCount == 2) {
    chkInputCh[0]->setChecked(true);
    chkInputCh[1]->setChecked(true);
  } else if (LoadChCount == 3) {
    chkInputCh[0]->setChecked(false);
    enableSource(0, false);
    chkInputCh[1]->setChecked(true);
  } else if (clampOnCh2()) {
    chkInputCh[0]->setChecked(false);
    enableSource(0, false);
    chkInputCh[1]->setChecked(true);
    // Only one channel will be stored, so CH2 takes over the first proposal. With indexes 3 and 5
    // free, list 0 shows 3 and list 1 shows 5 until this line sets it to 3 as well.
    cboOutputCh[1]->setCurrentIndex(cboOutputCh[0]->currentIndex());
  } else {
    chkInputCh[0]->setChecked(true);
    chkInputCh[1]->setChecked(false);
    enableSource(1, false);
  }

  LoggerBusy = false;
  Timer1->start();
  if (isCommPortOpen()) link.RS_CommCloseVesk();
  return true;
}

// Gives each list the next empty channel, and falls back to the list's own index when the empty
// ones run out. With only index 4 empty, CH1 gets 4 and CH2 gets 1. When CH2 is the sole source
// both lists show the first empty channel, or index 0 if there is none.
void frmLoadFromLogger::proposeDestinations() {
  std::array<int16_t, ChannelCount> empty{};
  int16_t m = 0;
  getEmptyChList(empty, m);
  if (LoadChCount == 3) {
    const int d = m > 0 ? empty[0] : 0;
    cboOutputCh[0]->setCurrentIndex(d);
    cboOutputCh[1]->setCurrentIndex(d);
    return;
  }
  int i = 0;
  for (int k = 0; k < 2; ++k)
    cboOutputCh[static_cast<size_t>(k)]->setCurrentIndex(i < m ? empty[static_cast<size_t>(i++)]
                                                               : k);
}

// A tick during a transfer is skipped, so the wake-up does not cut into traffic already on the
// line.
void frmLoadFromLogger::Timer1_Timer() {
  if (!LoggerBusy) linkEngine().WakeupLogger();
}

// The state of the cancel button also decides whether Escape works, see keyReleaseEvent.
void frmLoadFromLogger::setButtonsEnabled(bool enabled) {
  cmdLoadStart->setEnabled(enabled);
  cmdLoadCancel->setEnabled(enabled);
}

// The caller fills LoadSourceCh and LoadDestCh first. The result comes back through the global
// LoadSucceeded, which is read after the link window has run.
bool frmLoadFromLogger::downloadOnce() {
  AutoStartLoad = -1;
  AutoStartFromBase = false;
  runDownloadInLinkWindow();
  return LoadSucceeded;
}

void frmLoadFromLogger::cmdLoadStart_Click() {
  if (LoggerBusy) return;
  // The timer stops before the wait, so that no new wake-up is sent while waitCommFree waits for
  // the line.
  Timer1->stop();
  setButtonsEnabled(false);
  waitCommFree();
  // Only the adapter asks first, quoting the longest time per channel; any answer but Yes returns
  // to the open window.
  const bool adapter = BaseKind == BaseKindWexa;
  if (adapter && platform::messageBox(QStringLiteral("データの取り込みには、1CHあたり最大で約") +
                                          estimateLoadTimeStr() +
                                          QStringLiteral("かかります。\r\n取り込みを行いますか？"),
                                      platform::Buttons::YesNo, platform::Icon::None, 0,
                                      AppTitle) != platform::Answer::Yes) {
    setButtonsEnabled(true);
    return;
  }
  LoadFromMemory = 0;

  const bool ticked[2] = {chkInputCh[0]->isChecked(), chkInputCh[1]->isChecked()};
  const int dest[2] = {cboOutputCh[0]->currentIndex(), cboOutputCh[1]->currentIndex()};
  bool overwrite = false;
  // Only ticked sources count, and isChIndex checks the list index before it is used on ChData.
  for (int k = 0; k < 2; ++k)
    if (ticked[k] && isChIndex(dest[k]) && ChData[static_cast<size_t>(dest[k])]) overwrite = true;
  // Equal destinations matter only when both sources are ticked, as an unticked list is not used.
  if (!destinationsAccepted(ticked[0] || ticked[1], ticked[0] && ticked[1] && dest[0] == dest[1],
                            overwrite, QStringLiteral("Specify input channel."))) {
    setButtonsEnabled(true);
    return;
  }

  // In LoadSourceCh -1 requests a channel and 0 leaves it out. Lists count from 0 and LoadDestCh
  // from 1, so list index 4 becomes channel 5.
  LoadSourceCh = {static_cast<int16_t>(ticked[0] ? -1 : 0), 0};
  if (ticked[0]) LoadDestCh[0] = static_cast<int16_t>(dest[0] + 1);
  if (ticked[1]) {
    if (clampOnCh2()) {
      // The logger's only channel is the first channel of its stream.
      LoadSourceCh = {-1, 0};
      // With CH2 ticked and its list at index 2, the request is LoadSourceCh {-1, 0} with
      // LoadDestCh[0] = 3.
      LoadDestCh[0] = static_cast<int16_t>(dest[1] + 1);
    } else {
      LoadSourceCh[1] = -1;
      LoadDestCh[1] = static_cast<int16_t>(dest[1] + 1);
    }
  }
  // Clears the marks of an earlier load, which would otherwise count in anyLoaded below.
  LoadedCh.fill(0);

  // Marks the destinations of the sources a successful download stored.
  auto markLoaded = [](bool ch1, bool ch2) {
    // LoadDestCh counts from 1 and LoadedCh from 0, so destination 5 marks element 4.
    if (ch1) LoadedCh[static_cast<size_t>(LoadDestCh[0] - 1)] = -1;
    if (ch2) LoadedCh[static_cast<size_t>(LoadDestCh[1] - 1)] = -1;
  };
  bool last = false;
  if (!adapter) {
    // On a base one download carries both requested channels, so they succeed or fail together.
    last = downloadOnce();
    if (last) markLoaded(LoadSourceCh[0] != 0, LoadSourceCh[1] != 0);
  } else {
    // The adapter sends one channel per request: CH1 first, then CH2 unless
    // the CH1 pass failed.
    bool firstRan = false;
    if (LoadSourceCh[0] != 0) {
      // CH2 is masked out for this pass and restored afterwards, because the test for the second
      // pass reads it.
      const int16_t keep = LoadSourceCh[1];
      LoadSourceCh[1] = 0;
      last = downloadOnce();
      LoadSourceCh[1] = keep;
      firstRan = true;
      if (last) markLoaded(true, false);
    }
    // With only CH2 ticked firstRan is false and the pass runs. With both ticked it runs only if
    // CH1 was stored, and last then tells the outcome of CH2.
    if (LoadSourceCh[1] != 0 && (!firstRan || last)) {
      const int16_t keep = LoadSourceCh[0];
      LoadSourceCh[0] = 0;
      last = downloadOnce();
      LoadSourceCh[0] = keep;
      if (last) markLoaded(false, true);
    }
  }

  // If CH1 was stored and CH2 then failed, last is false but anyLoaded is true: the user sees the
  // failure message, and the result is still LoadResultLoaded.
  bool anyLoaded = false;
  for (int16_t v : LoadedCh) anyLoaded = anyLoaded || v != 0;
  if (last) {
    tell(QStringLiteral("Data loaded."), platform::Icon::Information);
    LoadFromLoggerResult = LoadResultLoaded;
  } else {
    // A failed download has emptied its own destinations; a channel that an
    // earlier pass stored stays and is shown.
    tell(QStringLiteral("Failed to load data."), platform::Icon::Information);
    LoadFromLoggerResult = anyLoaded ? LoadResultLoaded : LoadResultNothing;
  }
  // Takes back the -1 set by downloadOnce before the link window is reloaded.
  AutoStartLoad = 0;
  reloadLinkWindow();
  accept();
}

void frmLoadFromLogger::cmdLoadCancel_Click() {
  if (LoggerBusy) return;
  Timer1->stop();
  setButtonsEnabled(false);
  LoadFromLoggerResult = LoadResultCancelled;
  // Lets the disabled buttons be drawn before the wait. They are disabled first, so a click
  // handled here cannot start anything.
  QCoreApplication::processEvents();
  waitCommFree();
  reject();
}

// QDialog would reject at once on Escape; the key is swallowed here and acted on when released.
void frmLoadFromLogger::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// Auto-repeat releases of a held key are ignored. While a start or cancel is running the cancel
// button is disabled, and Escape then does nothing.
void frmLoadFromLogger::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && cmdLoadCancel->isEnabled()) {
    Timer1->stop();
    LoadFromLoggerResult = LoadResultCancelled;
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void frmLoadFromLogger::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  QDialog::closeEvent(event);
}
