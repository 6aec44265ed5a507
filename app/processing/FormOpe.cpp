/*
 * Shows how long a channel stayed at or above a threshold and the resulting rate. ResultWindow
 * supplies the common controls and the start and end of a calculation, while this class adds its
 * boxes and the threshold. Command1_Click validates the entry, claims a source slot, passes the
 * samples and counted range to computeOperation, and formats the result. OperateThreshold carries
 * the threshold from one window to the next.
 */
#include "app/processing/FormOpe.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

FormOpe::FormOpe(QWidget* owner) : ResultWindow("FormOpe", 800, owner) {
  // Entries 0 and 5 refer to labels the base class owns, which is why Form_Load leaves their texts
  // alone.
  Label1[0] = sourceLabel;
  Label1[5] = busyLabel;
  // Room for a time of several days.
  setResultColumns(480, 1940);
  for (int row = 0; row < 2; ++row) {
    Label1[1 + row] = resultLabel(QStringLiteral("Label1_%1").arg(1 + row), row, 0);
    Text1[row] = resultBox(QStringLiteral("Text1_%1").arg(row), row);
    Label1[3 + row] = resultLabel(QStringLiteral("Label1_%1").arg(3 + row), row, 2);
  }
  Label1[6] = settingLabel(QStringLiteral("Label1_6"), 0, 0);
  Text1[2] = settingBox(QStringLiteral("Text1_2"), 0);
  Label1[7] = settingLabel(QStringLiteral("Label1_7"), 0, 2);
  Text1[2]->installEventFilter(this);
  // The tab key skips the threshold box until the settings are shown.
  Text1[2]->setFocusPolicy(Qt::ClickFocus);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  Form_Load();
}

void FormOpe::Form_Load() {
  loadCommon(QStringLiteral("Rate of Operation"), QStringLiteral("Calculating in progress..."));
  const char* const texts[7] = {"", "Time", "Rate", " ", "%", "", "Threshold"};
  for (int i = 1; i < 7; ++i) {
    if (i != 5) Label1[i]->setText(QString::fromLatin1(texts[i]));
  }
  Label1[7]->setText(QString());
  for (QLineEdit* box : Text1) box->clear();
  Text1[2]->setText(numberBoxText(OperateThreshold));
}

void FormOpe::Command3_Click() {
  ResultWindow::Command3_Click();
  // Set after the base handler has run, so the focus policy follows the current SettingsShown.
  Text1[2]->setFocusPolicy(SettingsShown ? Qt::StrongFocus : Qt::ClickFocus);
}

void FormOpe::Form_Click() {
  for (QLineEdit* box : Text1) box->deselect();
}

void FormOpe::mousePressEvent(QMouseEvent* event) {
  Form_Click();
  ResultWindow::mousePressEvent(event);
}

bool FormOpe::checkThreshold() {
  const float v = boxSingle(Text1[2]);
  // Both limits are accepted: 10000 passes and 10000.5 is refused.
  if (std::fabs(v) > 10000.0f) {
    platform::messageBox(QStringLiteral("Numeric range is between -10000 to 10000."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
    return false;
  }
  return true;
}

void FormOpe::Command1_Click() {
  if (!checkThreshold()) return;
  const int slot = beginCalculation({Text1[0], Text1[1]});
  if (slot < 0) return;
  // Stored only once the threshold and the source have been accepted, so a refused entry leaves
  // the kept value unchanged.
  OperateThreshold = boxSingle(Text1[2]);
  const ResultSamples samples = takeResultSamples(*ChData[static_cast<size_t>(slot)]);
  const OperateResult r =
      computeOperation(samples, countedRange(), OperateThreshold, progressStep(), progress());
  Text1[0]->setText(formatOpeTime(r.operating));
  Text1[1]->setText(formatOpeRate(r));
  endCalculation({Text1[0], Text1[1]});
  Command1->setFocus();
}

bool FormOpe::eventFilter(QObject* watched, QEvent* event) {
  // A key over the eight-character limit is swallowed here, before the base class or the box can
  // handle it.
  if (watched == Text1[2] && event->type() == QEvent::KeyPress &&
      overTypedLength(Text1[2], static_cast<QKeyEvent*>(event), 8))
    return true;
  return ResultWindow::eventFilter(watched, event);
}
