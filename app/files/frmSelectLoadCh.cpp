/*
 * Lets the user pick source channels and a destination slot for each, either for loading from a
 * file or for reordering the channels in memory. LoadChDialogMode selects the use: Form_Load sets
 * the texts and fills the boxes from the file's channel records or from ChData. Moving the mouse
 * over a box shows that source's details through eventFilter and showSourceInfo. The start button
 * checks the whole choice first and only then writes it to ChSelections and LoadSourceRecord,
 * which the following job reads.
 */
#include "app/files/frmSelectLoadCh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

using files_ui::CrLf;

// These bare captions stand in the details before the mouse has touched anything; the prefixes
// below are used from then on.
const QString kComments = QStringLiteral("Comments");
const QString kSerialNumber = QStringLiteral("Serial number");
const QString kUnit = QStringLiteral("Unit");
const QString kCommentsPrefix = QStringLiteral("Comments : ");
const QString kSerialPrefix = QStringLiteral("Serial number : ");
const QString kUnitPrefix = QStringLiteral("Unit : ");

// Pads the text so that the arrows line up within a column: "CH9  -->" is as long as "CH10-->".
QString boxCaption(int n) {
  if (n < 8) return QStringLiteral("CH%1 -->").arg(n + 1);
  if (n == 8) return QStringLiteral("CH9  -->");
  return QStringLiteral("CH%1-->").arg(n + 1);
}

// The source record of a box in load mode, from the table of the file's
// version.
const MeasChHeaderV1& loadRecord(int r) {
  if (getFileVersion() == 1) return MeasChHeadsV1[static_cast<size_t>(r)];
  return MeasChHeads[static_cast<size_t>(r)];
}

}  // namespace

frmSelectLoadCh::frmSelectLoadCh(QWidget* owner) : ButtonClosedDialog(owner) {
  setObjectName(QStringLiteral("frmSelectLoadCh"));
  setModal(true);
  setFixedSize(twipsToPixelsX(5310), twipsToPixelsY(5355));
  // Without tracking, moves would arrive only while a mouse button is held down.
  setMouseTracking(true);

  Label1 = addControl<QLabel>(this, QStringLiteral("Label1"), 120, 5, 5000, 255);
  Label2 = addControl<QLabel>(this, QStringLiteral("Label2"), 120, 260, 5000, 255);
  frmChInfo = addControl<QGroupBox>(this, QStringLiteral("frmChInfo"), 240, 505, 4812, 1212);
  for (int i = 0; i < 3; ++i) {
    lblChInfo[static_cast<size_t>(i)] = plainLabel(
        frmChInfo, QStringLiteral("lblChInfo%1").arg(i + 1), 120, 240 + 300 * i, 4572, 255);
  }
  for (int n = 0; n < 16; ++n) {
    const int column = n < 8 ? 0 : 1;
    // Two columns of eight: box 10 is in the right column, third row, at 1810 + 360 * 2 = 2530.
    const int top = 1810 + 360 * (n % 8);
    auto* box = addControl<QCheckBox>(this, QStringLiteral("chkInputCh%1").arg(n), boxCaption(n),
                                      column == 0 ? 360 : 2760, top, 1080, 300, kInheritedFont);
    box->setMouseTracking(true);
    box->installEventFilter(this);
    auto* list = addControl<QComboBox>(this, QStringLiteral("cboOutputCh%1").arg(n),
                                       column == 0 ? 1440 : 3960, top, 1000, 300, kInheritedFont);
    list->setEditable(false);
    // Entry d stands for slot d, so the list index can be used directly as a slot number.
    for (int d = 0; d < 16; ++d) list->addItem(QStringLiteral("CH%1").arg(d + 1));
    chkInputCh[static_cast<size_t>(n)] = box;
    cboOutputCh[static_cast<size_t>(n)] = list;
    // Sent only for the user's clicks, not for setChecked, so code that changes boxes has to call
    // updateStartButton itself.
    connect(box, &QCheckBox::clicked, this, [this] { updateStartButton(); });
  }
  cmdLoadStart =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadStart"), 360, 4810, 2055, 375);
  cmdLoadCancel =
      addControl<QPushButton>(this, QStringLiteral("cmdLoadCancel"), 2760, 4810, 2055, 375);
  connect(cmdLoadStart, &QPushButton::clicked, this, [this] { cmdLoadStart_Click(); });
  connect(cmdLoadCancel, &QPushButton::clicked, this, [this] { cmdLoadCancel_Click(); });

  // Comes last because it sets texts and states on the controls made above.
  Form_Load();
}

