#include "app/processing/FormPower.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "app/processing/PowerCharge.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

constexpr float kLimit = 10000.0f;

}  // namespace

FormPower::FormPower(QWidget* owner) : DerivingWindow("FormPower", owner) {
  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 120, 1500, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 400, 1500, 315);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 1980, 440, 600, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 2760, 120, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 2760, 400, 1500, 315);

  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, 840, 6300, 2100);
  List1 = Registered.addList(Frame1, QStringLiteral("List1"), {120, 300, 2300, 1680});
  for (int i = 0; i < 2; ++i) {
    Label2[i] =
        plainLabel(Frame1, QStringLiteral("Label2_%1").arg(i), 2600, 340 + 400 * i, 600, 255);
    Text1[i] = addControl<QLineEdit>(Frame1, QStringLiteral("Text1_%1").arg(i), 3240, 300 + 400 * i,
                                     1200, 300);
    Text1[i]->installEventFilter(this);
  }
  Label2[2] = plainLabel(Frame1, QStringLiteral("Label2_2"), 4620, 300, 900, 255);
  Combo1 = addControl<QComboBox>(Frame1, QStringLiteral("Combo1"), 4620, 580, 1100, 315);
  // The name panel and the progress panel cover the registered list.
  Registered.addButtons(Frame1, {2600, 1560}, {3820, 1560}, {60, 200, 2440, 1840});

  const ProgressPanel progress =
      addProgressPanel(Frame1, 60, 200, 2440, 1840, 500, 820, 2200, true);
  Frame3 = progress.frame;
  Label5 = progress.caption;
  ProgressBar1 = progress.bar;

  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), 4300, 3060, 1000, 372);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), 5400, 3060, 1000, 372);
  Command2->setDefault(true);
  Command2->setAutoDefault(false);
  Command3->setAutoDefault(false);

  Registered.setWaiting({cboInputCh, cboOutputCh, Command1, Command2, Command3, Command4});
  Registered.setInputCheck([this] { return checkPowerInput(); });
  Registered.bind<PowerEntry>(
      List1, PowerList, RegCount,
      [this](PowerEntry& e) {
        e.Voltage = boxSingle(Text1[0]);
        e.PowerFactor = boxSingle(Text1[1]);
        e.Unit = Combo1->currentText();
      },
      [this](const PowerEntry& e) {
        Text1[0]->setText(formatPowerBox(e.Voltage));
        Text1[1]->setText(formatPowerBox(e.PowerFactor));
        Combo1->setCurrentIndex(e.Unit == QStringLiteral("kW") ? 1 : 0);
      });

  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

  setFormSize(6660, 3600);
  Form_Load();
}

void FormPower::Form_Load() {
  setWindowTitle(QStringLiteral("Power"));
  Label1[0]->setText(QStringLiteral("Source CH"));
  Label3->setText(QStringLiteral("->"));
  Label1[1]->setText(QStringLiteral("Destination CH"));
  Frame1->setTitle(QStringLiteral("Setting of Scalling"));
  Label2[0]->setText(QStringLiteral("Volt"));
  Label2[1]->setText(QStringLiteral("PF"));
  Label2[2]->setText(QStringLiteral("Unit"));
  Command2->setText(QStringLiteral("Exec"));
  Command3->setText(QStringLiteral("Cancel"));
  for (QLineEdit* box : Text1) box->clear();

  Combo1->clear();
  Combo1->addItems({QStringLiteral("W"), QStringLiteral("kW")});
  Combo1->setCurrentIndex(0);
  Label5->setText(QStringLiteral("Scaling in progress..."));
  fillChannelList(cboOutputCh);
  cboOutputCh->setCurrentIndex(0);

  cboInputCh->clear();
  fillSourceLists(InputChNo, {cboInputCh});
  if (cboInputCh->count() == 0) cboInputCh->addItem(QStringLiteral("None"));
  cboInputCh->setCurrentIndex(0);
  cboOutputCh->setCurrentIndex(defaultDestination());

  Registered.showNames();
  Text1[0]->setText(QStringLiteral("100"));
  Text1[1]->setText(QStringLiteral("1"));
  Busy = false;
}

bool FormPower::checkPowerInput() {
  float u = boxSingle(Text1[0]);
  float pf = boxSingle(Text1[1]);
  const bool ok = std::fabs(u) <= kLimit && std::fabs(pf) <= kLimit;
  if (!ok) {
    platform::messageBox(QStringLiteral("Numeric range is between -10000 to 10000."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
  }
  u = std::clamp(u, -kLimit, kLimit);
  pf = std::clamp(pf, -kLimit, kLimit);
  Text1[0]->setText(formatPowerBox(u));
  Text1[1]->setText(formatPowerBox(pf));
  return ok;
}

void FormPower::setControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{cboInputCh, cboOutputCh, Command1, Command2,
                                                    Command3, Command4})
    w->setEnabled(enabled);
}

void FormPower::Command2_Click() {
  if (!checkPowerInput()) return;
  if (InputChNo[0] == -1) return;
  const int position = cboInputCh->currentIndex();
  const int src = position >= 0 && position < static_cast<int>(InputChNo.size())
                      ? InputChNo[static_cast<size_t>(position)]
                      : -1;
  const int dst = cboOutputCh->currentIndex();
  if (!confirmDerivation(src, dst, true)) return;

  float u = boxSingle(Text1[0]);
  const float pf = boxSingle(Text1[1]);
  const bool kilo = Combo1->currentIndex() == 1;
  DerivedMarks marks;
  marks.ScaleEnable = -1;
  marks.ScaleA = u;
  marks.ScaleB = pf;
  marks.ScaleUnit = kilo ? ScaleUnitKilowatt : ScaleUnitWatt;
  marks.ScaleUnitStr = kilo ? QStringLiteral("kW") : QStringLiteral("W");
  if (kilo) u = u / 1000.0f;

  Busy = true;
  Frame3->show();
  Frame3->raise();
  letEventsRun();
  setControlsEnabled(false);
  const DerivationProgress progress =
      barProgress(ProgressBar1, ChData[static_cast<size_t>(src)]->DataNum);
  setScreenBusy(0);
  letEventsRun();
  runDerivation(
      src, dst, marks, true, [u, pf](int, float y) { return singlePowerSample(y, u, pf); },
      progress);
  endRunProgress(ProgressBar1, Frame3);
  setControlsEnabled(true);
  Busy = false;
}

bool FormPower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Both value boxes take six typed characters.
    for (QLineEdit* box : Text1) {
      if (watched == box && typesCharacter(key) && box->text().size() > 5) return true;
    }
  }
  return DerivingWindow::eventFilter(watched, event);
}
