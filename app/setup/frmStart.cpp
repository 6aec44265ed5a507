/*
 * Builds the modal window for setting a logger's measurement conditions and turns what its
 * controls show into the LoxxCondition_ record. The constructor first creates and connects the
 * controls, then fills them with texts and defaults and brings up the link window. From then on
 * the handlers for the tabs, the interval and the start options keep the record's Mode and
 * StartType current and show, hide or enable the controls that depend on them.
 * readConditionControls() copies the remaining choices into the record in one go, so the record
 * lags behind the window until it is called. Form_Unload() releases the link and runs once,
 * whether it is reached through Cancel or the destructor.
 */
#include "app/setup/frmStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/ConditionWindowService.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/Tables.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// Designed sizes of the frames (twips); the places inside them are ours.
constexpr int FrameLeft = 240;
constexpr int FrameWidth = 9255;
// The three bands stack without touching: 1200 + 2295 = 3495 ends before 3600, 3600 + 975 = 4575
// before 4680, and 4680 + 3255 = 7935 stays above the tab control's lower edge at 840 + 7215 =
// 8055. Making one taller means moving those below it.
constexpr int CommonTop = 1200;
constexpr int CommonHeight = 2295;
constexpr int CommentTop = 3600;
constexpr int CommentHeight = 975;
constexpr int SettingsTop = 4680;
constexpr int SettingsHeight = 3255;

// The start control: the scheduled time's lists under their labels.
constexpr StartMethodPlaces StartPlaces = {
    {120, 300, 2400, 300},  {120, 720, 2400, 300}, {120, 1140, 2400, 300}, {2640, 300, 3000, 255},
    {2640, 1020, 960, 315}, {2640, 720, 960, 255}, {3720, 1020, 660, 315}, {3720, 720, 660, 255},
    {4500, 1020, 660, 315}, {4500, 720, 660, 255}, {5280, 1020, 660, 315}, {5280, 720, 660, 255},
    {6060, 1020, 660, 315}, {6060, 720, 660, 255}};

// Caption and tooltip of one model tab; a null tip means that Form_Load() sets no tooltip.
struct TabInfo {
  const char* caption;
  const char* tip;
};
// The order is part of the logic: position plus one is the Mode number, and the settings table in
// TabStrip1_Click() uses the same positions. A tab added or moved here has to be matched there and
// in the Mode constants.
constexpr TabInfo Tabs[ModeCount] = {
    {"Lapz-Lufa,Lype", nullptr}, {"Lagi", "CLAMP LOGGER"}, {"Lezo", "AC VOLTAGE LOGGER"},
    {"Liku", "LEAK LOGGER"},     {"Lomi", "PULSE LOGGER"}, {"Luno", "LUX LOGGER"},
    {"Lyro", "PREHEAT LOGGER"},  {"Vesk", nullptr},        {"Vosa,Vuri", nullptr},
};

QGroupBox* frame(QWidget* parent, const char* name, int left, int top, int width, int height) {
  return addControl<QGroupBox>(parent, QString::fromLatin1(name), left, top, width, height);
}

// Radio buttons exclude one another among the children of one parent, so each independent choice
// needs a frame of its own as parent.
QRadioButton* option(QWidget* parent, const QString& name, int left, int top, int width) {
  return addControl<QRadioButton>(parent, name, left, top, width, 300);
}

QCheckBox* check(QWidget* parent, const QString& name, int left, int top, int width) {
  return addControl<QCheckBox>(parent, name, left, top, width, 300);
}

// maxLength also cuts texts set by the program, so a default must fit: "100.0" just fills the 5
// characters of a leak limit, "9999" the 4 of the pulse limit.
QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width,
                   int maxLength) {
  auto* box = addControl<QLineEdit>(parent, name, left, top, width, 315);
  box->setMaxLength(maxLength);
  return box;
}

// The value of a check box as the window stores it: 1 ticked, 0 not.
int16_t boxValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

// The flags ask for a title bar without a close button, which leaves Cancel and the Esc key, the
// latter arriving in reject(). buildControls() has to come first because Form_Load() uses the
// control pointers it sets.
frmStart::frmStart(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmStart"));
  setModal(true);
  buildControls();
  Form_Load();
}

// Covers a window destroyed without Cancel; after Cancel the call returns at once. The child
// controls and Timer1 still exist here, as Qt deletes children only in the base class destructor.
frmStart::~frmStart() { Form_Unload(); }