void frmSelectLoadCh::Form_Load() {
  const bool load = LoadChDialogMode == 0;
  setWindowTitle(load ? QStringLiteral("Specify destination channel")
                      : QStringLiteral("Order channels"));
  Label1->setText(load ? QStringLiteral("Select channel for loading from file")
                       : QStringLiteral("Select channel to be transferred"));
  Label2->setText(load ? QStringLiteral("and specify destination channel to save data in.")
                       : QStringLiteral("and specify destination channel."));
  frmChInfo->setTitle(QStringLiteral("Channel information below mouse curser."));
  cmdLoadStart->setText(load ? QStringLiteral("Start loading") : QStringLiteral("Execute"));
  cmdLoadCancel->setText(QStringLiteral("Cancel"));
  if (load) {
    fillLoadSources();
  } else {
    fillOrderSources();
  }
}

void frmSelectLoadCh::setInfoCaptions() {
  lblChInfo[0]->setText(kComments);
  lblChInfo[1]->setText(kSerialNumber);
  lblChInfo[2]->setText(kUnit);
}

// Matches the file's records to the boxes in one pass. The records are expected without gaps and
// in rising channel order, as r moves on only after a match. Records for channels 2 and 5 enable
// boxes 2 and 5 with sources 0 and 1. A record without samples, or one whose channel has already
// been passed, stops the matching, and the remaining boxes stay disabled.
void frmSelectLoadCh::fillLoadSources() {
  std::array<int16_t, ChannelCount> empty{};
  int16_t emptyCount = 0;
  getEmptyChList(empty, emptyCount);
  int given = 0;
  int r = 0;
  for (int n = 0; n < 16; ++n) {
    QCheckBox* box = chkInputCh[static_cast<size_t>(n)];
    QComboBox* list = cboOutputCh[static_cast<size_t>(n)];
    // r grows by at most one per box, so it never exceeds n and stays within 0 to 15 here.
    const MeasChHeaderV1& record = loadRecord(r);
    if (record.DataNum != 0 && record.ch == n) {
      box->setEnabled(true);
      box->setChecked(true);
      list->setEnabled(true);
      // Empty slots are handed out in the order listed. Once they run out, a source is offered its
      // own number, which may be occupied or already given; cmdLoadStart_Click catches both.
      const int dest = given < emptyCount ? empty[static_cast<size_t>(given++)] : n;
      list->setCurrentIndex(dest);
      SourceOfBox[static_cast<size_t>(n)] = static_cast<uint8_t>(r);
      ++r;
    } else {
      box->setEnabled(false);
      list->setEnabled(false);
      list->setCurrentIndex(-1);
      SourceOfBox[static_cast<size_t>(n)] = LoadSourceNone;
    }
  }
  setInfoCaptions();
}

// Offers each channel in memory, unchecked at first. With five channels and three empty slots, the
// first three are given the empty slots and the last two their own numbers.
void frmSelectLoadCh::fillOrderSources() {
  std::array<int16_t, ChannelCount> empty{};
  int16_t emptyCount = 0;
  getEmptyChList(empty, emptyCount);
  int given = 0;
  for (int n = 0; n < 16; ++n) {
    QCheckBox* box = chkInputCh[static_cast<size_t>(n)];
    QComboBox* list = cboOutputCh[static_cast<size_t>(n)];
    if (ChData[static_cast<size_t>(n)]) {
      box->setEnabled(true);
      box->setChecked(false);
      list->setEnabled(true);
      const int dest = given < emptyCount ? empty[static_cast<size_t>(given++)] : n;
      list->setCurrentIndex(dest);
    } else {
      box->setEnabled(false);
      list->setEnabled(false);
      list->setCurrentIndex(-1);
    }
    // Has no effect in this mode: the details come from ChData, and LoadSourceRecord is filled
    // with LoadSourceNone.
    SourceOfBox[static_cast<size_t>(n)] = 0;
  }
  setInfoCaptions();
  updateStartButton();
}

void frmSelectLoadCh::updateStartButton() {
  bool any = false;
  for (QCheckBox* box : chkInputCh) any = any || box->isChecked();
  cmdLoadStart->setEnabled(any);
}

// A number outside 0 to 15 means that no box is under the mouse and leaves just the prefixes. A
// disabled box changes nothing, so the last details stay visible.
void frmSelectLoadCh::showSourceInfo(int n) {
  if (n < 0 || n > 15) {
    lblChInfo[0]->setText(kCommentsPrefix);
    lblChInfo[1]->setText(kSerialPrefix);
    lblChInfo[2]->setText(kUnitPrefix);
    return;
  }
  if (!chkInputCh[static_cast<size_t>(n)]->isEnabled()) return;
  if (LoadChDialogMode == 1) {
    const ClassData* data = ChData[static_cast<size_t>(n)].get();
    if (data == nullptr) return;
    lblChInfo[0]->setText(kCommentsPrefix + data->Title);
    lblChInfo[1]->setText(kSerialPrefix + data->SerialNoStr);
    // The scale unit is shown when scaling is on, otherwise the unit of measurement.
    lblChInfo[2]->setText(kUnitPrefix +
                          (data->ScaleEnable != 0 ? data->ScaleUnitStr : data->MeasureUnitStr));
    return;
  }
  const uint8_t r = SourceOfBox[static_cast<size_t>(n)];
  // A box without a record must not be used as an index into the record table.
  if (r >= 16) return;
  // Load mode shows the fields as stored: text, CR and blanks.
  const MeasChHeaderV1& record = loadRecord(r);
  lblChInfo[0]->setText(kCommentsPrefix + textFieldRaw(record.Title));
  lblChInfo[1]->setText(kSerialPrefix + textFieldRaw(record.SerialNoStr));
  lblChInfo[2]->setText(kUnitPrefix + textFieldRaw(record.ScaleEnable != 0
                                                       ? record.ScaleUnitStr
                                                       : record.MeasureUnitStr));
}

