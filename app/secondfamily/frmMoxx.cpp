/*
 * Edits the measuring condition of a wireless logger and saves it, sends it, or hands it back to
 * the adapter window. MoxxCond is the working record: Form_Load fills it and shows it in the
 * controls, and the Send, Add and Cancel buttons validate the controls before saving it. The model
 * decides which channel frames, lists and options are visible, and cboKind_Click rebuilds them
 * when it changes. frmWexa_status, read once at construction, selects between stand-alone use and
 * use for the adapter. Handlers follow user actions, so code that changes a control calls the
 * matching handler itself.
 */
#include "app/secondfamily/frmMoxx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <initializer_list>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamily/MoxxDirectCommands.h"
#include "app/secondfamily/MoxxEditorSupport.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/secondfamilycore/DisplayComment.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/Tables.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

using namespace moxxeditor;

namespace {

// The start control: each list of the scheduled time followed by its label.
constexpr StartMethodPlaces StartPlaces = {
    {240, 240, 1815, 300}, {240, 540, 1815, 300}, {240, 840, 1815, 300}, {2160, 600, 975, 240},
    {3240, 540, 900, 300}, {4170, 600, 255, 240}, {4500, 540, 660, 300}, {5190, 600, 255, 240},
    {5520, 540, 660, 300}, {6210, 600, 255, 240}, {6540, 540, 660, 300}, {7230, 600, 255, 240},
    {7560, 540, 660, 300}, {8250, 600, 255, 240}};

// The channel panels' height once the window is set up.
constexpr int PanelHeight = 3800;

// The model list, which tells the window when its list is about to drop
// down (the window remembers the model shown then).
class ModelList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called before the base class opens the list, while currentIndex still gives the model in use.
  // It may stay empty.
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

}  // namespace

frmMoxx::frmMoxx(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmMoxx"));
  setModal(true);
  // Read before anything else, since Form_Load chooses the record to show by it; later changes of
  // the global do not affect an open window.
  adapterMode_ = frmWexa_status;
  buildControls();
  // Needs Label2, which buildControls has just made, and has to exist before a button passes it to
  // a command.
  status_ = std::make_unique<LabelStatusLine>(Label2);
  Form_Load();
}

frmMoxx::~frmMoxx() = default;

