/*
 * Gives the processing windows their common tools: reading and limiting number boxes, listing
 * channels, showing progress, and a modal base dialog. Runs share the user interface's thread, so
 * progress updates handle pending events themselves, and user input can arrive in the middle of a
 * run. Busy guards against that: while a window has it set, closeEvent and done both refuse to end
 * the window.
 */
#include "app/processing/WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <array>
#include <cmath>
#include <limits>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Format.h"
#include "app/shell/GraphService.h"
#include "app/shell/InputHelpers.h"

// A number beyond the Single range is held at its limit, as converting it directly would be
// undefined: 1e39 gives about 3.4e38, and -1e39 the same with a minus sign.
float boxSingle(const QLineEdit* box) {
  const double v = readLeadingNumber(box->text());
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

QString numberBoxText(float value) {
  if (value == 0.0f) value = 0.0f;  // no "-0"
  return formatByDecimals(value, -1);
}

bool typesCharacter(const QKeyEvent* key) {
  if (key->text().isEmpty()) return false;
  // These keys are listed because several of them carry text, such as a carriage return for Enter,
  // and would pass the test above.
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return true;
  }
}

bool overTypedLength(const QLineEdit* box, const QKeyEvent* key, int maxLength) {
  if (!typesCharacter(key)) return false;
  // Selected text is left out because the key replaces it. With a limit of 8, a full box with 3
  // characters selected counts 5 and takes the key; with none selected it counts 8 and refuses.
  return box->text().size() - box->selectedText().size() >= maxLength;
}

QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, const ControlFont& font) {
  QLabel* label = plainLabel(parent, name, left, top, width, height, font);
  label->setText(text);
  return label;
}

void fillChannelList(QComboBox* list) {
  list->clear();
  for (int i = 1; i <= ChannelCount; ++i) list->addItem(QStringLiteral("CH%1").arg(i));
}

int defaultDestination() {
  std::array<int16_t, ChannelCount> empty{};
  int16_t count = 0;
  getEmptyChList(empty, count);
  // 0 is also the answer when no channel is empty, so it does not prove that a slot is free.
  return count > 0 ? empty[0] : 0;
}

void letEventsRun(int n) {
  for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
}

DerivationProgress barProgress(QProgressBar* bar, int maximum) {
  bar->setValue(0);
  bar->setMaximum(maximum);
  DerivationProgress progress;
  progress.maximum = maximum;
  progress.step = progressStep(maximum);
  // The callback keeps the bare pointer, so the bar must live until the run is over.
  progress.update = [bar](int value) {
    bar->setValue(value);
    QCoreApplication::processEvents();
    return true;
  };
  return progress;
}

DerivingWindow::DerivingWindow(const char* name, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
}

void DerivingWindow::setFormSize(int widthTwips, int heightTwips) {
  setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
}

void DerivingWindow::showEvent(QShowEvent* event) {
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->frameGeometry();
    // Half the window's size is taken from the owner's centre: for a centre of (500, 400) and a
    // window of 228 by 124 pixels, the corner goes to (387, 339).
    move(area.center() - rect().center());
  }
  QDialog::showEvent(event);
}

void DerivingWindow::closeEvent(QCloseEvent* event) {
  // The title bar's close button arrives here, while Cancel goes straight to done, so both need
  // the test.
  if (Busy) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void DerivingWindow::done(int result) {
  // A derivation runs to its end; the window cannot go while it runs.
  if (Busy) return;
  QDialog::done(result);
  hide();
  // The result is not looked at, so a cancelled window refits the axes too.
  if (!rescalesOnClose()) return;
  letEventsRun(9);
  // Fitting the axes needs the graph window: it is loaded and shown first
  // when it is not there.
  if (!graphService().isGraphLoaded()) {
    ensureGraphLoaded();
    graphService().showGraph();
  }
  graphService().autosetTYAxis();
}

// Entries are appended, so the lists must be empty for item p to match positions[p]. With data in
// slots 0 and 3 the items are "CH 1" and "CH 4", and positions starts 0, 3, -1.
int fillSourceLists(std::array<int16_t, 17>& positions, std::initializer_list<QComboBox*> lists) {
  static_assert(ChannelCount <= 17, "every channel needs a position");
  positions.fill(-1);
  int count = 0;
  for (int16_t slot = 0; slot < ChannelCount; ++slot) {
    if (!ChData[static_cast<size_t>(slot)]) continue;
    const QString entry = QStringLiteral("CH ") + QString::number(slot + 1);
    for (QComboBox* list : lists) list->addItem(entry);
    positions[static_cast<size_t>(count++)] = slot;
  }
  return count;
}

ProgressPanel addProgressPanel(QWidget* parent, int left, int top, int width, int height,
                               int labelTop, int barTop, int innerWidth, bool covers) {
  ProgressPanel p{};
  p.frame = addControl<QGroupBox>(parent, QStringLiteral("Frame3"), left, top, width, height);
  p.caption = plainLabel(p.frame, QStringLiteral("Label5"), 120, labelTop, innerWidth, 255);
  p.bar = addControl<QProgressBar>(p.frame, QStringLiteral("ProgressBar1"), 120, barTop, innerWidth,
                                   240);
  p.bar->setTextVisible(false);
  // A panel laid over other controls needs a filled background, or they would show through.
  if (covers) p.frame->setAutoFillBackground(true);
  p.frame->hide();
  return p;
}

void endRunProgress(QProgressBar* bar, QWidget* panel) {
  setScreenBusy(-1);
  // The full bar is drawn before the panel goes; the 0 at the end readies it for the next run.
  // panel may be null.
  bar->setValue(bar->maximum());
  letEventsRun();
  if (panel) panel->hide();
  bar->setValue(0);
}
