/*
 * Builds a dialog that derives a dew-point channel from a temperature and a humidity channel, and
 * runs the computation. The constructor lays out the controls and ends in Form_Load, which fills
 * the lists and preselects a matching pair, or gives up when no channel holds data. Command2_Click
 * turns list positions into slots through InputChNo, checks sources and destination and hands the
 * slots to derive, which builds the new channel and installs it. Derived carries the outcome: it
 * decides whether the window closes itself and whether the graph is rescaled then.
 */
#include "app/processing/frmDewPoint.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

void showOk(const QString& text, platform::Icon icon = platform::Icon::None) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

// Null stands both for an index outside the channel range and for an empty slot, so callers need
// one test. The pointer is borrowed from ChData and goes stale once the slot is refilled or
// cleared.
const ClassData* slotData(int slot) {
  return isChIndex(slot) ? ChData[static_cast<size_t>(slot)].get() : nullptr;
}

}  // namespace

frmDewPoint::frmDewPoint(QWidget* owner) : DerivingWindow("frmDewPoint", owner) {
  Label2 = plainLabel(this, QStringLiteral("Label2"), 240, 120, 5400, 1080, kInheritedFont);
  Label2->setWordWrap(true);
  // In twips. The loop uses the first two entries; the third is the base of the destination
  // column, which sits 400 further right, at 4360.
  const int left[3] = {240, 1800, 3960};
  for (int i = 0; i < 2; ++i) {
    Label1[i] = plainLabel(this, QStringLiteral("Label1_%1").arg(i), left[i], 1320, 1440, 255);
    cboInputCh[i] = addControl<QComboBox>(this, QStringLiteral("cboInputCh_%1").arg(i), left[i],
                                          1600, 1440, 315, kInheritedFont);
  }
  Label1[2] = plainLabel(this, QStringLiteral("Label1_2"), 3300, 1640, 1000, 255);
  Label1[3] = plainLabel(this, QStringLiteral("Label1_3"), left[2] + 400, 1320, 1440, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), left[2] + 400, 1600,
                                      1440, 315, kInheritedFont);
  Label3 = textLabel(this, QStringLiteral("Label3"), QStringLiteral("計算中"), 240, 2100, 1400, 255,
                     kInheritedFont);
  ProgressBar1 = addControl<QProgressBar>(this, QStringLiteral("ProgressBar1"), 240, 2400, 5400,
                                          240, kInheritedFont);
  ProgressBar1->setTextVisible(false);
  Command2 = addControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("実行"), 3240,
                                     2820, 1100, 372, kInheritedFont);
  Command3 = addControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("キャンセル"),
                                     4520, 2820, 1100, 372, kInheritedFont);
  // Neither button answers Enter or Esc.
  Command2->setAutoDefault(false);
  Command3->setAutoDefault(false);
  Label1[0]->setText(QStringLiteral("温度ＣＨ"));
  Label1[1]->setText(QStringLiteral("湿度ＣＨ"));
  Label1[2]->setText(QStringLiteral("露点計算→"));
  Label1[3]->setText(QStringLiteral("演算先ＣＨ"));
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  setFormSize(6000, 3660);
  // Has to come last, since it writes to the labels and lists created above.
  Form_Load();
}

void frmDewPoint::Form_Load() {
  setWindowTitle(QStringLiteral("露点温度計算"));
  Label2->setText(QStringLiteral("露点温度を計算します") + QStringLiteral("\r\n") +
                  QStringLiteral("計算元となる温度,湿度のCHと、") + QStringLiteral("\r\n") +
                  QStringLiteral("露点の計算結果を保存する演算先CHを指定して") +
                  QStringLiteral("\r\n") + QStringLiteral("[実行]をクリックします"));
  Label3->hide();
  ProgressBar1->hide();

  // Both lists get the same entries in the same order, so one table serves both: with data in
  // slots 0, 2 and 5, position 1 means slot 2 in either list.
  fillSourceLists(InputChNo, {cboInputCh[0], cboInputCh[1]});
  if (cboInputCh[0]->count() == 0) {
    showOk(QStringLiteral("入力CHがないため、露点計算できません。"));
    closedOnLoad_ = true;
    return;
  }
  cboInputCh[0]->setCurrentIndex(0);
  // findPairCh answers with a slot but the list needs a position, so the loop searches the table
  // for it. With slots 0, 2 and 5 listed and 5 as the pair, q stops at 2. When no partner exists
  // the pair is slot 0 itself and both lists show the same channel.
  const int16_t pair = findPairCh(InputChNo[0]);
  int humid = 0;
  for (int q = 0; q < ChannelCount; ++q) {
    if (InputChNo[static_cast<size_t>(q)] == pair) {
      if (q < cboInputCh[1]->count()) humid = q;
      break;
    }
  }
  cboInputCh[1]->setCurrentIndex(humid);
  // Unlike the source lists, this one holds every slot, empty or not, so its index is the slot
  // number and needs no table.
  fillChannelList(cboOutputCh);
  cboOutputCh->setCurrentIndex(defaultDestination());
  Derived = 0;
}