void frmMoxx::buildControls() {
  setWindowTitle(QStringLiteral("Form1"));

  // The grey left panel behind the buttons.
  txtBackGround = addControl<QLineEdit>(this, QStringLiteral("txtBackGround"), 0, 0, 2055, 7335);
  // Made before the frames and buttons because Qt puts later siblings on top. Disabled, it takes
  // neither focus nor typing.
  txtBackGround->setReadOnly(true);
  txtBackGround->setEnabled(false);
  {
    QPalette p = txtBackGround->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Button));
    txtBackGround->setPalette(p);
  }

  fraSerial = frame(this, "fraSerial", QStringLiteral("シリアル番号"), 120, 240, 1815, 1215);
  cboSerial = list(fraSerial, "cboSerial", 120, 300, 1575, true);
  cmdLoad = addControl<QPushButton>(fraSerial, QStringLiteral("cmdLoad"),
                                    QStringLiteral("設定読み込み"), 120, 720, 1575, 375);

  fraKind = frame(this, "fraKind", QStringLiteral("機種"), 120, 1560, 1815, 855);
  auto* kind = new ModelList(fraKind);
  kind->onDropDown = [this] { cboKind_DropDown(); };
  cboKind = kind;
  nameControl(cboKind, QStringLiteral("cboKind"), {});
  placeTwips(cboKind, 120, 360, 1575, 300);

  cmdAdd = addControl<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("追加"), 240,
                                   2640, 1575, 495);
  cmdAdd->hide();
  cmdSend = addControl<QPushButton>(this, QStringLiteral("cmdSend"), QStringLiteral("送信"), 240,
                                    3360, 1575, 495);
  fraCommand = frame(this, "fraCommand", QStringLiteral("簡易制御"), 120, 4080, 1815, 2415);
  cmdStart = addControl<QPushButton>(fraCommand, QStringLiteral("cmdStart"),
                                     QStringLiteral("測定開始"), 120, 360, 1575, 495);
  cmdStop = addControl<QPushButton>(fraCommand, QStringLiteral("cmdStop"),
                                    QStringLiteral("測定停止"), 120, 1080, 1575, 495);
  cmdTime = addControl<QPushButton>(fraCommand, QStringLiteral("cmdTime"),
                                    QStringLiteral("時計設定"), 120, 1800, 1575, 495);
  cmdCancel = addControl<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("中止"),
                                      240, 6720, 1575, 495);

  fraComment = frame(this, "fraComment", QStringLiteral("コメントの設定"), 2160, 240, 2415, 615);
  txtDispComment = textBox(fraComment, "txtDispComment", 120, 240, 2175, 12);
  fraInterval = frame(this, "fraInterval", QStringLiteral("記録間隔"), 4800, 240, 2175, 615);
  cboInterval = list(fraInterval, "cboInterval", 120, 240, 1935);
  fraRecordingMethod =
      frame(this, "fraRecordingMethod", QStringLiteral("記録方式"), 7200, 240, 4095, 615);
  optRecordingMethod[0] = option(fraRecordingMethod, QStringLiteral("optRecordingMethod_0"),
                                 QStringLiteral("ワンタイム"), 240, 240, 1695);
  optRecordingMethod[1] = option(fraRecordingMethod, QStringLiteral("optRecordingMethod_1"),
                                 QStringLiteral("エンドレス"), 2040, 240, 1695);
  optRecordingMethod[0]->setChecked(true);

  buildStartMethod(frame(this, "fraStartMethod", {}, 2160, 960, 9135, 1215), StartPlaces);
  setStartMethodTexts({QStringLiteral("スタート制御"), QStringLiteral("記録停止"),
                       QStringLiteral("即時スタート"), QStringLiteral("予約スタート"),
                       QStringLiteral("予約時刻"), QStringLiteral("年"), QStringLiteral("月"),
                       QStringLiteral("日"), QStringLiteral("時"), QStringLiteral("分")});

  fraDisp = frame(this, "fraDisp", QStringLiteral("表示制御"), 2160, 2280, 9135, 615);
  optDisp[0] = option(fraDisp, QStringLiteral("optDisp_0"), QStringLiteral("常に表示しない"), 240,
                      240, 2400);
  optDisp[1] =
      option(fraDisp, QStringLiteral("optDisp_1"), QStringLiteral("常に表示する"), 2880, 240, 2400);
  optDisp[2] =
      option(fraDisp, QStringLiteral("optDisp_2"), QStringLiteral("省電力モード"), 5520, 240, 2400);

  // The channel panels: the same inner frames in both, CH1 with the filter.
  const MoxxChannelPanel ch1 = channelPanel(1);
  const MoxxChannelPanel ch2 = channelPanel(2);
  // Both outer frames come first, then the contents of CH1, the filter and CH2. fraFilter is
  // created inside fraCh1Conf, so that frame must exist by then; the order also sets Qt's default
  // tab order.
  ch1.buildFrame(this, 2160);
  ch2.buildFrame(this, 6840);
  ch1.buildControls();
  fraFilter = inner(fraCh1Conf, QStringLiteral("fraFilter"), ModeTop, 375);
  lblFilter = label(fraFilter, QStringLiteral("lblFilter"), QStringLiteral("フィルタ設定"), 0, 60,
                    1215, 240);
  cboFilter = list(fraFilter, QStringLiteral("cboFilter"), 1275, 0, 2895);
  ch2.buildControls();

  Label1 = plainLabel(this, QStringLiteral("Label1"), 2160, 6960, 6000, 240);
  Label1->hide();
  Label2 = plainLabel(this, QStringLiteral("Label2"), QStringLiteral("Label2"));
  placeTwips(Label2, 8280, 7080, 3135, 240);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2->setEnabled(false);

  // Without this, QDialog could take Enter in a text box as a press on one of these buttons, for
  // instance when Enter only finishes the display comment.
  for (QPushButton* b : {cmdLoad, cmdAdd, cmdSend, cmdStart, cmdStop, cmdTime, cmdCancel})
    b->setAutoDefault(false);

  // Events.
  connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
  connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
  connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
  connect(cmdTime, &QPushButton::clicked, this, [this] { cmdTime_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  // For the lists, activated is sent when the user chooses and not when code calls
  // setCurrentIndex. The same holds for clicked on the options and boxes below, which is why
  // selectOption and setChecked call the handlers directly.
  connect(cboKind, &QComboBox::activated, this, [this] { cboKind_Click(); });
  connect(cboInterval, &QComboBox::activated, this, [this] { cboInterval_Click(); });
  connect(cboSerial, &QComboBox::activated, this, [this] { cboSerial_Click(); });
  for (QRadioButton* o : optCh1Use)
    connect(o, &QRadioButton::clicked, this, [this] { optCh1Use_Click(); });
  for (QRadioButton* o : optCh2Use)
    connect(o, &QRadioButton::clicked, this, [this] { optCh2Use_Click(); });
  for (QRadioButton* o : {optStartNon, optStartNow, optStartReserve})
    connect(o, &QRadioButton::clicked, this, [this] { optStart_Click(); });
  for (QCheckBox* c : {chkCh1AlarmOn, chkCh2AlarmOn})
    connect(c, &QCheckBox::clicked, this, [this] { chkAlarm_Click(); });
  for (QCheckBox* c : {chkCh1Scaling, chkCh2Scaling})
    connect(c, &QCheckBox::clicked, this, [this] { chkScaling_Click(); });

  // Key filters, and the display comment's Enter and focus loss.
  watchTypedKeys(cboSerial, this);
  for (int channel : {1, 2})
    for (QLineEdit* t : channelPanel(channel).numberBoxes()) t->installEventFilter(this);
  txtDispComment->installEventFilter(this);
}

void frmMoxx::Form_Load() {
  // Keeps cboSerial_Click from starting a load, with its question, while the window is being set
  // up.
  LoadingForm = true;
  cboSerial->setEnabled(true);
  cboKind->setEnabled(true);

  if (!adapterMode_) {
    // The logger used last, when its record is kept.
    QString line = readSerialListLine(0, MoxxSerialListFile);
    if (line.isEmpty()) line = QStringLiteral("0");
    const auto serial = wholeNumber(line, 0, 999999999);
    // Loaded into a copy because loadMoxxCondition may reset its record to defaults even when it
    // returns false.
    MoxxCondition loaded = MoxxCond;
    if (serial && loadMoxxCondition(static_cast<int32_t>(*serial), loaded)) {
      MoxxCond = loaded;
      // fillEditorSerialList shows WexaReg.Serial in the serial field further below.
      WexaReg.Serial = static_cast<int32_t>(*serial);
    }
    if (MoxxCond.Serial == 0) defaultMoxxCondition(MoxxCond);
  } else if (MoxxCond.Serial != 0) {
    // Configure a listed logger: its kept record, with serial and model fixed.
    MoxxCondition loaded = MoxxCond;
    // When the record cannot be loaded, MoxxCond stays as the caller set it, and serial and model
    // remain open to change.
    if (loadMoxxCondition(MoxxCond.Serial, loaded)) {
      MoxxCond = loaded;
      cboSerial->setEnabled(false);
      cboKind->setEnabled(false);
    }
  } else {
    defaultMoxxCondition(MoxxCond);
  }

  for (int channel : {1, 2})
    for (QFrame* f : channelPanel(channel).innerFrames()) f->setFrameShape(QFrame::NoFrame);
  fraFilter->setFrameShape(QFrame::NoFrame);

  // The editor's set-up.
  setFormFont(this);
  // The window is 11445 twips wide and 7840 high with its title bar; what
  // is left for its contents is lower by the title bar, so that the status
  // line at the bottom right still shows whole.
  setFixedSize(twipsToPixelsX(11445), twipsToPixelsY(7440));
  for (QGroupBox* panel : {fraCh1Conf, fraCh2Conf})
    placeTwips(panel, panel == fraCh1Conf ? 2160 : 6840, 3000, 4455, PanelHeight);
  // The filter takes the row at RangeTop. That works because layoutForModel shows the filter for
  // Mipo alone and leaves the CH1 range frame hidden for that model.
  placeTwips(fraFilter, InnerLeft, RangeTop, InnerWidth, 375);
  initNumberList();
  initIntervalTable();
  chkCh1AlarmOn->setEnabled(true);
  chkCh2AlarmOn->setEnabled(true);
  chkAlarm_Click();
  initMoxxTables();
  fillEditorSerialList();
  cboKind->clear();
  // The order carries meaning: cboKind_Click adds 20 to the position to get the model, so the
  // third entry, Mipo, is 22, and cboInterval_Click tests for position 2. A new model can only go
  // at the end, and currentModel's upper bound of 4 must then grow too.
  cboKind->addItems({QStringLiteral("Mazo HUMIDITY"), QStringLiteral("Mebu DC VOLTAGE"),
                     QStringLiteral("Mipo PULSE LOGGER"), QStringLiteral("Motu CLAMP LOGGER"),
                     QStringLiteral("Muvi AC VOLTAGE")});
  cboFilter->clear();
  cboFilter->addItems({QStringLiteral("電子式接点入力(電圧入力)"),
                       QStringLiteral("機械式接点入力(リレー,スイッチ等)")});
  cboInterval->clear();
  for (const QString& label : IntervalLabel) cboInterval->addItem(label);
  // Runs once the model, filter and interval lists have their entries, so that the record's values
  // can be selected in them.
  showMoxxCondition();

  LoadingForm = false;
}

// Braced, as every compiler takes an aggregate; the long list is wrapped as
// a call's arguments are rather than one element a line.
// clang-format off
MoxxChannelPanel frmMoxx::channelPanel(int channel) {
  // The bundle is put together anew for each use. Callers pass 1 or 2; any number other than 1
  // would give CH2.
  if (channel == 1)
    return {1, fraCh1Conf, fraCh1Use, optCh1Use, Line2, fraCh1Range, lblCh1Range, cboCh1Range,
            fraCh1Mode, lblCh1Mode, cboCh1Mode, fraCh1Comment, lblCh1Comment, txtCh1Comment,
            fraCh1Alarm, chkCh1AlarmOn, lblCH1Hi, txtCh1Hi, lblCh1Lo, txtCh1Lo, fraCh1Scaling,
            chkCh1Scaling, lblScaling, txtCh1Scaling};
  return {2, fraCh2Conf, fraCh2Use, optCh2Use, Line3, fraCh2Range, lblCh2Range, cboCh2Range,
          fraCh2Mode, lblCh2Mode, cboCh2Mode, fraCh2Comment, lblCh2Comment, txtCh2Comment,
          fraCh2Alarm, chkCh2AlarmOn, lblCh2Hi, txtCh2Hi, lblCh2Lo, txtCh2Lo, fraCh2Scaling,
          chkCh2Scaling, lblScaling, txtCh2Scaling};
}
// clang-format on

int16_t frmMoxx::currentModel() const {
  const int position = cboKind->currentIndex();
  // No selection (-1) or a position above 4 counts as Mazo, so the layout routines always get one
  // of the five models.
  return position >= 0 && position <= 4 ? static_cast<int16_t>(position + ModelMazo) : ModelMazo;
}

// Without the direct calls below, a change made by code would leave the channel frames or the
// reserve time in the state of the option chosen before. The display and recording options have no
// handler and are merely checked.
void frmMoxx::selectOption(QRadioButton* option) {
  option->setChecked(true);
  // Selecting an option runs its click handler, as the user's click would.
  if (option == optCh1Use[0] || option == optCh1Use[1])
    optCh1Use_Click();
  else if (option == optCh2Use[0] || option == optCh2Use[1] || option == optCh2Use[2])
    optCh2Use_Click();
  else if (option == optStartNon || option == optStartNow || option == optStartReserve)
    optStart_Click();
}

// Any box other than the two alarm boxes is taken for a scaling box. The handler then brings the
// dependent fields in line with the new tick.
void frmMoxx::setChecked(QCheckBox* box, bool ticked) {
  box->setChecked(ticked);
  if (box == chkCh1AlarmOn || box == chkCh2AlarmOn)
    chkAlarm_Click();
  else
    chkScaling_Click();
}

// ---- Channel layout ----

void frmMoxx::layoutForModel(int16_t model, int16_t ch1Use, int16_t ch2Use) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{fraCh1Use, fraCh2Use, fraCh1Alarm, lblCh1Lo, txtCh1Lo})
    w->show();
  for (QWidget* w :
       std::initializer_list<QWidget*>{fraCh2Conf, fraCh1Scaling, fraCh2Scaling, fraCh2Alarm,
                                       fraCh1Range, fraCh2Range, fraFilter, fraCh1Mode, fraCh2Mode})
    w->hide();
  switch (model) {
    case ModelMazo:
      fraCh2Conf->show();
      optCh2Use[2]->show();
      // Mazo takes any use value except 0 as in use, because its CH2 has two measuring options;
      // Motu below accepts 1 alone.
      showCh1Frames(ch1Use != 0, model);
      showCh2Frames(ch2Use != 0, model);
      break;
    case ModelMebu:
      fraCh1Range->show();
      fraCh1Scaling->show();
      break;
    case ModelMipo:
      fraCh1Scaling->show();
      fraFilter->show();
      // Mipo has no lower limit. The first loop shows both controls again, so they return when
      // another model is chosen.
      lblCh1Lo->hide();
      txtCh1Lo->hide();
      break;
    case ModelMotu:
      fraCh2Conf->show();
      optCh2Use[2]->hide();
      showCh1Frames(ch1Use == 1, model);
      showCh2Frames(ch2Use == 1, model);
      break;
    case ModelMuvi:
      fraCh1Scaling->show();
      fraCh1Mode->show();
      break;
    default:
      break;
  }
}

