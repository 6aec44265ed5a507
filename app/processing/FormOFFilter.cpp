/*
 * Replaces special values and values beyond a threshold with fixed correction values, using
 * settings typed in or taken from a registered list. The six boxes of Text1 are the shared state:
 * the list binding copies them to and from an OFEntry, and Command2_Click reads them for a run.
 * That run checks the slots, scans the source to prepare an OFCorrection, and passes it as the
 * formula to runWithProgress.
 */
#include "app/processing/FormOFFilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <vector>

#include "app/processing/DerivedValues.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"

namespace {

// A box's count: its number rounded to the nearest whole number, halves to
// even, kept within a 16-bit integer.
int16_t boxCount(const QLineEdit* box) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double v = std::nearbyint(static_cast<double>(boxSingle(box)));
  // The limits are tested before the cast because converting a double outside the 16-bit range is
  // undefined.
  if (v > 32767.0) return 32767;
  if (v < -32768.0) return -32768;
  return static_cast<int16_t>(v);
}

}  // namespace

FormOFFilter::FormOFFilter(QWidget* owner) : RegisteredRunWindow("FormOFFilter", owner) {
  Label6 = plainLabel(this, QStringLiteral("Label6"), 240, 120, 6200, 780);
  Label6->setWordWrap(true);
  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 960, 1500, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 1240, 1500, 315);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 1980, 1280, 600, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 2760, 960, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 2760, 1240, 1500, 315);

  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, 1700, 6300, 2160);
  // The grid: columns upper and lower, rows threshold, count and value.
  const int colLeft[2] = {1200, 2460};
  textLabel(Frame1, QStringLiteral("Label7_0"), QStringLiteral("上限値"), colLeft[0], 240, 1100,
            255);
  textLabel(Frame1, QStringLiteral("Label7_1"), QStringLiteral("下限値"), colLeft[1], 240, 1100,
            255);
  const char* rowText[3] = {"しきい値", "連続数", "修正値"};
  for (int r = 0; r < 3; ++r) {
    QLabel* label = textLabel(Frame1, QStringLiteral("Label8_%1").arg(r),
                              QString::fromUtf8(rowText[r]), 120, 560 + 420 * r, 1000, 255);
    for (int c = 0; c < 2; ++c) {
      // Boxes are numbered down the columns: 0 to 2 are the upper threshold, count and value, 3 to
      // 5 the lower ones. The lower value, c = 1 and r = 2, is box 5. The binding, the run and the
      // key filter rely on this numbering.
      const int index = 3 * c + r;
      // The lower column keeps the window's own font.
      Text1[index] =
          c == 0 ? addControl<QLineEdit>(Frame1, QStringLiteral("Text1_%1").arg(index), colLeft[c],
                                         520 + 420 * r, 1100, 300)
                 : addControl<QLineEdit>(Frame1, QStringLiteral("Text1_%1").arg(index), colLeft[c],
                                         520 + 420 * r, 1100, 300, kInheritedFont);
      Text1[index]->installEventFilter(this);
    }
    // The consecutive counts are kept with an entry but not shown.
    if (r == 1) label->hide();
  }
  Text1[1]->hide();
  Text1[4]->hide();
  List1 = Registered.addList(Frame1, QStringLiteral("List1"), {3840, 300, 2300, 1200});
  Registered.addButtons(Frame1, {3840, 1620}, {5040, 1620}, {3780, 200, 2440, 1920});

  keepProgressPanel(addProgressPanel(this, 120, 3960, 4000, 720, 120, 400, 3700, false));
  addExecCancel(4020);

  Registered.setWaiting({cboInputCh, cboOutputCh, Command1, Command2, Command3, Command4});
  Registered.setInputCheck([this] { return normalizeOFInput(); });
  // The two functions must stay mirror images, one reading the boxes into an entry and the other
  // writing an entry back. The hidden counts take part too, so loading an entry and registering it
  // again keeps them.
  Registered.bind<OFEntry>(
      List1, OFList, RegCount,
      [this](OFEntry& e) {
        e.UpperThreshold = boxSingle(Text1[0]);
        e.UpperCount = boxCount(Text1[1]);
        e.UpperValue = boxSingle(Text1[2]);
        e.LowerThreshold = boxSingle(Text1[3]);
        e.LowerCount = boxCount(Text1[4]);
        e.LowerValue = boxSingle(Text1[5]);
      },
      [this](const OFEntry& e) {
        Text1[0]->setText(numberBoxText(e.UpperThreshold));
        Text1[1]->setText(numberBoxText(e.UpperCount));
        Text1[2]->setText(numberBoxText(e.UpperValue));
        Text1[3]->setText(numberBoxText(e.LowerThreshold));
        Text1[4]->setText(numberBoxText(e.LowerCount));
        Text1[5]->setText(numberBoxText(e.LowerValue));
      });

  setFormSize(6660, 4920);
  Form_Load();
}

