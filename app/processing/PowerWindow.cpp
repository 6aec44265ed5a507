/*
 * Builds the controls the power windows have in common, fills their lists, and turns the boxes'
 * text into clamped numbers and channel marks. addSettingsFrame has to run before
 * addUnitAndRunControls, which places its controls in Frame1, and the loading steps need both
 * done. InputChNo links the current lists to channel slots: fillCurrentLists passes it to
 * fillSourceLists and slotAt reads it by list position.
 */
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

void PowerWindow::addSettingsFrame(int top) {
  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, top, 6300, 2100);
  List1 = Registered.addList(Frame1, QStringLiteral("List1"), {120, 300, 2300, 1680});
}

void PowerWindow::addUnitAndRunControls(QLabel*& unitCaption, int commandTop) {
  unitCaption = plainLabel(Frame1, QStringLiteral("Label2_2"), 4620, 300, 900, 255);
  Combo1 = addControl<QComboBox>(Frame1, QStringLiteral("Combo1"), 4620, 580, 1100, 315);
  // The name panel and the progress panel cover the registered list.
  Registered.addButtons(Frame1, {2600, 1560}, {3820, 1560}, {60, 200, 2440, 1840});

  // The panel spans 60 to 2500 across and 200 to 2040 down, which encloses List1 at 120 to 2420
  // and 300 to 1980.
  keepProgressPanel(addProgressPanel(Frame1, 60, 200, 2440, 1840, 500, 820, 2200, true));
  addExecCancel(commandTop);
  Command2->setAutoDefault(false);

  // The pointers are copied here, so every control named must already exist; Command1 and
  // Command4, for instance, are null until addButtons has run.
  Registered.setWaiting({cboInputCh, cboOutputCh, Command1, Command2, Command3, Command4});
  Registered.setInputCheck([this] { return checkPowerInput(); });
}

void PowerWindow::loadSharedTexts(QLabel* destinationCaption, QLabel* unitCaption) {
  setWindowTitle(QStringLiteral("Power"));
  loadRunTexts();
  Label3->setText(QStringLiteral("->"));
  destinationCaption->setText(QStringLiteral("Destination CH"));
  unitCaption->setText(QStringLiteral("Unit"));

  Combo1->clear();
  Combo1->addItems({QStringLiteral("W"), QStringLiteral("kW")});
  Combo1->setCurrentIndex(0);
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

// showNames walks only the lists bound so far, so List1 has to be bound before this runs or it
// stays empty.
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
  // Boxes are rewritten even when all are in range: 5 becomes 5.0, and 12000 becomes 10000.0 after
  // the message. The index keeps values and boxes in step.
  size_t i = 0;
  for (QLineEdit* box : boxes)
    box->setText(formatPowerBox(std::clamp(values[i++], -kLimit, kLimit)));
  return ok;
}

int16_t PowerWindow::slotAt(const QComboBox* list) const {
  const int position = list->currentIndex();
  // Covers a list without a current entry, whose index is -1, and a position beyond the 17
  // entries.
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
    // A box holding five characters still accepts a sixth; from six on, typed characters are
    // reported.
    if (watched == box && typesCharacter(key) && box->text().size() > 5) return true;
  }
  return false;
}
