#include "app/secondfamily/MoxxChannelPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/secondfamily/MoxxEditorSupport.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/shell/FormLayout.h"
#include "app/shell/ProgramMessages.h"

using namespace moxxeditor;

void MoxxChannelPanel::buildFrame(QWidget* parent, int left) const {
  conf = frame(parent, channel == 1 ? "fraCh1Conf" : "fraCh2Conf",
               channel == 1 ? QStringLiteral("CH1設定") : QStringLiteral("fraCh2Conf"), left, 3000,
               4455, 6015);
}

void MoxxChannelPanel::buildControls() const {
  const QString ch = QStringLiteral("Ch%1").arg(channel);
  const auto name = [&ch](const char* prefix, const char* suffix) {
    return QString::fromLatin1(prefix) + ch + QString::fromLatin1(suffix);
  };

  useFrame = inner(conf, name("fra", "Use"), UseTop, 495);
  use[0] = option(useFrame, name("opt", "Use_0"), QStringLiteral("使用しない"), 0, 0, 1335);
  use[1] = option(useFrame, name("opt", "Use_1"), QStringLiteral("温度"), 1395, 0, 1335);
  if (channel == 2)
    use[2] = option(useFrame, name("opt", "Use_2"), QStringLiteral("湿度"), 2790, 0, 1335);
  line = addControl<QFrame>(useFrame, QStringLiteral("Line%1").arg(channel + 1), 0, 420, InnerWidth,
                            15);
  line->setFrameShape(QFrame::HLine);

  rangeFrame = inner(conf, name("fra", "Range"), RangeTop, 375);
  rangeLabel =
      label(rangeFrame, name("lbl", "Range"), QStringLiteral("レンジ設定"), 0, 60, 1215, 240);
  range = list(rangeFrame, name("cbo", "Range"), 1275, 0, 2055);
  modeFrame = inner(conf, name("fra", "Mode"), ModeTop, 375);
  modeLabel = label(modeFrame, name("lbl", "Mode"), QStringLiteral("記録モード"), 0, 60, 1215, 240);
  mode = list(modeFrame, name("cbo", "Mode"), 1275, 0, 2055);
  commentFrame = inner(conf, name("fra", "Comment"), CommentTop, 375);
  commentLabel =
      label(commentFrame, name("lbl", "Comment"), QStringLiteral("コメント"), 0, 60, 1215, 240);
  comment = textBox(commentFrame, name("txt", "Comment"), 1275, 0, 2895, 20);

  alarmFrame = inner(conf, name("fra", "Alarm"), AlarmTop, 735);
  alarmOn = addControl<QCheckBox>(alarmFrame, name("chk", "AlarmOn"),
                                  QStringLiteral("アラームを使う"), 0, 0, 2415, 300);
  // CH1's upper-limit label carries its designed name in capitals.
  hiLabel = label(alarmFrame, channel == 1 ? QStringLiteral("lblCH1Hi") : name("lbl", "Hi"),
                  QStringLiteral("上限値"), 240, 420, 735, 240);
  hi = textBox(alarmFrame, name("txt", "Hi"), 975, 375, 1095, 6);
  loLabel = label(alarmFrame, name("lbl", "Lo"), QStringLiteral("下限値"), 2190, 420, 735, 240);
  lo = textBox(alarmFrame, name("txt", "Lo"), 2925, 375, 1095, 6);
  if (channel == 1) {
    hi->setText(QStringLiteral("500"));
    lo->setText(QStringLiteral("0"));
  }

  scalingFrame = inner(conf, name("fra", "Scaling"), ScalingTop, 915);
  scalingOn = addControl<QCheckBox>(scalingFrame, name("chk", "Scaling"),
                                    QStringLiteral("スケーリングを使う"), 0, 0, 2415, 300);
  // The scaling labels are numbered across both panels: 0..2 on CH1, 3..5 on CH2.
  const auto firstLabel = static_cast<size_t>(channel - 1) * 3;
  const auto scalingLabel = [&](size_t i, const QString& text, int left, int top, int width) {
    scalingLabels[firstLabel + i] =
        label(scalingFrame, QStringLiteral("lblScaling_%1").arg(firstLabel + i), text, left, top,
              width, 240);
  };
  scalingLabel(0, QStringLiteral("A"), 240, 375, 255);
  factors[0] = textBox(scalingFrame, name("txt", "Scaling_0"), 495, 330, 1095, 6);
  scalingLabel(1, QStringLiteral("B"), 1830, 375, 255);
  factors[1] = textBox(scalingFrame, name("txt", "Scaling_1"), 2085, 330, 1095, 6);
  scalingLabel(2, QStringLiteral("（測定値＝実測値×A＋B）"), 240, 660, 3900);
}