// layoutForModel does not touch the comment frame for Mebu, Mipo and Muvi; it becomes visible
// through this routine when cboKind_Click selects the CH1 use option. Scaling is left alone for
// Mazo, where layoutForModel keeps it hidden.
void frmMoxx::showCh1Frames(bool visible, int16_t model) {
  fraCh1Comment->setVisible(visible);
  fraCh1Alarm->setVisible(visible);
  if (model != ModelMazo) fraCh1Scaling->setVisible(visible);
  if (model == ModelMebu || model == ModelMotu) fraCh1Range->setVisible(visible);
  if (model == ModelMotu || model == ModelMuvi) fraCh1Mode->setVisible(visible);
}

void frmMoxx::showCh2Frames(bool visible, int16_t model) {
  fraCh2Comment->setVisible(visible);
  fraCh2Alarm->setVisible(visible);
  // The models for which layoutForModel opens the CH2 panel are Mazo and Motu, so in a visible
  // panel this branch means Motu.
  if (model != ModelMazo) {
    fraCh2Scaling->setVisible(visible);
    fraCh2Range->setVisible(visible);
    fraCh2Mode->setVisible(visible);
  }
}

void frmMoxx::setUseCaptions(int16_t model) {
  optCh1Use[0]->setText(QStringLiteral("使用しない"));
  optCh2Use[0]->setText(QStringLiteral("使用しない"));
  if (model == ModelMazo) {
    optCh1Use[1]->setText(QStringLiteral("温度(℃)"));
    optCh2Use[1]->setText(QStringLiteral("温度(℃)"));
    optCh2Use[2]->setText(QStringLiteral("湿度(%)"));
    optCh2Use[2]->setEnabled(true);
  } else {
    optCh1Use[1]->setText(QStringLiteral("使用する"));
    optCh2Use[1]->setText(QStringLiteral("使用する"));
    optCh2Use[2]->setEnabled(false);
  }
}

