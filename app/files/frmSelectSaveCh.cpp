/*
 * Builds the controls of the dialog, fills them from ChData and the settings globals, and turns
 * the user's choices back into those globals. The constructor creates the controls, then Form_Load
 * sets texts and first states, then Form_Paint fits the layout to save or print. The mode can be
 * set only after construction, so Form_Paint runs again on show and on each paint. Clicks on
 * format, delimiter and print range write their globals at once; the channel ticks and the
 * start-time choices are written only by cmdOk_Click. Both buttons end in finish, which puts the
 * mode back to save.
 */
#include "app/files/frmSelectSaveCh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/files/FileJob.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

// All sizes and positions here are twips and pass through the twips helpers before they reach Qt.
constexpr int kDialogWidth = 4125;
constexpr int kSaveHeight = 5385;
constexpr int kPrintHeight = 4485;
constexpr int kKindFramePrintHeight = 1452;
// 1452 + 900 = 2352 twips; with its top at 2040 the frame ends at 4392, just above the buttons,
// which a save places at 4500.
constexpr int kKindFrameSaveHeight = kKindFramePrintHeight + 900;

// Selects one option button of a set, or none (index -1).
void selectOption(const std::array<QRadioButton*, 3>& buttons, int index) {
  // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusiveness is lifted
  // while the states are written; otherwise index -1 would leave the old choice standing.
  for (QRadioButton* b : buttons) b->setAutoExclusive(false);
  for (int i = 0; i < 3; ++i) buttons[static_cast<size_t>(i)]->setChecked(i == index);
  for (QRadioButton* b : buttons) b->setAutoExclusive(true);
}

}  // namespace

frmSelectSaveCh::frmSelectSaveCh(QWidget* owner) : ButtonClosedDialog(owner) {
  setObjectName(QStringLiteral("frmSelectSaveCh"));
  setModal(true);

  frmSelectCh = addControl<QGroupBox>(this, QStringLiteral("frmSelectCh"), 120, 120, 3852, 1812);
  // The boxes run down the columns, four to each: i = 5 (CH6) lands in column 1, row 1, at x 1080
  // and y 720.
  for (int i = 0; i < 16; ++i) {
    chkCh[static_cast<size_t>(i)] = addControl<QCheckBox>(
        frmSelectCh, QStringLiteral("chkCh%1").arg(i), QStringLiteral("CH%1").arg(i + 1),
        120 + 960 * (i / 4), 360 + 360 * (i % 4), 840, 300, kInheritedFont);
  }

  // The frame takes the control font only once its controls exist (below):
  // the change then reaches its list, which builds its drop-down part at once
  // rather than on first use.
  frmSelectKind = addControl<QGroupBox>(this, QStringLiteral("frmSelectKind"), 120, 2040, 3852,
                                        kKindFrameSaveHeight, kInheritedFont);
  // The handlers hang on clicked, which setChecked does not emit, so states set by code do not
  // come back as user choices.
  for (int i = 0; i < 2; ++i) {
    auto* box = addControl<QCheckBox>(frmSelectKind, QStringLiteral("chkKind%1").arg(i), 120,
                                      240 + 360 * i, 1800, 300);
    chkKind[static_cast<size_t>(i)] = box;
    connect(box, &QCheckBox::clicked, this, [this, i] { chkKind_Click(i); });
  }
  for (int i = 0; i < 3; ++i) {
    auto* option = addControl<QRadioButton>(frmSelectKind, QStringLiteral("optTextKind%1").arg(i),
                                            2040, 240 + 360 * i, 1700, 300);
    optTextKind[static_cast<size_t>(i)] = option;
    connect(option, &QRadioButton::clicked, this, [this, i] { optTextKind_Click(i); });
  }
  chkTime = addControl<QCheckBox>(frmSelectKind, QStringLiteral("chkTime"), 120, 1250, 2600, 300,
                                  kInheritedFont);
  connect(chkTime, &QCheckBox::clicked, this, [this] { chkTime_Click(); });
  lblStdCh = addControl<QLabel>(frmSelectKind, QStringLiteral("lblStdCh"), 400, 1600, 1500, 255,
                                kInheritedFont);
  lblStdCh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Combo1 = addControl<QComboBox>(frmSelectKind, QStringLiteral("Combo1"), 2040, 1550, 975, 315,
                                 kInheritedFont);
  Combo1->setEditable(false);
  chk00s = addControl<QCheckBox>(frmSelectKind, QStringLiteral("chk00s"), 120, 1950, 1000, 300,
                                 kInheritedFont);
  frmSelectKind->setFont(uiFont());

  // Takes the same place as frmSelectKind; Form_Paint hides whichever of the two the mode does not
  // use.
  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, 2040, 3855, 1215);
  for (int i = 0; i < 2; ++i) {
    auto* option = addControl<QRadioButton>(Frame1, QStringLiteral("Option1_%1").arg(i), 360,
                                            360 + 360 * i, 3300, 300);
    Option1[static_cast<size_t>(i)] = option;
    connect(option, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  }

  // Placed by Form_Paint, which knows whether the window saves or prints.
  cmdOk = addControl<QPushButton>(this, QStringLiteral("cmdOk"));
  cmdCancel = addControl<QPushButton>(this, QStringLiteral("cmdCancel"));
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Must come after all controls exist: Form_Load sets the button texts and Form_Paint reads the
  // position of cmdOk.
  Form_Load();
  Form_Paint();
}

