/*
 * Shows the recordings listed from a base as 32 rows of a tick box and a destination list, then
 * downloads the ticked rows one after another. The rows come from BaseMemoryTable and the
 * MemoryList arrays, which have to be filled before the dialog is built, as its constructor reads
 * the table. At most 16 rows stay ticked, tracked in TickedCount. A start first checks the chosen
 * destinations, then passes each row to the link window through shared globals and reads
 * LoadSucceeded back. The outcome is left in LoadFromVeskResult, and Form_Unload() closes the
 * port.
 */
#include "app/link/ui/frmLoadBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/ui/CommandWindows.h"
#include "app/link/ui/DestinationList.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

// "CH1 -->" .. "CH8 -->", "CH9  -->", "CH10-->" .. "CH32-->".
QString rowCaption(int r) {
  const int n = r + 1;
  if (n < 9) return QStringLiteral("CH%1 -->").arg(n);
  // CH9 heads the column that goes on with CH10 to CH16, hence its own spacing.
  if (n == 9) return QStringLiteral("CH9  -->");
  return QStringLiteral("CH%1-->").arg(n);
}

void tell(const QString& text, platform::Icon icon) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

}  // namespace

frmLoadFromVesk::frmLoadFromVesk(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmLoadFromVesk"));
  setModal(true);

  const QFont font = uiFont(9);
  Label1 = plainLabel(this, QStringLiteral("Label1"), 120, 10, 4932, 252, font);
  Label2 = plainLabel(this, QStringLiteral("Label2"), 120, 255, 4932, 252, font);
  frmChInfo = addControl<QGroupBox>(this, QStringLiteral("frmChInfo"), 240, 505, 4812, 1092, font);
  for (int i = 0; i < 5; ++i) {
    lblChInfo[static_cast<size_t>(i)] =
        plainLabel(frmChInfo, QStringLiteral("lblChInfo_%1").arg(i), font);
    if (i >= 1 && i <= 3) placeTwips(lblChInfo[static_cast<size_t>(i)], 240, 240 * i, 3972, 252);
  }
  lblChInfo[0]->hide();
  lblChInfo[4]->hide();

  static const int boxX[4] = {360, 2760, 5280, 7800};
  static const int listX[4] = {1440, 3960, 6480, 9000};
  for (int r = 0; r < 32; ++r) {
    // Four columns of eight rows: r = 10 falls in column 1, third place, so y is 1800 + 360 * 2 =
    // 2520 and the box starts at x 2760.
    const int column = r / 8;
    const int y = 1800 + 360 * (r % 8);
    auto* box = addControl<QCheckBox>(this, QStringLiteral("chkInputCh_%1").arg(r), rowCaption(r),
                                      boxX[column], y, 1032, 200, kInheritedFont);
    // The filter feeds hover to showRowInfo(); without mouse tracking the box would report moves
    // only while a button is held.
    box->installEventFilter(this);
    box->setMouseTracking(true);
    connect(box, &QCheckBox::toggled, this, [this, r] { chkInputCh_Click(r); });
    chkInputCh[static_cast<size_t>(r)] = box;
    cboOutputCh[static_cast<size_t>(r)] =
        addDestinationList(this, QStringLiteral("cboOutputCh_%1").arg(r), listX[column], y);
  }

  cmdLoadStart =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadStart"), 360, 4800, 1932, 372, font);
  cmdLoadCancel =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadCancel"), 2760, 4800, 2055, 372, font);
  Command1 = addControl<QPushButton>(this, QStringLiteral("Command1"), 7920, 4800, 1932, 372,
                                     kInheritedFont);
  // Otherwise Enter pressed somewhere in the dialog could click one of these buttons and, say,
  // start a load.
  for (QPushButton* b : {cmdLoadStart, cmdLoadCancel, Command1}) b->setAutoDefault(false);
  connect(cmdLoadStart, &QPushButton::clicked, this, &frmLoadFromVesk::cmdLoadStart_Click);
  connect(cmdLoadCancel, &QPushButton::clicked, this, &frmLoadFromVesk::cmdLoadCancel_Click);
  connect(Command1, &QPushButton::clicked, this, &frmLoadFromVesk::Command1_Click);

  setMouseTracking(true);
  Form_Load();
}

