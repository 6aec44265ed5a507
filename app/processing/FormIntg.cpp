/*
 * Runs the integration of one channel into another slot from a small dialog. The constructor
 * builds the controls and Form_Load fills them; Command2_Click then checks the two slots, prepares
 * the marks and hands a RunningSum to runDerivation, which builds and installs the new channel.
 * Events can run during the calculation, so the controls are disabled and Busy is set until it
 * ends.
 */
#include "app/processing/FormIntg.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/processing/DerivedValues.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"

FormIntg::FormIntg(QWidget* owner) : DerivingWindow("FormIntg", owner) {
  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 120, 1500, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 400, 1500, 315);
  Label1[2] = plainLabel(this, QStringLiteral("Label1_2"), 1860, 440, 1400, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 3360, 120, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 3360, 400, 1500, 315);
  Label1[3] = plainLabel(this, QStringLiteral("Label1_3"), 240, 960, 3000, 255);
  ProgressBar1 =
      addControl<QProgressBar>(this, QStringLiteral("ProgressBar1"), 240, 1260, 4620, 240);
  ProgressBar1->setTextVisible(false);
  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), 2640, 1680, 1000, 372);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), 3860, 1680, 1000, 372);
  Command2->setDefault(true);
  Command3->setAutoDefault(false);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  setFormSize(5100, 2520);
  // Comes last because Form_Load writes to the controls created above.
  Form_Load();
}

void FormIntg::Form_Load() {
  setWindowTitle(QStringLiteral("Integration"));
  Label1[0]->setText(QStringLiteral("Source CH"));
  Label1[1]->setText(QStringLiteral("Destination CH"));
  Label1[2]->setText(QStringLiteral("  Integrate ->"));
  Label1[3]->setText(QStringLiteral("Calculating in progress..."));
  Command2->setText(QStringLiteral("Exec"));
  Command3->setText(QStringLiteral("Cancel"));
  Label1[3]->hide();
  ProgressBar1->hide();
  fillChannelList(cboInputCh);
  fillChannelList(cboOutputCh);
  cboInputCh->setCurrentIndex(0);
  cboOutputCh->setCurrentIndex(defaultDestination());
  Busy = false;
}

// Command3 is included, so its click cannot close the window in the middle of a run.
void FormIntg::setRunControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{cboInputCh, cboOutputCh, Command2, Command3})
    w->setEnabled(enabled);
}

void FormIntg::Command2_Click() {
  // The list positions are used directly as slot indexes, so the lists must keep slot order.
  const int src = cboInputCh->currentIndex();
  const int dst = cboOutputCh->currentIndex();
  // A derived source is accepted, and so is its own slot as destination: the
  // sum is built aside and replaces the source only at the end.
  if (!confirmDerivation(src, dst, false)) return;

  const ClassData& source = *ChData[static_cast<size_t>(src)];
  DerivedMarks marks;
  marks.ScaleEnable = -1;
  marks.ScaleUnit = ScaleUnitCustom;
  // A source that is already scaled passes on its scaled unit text, otherwise the measured one.
  marks.ScaleUnitStr = source.ScaleEnable != 0 ? source.ScaleUnitStr : source.MeasureUnitStr;

  Busy = true;
  setRunControlsEnabled(false);
  Label1[3]->show();
  ProgressBar1->show();
  letEventsRun();
  const DerivationProgress progress = barProgress(ProgressBar1, source.DataNum);
  setScreenBusy(0);
  letEventsRun();
  // A new sum starts each run at 0. The lambda holds it by reference so the total carries from
  // sample to sample: 1, 2, 3 become 1, 3, 6.
  RunningSum sum;
  // The result is not needed, since the controls are restored in the same way whether the run
  // finished or stopped.
  runDerivation(
      src, dst, marks, true, [&sum](int, float y) { return sum(y); }, progress);
  endRunProgress(ProgressBar1);
  Label1[3]->hide();
  ProgressBar1->hide();
  setRunControlsEnabled(true);
  Busy = false;
}
