/*
 * Supplies the steps that runWithProgress strings together: the panel shown, the bar and pointer
 * set for the source's length, and everything put back. The panel is built elsewhere, so
 * keepProgressPanel must come before loadRunTexts or a run.
 */
#include "app/processing/RegisteredRunWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"

void RegisteredRunWindow::keepProgressPanel(const ProgressPanel& panel) {
  Frame3 = panel.frame;
  Label5 = panel.caption;
  ProgressBar1 = panel.bar;
}

void RegisteredRunWindow::addExecCancel(int top) {
  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), 4300, top, 1000, 372);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), 5400, top, 1000, 372);
  Command2->setDefault(true);
  // Otherwise Cancel would become the default button while focused and take Enter from Exec.
  Command3->setAutoDefault(false);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void RegisteredRunWindow::loadRunTexts() {
  Frame1->setTitle(QStringLiteral("Setting of Scalling"));
  Label5->setText(QStringLiteral("Scaling in progress..."));
  Command2->setText(QStringLiteral("Exec"));
  Command3->setText(QStringLiteral("Cancel"));
}

void RegisteredRunWindow::showRunPanel(bool raise) {
  Frame3->show();
  if (raise) Frame3->raise();
  letEventsRun();
}

// src must be a slot that holds data, as its pointer is followed unchecked.
DerivationProgress RegisteredRunWindow::startRunProgress(int src) {
  const DerivationProgress progress =
      barProgress(ProgressBar1, ChData[static_cast<size_t>(src)]->DataNum);
  setScreenBusy(0);
  letEventsRun();
  return progress;
}

void RegisteredRunWindow::endRun() {
  endRunProgress(ProgressBar1, Frame3);
  setRunControlsEnabled(true);
  // Cleared last: endRunProgress handles events, and a close request among them must still be
  // refused.
  Busy = false;
}

void RegisteredRunWindow::setRunControlsEnabled(bool enabled) {
  // runWithProgress's alsoDisabled is not in this list, so its caller has to enable it again.
  for (QWidget* w : std::initializer_list<QWidget*>{cboInputCh, cboOutputCh, Command1, Command2,
                                                    Command3, Command4})
    w->setEnabled(enabled);
}