frmSelectSaveCh::~frmSelectSaveCh() { NowPrintCHSelect = 0; }

void frmSelectSaveCh::Form_Load() {
  setWindowTitle(QStringLiteral("Save selected channel"));
  frmSelectCh->setTitle(QStringLiteral("Select channel to be saved."));
  cmdOk->setText(QStringLiteral("Ok"));
  cmdCancel->setText(QStringLiteral("Cancel"));

  // Combo1 lists only occupied slots, so its entry numbers differ from slot numbers and
  // StandardChMap translates them. With slots 0, 2 and 5 occupied the list reads CH 1, CH 3, CH 6
  // and the map starts 0, 2, 5; the rest stays 0.
  StandardChMap.fill(0);
  int entries = 0;
  for (int i = 0; i < 16; ++i) {
    QCheckBox* box = chkCh[static_cast<size_t>(i)];
    // Occupied slots start ticked, so pressing Ok straight away selects all of them. Empty slots
    // stay unticked and disabled, and cmdOk_Click then records them as not selected.
    if (ChData[static_cast<size_t>(i)]) {
      box->setEnabled(true);
      box->setChecked(true);
      Combo1->addItem(QStringLiteral("CH %1").arg(i + 1));
      StandardChMap[static_cast<size_t>(entries++)] = static_cast<int16_t>(i);
    } else {
      box->setEnabled(false);
    }
  }
  Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);

  frmSelectKind->setTitle(QStringLiteral("Select file format."));
  chkKind[0]->setText(QStringLiteral("Text format"));
  chkKind[1]->setText(QStringLiteral("Binary format"));
  optTextKind[0]->setText(QStringLiteral("Comma delimited"));
  optTextKind[1]->setText(QStringLiteral("Tab delimited"));
  optTextKind[2]->setText(QStringLiteral("Space delimited"));
  Frame1->setTitle(QStringLiteral("Select printing data"));
  Option1[0]->setText(QStringLiteral("Choose channel to print all data."));
  Option1[1]->setText(QStringLiteral("Print graph between cursors."));
  // The user cannot tick a hidden box, but cmdOk_Click still reads it and writes 0 to
  // ForceZeroSeconds while it is unticked.
  chk00s->hide();

  // setChecked does not run the click handler, so it is called by hand to bring PrintRangeMode to
  // 0.
  Option1[0]->setChecked(true);
  Option1_Click();
  Option1[1]->setEnabled(graphService().isGraphVisible());

  chkTime->setText(QStringLiteral("Start time is arranged"));
  lblStdCh->setText(QStringLiteral("Standard CH"));
  chk00s->setText(QStringLiteral("00s"));
  // Has to precede refreshKindControls, which enables the standard channel list according to this
  // tick.
  chkTime->setChecked(false);

  refreshKindControls();
}

// Makes the format controls agree with SaveKind and TextDelimiter, correcting both on the way: a
// delimiter outside 0 to 2 becomes 0, and a SaveKind other than 1 becomes 2 (binary).
void frmSelectSaveCh::refreshKindControls() {
  refreshing_ = true;
  if (TextDelimiter < 0 || TextDelimiter > 2) TextDelimiter = 0;
  if (SaveKind == 1) {
    chkKind[0]->setChecked(true);
    chkKind[1]->setChecked(false);
    for (QRadioButton* option : optTextKind) option->setEnabled(true);
    selectOption(optTextKind, TextDelimiter);
    chkTime->setEnabled(true);
    // The standard channel matters only when a text save arranges the start time, so it needs both
    // conditions.
    lblStdCh->setEnabled(chkTime->isChecked());
    Combo1->setEnabled(chkTime->isChecked());
    chk00s->setEnabled(true);
  } else {
    SaveKind = 2;
    chkKind[0]->setChecked(false);
    chkKind[1]->setChecked(true);
    for (QRadioButton* option : optTextKind) option->setEnabled(false);
    lblStdCh->setEnabled(false);
    Combo1->setEnabled(false);
    chkTime->setEnabled(false);
    chk00s->setEnabled(false);
  }
  refreshing_ = false;
}