// Both channels get the same entries, CH2 copied from CH1. For models without ranges the lists end
// up empty. For Motu the order agrees with setRangeUnits: position 0, "50.00 A", has 2 decimals
// and position 1, "500.0 A", has 1.
void frmMoxx::fillRangeLists(int16_t model) {
  cboCh1Range->clear();
  if (model == ModelMebu)
    cboCh1Range->addItems({QStringLiteral("50.00 mV"), QStringLiteral("500.0 mV"),
                           QStringLiteral("5.000 V"), QStringLiteral("50.00 V")});
  else if (model == ModelMotu)
    cboCh1Range->addItems({QStringLiteral("50.00 A"), QStringLiteral("500.0 A")});
  cboCh2Range->clear();
  for (int i = 0; i < cboCh1Range->count(); ++i) cboCh2Range->addItem(cboCh1Range->itemText(i));
}

void frmMoxx::fillModeLists(int16_t model) {
  // Models without a mode leave the lists as they are; their mode frames are hidden.
  if (model != ModelMotu && model != ModelMuvi) return;
  cboCh1Mode->clear();
  // The same position can differ in meaning: 2 is the average for Motu but the minimum for Muvi,
  // whose average is 3. A position must therefore not be carried from one model to the other, and
  // cboKind_Click starts again at 0.
  if (model == ModelMotu)
    cboCh1Mode->addItems(
        {QStringLiteral("瞬時値"), QStringLiteral("最大値"), QStringLiteral("平均値")});
  else
    cboCh1Mode->addItems({QStringLiteral("瞬時値"), QStringLiteral("最大値"),
                          QStringLiteral("最小値"), QStringLiteral("平均値")});
  cboCh2Mode->clear();
  for (int i = 0; i < cboCh1Mode->count(); ++i) cboCh2Mode->addItem(cboCh1Mode->itemText(i));
}