void frmLoadFromVesk::Form_Load() {
  setWindowTitle(QStringLiteral("Load recording data (COMMUNICATION BASE)."));
  Label1->setText(QStringLiteral("Select channel to load from COMMUNICATION BASE"));
  Label2->setText(QStringLiteral("and specify destination channel to save data in."));
  frmChInfo->setTitle(QStringLiteral("Channel information below mouse curser."));
  cmdLoadStart->setText(QStringLiteral("Start loading"));
  cmdLoadCancel->setText(QStringLiteral("Cancel"));
  Command1->setText(QStringLiteral("All Clear"));

  // With a base only the first two columns (rows 1 to 16) lie inside: the
  // third starts 30 twips short of the outer width, under the frame.
  setOuterSizeTwips(this, BaseKind == BaseKindWexa ? 10320 : 5310, 5730);

  // Until a start reports otherwise the dialog counts as cancelled.
  LoadFromVeskResult = LoadResultCancelled;

  // fillRows() ticks boxes itself, which fires chkInputCh_Click(); the flag keeps that from
  // counting the same tick twice.
  Loading = true;
  fillRows();
  Loading = false;
}

void frmLoadFromVesk::fillRows() {
  TickedCount = 0;
  std::array<int16_t, ChannelCount> empty{};
  int16_t m = 0;
  getEmptyChList(empty, m);
  int i = 0;
  int last = -1;
  for (int j = 0; j < BaseMemoryEntryCount; ++j) {
    const BaseMemoryEntry& entry = BaseMemoryTable[static_cast<size_t>(j)];
    if (entry.Kind != 1 && entry.Kind != 2) continue;
    const int rows[2] = {entry.FirstRow, entry.SecondRow};
    // A two-channel entry fills two rows, any other entry just FirstRow.
    for (int s = 0; s < (entry.ChannelCount == 2 ? 2 : 1); ++s) {
      const int r = rows[s];
      if (r < 0 || r >= 32) continue;
      QCheckBox* box = chkInputCh[static_cast<size_t>(r)];
      QComboBox* list = cboOutputCh[static_cast<size_t>(r)];
      box->setEnabled(true);
      list->setEnabled(true);
      // Rows past the sixteenth can be used but start unticked, as there are no more than 16
      // destinations.
      if (TickedCount < 16) {
        box->setChecked(true);
        ++TickedCount;
      }
      // Empty channels are handed out first, in list order. With slots 4 and 7 empty, the first
      // two rows get CH5 and CH8; a third row, r = 2, falls back to 2 % 16 and gets CH3, occupied
      // or not.
      if (i < m) {
        list->setCurrentIndex(empty[static_cast<size_t>(i)]);
        ++i;
      } else {
        list->setCurrentIndex(r % 16);
      }
      last = r;
    }
  }
  // Disables the rows behind the last one filled; with no usable entry, last is still -1 and all
  // 32 are disabled.
  for (int r = last + 1; r < 32; ++r) {
    chkInputCh[static_cast<size_t>(r)]->setEnabled(false);
    cboOutputCh[static_cast<size_t>(r)]->setEnabled(false);
  }
  lblChInfo[1]->setText(QStringLiteral("Comments"));
  lblChInfo[2]->setText(QStringLiteral("Serial number"));
  lblChInfo[3]->setText(QStringLiteral("Unit"));
  lblChInfo[4]->setText(QString());
}