int16_t frmDewPoint::findPairCh(int16_t s) {
  const ClassData* base = slotData(s);
  if (!base) return s;
  // Scanning upwards makes the lowest matching slot win. What kind of quantity a channel holds
  // plays no part in the match.
  for (int16_t i = 0; i < ChannelCount; ++i) {
    const ClassData* c = slotData(i);
    if (!c || i == s) continue;
    if (c->DataNum == base->DataNum && c->Interval == base->Interval &&
        c->MeasureStartDate == base->MeasureStartDate)
      return i;
  }
  return s;
}

void frmDewPoint::setRunControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{cboInputCh[0], cboInputCh[1], cboOutputCh,
                                                    Command2, Command3})
    w->setEnabled(enabled);
}

// Whatever can refuse the run is tested before Derived and Busy are set, so an early return leaves
// the window ready for another try. The overwrite question comes last and is asked only for a run
// that can go ahead.
void frmDewPoint::Command2_Click() {
  const int tPos = cboInputCh[0]->currentIndex();
  const int hPos = cboInputCh[1]->currentIndex();
  // A list without a selection has index -1; it becomes slot -1 instead of an access outside the
  // table.
  const int tSlot = tPos >= 0 && tPos < 17 ? InputChNo[static_cast<size_t>(tPos)] : -1;
  const int hSlot = hPos >= 0 && hPos < 17 ? InputChNo[static_cast<size_t>(hPos)] : -1;
  const int dst = cboOutputCh->currentIndex();
  if (tSlot == -1) {
    showOk(QStringLiteral("入力CHがないため、計算できません"));
    return;
  }
  const ClassData* temp = slotData(tSlot);
  const ClassData* humid = slotData(hSlot);
  if (!temp || !humid) {
    showOk(kNoDataText);
    return;
  }
  // Sample counts and start times may differ, because samples are paired by time stamp; only the
  // interval codes must agree.
  if (temp->IntervalNo != humid->IntervalNo) {
    showOk(QStringLiteral("演算元のCHの記録間隔が異なっています。"), platform::Icon::Exclamation);
    return;
  }
  const ClassData* destination = slotData(dst);
  if (!isChIndex(dst)) return;
  if (destination && destination->ScaleEnable == 0) {
    showOk(kMeasuredDestinationText);
    return;
  }
  if (temp->DataNum < 1 || humid->DataNum < 1) {
    showEmptySource();
    return;
  }
  if (destination && !askOverwrite()) return;

  // Set in advance and taken back to 0 on failure or when nothing pairs, so a non-zero value at
  // the end means a channel was made.
  Derived = -1;
  Busy = true;
  setRunControlsEnabled(false);
  Label3->show();
  ProgressBar1->show();
  ProgressBar1->setValue(0);
  ProgressBar1->setMaximum(std::max(temp->DataNum, humid->DataNum));
  setScreenBusy(0);
  letEventsRun(3);

  // The sources must still stand after the events ran.
  DeriveResult result = DeriveResult::NoPairs;
  // Comparing the borrowed pointers with the slots' present contents shows whether a source was
  // replaced or emptied meanwhile. If so, result stays NoPairs and the message below appears.
  if (slotData(tSlot) == temp && slotData(hSlot) == humid) result = derive(tSlot, hSlot, dst);
  // No message here, since derive has already shown the error's description.
  if (result == DeriveResult::Failed) Derived = 0;
  if (result == DeriveResult::NoPairs) {
    showOk(QStringLiteral("指定されたCHには、記録時刻が一致するデータがないため、") +
               QStringLiteral("\r\n") + QStringLiteral("露点温度の計算が出来ませんでした。"),
           platform::Icon::Exclamation);
    Derived = 0;
  }

  endRunProgress(ProgressBar1);
  setRunControlsEnabled(true);
  ProgressBar1->hide();
  // Must be cleared before accept(), because a busy window refuses to close.
  Busy = false;
  if (Derived != 0) accept();
}

frmDewPoint::DeriveResult frmDewPoint::derive(int tSlot, int hSlot, int dst) {
  // Both slots are dereferenced without a test, so the caller must have made sure that they hold
  // channels.
  ClassData& temp = *ChData[static_cast<size_t>(tSlot)];
  const ClassData& humid = *ChData[static_cast<size_t>(hSlot)];
  try {
    int count = 0;
    std::unique_ptr<ClassData> out = makeDewPointChannel(temp, humid, dst, calc_, count);
    // The destination keeps what it holds when nothing pairs.
    if (!out) return DeriveResult::NoPairs;
    // The result is complete before any slot is replaced, which matters because dst may also be
    // one of the two source slots.
    installDerivedChannel(dst, std::move(out), count, false);
    return DeriveResult::Made;
  } catch (const ChannelDataError& error) {
    showChannelError(error);
    return DeriveResult::Failed;
  }
}