// ---- Events ----

void frmMoxx::cboKind_DropDown() { LastModel = static_cast<int16_t>(cboKind->currentIndex() + 20); }

// Rebuilds the channel area for a newly chosen model. The layout comes first, then the lists and
// captions, and the use options last, because their handlers show the frames for the model now
// current. The guard stops a second run from starting inside this one.
void frmMoxx::cboKind_Click() {
  if (modelGuard_) return;
  const int16_t model = static_cast<int16_t>(cboKind->currentIndex() + 20);
  if (model == LastModel) return;
  modelGuard_ = true;
  LastModel = model;
  layoutForModel(model, optCh1Use[0]->isChecked() ? 0 : 1, optCh2Use[0]->isChecked() ? 0 : 1);
  if (model == ModelMazo) {
    showCh1Frames(!optCh1Use[0]->isChecked(), model);
  } else if (model == ModelMotu) {
    showCh1Frames(true, model);
    showCh2Frames(true, model);
  }
  // The one-day interval belongs to Mipo alone, so leaving Mipo with it falls back to 60 minutes.
  // The index is changed before the handler is called, which then finds nothing to warn about.
  if (cboInterval->currentIndex() == IntervalOneDay && model != ModelMipo) {
    cboInterval->setCurrentIndex(Interval60Min);
    cboInterval_Click();
  }
  if (model == ModelMebu || model == ModelMotu) {
    fillRangeLists(model);
    setPosition(cboCh1Range, 0);
    setPosition(cboCh2Range, 0);
  }
  if (model == ModelMotu || model == ModelMuvi) {
    fillModeLists(model);
    setPosition(cboCh1Mode, 0);
    setPosition(cboCh2Mode, 0);
  }
  if (model == ModelMipo) setPosition(cboFilter, 0);
  setUseCaptions(model);
  if (model == ModelMazo || model == ModelMotu) {
    for (QRadioButton* o : optCh1Use) o->setEnabled(true);
    for (QRadioButton* o : optCh2Use) o->setEnabled(true);
    // A new model starts with its channels in use: Mazo with temperature on CH1 and humidity on
    // CH2, Motu with both channels on.
    selectOption(optCh1Use[1]);
    selectOption(model == ModelMazo ? optCh2Use[2] : optCh2Use[1]);
  } else {
    // The remaining models cannot switch CH1 off, so the option is selected and then locked.
    // restoreDependentEnables has to lock it again after each busy phase.
    selectOption(optCh1Use[1]);
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  modelGuard_ = false;
}

void frmMoxx::cboInterval_Click() {
  if (intervalGuard_) return;
  intervalGuard_ = true;
  // Position 2 is Mipo. Choosing one day with Mebu, position 1, shows the warning and selects 60
  // minutes; the guard covers the change of index made here.
  if (cboInterval->currentIndex() == IntervalOneDay && cboKind->currentIndex() != 2) {
    warnBox(QStringLiteral("'1 day' is able to be set up with interval setting in Mipo."));
    cboInterval->setCurrentIndex(Interval60Min);
  }
  intervalGuard_ = false;
}

void frmMoxx::cboSerial_Click() {
  // Picking a serial acts like the load button, including its question. The two flags suppress
  // that while the window or a record is being put on screen.
  if (!LoadingForm && !ShowingRecord) cmdLoad_Click();
}

void frmMoxx::optCh1Use_Click() { showCh1Frames(!optCh1Use[0]->isChecked(), currentModel()); }

void frmMoxx::optCh2Use_Click() { showCh2Frames(!optCh2Use[0]->isChecked(), currentModel()); }

void frmMoxx::optStart_Click() { setReserveTimeEnabled(optStartReserve->isChecked()); }

void frmMoxx::chkAlarm_Click() {
  // Both channels are refreshed whichever box was clicked, so code may call this without saying
  // which one changed.
  for (int channel : {1, 2}) channelPanel(channel).enableLimits();
}

void frmMoxx::chkScaling_Click() {
  for (int channel : {1, 2}) channelPanel(channel).enableFactors();
}

void frmMoxx::txtDispComment_LostFocus() { normalizeDispComment(); }

// Decides by the receiving box: serial digits, number keys for limits and factors, anything for
// the rest. False makes eventFilter swallow the key.
bool frmMoxx::keyAllowed(QWidget* box, int key) {
  // An edit field of a list counts as its list.
  if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->parentWidget())
    if (auto* owner = qobject_cast<QComboBox*>(edit->parentWidget())) box = owner;
  // A character code can exceed 16 signed bits: the full-width digit one, 0xFF11 or 65297, would
  // turn into -239 by the cast alone. Clamped, it becomes 32767.
  const auto k = static_cast<int16_t>(std::clamp(key, 0, 0x7fff));
  if (box == cboSerial) {
    if (key < 32) return true;
    // Eight characters still allow a ninth digit; nine do not.
    return isDigitKey(k) && cboSerial->currentText().size() <= 8;
  }
  for (int channel : {1, 2})
    for (QLineEdit* t : channelPanel(channel).numberBoxes())
      if (box == t) return isNumberKey(k);
  return true;
}