void FormOFFilter::Form_Load() {
  setWindowTitle(QStringLiteral("OVERデータ修正"));
  Label6->setText(QStringLiteral("しきい値をはずれる測定値を修正値に変更します") +
                  QLatin1Char('\n') +
                  QStringLiteral("OVERデータは直前の測定値が５０以上のとき +OVER と判断し") +
                  QLatin1Char('\n') + QStringLiteral("５０未満のとき -OVER と判断します"));
  Label1[0]->setText(QStringLiteral("Source CH"));
  Label1[1]->setText(QStringLiteral("Destination CH"));
  Label3->setText(QStringLiteral("→"));
  loadRunTexts();

  for (QLineEdit* box : Text1) box->clear();
  fillChannelList(cboInputCh);
  fillChannelList(cboOutputCh);
  cboInputCh->setCurrentIndex(0);
  cboOutputCh->setCurrentIndex(defaultDestination());
  Registered.showNames();
  Busy = false;
}

// Rewrites each box as the number read from it, so the user sees the value that will be used. It
// always returns true and therefore never blocks registering.
bool FormOFFilter::normalizeOFInput() {
  for (QLineEdit* box : Text1) box->setText(numberBoxText(boxSingle(box)));
  return true;
}

void FormOFFilter::Command2_Click() {
  normalizeOFInput();
  const int src = cboInputCh->currentIndex();
  const int dst = cboOutputCh->currentIndex();
  // Unlike the integration, this run refuses a derived source, which is why the measured unit text
  // is the right one below.
  if (!confirmDerivation(src, dst, true)) return;

  const ClassData& source = *ChData[static_cast<size_t>(src)];
  DerivedMarks marks;
  // The result is marked as unprocessed data, so later checks accept it as a source and refuse it
  // as a destination.
  marks.ScaleEnable = 0;
  marks.ScaleUnit = ScaleUnitCustom;
  marks.ScaleUnitStr = source.MeasureUnitStr;
  marks.ScaleA = boxSingle(Text1[0]);
  marks.ScaleB = boxSingle(Text1[1]);

  // The values are read ahead of the run because OFCorrection needs the first ordinary one to
  // choose its starting side, even when special samples come before it.
  const int count = sampleCountOf(source);
  std::vector<float> values(static_cast<size_t>(count));
  source.getDataYBlock(values.data(), count);
  // With upper threshold 90 and value 99, lower threshold 10 and value 0, the samples special, 95,
  // 40, 5, special become 99, 99, 40, 0, 0. The first special sample takes the upper side from the
  // 95 that follows; the last takes the lower side from the 5.
  OFCorrection correct(boxSingle(Text1[0]), boxSingle(Text1[2]), boxSingle(Text1[3]),
                       boxSingle(Text1[5]), values.data(), count);

  // The correction is held by reference because its side changes as samples pass, so they must
  // arrive in order and within this call.
  runWithProgress(
      src, dst, marks, [&correct](int, float y) { return correct(y); }, false);
}

bool FormOFFilter::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 6; ++i) {
    if (watched != Text1[i]) continue;
    if (event->type() == QEvent::FocusIn) {
      QLineEdit* box = Text1[i];
      // The filter sees the focus event before the box does, so the selection waits for the event
      // loop. Naming the box as context drops the call if the box is destroyed first.
      QTimer::singleShot(0, box, [box] { selectAllText(box); });
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The upper threshold and count take six typed characters, every box
      // eight.
      if ((i == 0 || i == 1) && typesCharacter(key) && Text1[i]->text().size() > 5) return true;
      // Returning true swallows the key before the box receives it; other events go on to the base
      // class.
      if (overTypedLength(Text1[i], key, 8)) return true;
    }
  }
  return RegisteredRunWindow::eventFilter(watched, event);
}
