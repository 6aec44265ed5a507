#include "app/processing/PowerWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/processing/PowerCharge.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

constexpr float kLimit = 10000.0f;

}  // namespace

PowerWindow::PowerWindow(const char* name, QWidget* owner) : DerivingWindow(name, owner) {}

void PowerWindow::addSettingsFrame(int top) {
  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, top, 6300, 2100);
  List1 = Registered.addList(Frame1, QStringLiteral("List1"), {120, 300, 2300, 1680});
}

void PowerWindow::addUnitAndRunControls(QLabel*& unitCaption, int commandTop) {
  unitCaption = plainLabel(Frame1, QStringLiteral("Label2_2"), 4620, 300, 900, 255);
  Combo1 = addControl<QComboBox>(Frame1, QStringLiteral("Combo1"), 4620, 580, 1100, 315);
  // The name panel and the progress panel cover the registered list.
  Registered.addButtons(Frame1, {2600, 1560}, {3820, 1560}, {60, 200, 2440, 1840});

  const ProgressPanel progress =
      addProgressPanel(Frame1, 60, 200, 2440, 1840, 500, 820, 2200, true);
  Frame3 = progress.frame;
  Label5 = progress.caption;
  ProgressBar1 = progress.bar;

  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), 4300, commandTop, 1000, 372);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), 5400, commandTop, 1000, 372);
  Command2->setDefault(true);
  Command2->setAutoDefault(false);
  Command3->setAutoDefault(false);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

  Registered.setWaiting({cboInputCh, cboOutputCh, Command1, Command2, Command3, Command4});
  Registered.setInputCheck([this] { return checkPowerInput(); });
}

void PowerWindow::loadSharedTexts(QLabel* destinationCaption, QLabel* unitCaption) {
  setWindowTitle(QStringLiteral("Power"));
  Label3->setText(QStringLiteral("->"));
  destinationCaption->setText(QStringLiteral("Destination CH"));
  Frame1->setTitle(QStringLiteral("Setting of Scalling"));
  unitCaption->setText(QStringLiteral("Unit"));
  Command2->setText(QStringLiteral("Exec"));
  Command3->setText(QStringLiteral("Cancel"));

  Combo1->clear();
  Combo1->addItems({QStringLiteral("W"), QStringLiteral("kW")});
  Combo1->setCurrentIndex(0);
  Label5->setText(QStringLiteral("Scaling in progress..."));
  fillChannelList(cboOutputCh);
  cboOutputCh->setCurrentIndex(0);
}

void PowerWindow::fillCurrentLists(std::initializer_list<QComboBox*> lists) {
  for (QComboBox* list : lists) list->clear();
  fillSourceLists(InputChNo, lists);
  for (QComboBox* list : lists) {
    if (list->count() == 0) list->addItem(QStringLiteral("None"));
  }
  cboInputCh->setCurrentIndex(0);
}

void PowerWindow::finishLoad() {
  cboOutputCh->setCurrentIndex(defaultDestination());
  Registered.showNames();
}

bool PowerWindow::clampPowerBoxes(std::initializer_list<QLineEdit*> boxes) {
  std::vector<float> values;
  for (QLineEdit* box : boxes) values.push_back(boxSingle(box));
  const bool ok =
      std::all_of(values.begin(), values.end(), [](float x) { return std::fabs(x) <= kLimit; });
  if (!ok) {
    platform::messageBox(QStringLiteral("Numeric range is between -10000 to 10000."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
  }
  size_t i = 0;
  for (QLineEdit* box : boxes)
    box->setText(formatPowerBox(std::clamp(values[i++], -kLimit, kLimit)));
  return ok;
}

int16_t PowerWindow::slotAt(const QComboBox* list) const {
  const int position = list->currentIndex();
  return position >= 0 && position < static_cast<int>(InputChNo.size())
             ? InputChNo[static_cast<size_t>(position)]
             : int16_t{-1};
}

DerivedMarks PowerWindow::powerMarks(float voltage, float powerFactor, bool kilo) {
  DerivedMarks marks;
  marks.ScaleEnable = -1;
  marks.ScaleA = voltage;
  marks.ScaleB = powerFactor;
  marks.ScaleUnit = kilo ? ScaleUnitKilowatt : ScaleUnitWatt;
  marks.ScaleUnitStr = kilo ? QStringLiteral("kW") : QStringLiteral("W");
  return marks;
}

bool PowerWindow::overSixTyped(QObject* watched, const QKeyEvent* key,
                               std::initializer_list<QLineEdit*> boxes) {
  for (QLineEdit* box : boxes) {
    if (watched == box && typesCharacter(key) && box->text().size() > 5) return true;
  }
  return false;
}

void PowerWindow::showRunPanel() {
  Frame3->show();
  Frame3->raise();
  letEventsRun();
}

DerivationProgress PowerWindow::startRunProgress(int src) {
  const DerivationProgress progress =
      barProgress(ProgressBar1, ChData[static_cast<size_t>(src)]->DataNum);
  setScreenBusy(0);
  letEventsRun();
  return progress;
}

void PowerWindow::endRun() {
  endRunProgress(ProgressBar1, Frame3);
  setRunControlsEnabled(true);
  Busy = false;
}

void PowerWindow::setRunControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{cboInputCh, cboOutputCh, Command1, Command2,
                                                    Command3, Command4})
    w->setEnabled(enabled);
}