bool frmMoxx::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab moves the focus and never reaches a box's key filter.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
      return QDialog::eventFilter(watched, event);
    // Enter converts the comment at once, as leaving the field does, and the key still goes on to
    // Qt.
    if (widget == txtDispComment && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      normalizeDispComment();
      return QDialog::eventFilter(watched, event);
    }
    const QString text = key->text();
    if (!text.isEmpty() && !keyAllowed(widget, text.at(0).unicode())) return true;
  } else if (watched == txtDispComment && event->type() == QEvent::FocusOut) {
    txtDispComment_LostFocus();
  }
  return QDialog::eventFilter(watched, event);
}

void frmMoxx::keyPressEvent(QKeyEvent* event) {
  // No close box: Esc does not close the window either.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// The window closes only through its Cancel and Add buttons.
void frmMoxx::closeEvent(QCloseEvent* event) { event->ignore(); }

// Left empty so that QDialog's own way of rejecting, which Esc uses, cannot end the window;
// cmdCancel_Click and cmdAdd_Click end it through done.
void frmMoxx::reject() {}

// ---- Small routines ----

void frmMoxx::normalizeDispComment() {
  QString text = txtDispComment->text();
  convertDisplayComment(text);
  txtDispComment->setText(text);
}

// Writes MoxxCond and does not look at the controls, so the callers run validateMoxxEditor first.
bool frmMoxx::saveEditedCondition() { return saveMoxxCondition(MoxxCond); }

void frmMoxx::setReserveTimeEnabled(bool flag) {
  for (QComboBox* list : scheduleLists()) list->setEnabled(flag);
  for (QLabel* label : scheduleLabels()) label->setEnabled(flag);
}

// The flag is the enabled state, not the busy state: false locks the window for a transfer and
// true releases it. The release enables controls in general, so those that depend on an option
// must be switched off again afterwards.
void frmMoxx::setEditorBusy(bool flag) {
  setControlsEnabled(this, flag);
  if (flag) restoreDependentEnables();
}

// Only takes away what the present choices forbid: the schedule unless a reserved start is
// selected, the CH1 use options of the short models, and whatever each channel panel adds.
void frmMoxx::restoreDependentEnables() {
  if (!optStartReserve->isChecked()) setReserveTimeEnabled(false);
  if (isShortModel(currentModel())) {
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  for (int channel : {1, 2}) channelPanel(channel).restoreDependentEnables();
}

void frmMoxx::fillEditorSerialList() {
  cboSerial->clear();
  std::array<QString, SerialListMaxLines> entries;
  if (!readSerialList(MoxxSerialListFile, entries)) {
    // Without a readable list the field shows nine zeros, the same value that is left out of the
    // entries below.
    cboSerial->setEditText(QStringLiteral("000000000"));
    return;
  }
  QStringList serials;
  // The bound is tested before the entry is read, and the first empty entry ends the list.
  for (size_t i = 0; i <= 99 && !entries[i].isEmpty(); ++i)
    if (entries[i] != QLatin1String("000000000")) serials << entries[i];
  // The list is kept sorted as text.
  serials.sort();
  cboSerial->addItems(serials);
  if (cboSerial->count() > 0) cboSerial->setCurrentIndex(0);
  // Comes after setCurrentIndex, which would otherwise leave the lowest serial of the list in the
  // field.
  cboSerial->setEditText(serialText9(WexaReg.Serial));
}

void frmMoxx::fillIntervalList(int index) {
  for (const QString& label : IntervalLabel) cboInterval->addItem(label);
  // Valid positions are 0..15; both -1 and 16 select entry 7.
  cboInterval->setCurrentIndex(index < 0 || index > 15 ? 7 : index);
}

// ---- Buttons ----

void frmMoxx::cmdLoad_Click() {
  const auto serial = wholeNumber(cboSerial->currentText(), INT32_MIN, INT32_MAX);
  if (!serial) {
    noticeBox(QStringLiteral("シリアル番号が正しくありません"));
    return;
  }
  // The file is read into a copy before the question is asked: a missing record is reported
  // without a pointless question, and Cancel leaves MoxxCond untouched.
  MoxxCondition loaded = MoxxCond;
  if (!loadMoxxCondition(static_cast<int32_t>(*serial), loaded)) {
    noticeBox(QStringLiteral("現在のシリアル番号に対する測定条件は保存されていません。"));
    return;
  }
  if (platform::messageBox(QStringLiteral("パソコンに保存されている測定条件を読み込みますか？\r\n"
                                          "読込みを行うと未保存の測定条件は破棄されます"),
                           platform::Buttons::OkCancel, platform::Icon::Exclamation, 0,
                           AppTitle) != platform::Answer::Ok)
    return;
  MoxxCond = loaded;
  showMoxxCondition();
}

// Validates, saves, remembers the serial and then sends, in that order, so the kept record matches
// what the logger is sent. The serial enters the list even if sending fails, because its record
// has been saved by then.
void frmMoxx::cmdSend_Click() {
  if (!askYesNoBox(QStringLiteral("設定を送信しますか？"))) return;
  try {
    setScreenBusy(0);
    setEditorBusy(false);
    // A record that cannot be kept is not sent either.
    if (validateMoxxEditor() && saveEditedCondition()) {
      pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
      if (sendMoxxCondition(MoxxCond, status_.get()))
        noticeBox(QStringLiteral("設定を送信しました。"));
    }
  } catch (const std::exception&) {
  }
  // Reached after success, failure and a caught exception alike, since the window would otherwise
  // stay locked. The controls are released last, once the link is drained.
  drainLink();
  setScreenBusy(1);
  setEditorBusy(true);
}

void frmMoxx::runDirectCommand(MoxxDirectCommand which) {
  // Works with the serial typed in the window, not with MoxxCond, and hands over the lock as a
  // callback, so the command itself can lock and release the controls.
  runMoxxDirectCommand(which, cboSerial->currentText(), status_.get(),
                       [this](bool flag) { setEditorBusy(flag); });
}

void frmMoxx::cmdStart_Click() { runDirectCommand(MoxxDirectCommand::Start); }

void frmMoxx::cmdStop_Click() { runDirectCommand(MoxxDirectCommand::Stop); }

void frmMoxx::cmdTime_Click() { runDirectCommand(MoxxDirectCommand::Time); }

void frmMoxx::cmdCancel_Click() {
  if (adapterMode_) {
    // In adapter use the serial is the answer to the caller, and -1 says that no logger was
    // configured.
    MoxxCond.Serial = -1;
    done(QDialog::Rejected);
    return;
  }
  const MoxxCondition kept = MoxxCond;
  MoxxCondition shown = MoxxCond;
  // Controls that cannot be read into a record cannot be compared or saved, so the window closes
  // without a question.
  if (!readMoxxControls(shown)) {
    done(QDialog::Rejected);
    return;
  }
  // True means that nothing was changed: the window closes without asking, and the serial still
  // moves into the recent list.
  if (compareMoxxCondition(kept, shown)) {
    pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
    done(QDialog::Rejected);
    return;
  }
  if (!askYesNoBox(QStringLiteral("設定を保存しますか？"))) {
    done(QDialog::Rejected);
    return;
  }
  // After a Yes, a value that fails validation keeps the window open so that it can be corrected.
  if (!validateMoxxEditor()) return;
  saveEditedCondition();
  pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
  done(QDialog::Accepted);
}

void frmMoxx::cmdAdd_Click() {
  if (!adapterMode_) return;
  // An empty text from checkSerialNumber means a valid serial. The test comes before validation,
  // because the serial also names the file that is saved.
  if (!checkSerialNumber(cboSerial->currentText()).isEmpty()) {
    warnBox(QStringLiteral("シリアル番号の内容が正しくありません"));
    return;
  }
  if (!validateMoxxEditor()) return;
  saveEditedCondition();
  pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
  done(QDialog::Accepted);
}

// Runs the window until it is closed and returns the serial that it leaves in MoxxCond, -1 after
// Cancel in adapter use. frmWexa_status must be set before the call, since the constructor reads
// it.
int32_t showMoxxEditor(QWidget* owner) {
  frmMoxx window(owner);
  platform::execModal(window);
  return MoxxCond.Serial;
}
