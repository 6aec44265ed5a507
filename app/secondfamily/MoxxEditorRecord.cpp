// The condition editor's record and controls both ways: a record shown in
// the controls, and the controls read into a record.
#include "app/secondfamily/frmMoxx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <array>

#include "app/link/protocol/Identification.h"
#include "app/secondfamily/MoxxEditorSupport.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/secondfamilycore/DisplayComment.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/StartMethodPanel.h"
#include "app/shell/Tables.h"

using namespace moxxeditor;

// Fills the controls from the shared MoxxCond, the reverse of readMoxxControls. Range and mode
// lists are filled before a position is set in them, because setPosition ignores a position the
// list does not hold. ShowingRecord is true for the whole run, and no path returns before it is
// cleared.
void frmMoxx::showMoxxCondition() {
  ShowingRecord = true;
  const MoxxCondition& r = MoxxCond;
  // The kind list is in code order from 20, so Mipo (22) is at position 2, which
  // validateMoxxEditor relies on. A code outside 20 to 24 selects the first entry.
  const int16_t model = r.Model >= ModelMazo && r.Model <= ModelMuvi ? r.Model : ModelMazo;

  cboKind->setCurrentIndex(model - ModelMazo);
  // setCurrentIndex signals no change when the position stays the same, so the handler is called
  // directly and runs in either case.
  cboKind_Click();
  cboSerial->setEditText(r.Serial == 0 ? QString() : serialText9(r.Serial));
  if (r.Interval >= 0 && r.Interval < cboInterval->count()) {
    cboInterval->setCurrentIndex(r.Interval);
    cboInterval_Click();
  }
  optRecordingMethod[r.RecMethod != 0 ? 1 : 0]->setChecked(true);
  layoutForModel(r.Model, r.Ch1Use, r.Ch2Use);
  if (isShortModel(r.Model)) {
    // r refers to MoxxCond, so this write already counts when the CH1 option is selected below.
    MoxxCond.Ch1Use = 1;
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  selectOption(r.Ch1Use == 1 ? optCh1Use[1] : optCh1Use[0]);
  selectOption(r.Ch2Use == 1 ? optCh2Use[1] : r.Ch2Use == 2 ? optCh2Use[2] : optCh2Use[0]);
  selectOption(r.StartMode == 1 ? optStartNow : r.StartMode == 2 ? optStartReserve : optStartNon);
  fillReserveDateLists();
  // A record read from a logger can hold longer comments than the boxes take
  // typed: they show whole, and a save cuts them to the typed lengths.
  setLimitedText(txtDispComment, fixedTextValue(r.DispComment));
  setLimitedText(txtCh1Comment, fixedTextValue(r.Ch[0].Comment));
  setLimitedText(txtCh2Comment, fixedTextValue(r.Ch[1].Comment));
  optDisp[r.DispMode == 0 ? 0 : r.DispMode == 1 ? 1 : 2]->setChecked(true);

  showAlarmValues();
  setChecked(chkCh1AlarmOn, r.Ch[0].AlarmOn != 0);
  setChecked(chkCh2AlarmOn, r.Ch[1].AlarmOn != 0);
  showScalingValues();
  for (int c = 0; c < 2; ++c) channelPanel(c + 1).showScalingSwitch(r.Ch[static_cast<size_t>(c)]);

  if (r.Model == ModelMebu || r.Model == ModelMipo || r.Model == ModelMotu) {
    fillRangeLists(r.Model);
    setRangeUnits(MoxxCond);
  }
  setPosition(cboCh1Range, r.Ch[0].Range);
  if (r.Model == ModelMotu) setPosition(cboCh2Range, r.Ch[1].Range);
  fillModeLists(r.Model);
  if (r.Model == ModelMipo) {
    setPosition(cboFilter, r.Ch[0].Mode == 5 ? 1 : 0);
  } else if (r.Model == ModelMotu) {
    // Motu's third entry stands for mode 3: mode 3 shows at position 2, and readMoxxControls turns
    // position 2 back into 3.
    setPosition(cboCh1Mode, r.Ch[0].Mode == 3 ? 2 : r.Ch[0].Mode);
    setPosition(cboCh2Mode, r.Ch[1].Mode == 3 ? 2 : r.Ch[1].Mode);
  } else if (r.Model == ModelMuvi) {
    setPosition(cboCh1Mode, r.Ch[0].Mode);
  }
  ShowingRecord = false;
}

// The values come from MoxxCond, not from what was typed. validateMoxxEditor calls this and
// showScalingValues after storing the controls, so the boxes then show the values as kept.
void frmMoxx::showAlarmValues() {
  for (int c = 0; c < 2; ++c)
    channelPanel(c + 1).showAlarmValues(MoxxCond.Ch[static_cast<size_t>(c)]);
}

void frmMoxx::showScalingValues() {
  for (int c = 0; c < 2; ++c)
    channelPanel(c + 1).showScalingValues(MoxxCond.Ch[static_cast<size_t>(c)]);
}

// The year list is stretched to include the kept year. With a preset year of 2024, no kept year
// gives 2024 to 2026, a kept 2021 gives 2021 to 2026 and a kept 2030 gives 2024 to 2030. Without a
// kept year the preset time is selected.
void frmMoxx::fillReserveDateLists() {
  const DateParts t = scheduledStartPreset(linkNow());
  // A kept year the calendar cannot show counts as none.
  const int kept =
      MoxxCond.ReserveYear >= 1 && MoxxCond.ReserveYear <= 9999 ? MoxxCond.ReserveYear : 0;
  const int first = kept != 0 && kept < t.year ? kept : t.year;
  fillScheduleLists(first, std::max(t.year + 2, kept));
  if (kept != 0)
    selectScheduleTime(first, DateParts{kept, MoxxCond.ReserveMonth, MoxxCond.ReserveDay,
                                        MoxxCond.ReserveHour, MoxxCond.ReserveMinute, 0});
  else
    selectScheduleTime(first, t);
}

bool frmMoxx::readMoxxControls(MoxxCondition& record) {
  // Everything is read into a copy first: a field that cannot be read leaves
  // the record as it was.
  MoxxCondition r = record;
  defaultMoxxCondition(r);

  // Only a complete number within 32 bits is asked for here. The nine-digit rule belongs to
  // validateMoxxEditor, which applies it before calling this.
  const auto serial = wholeNumber(cboSerial->currentText(), INT32_MIN, INT32_MAX);
  if (!serial) {
    warnBox(QStringLiteral("シリアル番号が正しくありません"));
    return false;
  }
  r.Serial = static_cast<int32_t>(*serial);
  const int16_t model = currentModel();
  r.Model = model;
  r.Interval = static_cast<int16_t>(cboInterval->currentIndex());
  r.RecMethod = optRecordingMethod[0]->isChecked() ? 0 : 1;
  r.StartMode = optStartNon->isChecked() ? 0 : optStartNow->isChecked() ? 1 : 2;

  if (isShortModel(model)) {
    r.ChUsage = 1;
    r.Ch1Use = 1;
    r.Ch2Use = 0;
  } else {
    r.Ch1Use = optCh1Use[1]->isChecked() ? 1 : 0;
    r.Ch2Use = optCh2Use[0]->isChecked() ? 0 : optCh2Use[1]->isChecked() ? 1 : 2;
    // 0 stands for both channels, 1 for CH1 alone and 2 for the rest. CH1 unused with Ch2Use 1
    // gives 2; so would neither channel in use, which validateMoxxEditor refuses for Mazo and Motu
    // beforehand.
    r.ChUsage = r.Ch1Use != 0 && r.Ch2Use != 0 ? 0 : r.Ch1Use != 0 ? 1 : 2;
  }

  std::array<int16_t, 5> reserve{};
  const std::array<QComboBox*, 5> reserveLists = scheduleLists();
  for (size_t i = 0; i < reserve.size(); ++i) {
    // All five lists must hold numbers whatever the start mode, in the order year, month, day,
    // hour, minute.
    const auto value = wholeNumber(reserveLists[i]->currentText(), INT16_MIN, INT16_MAX);
    if (!value) {
      warnBox(QStringLiteral("予約時刻の設定内容に問題があります。"));
      return false;
    }
    reserve[i] = static_cast<int16_t>(*value);
  }
  r.ReserveYear = reserve[0];
  r.ReserveMonth = reserve[1];
  r.ReserveDay = reserve[2];
  r.ReserveHour = reserve[3];
  r.ReserveMinute = reserve[4];
  r.ReserveSecond = 0;
  r.DispMode = optDisp[0]->isChecked() ? 0 : optDisp[1]->isChecked() ? 1 : 2;
  r.ExtraParam = 0;
  r.DispComment =
      makeFixedText(txtDispComment->text().left(DisplayCommentMaxChars), MoxxDispCommentWidth);

  for (int c = 0; c < 2; ++c) {
    MoxxChannel& ch = r.Ch[static_cast<size_t>(c)];
    const MoxxChannelPanel panel = channelPanel(c + 1);
    // These codes mirror showMoxxCondition: Mipo's filter positions 0 and 1 are modes 4 and 5. A
    // change on one side needs the same change on the other.
    if (c == 0 && model == ModelMipo)
      ch.Mode = cboFilter->currentIndex() == 0 ? 4 : 5;
    else if (model == ModelMotu)
      ch.Mode =
          static_cast<int16_t>(panel.mode->currentIndex() == 2 ? 3 : panel.mode->currentIndex());
    else if (c == 0 && model == ModelMuvi)
      ch.Mode = static_cast<int16_t>(panel.mode->currentIndex());
    else
      ch.Mode = 0;
    // Mipo keeps no lower limit.
    if (!panel.read(ch, !(c == 0 && model == ModelMipo))) return false;
  }

  switch (model) {
    case ModelMazo:
      r.Ch[0].Decimals = 1;
      r.Ch[0].Unit = 1;
      r.Ch[1].Decimals = 1;
      r.Ch[1].Unit = optCh2Use[1]->isChecked() ? 1 : 2;
      break;
    case ModelMebu:
      r.Ch[0].Range = static_cast<int16_t>(cboCh1Range->currentIndex());
      // The range has to be in r first, since setRangeUnits derives both channels' decimals and
      // unit from Ch[0].Range: range 2 gives three decimals and unit 3.
      setRangeUnits(r);
      break;
    case ModelMipo:
      r.Ch[0].Unit = 0;
      r.Ch[0].Decimals = 0;
      break;
    case ModelMotu:
      for (int c = 0; c < 2; ++c) {
        MoxxChannel& ch = r.Ch[static_cast<size_t>(c)];
        ch.Range = static_cast<int16_t>((c == 0 ? cboCh1Range : cboCh2Range)->currentIndex());
        // setRangeUnits applies the same rule to Motu when a record is shown, so the two have to
        // agree.
        ch.Decimals = ch.Range == 0 ? 2 : 1;
        ch.Unit = 5;
      }
      break;
    case ModelMuvi:
      r.Ch[0].Decimals = 1;
      r.Ch[0].Unit = 3;
      break;
    default:
      break;
  }
  record = r;
  return true;
}
