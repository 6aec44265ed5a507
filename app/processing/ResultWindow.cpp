/*
 * Lays out a small window with a result panel and an extendable settings part, and brackets the
 * calculation that a derived window runs. loadCommon fills the source list on opening;
 * beginCalculation turns the chosen entry into a slot and locks the controls; the derived loop
 * takes its span from countedRange and reports through progress; endCalculation unlocks. A -1 from
 * beginCalculation means that nothing was locked, so endCalculation belongs only after a real
 * slot.
 */
#include "app/processing/ResultWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/GraphService.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kWidth = 3420;
constexpr int kHeight = 1860;
// The form is 1860 twips high at first, so the settings boxes, which start at 1900, stay cut off
// until Command3_Click makes it taller.
constexpr int kLineTop = 1800;

}  // namespace

ResultWindow::ResultWindow(const char* name, int settingsTwips, QWidget* owner)
    : DerivingWindow(name, owner), settingsTwips_(settingsTwips), baseHeightTwips_(kHeight) {
  sourceLabel = plainLabel(this, QStringLiteral("Label1_0"), 120, 160, 1000, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 1080, 120, 1000, 315);
  Check1 = addControl<QCheckBox>(this, QStringLiteral("Check1"), 120, 520, 2100, 285);

  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 60, 840, 2220, 900);
  // Frame2 has the same rectangle as Frame1 and is filled with its own background, so the results
  // do not show through while it is up.
  Frame2 = addControl<QGroupBox>(this, QStringLiteral("Frame2"), 60, 840, 2220, 900);
  busyLabel = plainLabel(Frame2, QStringLiteral("BusyLabel"), 120, 160, 2000, 255);
  ProgressBar1 =
      addControl<QProgressBar>(Frame2, QStringLiteral("ProgressBar1"), 120, 500, 2000, 240);
  ProgressBar1->setTextVisible(false);
  Frame2->setAutoFillBackground(true);
  Frame2->hide();

  Command1 = addControl<QPushButton>(this, QStringLiteral("Command1"), 2340, 120, 1000, 360);
  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), 2340, 540, 1000, 360);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), 2340, 960, 1000, 360);
  Command1->setDefault(true);
  // With auto-default off on all three buttons, focus does not move the default, and Enter on
  // Cancel or Settings still goes to Command1.
  Command1->setAutoDefault(false);
  Command2->setAutoDefault(false);
  Command3->setAutoDefault(false);

  Line1 = addControl<QFrame>(this, QStringLiteral("Line1"), 60, kLineTop, kWidth - 120, 30);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  setFormSize(kWidth, baseHeightTwips_);
}

// Column 0 is the caption, any other value the unit. With the default columns the caption spans
// 100 to 900 twips, the box 900 to 1780 and the unit 1800 to 2180.
QLabel* ResultWindow::resultLabel(const QString& name, int row, int column) {
  if (column == 0) return plainLabel(Frame1, name, 100, 200 + 340 * row, captionTwips_, 255);
  return plainLabel(Frame1, name, unitLeftTwips_, 200 + 340 * row, 2180 - unitLeftTwips_, 255);
}

QLineEdit* ResultWindow::resultBox(const QString& name, int row) {
  const int left = 100 + captionTwips_;
  auto* box =
      addControl<QLineEdit>(Frame1, name, left, 170 + 340 * row, unitLeftTwips_ - 20 - left, 300);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QLabel* ResultWindow::settingLabel(const QString& name, int row, int column) {
  // Column 1 is only a placeholder of no width: settingBox fills that place, from 1440 to 2440.
  const int left[3] = {120, 0, 2500};
  const int width[3] = {1300, 0, 800};
  return plainLabel(this, name, left[column], kLineTop + 140 + 380 * row, width[column], 255);
}

QLineEdit* ResultWindow::settingBox(const QString& name, int row) {
  return addControl<QLineEdit>(this, name, 1440, kLineTop + 100 + 380 * row, 1000, 300);
}

void ResultWindow::loadCommon(const QString& caption, const QString& busyText) {
  setWindowTitle(caption);
  sourceLabel->setText(QStringLiteral("Source CH"));
  Check1->setText(QStringLiteral("Between A - B Cursor."));
  Command1->setText(QStringLiteral("Calculation"));
  Command2->setText(QStringLiteral("Cancel"));
  Command3->setText(QStringLiteral("Settings"));
  busyLabel->setText(busyText);

  cboInputCh->clear();
  fillSourceLists(InputChNo, {cboInputCh});
  // With no channel listed, InputChNo[0] is -1, which beginCalculation checks first, so this entry
  // is never taken for a slot.
  if (cboInputCh->count() == 0) cboInputCh->addItem(QStringLiteral("None"));
  cboInputCh->setCurrentIndex(0);
  Check1->setEnabled(graphService().isGraphLoaded());
  Check1->setChecked(false);
  SettingsShown = false;
  Busy = false;
}

void ResultWindow::Command3_Click() {
  SettingsShown = !SettingsShown;
  // Computed from the base height at each click, so repeated clicks cannot add up.
  setFormSize(3420, baseHeightTwips_ + (SettingsShown ? settingsTwips_ : 0));
}

int ResultWindow::beginCalculation(const std::initializer_list<QWidget*>& alsoDisabled) {
  if (InputChNo[0] == -1) return -1;
  const int position = cboInputCh->currentIndex();
  const int slot = position >= 0 && position < static_cast<int>(InputChNo.size())
                       ? InputChNo[static_cast<size_t>(position)]
                       : -1;
  // The list was filled on opening, so the slot is checked again here before its data is used.
  if (!isChIndex(slot) || !ChData[static_cast<size_t>(slot)]) {
    platform::messageBox(kNoDataText, platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
    return -1;
  }
  // Set before the first letEventsRun, so that a close request handled there is refused.
  Busy = true;
  Frame2->show();
  Frame2->raise();
  letEventsRun();
  for (QWidget* w :
       std::initializer_list<QWidget*>{cboInputCh, Check1, Command1, Command2, Command3})
    w->setEnabled(false);
  for (QWidget* w : alsoDisabled) w->setEnabled(false);
  const int dataNum = ChData[static_cast<size_t>(slot)]->DataNum;
  ProgressBar1->setValue(0);
  ProgressBar1->setMaximum(dataNum > 0 ? dataNum : 0);
  // The :: is needed because the member progressStep() hides the free function of that name.
  step_ = ::progressStep(dataNum);
  setScreenBusy(0);
  letEventsRun(3);
  return slot;
}

CursorRange ResultWindow::countedRange() const {
  if (!Check1->isChecked()) return CursorRange::whole();
  return CursorRange::cursors(graphService().getCursorATime(), graphService().getCursorBTime());
}

ResultProgress ResultWindow::progress() {
  // The callback holds this, so it must not outlive the window. An index at or beyond the maximum
  // is passed over: with 1000 values 999 is shown and 1000 is not, and an empty record moves
  // nothing. endRunProgress fills the bar.
  return [this](int i) {
    if (ProgressBar1->maximum() <= i) return;
    ProgressBar1->setValue(i);
    letEventsRun();
  };
}

void ResultWindow::endCalculation(const std::initializer_list<QWidget*>& alsoEnabled) {
  endRunProgress(ProgressBar1, Frame2);
  cboInputCh->setEnabled(true);
  // Cursors exist only with a graph, so this box follows the graph's state instead of simply being
  // enabled.
  Check1->setEnabled(graphService().isGraphLoaded());
  for (QWidget* w : alsoEnabled) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Command3})
    w->setEnabled(true);
  // Stays set until here because endRunProgress still handles events.
  Busy = false;
}