void frmLoadFromVesk::chkInputCh_Click(int index) {
  // Unticking the box below fires this slot again at once. Without the guard, a refused 17th tick
  // would take the nested call through the decrement and leave TickedCount at 15 with 16 boxes
  // ticked.
  if (InClick) return;
  InClick = true;
  showRowInfo(index);
  if (!Loading) {
    QCheckBox* box = chkInputCh[static_cast<size_t>(index)];
    if (box->isChecked()) {
      if (TickedCount <= 15)
        ++TickedCount;
      else
        box->setChecked(false);
    } else {
      --TickedCount;
    }
  }
  InClick = false;
}

void frmLoadFromVesk::showRowInfo(int r) {
  // A row beyond the list, or one without a valid entry number, leaves the text shown before in
  // place.
  if (r < 0 || r >= MemoryListRows) return;
  const int e = MemoryListEntry[static_cast<size_t>(r)];
  if (!isMemoryEntryNo(e)) return;
  const BaseMemoryEntry& entry = BaseMemoryTable[static_cast<size_t>(e)];
  // Both rows of a two-channel entry share title and serial number; only the unit is picked by
  // sub-channel, with 2 giving index 1.
  const int sub = MemoryListSubCh[static_cast<size_t>(r)] == 2 ? 1 : 0;
  lblChInfo[1]->setText(QStringLiteral("Comments : ") + entry.Title);
  lblChInfo[2]->setText(QStringLiteral("Serial number : ") + entry.SerialNoStr);
  lblChInfo[3]->setText(QStringLiteral("Unit : ") + entry.MeasureUnitStr[static_cast<size_t>(sub)]);
}

void frmLoadFromVesk::clearRowInfo() {
  lblChInfo[1]->setText(QStringLiteral("Comments : "));
  lblChInfo[2]->setText(QStringLiteral("Serial number : "));
  lblChInfo[3]->setText(QStringLiteral("Unit : "));
}