// Makes two check boxes act as an either-or pair. Clicking the box already ticked unticks it
// first, but SaveKind is taken from the index and the refresh ticks it again, so one format is
// always chosen.
void frmSelectSaveCh::chkKind_Click(int i) {
  if (refreshing_) return;
  SaveKind = static_cast<int16_t>(i + 1);
  refreshKindControls();
}

void frmSelectSaveCh::optTextKind_Click(int i) { TextDelimiter = static_cast<int16_t>(i); }

void frmSelectSaveCh::chkTime_Click() {
  lblStdCh->setEnabled(chkTime->isChecked());
  Combo1->setEnabled(chkTime->isChecked());
}

void frmSelectSaveCh::Option1_Click() {
  if (Option1[0]->isChecked()) {
    PrintRangeMode = 0;
    frmSelectCh->setEnabled(true);
  } else {
    PrintRangeMode = 1;
    frmSelectCh->setEnabled(false);
  }
  // A disabled frame keeps its boxes disabled whatever is set here; the setting takes effect once
  // the frame is enabled. Disabled boxes keep their ticks, which cmdOk_Click still reads.
  for (int i = 0; i < 16; ++i)
    chkCh[static_cast<size_t>(i)]->setEnabled(ChData[static_cast<size_t>(i)] != nullptr);
}

void frmSelectSaveCh::Form_Paint() {
  const bool print = NowPrintCHSelect != 0;
  if (print) {
    setWindowTitle(QStringLiteral("Print selected channel"));
    frmSelectCh->setTitle(QStringLiteral("Select channel to print."));
    frmSelectKind->hide();
    Frame1->show();
  } else {
    Frame1->hide();
  }
  // This runs inside painting, so sizes and positions are changed only when they differ; changing
  // them each time would ask for yet another paint.
  const QSize size(twipsToPixelsX(kDialogWidth),
                   twipsToPixelsY(print ? kPrintHeight : kSaveHeight));
  if (this->size() != size) setFixedSize(size);
  const QRect kind = frmSelectKind->geometry();
  const int kindHeight = twipsToPixelsY(print ? kKindFramePrintHeight : kKindFrameSaveHeight);
  if (kind.height() != kindHeight) frmSelectKind->resize(kind.width(), kindHeight);
  const int top = print ? 3600 : 4500;
  // Both buttons share one top, so checking cmdOk is enough to know whether the pair must move.
  if (cmdOk->y() != twipsToPixelsY(top)) {
    placeTwips(cmdOk, 480, top, 1332, 372);
    placeTwips(cmdCancel, 2400, top, 1332, 372);
  }
}

void frmSelectSaveCh::cmdOk_Click() {
  bool any = false;
  for (int i = 0; i < 16; ++i) {
    const bool ticked = chkCh[static_cast<size_t>(i)]->isChecked();
    ChSelections[static_cast<size_t>(i)].Selected = ticked ? -1 : 0;
    any = any || ticked;
  }
  // Only a save insists on a ticked channel; a print is accepted with none. On refusal the dialog
  // stays open, with ChSelections already cleared by the loop above.
  if (!any && NowPrintCHSelect == 0) {
    platform::messageBox(QStringLiteral("Select channel to be saved."), platform::Buttons::Ok,
                         platform::Icon::Exclamation, 0, AppTitle);
    return;
  }
  if (SaveKind == 1) {
    if (chkTime->isChecked()) {
      ArrangeStartTime = -1;
      const int entry = Combo1->currentIndex();
      // With the map 0, 2, 5, entry 1 gives slot 2. An empty list has index -1 and falls back to
      // map entry 0.
      StandardCh = StandardChMap[static_cast<size_t>(entry >= 0 && entry < 16 ? entry : 0)];
    } else {
      ArrangeStartTime = 0;
    }
    ForceZeroSeconds = chk00s->isChecked() ? -1 : 0;
  } else {
    // Clears what an earlier text save may have left in these globals.
    ArrangeStartTime = 0;
    ForceZeroSeconds = 0;
  }
  finish(QDialog::Accepted);
}

// Marks the print range as -1 and drops all channel selections; a format or delimiter already
// clicked stays changed.
void frmSelectSaveCh::cmdCancel_Click() {
  PrintRangeMode = -1;
  for (ChSelection& s : ChSelections) s.Selected = 0;
  finish(QDialog::Rejected);
}

// Resets the mode before handing the result on, so cmdOk_Click has to test the mode before it
// calls this.
void frmSelectSaveCh::finish(int result) {
  NowPrintCHSelect = 0;
  ButtonClosedDialog::finish(result);
}

// The caller sets the mode after construction, so the layout is brought up to date here before the
// window first paints.
void frmSelectSaveCh::showEvent(QShowEvent* event) {
  Form_Paint();
  QDialog::showEvent(event);
}

void frmSelectSaveCh::paintEvent(QPaintEvent* event) {
  Form_Paint();
  QDialog::paintEvent(event);
}