// Creates the controls with places and names but mostly without texts, which
// initConditionControls() supplies. The signals of the tabs, lists and boxes are connected at the
// end, so that building the controls runs none of their handlers.
void frmStart::buildControls() {
  Label1 = plainLabel(this, QStringLiteral("Label1"), 0, 0, 9600, 300);
  cmdSend = addControl<QPushButton>(this, QStringLiteral("cmdSend"), 2760, 360, 1215, 375);
  cmdCancel = addControl<QPushButton>(this, QStringLiteral("cmdCancel"), 5400, 360, 1215, 375);
  // In a dialog, push buttons are auto-default, so Enter in a text field would press one of them.
  // Switched off, Enter neither starts a send nor closes the window.
  for (QPushButton* b : {cmdSend, cmdCancel}) b->setAutoDefault(false);
  connect(cmdSend, &QPushButton::clicked, this, &frmStart::cmdSend_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmStart::cmdCancel_Click);

  TabStrip1 = addControl<QTabWidget>(this, QStringLiteral("TabStrip1"), 120, 840, 9495, 7215);
  // The pages stay empty and the tab control serves only as a selector. The frames are children of
  // the window, created later and therefore stacked above it, and TabStrip1_Click() decides which
  // are visible.
  for (const TabInfo& t : Tabs) TabStrip1->addTab(new QWidget, QString::fromLatin1(t.caption));

  // Common settings.
  fraCommon = frame(this, "fraCommon", FrameLeft, CommonTop, FrameWidth, CommonHeight);
  fraIntervel = frame(fraCommon, "fraIntervel", 120, 240, 2040, 735);
  cboInterval =
      addControl<QComboBox>(fraIntervel, QStringLiteral("cboInterval"), 120, 300, 1800, 315);
  fraRecordingMethod = frame(fraCommon, "fraRecordingMethod", 120, 1080, 2040, 1095);
  for (int i = 0; i < 2; ++i)
    optRecordingMethod[static_cast<size_t>(i)] =
        option(fraRecordingMethod, QStringLiteral("optRecordingMethod_%1").arg(i), 120,
               300 + 360 * i, 1800);
  // The start options and the year to minute lists are inherited from StartMethodPanel. This call
  // has to precede the connects of the optStart buttons below.
  buildStartMethod(frame(fraCommon, "fraStartMethod_1", 2280, 240, 6855, 1935), StartPlaces);

  // Comment.
  fraComment = frame(this, "fraComment", FrameLeft, CommentTop, FrameWidth, CommentHeight);
  chkComment = check(fraComment, QStringLiteral("chkComment"), 120, 240, 4500);
  txtComment = textBox(fraComment, QStringLiteral("txtComment"), 120, 570, 5400, 20);

  // Clamp logger.
  fraLagi = frame(this, "fraLagi", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  rfaMode = frame(fraLagi, "rfaMode", 120, 240, 2400, 975);
  optAveOff = option(rfaMode, QStringLiteral("optAveOff"), 120, 300, 2160);
  optAveOn = option(rfaMode, QStringLiteral("optAveOn"), 120, 600, 2160);
  fraCh = frame(fraLagi, "fraCh", 120, 1320, 2400, 735);
  chkCh1 = check(fraCh, QStringLiteral("chkCh1"), 120, 300, 960);
  chkCh2 = check(fraCh, QStringLiteral("chkCh2"), 1200, 300, 960);
  fraCh1Range = frame(fraLagi, "fraCh1Range", 2640, 240, 2200, 975);
  optCh1500A = option(fraCh1Range, QStringLiteral("optCh1500A"), 120, 300, 1900);
  optCh150A = option(fraCh1Range, QStringLiteral("optCh150A"), 120, 600, 1900);
  rfaCh2Range = frame(fraLagi, "rfaCh2Range", 2640, 1320, 2200, 975);
  optCH2500A = option(rfaCh2Range, QStringLiteral("optCH2500A"), 120, 300, 1900);
  optCh250A = option(rfaCh2Range, QStringLiteral("optCh250A"), 120, 600, 1900);
  rfaCh1Limit = frame(fraLagi, "rfaCh1Limit", 4960, 240, 4175, 1455);
  fraCh2Limit = frame(fraLagi, "fraCh2Limit", 4960, 1740, 4175, 1455);
  chkCh1Alarm = check(rfaCh1Limit, QStringLiteral("chkCh1Alarm"), 120, 270, 2000);
  chkCh1AlarmOn = check(rfaCh1Limit, QStringLiteral("chkCh1AlarmOn"), 2160, 270, 1900);
  lblCH1Hi = plainLabel(rfaCh1Limit, QStringLiteral("lblCH1Hi"), 120, 690, 2000, 255);
  txtCh1Hi = textBox(rfaCh1Limit, QStringLiteral("txtCh1Hi"), 2160, 660, 900, 5);
  lbCh1Lo = plainLabel(rfaCh1Limit, QStringLiteral("lbCh1Lo"), 120, 1050, 2000, 255);
  txtCh1Lo = textBox(rfaCh1Limit, QStringLiteral("txtCh1Lo"), 2160, 1020, 900, 5);
  chkCh2Alarm = check(fraCh2Limit, QStringLiteral("chkCh2Alarm"), 120, 270, 2000);
  chkCh2AlarmOn = check(fraCh2Limit, QStringLiteral("chkCh2AlarmOn"), 2160, 270, 1900);
  lblCh2Hi = plainLabel(fraCh2Limit, QStringLiteral("lblCh2Hi"), 120, 690, 2000, 255);
  txtCh2Hi = textBox(fraCh2Limit, QStringLiteral("txtCh2Hi"), 2160, 660, 900, 5);
  lblCh2Lo = plainLabel(fraCh2Limit, QStringLiteral("lblCh2Lo"), 120, 1050, 2000, 255);
  txtCh2Lo = textBox(fraCh2Limit, QStringLiteral("txtCh2Lo"), 2160, 1020, 900, 5);

  // AC voltage logger.
  fraLezo = frame(this, "fraLezo", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  Frame4 = frame(fraLezo, "Frame4", 120, 240, 2400, 975);
  optLezoAveOff = option(Frame4, QStringLiteral("optLezoAveOff"), 120, 300, 2160);
  optLezoAveOn = option(Frame4, QStringLiteral("optLezoAveOn"), 120, 600, 2160);

  // Leak logger.
  fraLiku = frame(this, "fraLiku", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  fraLikumode = frame(fraLiku, "fraLikumode", 120, 240, 2400, 975);
  optLikuMax = option(fraLikumode, QStringLiteral("optLikuMax"), 120, 300, 2160);
  optLikuAve = option(fraLikumode, QStringLiteral("optLikuAve"), 120, 600, 2160);
  fraLikuSpeed = frame(fraLiku, "fraLikuSpeed", 120, 1320, 2400, 975);
  for (int i = 0; i < 2; ++i)
    optLikuSpeed[static_cast<size_t>(i)] =
        option(fraLikuSpeed, QStringLiteral("optLikuSpeed_%1").arg(i), 120, 300 + 300 * i, 2160);
  fraLikuch = frame(fraLiku, "fraLikuch", 120, 2400, 2400, 735);
  chkLikuCh1 = check(fraLikuch, QStringLiteral("chkLikuCh1"), 120, 300, 960);
  chkLikuCh2 = check(fraLikuch, QStringLiteral("chkLikuCh2"), 1200, 300, 960);
  // One pass per channel, index 0 for CH1 and 1 for CH2. The alarm frames start at 240 and 1740,
  // and 1740 + 1455 = 3195 still fits the 3255 height of fraLiku.
  for (int i = 0; i < 2; ++i) {
    const auto k = static_cast<size_t>(i);
    fraLikuRange[k] = addControl<QGroupBox>(fraLiku, QStringLiteral("fraLikuRange_%1").arg(i), 2640,
                                            240 + 1080 * i, 2200, 975);
    // Has to be a reference: the buttons created below are stored through it into the member
    // array. Object names count channels from 1 but ranges from 0, so i = 1, r = 0 gives
    // optLikuCh2Range_0.
    auto& ranges = i == 0 ? optLikuCh1Range : optLikuCh2Range;
    for (int r = 0; r < 2; ++r)
      ranges[static_cast<size_t>(r)] =
          option(fraLikuRange[k], QStringLiteral("optLikuCh%1Range_%2").arg(i + 1).arg(r), 120,
                 300 + 300 * r, 1900);
    fraLikuAlarm[k] = addControl<QGroupBox>(fraLiku, QStringLiteral("fraLikuAlarm_%1").arg(i), 4960,
                                            240 + 1500 * i, 4175, 1455);
    chkLikuAlarm[k] =
        check(fraLikuAlarm[k], QStringLiteral("chkLikuAlarm_%1").arg(i), 120, 270, 2000);
    chkLikuAlarmOn[k] =
        check(fraLikuAlarm[k], QStringLiteral("chkLikuAlarmOn_%1").arg(i), 2160, 270, 1900);
    lblLikuHi[k] =
        plainLabel(fraLikuAlarm[k], QStringLiteral("lblLikuHi_%1").arg(i), 120, 690, 2000, 255);
    txtLikuHi[k] =
        textBox(fraLikuAlarm[k], QStringLiteral("txtLikuHi_%1").arg(i), 2160, 660, 900, 5);
    lblLikuLo[k] =
        plainLabel(fraLikuAlarm[k], QStringLiteral("lblLikuLo_%1").arg(i), 120, 1050, 2000, 255);
    txtLikuLo[k] =
        textBox(fraLikuAlarm[k], QStringLiteral("txtLikuLo_%1").arg(i), 2160, 1020, 900, 5);
  }

  // Pulse logger.
  fraLomi = frame(this, "fraLomi", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  fraLomiFilter = frame(fraLomi, "fraLomiFilter", 120, 240, 5400, 975);
  for (int i = 0; i < 2; ++i)
    optLomiFilter[static_cast<size_t>(i)] =
        option(fraLomiFilter, QStringLiteral("optLomiFilter_%1").arg(i), 120, 300 + 300 * i, 5100);
  fraLomiAlarm = frame(fraLomi, "fraLomiAlarm", 120, 1320, 4175, 1095);
  chkLomiAlarm = check(fraLomiAlarm, QStringLiteral("chkLomiAlarm"), 120, 270, 2000);
  chkLomiAlarmOn = check(fraLomiAlarm, QStringLiteral("chkLomiAlarmOn"), 2160, 270, 1900);
  lblLomiHi = plainLabel(fraLomiAlarm, QStringLiteral("lblLomiHi"), 120, 690, 2000, 255);
  txtLomiHi = textBox(fraLomiAlarm, QStringLiteral("txtLomiHi"), 2160, 660, 900, 4);

  // Lux logger.
  fraLuno = frame(this, "fraLuno", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  fraLunoRange = frame(fraLuno, "fraLunoRange", 120, 240, 2400, 1335);
  for (int i = 0; i < 3; ++i)
    optLunoRange[static_cast<size_t>(i)] =
        option(fraLunoRange, QStringLiteral("optLunoRange_%1").arg(i), 120, 300 + 300 * i, 2160);

  // Preheat logger.
  fraLyro = frame(this, "fraLyro", FrameLeft, SettingsTop, FrameWidth, SettingsHeight);
  fraLyroPreheat = frame(fraLyro, "fraLyroPreheat", 120, 240, 2400, 735);
  cboLyroPreheat =
      addControl<QComboBox>(fraLyroPreheat, QStringLiteral("cboLyroPreheat"), 120, 300, 2160, 315);
  fraLyroRange = frame(fraLyro, "fraLyroRange", 2640, 240, 2400, 1635);
  for (int i = 0; i < 4; ++i)
    optLyroRange[static_cast<size_t>(i)] =
        option(fraLyroRange, QStringLiteral("optLyroRange_%1").arg(i), 120, 300 + 300 * i, 2160);

  // The base tabs' notices (placed by initConditionControls).
  for (QPlainTextEdit** notice : {&txtVesk, &txtVosa}) {
    auto* box = addControl<QPlainTextEdit>(
        this, notice == &txtVesk ? QStringLiteral("txtVesk") : QStringLiteral("txtVosa"));
    box->setFrameShape(QFrame::NoFrame);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = box->palette();
    // Gives the text background the colour of a button face, so the read-only box blends into the
    // window and only its red text stands out.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Text, Qt::red);
    box->setPalette(pal);
    box->hide();
    *notice = box;
  }
  Picture1 = plainLabel(this, QStringLiteral("Picture1"));
  Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Picture1->resize(Picture1->sizeHint());
  Picture1->hide();

  Timer1 = new platform::ClockTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Ends the wait in waitOnTimer1(), which polls this flag.
  connect(Timer1, &platform::ClockTimer::timeout, this, [this] { WaitDone = true; });

  // Handlers of the controls.
  connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
  // currentIndexChanged also fires when the program moves the list, so the setCurrentIndex() calls
  // in this class run cboInterval_Click() too.
  connect(cboInterval, &QComboBox::currentIndexChanged, this, [this] { cboInterval_Click(); });
  // clicked, unlike toggled, is not emitted by setChecked(). Code that selects a start option
  // itself has to call the matching handler, as initConditionControls() does for optStartNon.
  connect(optStartReserve, &QRadioButton::clicked, this, &frmStart::optStartReserve_Click);
  connect(optStartNow, &QRadioButton::clicked, this, &frmStart::optStartNow_Click);
  connect(optStartNon, &QRadioButton::clicked, this, &frmStart::optStartNon_Click);
  connect(chkComment, &QCheckBox::toggled, this, [this] { chkComment_Click(); });
  // Both boxes of a channel are connected because the limit fields depend on the two ticks
  // together.
  for (QCheckBox* b : {chkCh1Alarm, chkCh1AlarmOn, chkCh2Alarm, chkCh2AlarmOn})
    connect(b, &QCheckBox::toggled, this, [this] { enableClampAlarmControls(); });
  for (size_t i = 0; i < 2; ++i)
    for (QCheckBox* b : {chkLikuAlarm[i], chkLikuAlarmOn[i]})
      connect(b, &QCheckBox::toggled, this, [this] { enableLeakAlarmControls(); });
  for (QCheckBox* b : {chkLomiAlarm, chkLomiAlarmOn})
    connect(b, &QCheckBox::toggled, this, [this] { enablePulseAlarmControls(); });
}

// Runs once, from the constructor. The controls get their defaults before the link window is
// brought up.
void frmStart::Form_Load() {
  // All six settings frames stand in one place; the window's designed size.
  for (QGroupBox* f : {fraLezo, fraLiku, fraLomi, fraLuno, fraLyro})
    f->move(twipsToPixelsX(FrameLeft), fraLagi->y());
  setFixedSize(twipsToPixelsX(9800), twipsToPixelsY(8500));
  fraLagi->raise();

  initNumberList();
  initConditionControls();
  // Tabs count from 0 and modes from 1, so the first tab gives Mode 1.
  LoxxCondition_.Mode = static_cast<int16_t>(TabStrip1->currentIndex() + 1);

  setWindowTitle(QStringLiteral("Setting measurement conditions."));
  Label1->setText(
      QStringLiteral("Select a model to set measurement conditions in and execute sending."));
  cmdSend->setText(QStringLiteral("Send"));
  cmdCancel->setText(QStringLiteral("Cancel"));
  for (int i = 0; i < ModeCount; ++i)
    if (Tabs[i].tip != nullptr) TabStrip1->setTabToolTip(i, QString::fromLatin1(Tabs[i].tip));

  // Loading the link window must start no download.
  AutoStartLoad = 0;
  // Called for its effect, and after AutoStartLoad has been cleared. Form_Unload() is the
  // counterpart that unloads the link window again.
  linkWindow();
}

// Sets texts and defaults, then brings the dependent controls into line with them. Each option
// group must end up with one button checked: readConditionControls() tests the buttons in turn and
// takes the last choice when none of those tested is checked, so an empty group would pass for a
// real selection.
void frmStart::initConditionControls() {
  // The controls have their fonts from the moment they are made (FormLayout);
  // here they take their places.
  placeTwips(Picture1, FrameLeft + 100, CommentTop, 480, 480);
  for (QPlainTextEdit* notice : {txtVesk, txtVosa})
    placeTwips(notice, FrameLeft + 600, CommentTop + 400, 8400, 600);

  fraCommon->setTitle(QStringLiteral("common settings"));
  fraIntervel->setTitle(QStringLiteral("Recording interval"));
  fraRecordingMethod->setTitle(QStringLiteral("Recording method"));
  optRecordingMethod[0]->setText(QStringLiteral("One time"));
  optRecordingMethod[1]->setText(QStringLiteral("Endless"));
  optRecordingMethod[0]->setChecked(true);
  setStartMethodTexts({QStringLiteral("Start control"), QStringLiteral("Do not set."),
                       QStringLiteral("Quick start"), QStringLiteral("Start time scheduling"),
                       QStringLiteral("Scheduled time"), QStringLiteral("year"),
                       QStringLiteral("month"), QStringLiteral("day"), QStringLiteral("hour"),
                       QStringLiteral("minute")});
  fraComment->setTitle(QStringLiteral("Comments"));
  chkComment->setText(QStringLiteral("Sets comments in LOGGER."));

  fraLagi->setTitle(QStringLiteral("Lagi settings"));
  rfaMode->setTitle(QStringLiteral("Recording mode"));
  optAveOff->setText(QStringLiteral("Instantaneous value"));
  optAveOn->setText(QStringLiteral("Average value"));
  optAveOff->setChecked(true);
  fraCh->setTitle(QStringLiteral("Measurement Channel"));
  chkCh1->setText(QStringLiteral("CH1"));
  chkCh2->setText(QStringLiteral("CH2"));
  chkCh1->setChecked(true);
  chkCh2->setChecked(true);
  fraCh1Range->setTitle(QStringLiteral("CH1 display range"));
  rfaCh2Range->setTitle(QStringLiteral("CH2 display range of"));
  // The higher range is the default for both clamp channels; it agrees with the upper limit of 500
  // entered below.
  for (QRadioButton* o : {optCh1500A, optCH2500A}) {
    o->setText(QStringLiteral("500A"));
    o->setChecked(true);
  }
  for (QRadioButton* o : {optCh150A, optCh250A}) o->setText(QStringLiteral("50A"));
  rfaCh1Limit->setTitle(QStringLiteral("CH1 Alarm value"));
  fraCh2Limit->setTitle(QStringLiteral("CH2 Alarm value"));
  for (QCheckBox* b : {chkCh1Alarm, chkCh2Alarm}) b->setText(QStringLiteral("Change alarm value"));
  for (QCheckBox* b : {chkCh1AlarmOn, chkCh2AlarmOn}) b->setText(QStringLiteral("Activate alarm"));
  for (QLabel* l : {lblCH1Hi, lblCh2Hi}) l->setText(QStringLiteral("Upper limit [A]"));
  for (QLabel* l : {lbCh1Lo, lblCh2Lo}) l->setText(QStringLiteral("Lower limit [A]"));
  for (QLineEdit* t : {txtCh1Hi, txtCh2Hi}) t->setText(QStringLiteral("500"));
  for (QLineEdit* t : {txtCh1Lo, txtCh2Lo}) t->setText(QStringLiteral("0"));

  fraLezo->setTitle(QStringLiteral("Lezo settings"));
  Frame4->setTitle(QStringLiteral("Recording mode"));
  optLezoAveOff->setText(QStringLiteral("Instantaneous value"));
  optLezoAveOn->setText(QStringLiteral("Average value"));
  optLezoAveOff->setChecked(true);

  fraLiku->setTitle(QStringLiteral("Liku settings"));
  fraLikumode->setTitle(QStringLiteral("Recording mode"));
  optLikuMax->setText(QStringLiteral("Maximum value"));
  optLikuAve->setText(QStringLiteral("Average value"));
  optLikuMax->setChecked(true);
  fraLikuSpeed->setTitle(QStringLiteral("Measurement interval"));
  optLikuSpeed[0]->setText(QStringLiteral("0.2sec"));
  optLikuSpeed[1]->setText(QStringLiteral("1sec"));
  optLikuSpeed[1]->setChecked(true);
  fraLikuch->setTitle(QStringLiteral("Measurement Channel"));
  chkLikuCh1->setText(QStringLiteral("CH1"));
  chkLikuCh2->setText(QStringLiteral("CH2"));
  chkLikuCh1->setChecked(true);
  chkLikuCh2->setChecked(true);
  for (size_t i = 0; i < 2; ++i) {
    fraLikuRange[i]->setTitle(i == 0 ? QStringLiteral("CH1 range") : QStringLiteral("CH2 range"));
    auto& ranges = i == 0 ? optLikuCh1Range : optLikuCh2Range;
    // Index 0 is the lower range and is stored as 0 in the record. The default upper limit of
    // 100.0 below agrees with this range; changing the range does not rewrite the limit.
    ranges[0]->setText(QStringLiteral("100mA"));
    ranges[1]->setText(QStringLiteral("1000mA"));
    ranges[0]->setChecked(true);
    fraLikuAlarm[i]->setTitle(i == 0 ? QStringLiteral("CH1 Alarm value")
                                     : QStringLiteral("CH2 Alarm value"));
    chkLikuAlarm[i]->setText(QStringLiteral("Change alarm value"));
    chkLikuAlarmOn[i]->setText(QStringLiteral("Activate alarm"));
    lblLikuHi[i]->setText(QStringLiteral("Upper limit [mA]"));
    txtLikuHi[i]->setText(QStringLiteral("100.0"));
    lblLikuLo[i]->setText(QStringLiteral("Lower limit [mA]"));
    txtLikuLo[i]->setText(QStringLiteral("0"));
  }

  fraLomi->setTitle(QStringLiteral("Lomi settings"));
  fraLomiFilter->setTitle(QStringLiteral("Filter"));
  optLomiFilter[0]->setText(QStringLiteral("Voltage input"));
  optLomiFilter[1]->setText(QStringLiteral("Mechanical terminal input (Relay, Switch)"));
  optLomiFilter[0]->setChecked(true);
  fraLomiAlarm->setTitle(QStringLiteral("Alarm value"));
  chkLomiAlarm->setText(QStringLiteral("Change alarm value"));
  chkLomiAlarmOn->setText(QStringLiteral("Activate alarm"));
  lblLomiHi->setText(QStringLiteral("Upper limit"));
  txtLomiHi->setText(QStringLiteral("9999"));

  fraLuno->setTitle(QStringLiteral("Luno settings"));
  fraLunoRange->setTitle(QStringLiteral("Range"));
  optLunoRange[0]->setText(QStringLiteral("2000 lx"));
  optLunoRange[1]->setText(QStringLiteral("20000 lx"));
  optLunoRange[2]->setText(QStringLiteral("200000 lx"));
  optLunoRange[0]->setChecked(true);

  fraLyro->setTitle(QStringLiteral("Lyro settings"));
  fraLyroPreheat->setTitle(QStringLiteral("Preheat time"));
  fraLyroRange->setTitle(QStringLiteral("Range"));
  optLyroRange[0]->setText(QStringLiteral("50mV"));
  optLyroRange[1]->setText(QStringLiteral("500mV"));
  optLyroRange[2]->setText(QStringLiteral("5V"));
  optLyroRange[3]->setText(QStringLiteral("50V"));
  optLyroRange[0]->setChecked(true);

  txtVesk->setPlainText(QString());
  txtVosa->setPlainText(
      QStringLiteral("'1 day' is able to be set up with interval setting in Lomi.\r\n"
                     "You must not transmit this setting to logger other than Lomi by using Vosa "
                     "or Vuri."));

  // Has to run before the loop below, which reads IntervalLabel. The positions in that list
  // matter: index 0 is treated as '1 sec' and index 15 as '1 day' throughout this class.
  initIntervalTable();
  {
    // Filling the list is no choice of the user's.
    const QSignalBlocker quiet(cboInterval);
    // The first addItem() on an empty list makes index 0 current. Unblocked, that would run
    // cboInterval_Click(), for which index 0 is a choice that can raise a warning.
    cboInterval->clear();
    for (const QString& label : IntervalLabel) cboInterval->addItem(label);
  }
  // Done after the blocker is gone, so the handler sees this change. Index 1 passes on every tab,
  // since only 0 and 15 are ever refused.
  cboInterval->setCurrentIndex(1);

  fillScheduleCombos();

  optStartNon->setChecked(true);
  // setChecked() emits no clicked signal, so the handler is called by hand to store StartNotSet,
  // on which the state of the schedule lists depends.
  optStartNon_Click();
  enableScheduleCombos();
  // The alarm boxes start unticked and have sent no toggled signal yet, so these three calls
  // establish the initial disabled state of their fields.
  enableClampAlarmControls();
  enableLeakAlarmControls();
  enablePulseAlarmControls();

  // Needed before PreheatLabel is read. The list positions must go on matching PreheatNo, which
  // readConditionControls() indexes with the selected position.
  initPreheatTable();
  cboLyroPreheat->clear();
  for (const QString& label : PreheatLabel) cboLyroPreheat->addItem(label);
  cboLyroPreheat->setCurrentIndex(0);

  // The current tab has not changed since the signal was connected, so the first tab's view has to
  // be set up by a direct call.
  TabStrip1_Click();
  // Matches chkComment, which starts unticked and reports only later changes.
  txtComment->setEnabled(false);
}

// Fills the lists before selecting from them. The year range is built from the preset's own year
// rather than a separate clock reading, so a preset that falls after New Year still agrees with
// the list.
void frmStart::fillScheduleCombos() {
  const DateParts t = scheduledStartPreset(linkNow());
  fillScheduleLists(t.year, t.year + 5);
  selectScheduleTime(t.year, t);
}

// Hides everything that depends on the tab, then shows what the new one needs. The hiding comes
// first because the model frames share one place.
void frmStart::TabStrip1_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{fraLagi, fraLezo, fraLiku, fraLomi, fraLuno,
                                                    fraLyro, txtVesk, txtVosa, Picture1})
    w->hide();
  const int16_t mode = static_cast<int16_t>(TabStrip1->currentIndex() + 1);
  // Indexed by mode - 1: mode 2, the second tab, picks settings[1], which is fraLagi. A null entry
  // marks a tab without settings of its own. With no current tab, currentIndex() is -1 and mode is
  // 0, which the range test below keeps out of the table.
  QGroupBox* settings[ModeCount] = {nullptr, fraLagi, fraLezo, fraLiku, fraLomi,
                                    fraLuno, fraLyro, nullptr, nullptr};
  if (mode >= 1 && mode <= ModeCount && settings[mode - 1] != nullptr) {
    settings[mode - 1]->show();
    settings[mode - 1]->raise();
  }
  // The tabs after ModePreheat are the communication bases; the place of the comment frame is left
  // to their notices.
  fraComment->setVisible(mode <= ModePreheat);
  if (mode == ModeVosaVuri) showOneDayNotice();
  // Stored before the interval is moved, because setCurrentIndex() below runs cboInterval_Click(),
  // which takes the mode from the record.
  LoxxCondition_.Mode = mode;

  // The interval moves to one the tab allows, without a message.
  fixingInterval_ = true;
  // Applies the same limits as cboInterval_Click(), so both places have to change together. Going
  // from Lomi with '1 day' (15) to Luno, for example, moves the list to 14; going from Lagi with
  // '1 sec' (0) to Vesk moves it to 1.
  const int shown = cboInterval->currentIndex();
  if (shown == 0 && (mode == ModeLapzLype || mode == ModeVesk))
    cboInterval->setCurrentIndex(1);
  else if (shown == 15 && mode != ModePulse && mode != ModeVosaVuri)
    cboInterval->setCurrentIndex(14);
  // The signal is delivered within setCurrentIndex(), so the handler has already run when the flag
  // is cleared.
  fixingInterval_ = false;
}

// Refuses an interval the current tab does not allow: it warns, then moves to the neighbouring
// entry. Index 0 is refused for Lapz-Lufa, Lype and Vesk, index 15 for all but Lomi and Vosa,
// Vuri.
void frmStart::cboInterval_Click() {
  const int16_t mode = LoxxCondition_.Mode;
  const int shown = cboInterval->currentIndex();
  if (!fixingInterval_) {
    if (shown == 0 && (mode == ModeLapzLype || mode == ModeVesk)) {
      warnBox(QStringLiteral(
          "'1 sec' is not able to be set up with interval setting in Lapz-Lufa or Vesk."));
      // Runs this handler again from inside itself; the inner pass finds index 1, which is
      // allowed, and shows no second warning.
      cboInterval->setCurrentIndex(1);
    } else if (shown == 15 && mode != ModePulse && mode != ModeVosaVuri) {
      warnBox(
          QStringLiteral("'1 day' is able to be set up with interval setting in Lomi or Vosa, "
                         "Vuri."));
      cboInterval->setCurrentIndex(14);
    }
  }
  // The notice follows the interval while the base tab is open. showOneDayNotice() reads the list
  // afresh, since shown may be outdated after a correction.
  if (LoxxCondition_.Mode == ModeVosaVuri) showOneDayNotice();
}

// Shows or hides text and icon together, for index 15 ('1 day') only. Callers check first that the
// Vosa, Vuri tab is current; for other tabs TabStrip1_Click() does the hiding.
void frmStart::showOneDayNotice() {
  const bool oneDay = cboInterval->currentIndex() == 15;
  txtVosa->setVisible(oneDay);
  Picture1->setVisible(oneDay);
  if (oneDay) {
    txtVosa->raise();
    Picture1->raise();
  }
}

// As in the two handlers below, StartType is stored first because enableScheduleCombos() decides
// by the record and not by the buttons.
void frmStart::optStartReserve_Click() {
  LoxxCondition_.StartType = StartScheduled;
  enableScheduleCombos();
}

void frmStart::optStartNow_Click() {
  LoxxCondition_.StartType = StartQuick;
  enableScheduleCombos();
}

void frmStart::optStartNon_Click() {
  LoxxCondition_.StartType = StartNotSet;
  enableScheduleCombos();
}

void frmStart::chkComment_Click() { txtComment->setEnabled(chkComment->isChecked()); }

// The lists can be edited only for a scheduled start. Disabling them leaves their selection alone,
// so it is back when the user returns to that option.
void frmStart::enableScheduleCombos() {
  const bool on = LoxxCondition_.StartType == StartScheduled;
  for (QComboBox* list : scheduleLists()) list->setEnabled(on);
}

namespace {

// Two-stage dependency of an alarm: the "activate" box needs "change" ticked, and the limit fields
// need both. Clearing "change" locks the whole row but leaves the "activate" tick as it was, so
// ticking "change" again restores the former state.
void enableAlarmRow(QCheckBox* change, QCheckBox* on, std::initializer_list<QLineEdit*> texts) {
  on->setEnabled(change->isChecked());
  const bool editable = change->isChecked() && on->isChecked();
  for (QLineEdit* t : texts) t->setEnabled(editable);
}

}  // namespace

void frmStart::enableClampAlarmControls() {
  enableAlarmRow(chkCh1Alarm, chkCh1AlarmOn, {txtCh1Hi, txtCh1Lo});
  enableAlarmRow(chkCh2Alarm, chkCh2AlarmOn, {txtCh2Hi, txtCh2Lo});
}

void frmStart::enableLeakAlarmControls() {
  for (size_t i = 0; i < 2; ++i)
    enableAlarmRow(chkLikuAlarm[i], chkLikuAlarmOn[i], {txtLikuHi[i], txtLikuLo[i]});
}

// The pulse alarm has an upper limit only, hence a single field in the row.
void frmStart::enablePulseAlarmControls() {
  enableAlarmRow(chkLomiAlarm, chkLomiAlarmOn, {txtLomiHi});
}

// Takes a snapshot of the controls. Mode is not read here, as TabStrip1_Click() keeps it. Settings
// of all models are copied, whichever tab is open, so a reader of the record has to pick the part
// that belongs to Mode.
void frmStart::readConditionControls() {
  LoxxCondition& c = LoxxCondition_;
  const int shown = cboInterval->currentIndex();
  // The codes do not follow the list order: entry 0 ('1 sec') becomes 14 and entry 15 ('1 day')
  // stays 15, while entries 1 to 14 become 0 to 13. With nothing selected (-1), std::max lifts the
  // index to 1 and the code is 0.
  c.IntervalCode = static_cast<int16_t>(shown == 0    ? 14
                                        : shown == 15 ? 15
                                                      : std::max(shown, 1) - 1);
  c.RecMethod = optRecordingMethod[0]->isChecked() ? 0 : 1;
  c.StartType = optStartNon->isChecked()   ? StartNotSet
                : optStartNow->isChecked() ? StartQuick
                                           : StartScheduled;
  // The date and time are read even when the lists are disabled, so they mean something only
  // together with StartScheduled.
  c.StartYear = wholeValue(cboYear->currentText());
  c.StartMonth = wholeValue(cboMonth->currentText());
  c.StartDay = wholeValue(cboDay->currentText());
  c.StartHour = wholeValue(cboHour->currentText());
  c.StartMinute = wholeValue(cboMinute->currentText());
  c.CommentChange = chkComment->isChecked();
  // Text typed before the box was unticked stays in the field but is kept out of the record.
  c.CommentText = c.CommentChange ? txtComment->text() : QString();
  c.AcAve = optLezoAveOff->isChecked() ? 0 : 1;
  c.ClampAve = optAveOff->isChecked() ? 0 : 1;
  c.ClampCh1.Used = boxValue(chkCh1);
  c.ClampCh2.Used = boxValue(chkCh2);
  // The clamp ranges are stored as 1 for 500A and 0 for 50A, the reverse of their order on screen;
  // the leak ranges further down use 0 for the upper button.
  c.ClampCh1.Range = optCh1500A->isChecked() ? 1 : 0;
  c.ClampCh2.Range = optCH2500A->isChecked() ? 1 : 0;
  // Only the wish to change the alarm is recorded here; the "activate" tick and the limit texts
  // are not read by this method.
  c.ClampCh1.AlarmChange = boxValue(chkCh1Alarm);
  c.ClampCh2.AlarmChange = boxValue(chkCh2Alarm);
  c.LeakMode = optLikuMax->isChecked() ? 0 : 1;
  c.LeakSpeed = optLikuSpeed[0]->isChecked() ? LeakSpeedFast : 0;
  c.LeakCh1.Used = boxValue(chkLikuCh1);
  c.LeakCh2.Used = boxValue(chkLikuCh2);
  c.LeakCh1.Range = optLikuCh1Range[0]->isChecked() ? 0 : 1;
  c.LeakCh2.Range = optLikuCh2Range[0]->isChecked() ? 0 : 1;
  c.LeakCh1.AlarmChange = boxValue(chkLikuAlarm[0]);
  c.LeakCh2.AlarmChange = boxValue(chkLikuAlarm[1]);
  c.PulseFilter = optLomiFilter[0]->isChecked() ? 0 : 1;
  c.PulseAlarmChange = boxValue(chkLomiAlarm);
  // 0, 1 and 2 stand for 2000, 20000 and 200000 lx.
  c.LuxRange = optLunoRange[0]->isChecked() ? 0 : optLunoRange[1]->isChecked() ? 1 : 2;
  // An empty selection gives -1, which the clamp turns into 0, so the table access below stays
  // within PreheatNo.
  const int preheat = std::clamp(cboLyroPreheat->currentIndex(), 0, PreheatCount - 1);
  c.PreheatTime = PreheatNo[static_cast<size_t>(preheat)];
  c.PreheatRange = optLyroRange[0]->isChecked()   ? 0
                   : optLyroRange[1]->isChecked() ? 1
                   : optLyroRange[2]->isChecked() ? 2
                                                  : 3;
}

// Blocks the caller but not the window: events go on being handled until the timer sets WaitDone.
// Timer and flag are shared members, so one wait must end before another begins.
void frmStart::waitOnTimer1(int ms) {
  Timer1->stop();
  Timer1->setInterval(ms);
  // Cleared while the timer is stopped; a true left over from an earlier wait would end this one
  // immediately.
  WaitDone = false;
  Timer1->start();
  platform::waitUntil([this] { return WaitDone; });
  // Keeps the timer from firing again after the wait has ended.
  Timer1->stop();
}

void frmStart::cmdCancel_Click() {
  Form_Unload();
  // Names the base version on purpose: this class's reject() calls cmdCancel_Click(), so an
  // unqualified call would recurse without end.
  QDialog::reject();
}

// Qt calls this for Esc and when a visible dialog is asked to close. Going through
// cmdCancel_Click() gives these ways out the same clean-up as the button.
void frmStart::reject() {
  // No closing while a send runs (its controls are disabled then).
  if (sending_) return;
  cmdCancel_Click();
}

// Cancel and the destructor both come here; the flag lets the second call return before it touches
// the port or the link window again.
void frmStart::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  // Either condition is enough: with CommPortUsb selected the close is called even if
  // isCommPortOpen() reports no open port.
  if (isCommPortOpen() || CommPortNo == CommPortUsb) linkEngine().RS_CommCloseVesk();
  unloadLinkWindow();
}

namespace {

// Adapter that lets callers open this window through ConditionWindowService without knowing
// frmStart.
class ConditionWindow final : public ConditionWindowService {
 public:
  // The window lives on the stack, so execModal() must not return before it is closed. Each call
  // builds a new one with the defaults; choices from an earlier opening are not kept.
  void showConditionWindow(QWidget* owner) override {
    frmStart window(owner);
    platform::execModal(window);
  }
};

}  // namespace

void installConditionWindow() {
  // Static because only its address is handed over: the object has to outlive this function. A
  // repeated call would pass the same object again.
  static ConditionWindow service;
  installConditionWindowService(&service);
}
