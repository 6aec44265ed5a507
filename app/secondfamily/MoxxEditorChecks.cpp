// The condition editor's checks before a record is kept or sent, in their
// order and with their messages.
#include "app/secondfamily/frmMoxx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/secondfamily/MoxxEditorSupport.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/ProgramMessages.h"

using namespace moxxeditor;

bool frmMoxx::validateMoxxEditor() {
  if (!checkScheduleDate(this)) return false;
  const QString serial = cboSerial->currentText();
  if (serial.size() != 9) {
    warnBox(QStringLiteral("シリアル番号は9桁で入力してください。"));
    return false;
  }
  // Nine characters are not yet a serial: nothing is kept or sent for one
  // that is not nine digits (or is all zeros).
  if (const QString m = checkSerialNumber(serial); !m.isEmpty()) {
    warnBox(m);
    return false;
  }
  if (const QString m = checkDispCommentChars(txtDispComment->text()); !m.isEmpty()) {
    warnBox(m);
    return false;
  }
  if (optCh1Use[1]->isChecked()) {
    if (const QString m = checkChCommentComma(txtCh1Comment->text()); !m.isEmpty()) {
      warnBox(m);
      return false;
    }
  }
  if (!optCh2Use[0]->isChecked()) {
    if (const QString m = checkChCommentComma(txtCh2Comment->text()); !m.isEmpty()) {
      warnBox(m);
      return false;
    }
  }
  const int16_t model = currentModel();
  if ((model == ModelMazo || model == ModelMotu) && optCh1Use[0]->isChecked() &&
      optCh2Use[0]->isChecked()) {
    warnBox(QStringLiteral("CH設定で、両CHとも「使用しない」設定になっています。"));
    return false;
  }
  if (!checkAlarmLimits()) return false;
  // The scaling factors have no range of their own: only a value that does
  // not fit its field stops the reading below.
  if (cboInterval->currentIndex() == IntervalOneDay && cboKind->currentIndex() != 2) {
    warnBox(QStringLiteral("記録間隔[１日]を使用できるのは、Mipo パルスロガーだけです。"));
    return false;
  }
  if (!readMoxxControls(MoxxCond)) return false;
  showAlarmValues();
  showScalingValues();
  return true;
}

namespace {

// One channel's pair of boxes: each a complete number within -9999..9999.
// The first failing test shows its warning. CH1's limits test each box in
// turn; CH2's limits and the factors test both for a number first.
struct BoxPair {
  QLineEdit* first;
  QLineEdit* second;  // nullptr when the channel has no such box
  QString firstName;
  QString secondName;
};

bool checkPairInTurn(const BoxPair& p) {
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = i == 0 ? p.first : p.second;
    if (!box) continue;
    const QString& name = i == 0 ? p.firstName : p.secondName;
    if (!isMoxxNumber(box->text())) {
      warnBox(moxxRangeMessage(name + QStringLiteral("の設定内容に問題があります。")));
      return false;
    }
    if (!moxxValueInRange(box->text())) {
      warnBox(moxxRangeMessage(name + QStringLiteral("が設定範囲を超えています。")));
      return false;
    }
  }
  return true;
}

bool checkPairNumbersFirst(const BoxPair& p) {
  for (int i = 0; i < 2; ++i) {
    if (!isMoxxNumber((i == 0 ? p.first : p.second)->text())) {
      warnBox(moxxRangeMessage((i == 0 ? p.firstName : p.secondName) +
                               QStringLiteral("の設定内容に問題があります。")));
      return false;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!moxxValueInRange((i == 0 ? p.first : p.second)->text())) {
      warnBox(moxxRangeMessage((i == 0 ? p.firstName : p.secondName) +
                               QStringLiteral("が設定範囲を超えています。")));
      return false;
    }
  }
  return true;
}

// Boxes of a hidden panel that nobody can correct take the nearest limit.
void clampHiddenPair(QLineEdit* high, QLineEdit* low) {
  if (!moxxValueInRange(high->text())) high->setText(QStringLiteral("9999"));
  if (!moxxValueInRange(low->text())) low->setText(QStringLiteral("-9999"));
}

}  // namespace

bool frmMoxx::checkAlarmLimits() {
  // CH1's alarm gates the whole test: without it neither channel's limits are
  // looked at, whatever CH2's alarm. With it, a shown CH2 panel's limits are
  // tested whether or not CH2's own alarm is ticked.
  if (!chkCh1AlarmOn->isChecked()) return true;
  if (!checkPairInTurn({txtCh1Hi, currentModel() == ModelMipo ? nullptr : txtCh1Lo,
                        QStringLiteral("CH1の上限値"), QStringLiteral("CH1の下限値")}))
    return false;
  if (fraCh2Conf->isHidden()) {
    clampHiddenPair(txtCh2Hi, txtCh2Lo);
    return true;
  }
  return checkPairNumbersFirst(
      {txtCh2Hi, txtCh2Lo, QStringLiteral("CH2の上限値"), QStringLiteral("CH2の下限値")});
}

bool frmMoxx::checkScalingFactors() {
  if (chkCh1Scaling->isChecked() &&
      !checkPairNumbersFirst({txtCh1Scaling[0], txtCh1Scaling[1], QStringLiteral("CH1の係数A"),
                              QStringLiteral("CH1の係数B")}))
    return false;
  if (fraCh2Conf->isHidden()) {
    clampHiddenPair(txtCh2Scaling[0], txtCh2Scaling[1]);
    return true;
  }
  if (chkCh2Scaling->isChecked())
    return checkPairNumbersFirst({txtCh2Scaling[0], txtCh2Scaling[1], QStringLiteral("CH2の係数A"),
                                  QStringLiteral("CH2の係数B")});
  return true;
}