std::array<QFrame*, 6> MoxxChannelPanel::innerFrames() const {
  return {useFrame, rangeFrame, modeFrame, scalingFrame, alarmFrame, commentFrame};
}

std::array<QLineEdit*, 4> MoxxChannelPanel::numberBoxes() const {
  return {hi, lo, factors[0], factors[1]};
}

void MoxxChannelPanel::enableLimits() const {
  hi->setEnabled(alarmOn->isChecked());
  lo->setEnabled(alarmOn->isChecked());
}

void MoxxChannelPanel::enableFactors() const {
  for (QLineEdit* t : factors) t->setEnabled(scalingOn->isChecked());
}

void MoxxChannelPanel::restoreDependentEnables() const {
  // The end of a busy state enables every control not hidden itself, also
  // the boxes inside a hidden frame or panel (CH2's while a one-channel model
  // is shown). Those come back when another model shows their frame, so all
  // four follow their switch here, shown or not.
  enableLimits();
  enableFactors();
}

namespace {

// A stored pair can show longer than the 6 typed characters ("-1000.0" for
// -10000/1); it shows whole, so that reading the box gives the same pair.
void showValue(QLineEdit* box, int16_t mantissa, int16_t code) {
  if (const auto text = moxxValueText(mantissa, code)) setLimitedText(box, *text);
}

// A value pair from a box. A value whose digits do not fit the 16-bit
// mantissa (a scaling factor from 32768 up, which no check limits) cannot
// be kept: the reading stops there without a word, and the action that
// asked for it does nothing.
bool encode(const QLineEdit* box, int16_t& mantissa, int16_t& code) {
  const auto v = encodeMoxxValue(box->text());
  if (!v) return false;
  mantissa = v->mantissa;
  code = v->code;
  return true;
}

}  // namespace

void MoxxChannelPanel::showAlarmValues(const MoxxChannel& ch) const {
  showValue(hi, ch.AlarmHi, ch.AlarmHiDec);
  showValue(lo, ch.AlarmLo, ch.AlarmLoDec);
}

void MoxxChannelPanel::showScalingValues(const MoxxChannel& ch) const {
  showValue(factors[0], ch.ScaleA, ch.ScaleADec);
  showValue(factors[1], ch.ScaleB, ch.ScaleBDec);
}

void MoxxChannelPanel::showScalingSwitch(const MoxxChannel& ch) const {
  // A check box takes 0 or 1; any other value leaves it as it was.
  if (ch.ScaleOn == 0 || ch.ScaleOn == 1) scalingOn->setChecked(ch.ScaleOn == 1);
  for (QLineEdit* t : factors) t->setEnabled(ch.ScaleOn != 0);
}

bool MoxxChannelPanel::read(MoxxChannel& ch, bool lowLimit) const {
  ch.Comment = makeFixedText(comment->text().left(20), MoxxCommentWidth);
  if (scalingOn->isChecked()) {
    ch.ScaleOn = 1;
    if (!encode(factors[0], ch.ScaleA, ch.ScaleADec) ||
        !encode(factors[1], ch.ScaleB, ch.ScaleBDec))
      return false;
  } else {
    ch.ScaleOn = 0;
    ch.ScaleA = 1000;
    ch.ScaleADec = 3;
    ch.ScaleB = 0;
    ch.ScaleBDec = 3;
  }
  ch.AlarmOn = 0;
  ch.AlarmHi = ch.AlarmHiDec = ch.AlarmLo = ch.AlarmLoDec = 0;
  if (alarmOn->isChecked()) {
    ch.AlarmOn = 1;
    if (!encode(hi, ch.AlarmHi, ch.AlarmHiDec)) return false;
    if (lowLimit && !encode(lo, ch.AlarmLo, ch.AlarmLoDec)) return false;
  }
  return true;
}