bool frmLoadFromVesk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    for (int r = 0; r < 32; ++r) {
      if (watched == chkInputCh[static_cast<size_t>(r)]) {
        showRowInfo(r);
        // A move over the box is not a move over the window background.
        if (event->type() == QEvent::MouseMove) return true;
        // An Enter goes on to the base class and then to the box, which still handles it itself.
        break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmLoadFromVesk::mouseMoveEvent(QMouseEvent* event) {
  // Moves over other controls reach the window too; only the background counts.
  if (childAt(event->position().toPoint()) == nullptr) clearRowInfo();
  QDialog::mouseMoveEvent(event);
}

void frmLoadFromVesk::setButtonsEnabled(bool enabled) {
  cmdLoadStart->setEnabled(enabled);
  // Disabling Cancel also disarms Esc, because keyReleaseEvent() asks whether this button is
  // enabled.
  cmdLoadCancel->setEnabled(enabled);
}

void frmLoadFromVesk::cmdLoadStart_Click() {
  setButtonsEnabled(false);
  bool any = false;
  bool overwrite = false;
  bool duplicate = false;
  std::array<bool, ChannelCount> used{};
  // This pass only inspects. If two ticked rows both point at CH3, the second finds used[2]
  // already set and marks a duplicate; a destination that holds data marks an overwrite.
  for (int r = 0; r < 32; ++r) {
    if (!chkInputCh[static_cast<size_t>(r)]->isChecked()) continue;
    any = true;
    const int d = cboOutputCh[static_cast<size_t>(r)]->currentIndex();
    if (!isChIndex(d)) continue;
    if (ChData[static_cast<size_t>(d)]) overwrite = true;
    if (used[static_cast<size_t>(d)]) duplicate = true;
    used[static_cast<size_t>(d)] = true;
  }
  if (!destinationsAccepted(any, duplicate, overwrite,
                            QStringLiteral("Select channel to be saved."))) {
    setButtonsEnabled(true);
    return;
  }

  // Marks left by an earlier load would make showLoadedChannels() treat channels that weren't
  // loaded now as fresh.
  LoadedCh.fill(0);
  std::array<bool, 32> failed{};
  LoadFromMemory = 1;
  for (int r = 0; r < 32; ++r) {
    if (!chkInputCh[static_cast<size_t>(r)]->isChecked()) continue;
    const int d = cboOutputCh[static_cast<size_t>(r)]->currentIndex();
    if (!isChIndex(d)) continue;
    MemoryEntryNo = MemoryListEntry[static_cast<size_t>(r)];
    // The -1 sits at the index of the wanted sub-channel, and the destination goes to the same
    // index of LoadDestCh, counted from 1: list index 4 is stored as 5. The other LoadDestCh
    // element keeps its old value.
    if (MemoryListSubCh[static_cast<size_t>(r)] == 2) {
      LoadSourceCh = {0, -1};
      LoadDestCh[1] = static_cast<int16_t>(d + 1);
    } else {
      LoadSourceCh = {-1, 0};
      LoadDestCh[0] = static_cast<int16_t>(d + 1);
    }
    LoadSensorKind = BaseMemoryTable[static_cast<size_t>(MemoryEntryNo)].SensorKind;
    // Set before the link window is built, since its Form_Load() starts the timer only when this
    // is nonzero.
    AutoStartLoad = -1;
    AutoStartFromBase = true;
    runDownloadInLinkWindow();
    if (LoadSucceeded)
      LoadedCh[static_cast<size_t>(d)] = -1;
    else
      failed[static_cast<size_t>(r)] = true;
  }
  QApplication::beep();

  QStringList failedRows;
  for (int r = 0; r < 32; ++r)
    if (failed[static_cast<size_t>(r)]) failedRows << QString::number(r + 1);
  if (!failedRows.isEmpty()) {
    tell(QStringLiteral("Failed to load the following channel.\r\nCH : ") +
             failedRows.join(QLatin1Char(',')),
         platform::Icon::Exclamation);
    // A partial success still counts as loaded, so the channels that arrived get shown; a run in
    // which none arrived is reported as nothing.
    bool anyLoaded = false;
    for (int16_t v : LoadedCh) anyLoaded = anyLoaded || v != 0;
    LoadFromVeskResult = anyLoaded ? LoadResultLoaded : LoadResultNothing;
  } else {
    tell(QStringLiteral("Loading measurement value completed."), platform::Icon::Information);
    LoadFromVeskResult = LoadResultLoaded;
  }
  // Has to precede reloadLinkWindow(): the new hidden window would otherwise start its timer and
  // download the last row again.
  AutoStartLoad = 0;
  reloadLinkWindow();
  // accept() doesn't reach closeEvent(), so the port is closed here.
  Form_Unload();
  accept();
}

void frmLoadFromVesk::cmdLoadCancel_Click() {
  cmdLoadCancel->setEnabled(false);
  LoadFromVeskResult = LoadResultCancelled;
  Form_Unload();
  reject();
}

void frmLoadFromVesk::Command1_Click() {
  // Each box cleared fires chkInputCh_Click(), which lowers TickedCount and shows that row's
  // information; the count is at 0 whatever it was before once this ends.
  for (QCheckBox* box : chkInputCh)
    if (box->isChecked()) box->setChecked(false);
  TickedCount = 0;
}

void frmLoadFromVesk::keyPressEvent(QKeyEvent* event) {
  // Esc acts when it is released; its press does nothing of its own.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void frmLoadFromVesk::keyReleaseEvent(QKeyEvent* event) {
  // Releases produced by a held key are skipped, and a disabled Cancel button means a load is
  // running or the dialog is already on its way out.
  if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && cmdLoadCancel->isEnabled()) {
    LoadFromVeskResult = LoadResultCancelled;
    Form_Unload();
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void frmLoadFromVesk::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QDialog::closeEvent(event);
}

void frmLoadFromVesk::Form_Unload() {
  // Several ways out lead here and one may follow another, so the port is dealt with on the first
  // call only.
  if (unloaded_) return;
  unloaded_ = true;
  if (isCommPortOpen()) linkEngine().RS_CommCloseVesk();
}