// Checks everything before writing anything, so each early return leaves the shared tables as they
// were and the dialog open for another try.
void frmSelectLoadCh::cmdLoadStart_Click() {
  const bool load = LoadChDialogMode == 0;
  std::array<int16_t, 16> dest{};
  std::array<bool, 16> used{};
  bool anyChecked = false;
  bool shared = false;
  bool occupied = false;
  for (int n = 0; n < 16; ++n) {
    if (!chkInputCh[static_cast<size_t>(n)]->isChecked()) continue;
    anyChecked = true;
    const int d = cboOutputCh[static_cast<size_t>(n)]->currentIndex();
    // A list without a selection gives -1, which would be a bad index; the source's own number is
    // used instead.
    const auto slot = static_cast<int16_t>(d < 0 ? n : d);
    dest[static_cast<size_t>(n)] = slot;
    if (ChData[static_cast<size_t>(slot)]) occupied = true;
    // If boxes 0 and 3 both point to CH5, the first marks slot 4 as used and the second finds it
    // marked.
    if (used[static_cast<size_t>(slot)]) shared = true;
    used[static_cast<size_t>(slot)] = true;
  }
  if (!anyChecked) {
    warnBox(load ? QStringLiteral("Select channel to load.")
                 : QStringLiteral("Select channel to be transferred."));
    return;
  }
  // Tested before the overwrite question, because two sources for one slot are refused outright
  // while an occupied slot can be confirmed.
  if (shared) {
    warnBox((load ? QStringLiteral("Destination channel is already selected.")
                  : QStringLiteral("That destination channel is already specified.")) +
            CrLf + QStringLiteral("Choose another destination channel."));
    return;
  }
  if (occupied) {
    const QString text =
        (load ? QStringLiteral("Specified channel already exists in destination channel.")
              : QStringLiteral("Specified channel already exits in destination channel.")) +
        CrLf + QStringLiteral("If OK to overwrite, select YES.");
    if (platform::messageBox(text, platform::Buttons::YesNo, platform::Icon::Question, 1,
                             AppTitle) != platform::Answer::Yes) {
      return;
    }
  }
  for (int n = 0; n < 16; ++n) {
    ChSelection& s = ChSelections[static_cast<size_t>(n)];
    const bool chosen = chkInputCh[static_cast<size_t>(n)]->isChecked();
    if (chosen) {
      s.Selected = -1;
      s.DestCh = dest[static_cast<size_t>(n)];
    } else {
      // DestCh keeps its old value here, so it means something only where Selected is -1.
      s.Selected = 0;
    }
    // Holds the position of the record in the file's table, which can differ from the channel
    // number: with records for channels 2 and 5, entry 5 gets 1.
    LoadSourceRecord[static_cast<size_t>(n)] =
        (load && chosen) ? static_cast<int16_t>(SourceOfBox[static_cast<size_t>(n)])
                         : LoadSourceNone;
  }
  finish(QDialog::Accepted);
}

void frmSelectLoadCh::cmdLoadCancel_Click() {
  // Only the marks are cleared; DestCh and LoadSourceRecord stay as they were.
  for (ChSelection& s : ChSelections) s.Selected = 0;
  finish(QDialog::Rejected);
}

bool frmSelectLoadCh::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
    for (int n = 0; n < 16; ++n) {
      if (watched != chkInputCh[static_cast<size_t>(n)]) continue;
      showSourceInfo(n);
      // A box passes a move it does not use on to the dialog, which would
      // take it for a move over its background and clear the details.
      if (event->type() == QEvent::MouseMove) return true;
      // An Enter event is passed on, so the box still gets its normal handling.
      break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmSelectLoadCh::mouseMoveEvent(QMouseEvent* event) {
  // Moves over other controls reach the dialog too; only the background
  // clears the details.
  if (childAt(event->position().toPoint()) == nullptr) showSourceInfo(-1);
  QDialog::mouseMoveEvent(event);
}
