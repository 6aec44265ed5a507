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
#include <cmath>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamily/MoxxDirectCommands.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/secondfamily/core/DisplayComment.h"
#include "app/secondfamily/core/MoxxCommandText.h"
#include "app/secondfamily/core/SecondFamilyFiles.h"
#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "app/secondfamily/core/SecondFamilyRecords.h"
#include "app/secondfamily/core/SerialCheck.h"
#include "app/secondfamily/core/SerialLists.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

constexpr int16_t ModelMazo = 20;
constexpr int16_t ModelMebu = 21;
constexpr int16_t ModelMipo = 22;
constexpr int16_t ModelMotu = 23;
constexpr int16_t ModelMuvi = 24;

constexpr int IntervalOneDay = 15;
constexpr int Interval60Min = 14;

// The channel panels' height once the window is set up, and the place of
// their inner frames (ours to choose).
constexpr int PanelHeight = 3800;
constexpr int InnerLeft = 120;
constexpr int InnerWidth = 4215;
constexpr int UseTop = 240;
constexpr int RangeTop = 780;
constexpr int ModeTop = 1200;
constexpr int CommentTop = 1620;
constexpr int AlarmTop = 2040;
constexpr int ScalingTop = 2820;

void warn(const QString& text) {
  platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
}

void notice(const QString& text) {
  platform::messageBox(text, platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
}

bool askYesNo(const QString& text) {
  return platform::messageBox(text, platform::Buttons::YesNo, platform::Icon::None, 0, AppTitle) ==
         platform::Answer::Yes;
}

bool isShortModel(int16_t model) {
  return model == ModelMebu || model == ModelMipo || model == ModelMuvi;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
  return addControl<QGroupBox>(parent, QString::fromLatin1(name), caption, left, top, width,
                               height);
}

QFrame* inner(QWidget* parent, const char* name, int top, int height) {
  auto* f =
      addControl<QFrame>(parent, QString::fromLatin1(name), InnerLeft, top, InnerWidth, height);
  f->setFrameShape(QFrame::Box);
  return f;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int left,
                     int top, int width) {
  return addControl<QRadioButton>(parent, name, caption, left, top, width, 300);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height) {
  QLabel* l = plainLabel(parent, name, text);
  placeTwips(l, left, top, width, height);
  return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int maxLength) {
  auto* box = addControl<QLineEdit>(parent, QString::fromLatin1(name), left, top, width, 315);
  box->setMaxLength(maxLength);
  return box;
}

QComboBox* list(QWidget* parent, const char* name, int left, int top, int width,
                bool editable = false) {
  auto* box = addControl<QComboBox>(parent, QString::fromLatin1(name), left, top, width, 300);
  if (editable) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A number is typed digit by digit: the list never completes it (a
    // recent serial would fill in another logger's number, the first reserve
    // year would stand for the second one typed).
    box->setCompleter(nullptr);
  }
  return box;
}

// The model list, which tells the window when its list is about to drop
// down (the window remembers the model shown then).
class ModelList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

// A list's position when it holds that many entries; otherwise the list is
// left as it is.
void setPosition(QComboBox* box, int position) {
  if (position >= 0 && position < box->count()) box->setCurrentIndex(position);
}

// A text's whole number (rounded, halves to even) when it is a complete
// number that fits the range.
std::optional<int64_t> wholeNumber(const QString& text, int64_t low, int64_t high) {
  if (!isMoxxNumber(text)) return std::nullopt;
  const double v = std::nearbyint(moxxLeadingNumber(text));
  if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high))) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace

frmMoxx::frmMoxx(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmMoxx"));
  setModal(true);
  adapterMode_ = frmWexa_status;
  buildControls();
  status_ = std::make_unique<LabelStatusLine>(Label2);
  Form_Load();
}

frmMoxx::~frmMoxx() = default;

void frmMoxx::buildControls() {
  setWindowTitle(QStringLiteral("Form1"));

  // The grey left panel behind the buttons.
  txtBackGround = addControl<QLineEdit>(this, QStringLiteral("txtBackGround"), 0, 0, 2055, 7335);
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

  fraStartMethod =
      frame(this, "fraStartMethod", QStringLiteral("スタート制御"), 2160, 960, 9135, 1215);
  optStartNon = option(fraStartMethod, QStringLiteral("optStartNon"), QStringLiteral("記録停止"),
                       240, 240, 1815);
  optStartNow = option(fraStartMethod, QStringLiteral("optStartNow"),
                       QStringLiteral("即時スタート"), 240, 540, 1815);
  optStartReserve = option(fraStartMethod, QStringLiteral("optStartReserve"),
                           QStringLiteral("予約スタート"), 240, 840, 1815);
  lblReserveTime =
      plainLabel(fraStartMethod, QStringLiteral("lblReserveTime"), QStringLiteral("予約時刻"));
  placeTwips(lblReserveTime, 2160, 600, 975, 240);
  cboYear = list(fraStartMethod, "cboYear", 3240, 540, 900, true);
  lblYear = plainLabel(fraStartMethod, QStringLiteral("lblYear"), QStringLiteral("年"));
  placeTwips(lblYear, 4170, 600, 255, 240);
  cboMonth = list(fraStartMethod, "cboMonth", 4500, 540, 660, true);
  lblMonth = plainLabel(fraStartMethod, QStringLiteral("lblMonth"), QStringLiteral("月"));
  placeTwips(lblMonth, 5190, 600, 255, 240);
  cboDay = list(fraStartMethod, "cboDay", 5520, 540, 660, true);
  lblDay = plainLabel(fraStartMethod, QStringLiteral("lblDay"), QStringLiteral("日"));
  placeTwips(lblDay, 6210, 600, 255, 240);
  cboHour = list(fraStartMethod, "cboHour", 6540, 540, 660, true);
  lblHour = plainLabel(fraStartMethod, QStringLiteral("lblHour"), QStringLiteral("時"));
  placeTwips(lblHour, 7230, 600, 255, 240);
  cboMinute = list(fraStartMethod, "cboMinute", 7560, 540, 660, true);
  lblMinute = plainLabel(fraStartMethod, QStringLiteral("lblMinute"), QStringLiteral("分"));
  placeTwips(lblMinute, 8250, 600, 255, 240);

  fraDisp = frame(this, "fraDisp", QStringLiteral("表示制御"), 2160, 2280, 9135, 615);
  optDisp[0] = option(fraDisp, QStringLiteral("optDisp_0"), QStringLiteral("常に表示しない"), 240,
                      240, 2400);
  optDisp[1] =
      option(fraDisp, QStringLiteral("optDisp_1"), QStringLiteral("常に表示する"), 2880, 240, 2400);
  optDisp[2] =
      option(fraDisp, QStringLiteral("optDisp_2"), QStringLiteral("省電力モード"), 5520, 240, 2400);

  // The channel panels: the same inner frames in both, CH1 with the filter.
  fraCh1Conf = frame(this, "fraCh1Conf", QStringLiteral("CH1設定"), 2160, 3000, 4455, 6015);
  fraCh2Conf = frame(this, "fraCh2Conf", QStringLiteral("fraCh2Conf"), 6840, 3000, 4455, 6015);
  const QString unused = QStringLiteral("使用しない");
  const QString range = QStringLiteral("レンジ設定");
  const QString mode = QStringLiteral("記録モード");
  const QString comment = QStringLiteral("コメント");
  const QString alarm = QStringLiteral("アラームを使う");
  const QString scaling = QStringLiteral("スケーリングを使う");
  const QString formula = QStringLiteral("（測定値＝実測値×A＋B）");

  fraCh1Use = inner(fraCh1Conf, "fraCh1Use", UseTop, 495);
  optCh1Use[0] = option(fraCh1Use, QStringLiteral("optCh1Use_0"), unused, 0, 0, 1335);
  optCh1Use[1] =
      option(fraCh1Use, QStringLiteral("optCh1Use_1"), QStringLiteral("温度"), 1395, 0, 1335);
  Line2 = addControl<QFrame>(fraCh1Use, QStringLiteral("Line2"), 0, 420, InnerWidth, 15);
  Line2->setFrameShape(QFrame::HLine);
  fraCh1Range = inner(fraCh1Conf, "fraCh1Range", RangeTop, 375);
  lblCh1Range = label(fraCh1Range, QStringLiteral("lblCh1Range"), range, 0, 60, 1215, 240);
  cboCh1Range = list(fraCh1Range, "cboCh1Range", 1275, 0, 2055);
  fraCh1Mode = inner(fraCh1Conf, "fraCh1Mode", ModeTop, 375);
  lblCh1Mode = label(fraCh1Mode, QStringLiteral("lblCh1Mode"), mode, 0, 60, 1215, 240);
  cboCh1Mode = list(fraCh1Mode, "cboCh1Mode", 1275, 0, 2055);
  fraCh1Comment = inner(fraCh1Conf, "fraCh1Comment", CommentTop, 375);
  lblCh1Comment = label(fraCh1Comment, QStringLiteral("lblCh1Comment"), comment, 0, 60, 1215, 240);
  txtCh1Comment = textBox(fraCh1Comment, "txtCh1Comment", 1275, 0, 2895, 20);
  fraCh1Alarm = inner(fraCh1Conf, "fraCh1Alarm", AlarmTop, 735);
  chkCh1AlarmOn =
      addControl<QCheckBox>(fraCh1Alarm, QStringLiteral("chkCh1AlarmOn"), alarm, 0, 0, 2415, 300);
  lblCH1Hi =
      label(fraCh1Alarm, QStringLiteral("lblCH1Hi"), QStringLiteral("上限値"), 240, 420, 735, 240);
  txtCh1Hi = textBox(fraCh1Alarm, "txtCh1Hi", 975, 375, 1095, 6);
  txtCh1Hi->setText(QStringLiteral("500"));
  lblCh1Lo =
      label(fraCh1Alarm, QStringLiteral("lblCh1Lo"), QStringLiteral("下限値"), 2190, 420, 735, 240);
  txtCh1Lo = textBox(fraCh1Alarm, "txtCh1Lo", 2925, 375, 1095, 6);
  txtCh1Lo->setText(QStringLiteral("0"));
  fraCh1Scaling = inner(fraCh1Conf, "fraCh1Scaling", ScalingTop, 915);
  chkCh1Scaling = addControl<QCheckBox>(fraCh1Scaling, QStringLiteral("chkCh1Scaling"), scaling, 0,
                                        0, 2415, 300);
  lblScaling[0] =
      label(fraCh1Scaling, QStringLiteral("lblScaling_0"), QStringLiteral("A"), 240, 375, 255, 240);
  txtCh1Scaling[0] = textBox(fraCh1Scaling, "txtCh1Scaling_0", 495, 330, 1095, 6);
  lblScaling[1] = label(fraCh1Scaling, QStringLiteral("lblScaling_1"), QStringLiteral("B"), 1830,
                        375, 255, 240);
  txtCh1Scaling[1] = textBox(fraCh1Scaling, "txtCh1Scaling_1", 2085, 330, 1095, 6);
  lblScaling[2] =
      label(fraCh1Scaling, QStringLiteral("lblScaling_2"), formula, 240, 660, 3900, 240);
  fraFilter = inner(fraCh1Conf, "fraFilter", ModeTop, 375);
  lblFilter = label(fraFilter, QStringLiteral("lblFilter"), QStringLiteral("フィルタ設定"), 0, 60,
                    1215, 240);
  cboFilter = list(fraFilter, "cboFilter", 1275, 0, 2895);

  fraCh2Use = inner(fraCh2Conf, "fraCh2Use", UseTop, 495);
  optCh2Use[0] = option(fraCh2Use, QStringLiteral("optCh2Use_0"), unused, 0, 0, 1335);
  optCh2Use[1] =
      option(fraCh2Use, QStringLiteral("optCh2Use_1"), QStringLiteral("温度"), 1395, 0, 1335);
  optCh2Use[2] =
      option(fraCh2Use, QStringLiteral("optCh2Use_2"), QStringLiteral("湿度"), 2790, 0, 1335);
  Line3 = addControl<QFrame>(fraCh2Use, QStringLiteral("Line3"), 0, 420, InnerWidth, 15);
  Line3->setFrameShape(QFrame::HLine);
  fraCh2Range = inner(fraCh2Conf, "fraCh2Range", RangeTop, 375);
  lblCh2Range = label(fraCh2Range, QStringLiteral("lblCh2Range"), range, 0, 60, 1215, 240);
  cboCh2Range = list(fraCh2Range, "cboCh2Range", 1275, 0, 2055);
  fraCh2Mode = inner(fraCh2Conf, "fraCh2Mode", ModeTop, 375);
  lblCh2Mode = label(fraCh2Mode, QStringLiteral("lblCh2Mode"), mode, 0, 60, 1215, 240);
  cboCh2Mode = list(fraCh2Mode, "cboCh2Mode", 1275, 0, 2055);
  fraCh2Comment = inner(fraCh2Conf, "fraCh2Comment", CommentTop, 375);
  lblCh2Comment = label(fraCh2Comment, QStringLiteral("lblCh2Comment"), comment, 0, 60, 1215, 240);
  txtCh2Comment = textBox(fraCh2Comment, "txtCh2Comment", 1275, 0, 2895, 20);
  fraCh2Alarm = inner(fraCh2Conf, "fraCh2Alarm", AlarmTop, 735);
  chkCh2AlarmOn =
      addControl<QCheckBox>(fraCh2Alarm, QStringLiteral("chkCh2AlarmOn"), alarm, 0, 0, 2415, 300);
  lblCh2Hi =
      label(fraCh2Alarm, QStringLiteral("lblCh2Hi"), QStringLiteral("上限値"), 240, 420, 735, 240);
  txtCh2Hi = textBox(fraCh2Alarm, "txtCh2Hi", 975, 375, 1095, 6);
  lblCh2Lo =
      label(fraCh2Alarm, QStringLiteral("lblCh2Lo"), QStringLiteral("下限値"), 2190, 420, 735, 240);
  txtCh2Lo = textBox(fraCh2Alarm, "txtCh2Lo", 2925, 375, 1095, 6);
  fraCh2Scaling = inner(fraCh2Conf, "fraCh2Scaling", ScalingTop, 915);
  chkCh2Scaling = addControl<QCheckBox>(fraCh2Scaling, QStringLiteral("chkCh2Scaling"), scaling, 0,
                                        0, 2415, 300);
  lblScaling[3] =
      label(fraCh2Scaling, QStringLiteral("lblScaling_3"), QStringLiteral("A"), 240, 375, 255, 240);
  txtCh2Scaling[0] = textBox(fraCh2Scaling, "txtCh2Scaling_0", 495, 330, 1095, 6);
  lblScaling[4] = label(fraCh2Scaling, QStringLiteral("lblScaling_4"), QStringLiteral("B"), 1830,
                        375, 255, 240);
  txtCh2Scaling[1] = textBox(fraCh2Scaling, "txtCh2Scaling_1", 2085, 330, 1095, 6);
  lblScaling[5] =
      label(fraCh2Scaling, QStringLiteral("lblScaling_5"), formula, 240, 660, 3900, 240);

  Label1 = plainLabel(this, QStringLiteral("Label1"), 2160, 6960, 6000, 240);
  Label1->hide();
  Label2 = plainLabel(this, QStringLiteral("Label2"), QStringLiteral("Label2"));
  placeTwips(Label2, 8280, 7080, 3135, 240);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2->setEnabled(false);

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
  for (QComboBox* c : {cboSerial, cboYear, cboMonth, cboDay, cboHour, cboMinute})
    watchTypedKeys(c, this);
  for (QLineEdit* t : {txtCh1Hi, txtCh1Lo, txtCh1Scaling[0], txtCh1Scaling[1], txtCh2Hi, txtCh2Lo,
                       txtCh2Scaling[0], txtCh2Scaling[1], txtDispComment})
    t->installEventFilter(this);
}

void frmMoxx::Form_Load() {
  LoadingForm = true;
  cboSerial->setEnabled(true);
  cboKind->setEnabled(true);

  if (!adapterMode_) {
    // The logger used last, when its record is kept.
    QString line = readSerialListLine(0, MoxxSerialListFile);
    if (line.isEmpty()) line = QStringLiteral("0");
    const auto serial = wholeNumber(line, 0, 999999999);
    MoxxCondition loaded = MoxxCond;
    if (serial && loadMoxxCondition(static_cast<int32_t>(*serial), loaded)) {
      MoxxCond = loaded;
      WexaReg.Serial = static_cast<int32_t>(*serial);
    }
    if (MoxxCond.Serial == 0) defaultMoxxCondition(MoxxCond);
  } else if (MoxxCond.Serial != 0) {
    // Configure a listed logger: its kept record, with serial and model fixed.
    MoxxCondition loaded = MoxxCond;
    if (loadMoxxCondition(MoxxCond.Serial, loaded)) {
      MoxxCond = loaded;
      cboSerial->setEnabled(false);
      cboKind->setEnabled(false);
    }
  } else {
    defaultMoxxCondition(MoxxCond);
  }

  for (QFrame* f :
       {fraCh1Use, fraCh2Use, fraCh1Range, fraCh2Range, fraCh1Mode, fraCh2Mode, fraCh1Scaling,
        fraCh2Scaling, fraFilter, fraCh1Alarm, fraCh2Alarm, fraCh1Comment, fraCh2Comment})
    f->setFrameShape(QFrame::NoFrame);

  // The editor's set-up.
  setFormFont(this);
  // The window is 11445 twips wide and 7840 high with its title bar; what
  // is left for its contents is lower by the title bar, so that the status
  // line at the bottom right still shows whole.
  setFixedSize(twipsToPixelsX(11445), twipsToPixelsY(7440));
  for (QGroupBox* panel : {fraCh1Conf, fraCh2Conf})
    placeTwips(panel, panel == fraCh1Conf ? 2160 : 6840, 3000, 4455, PanelHeight);
  placeTwips(fraFilter, InnerLeft, RangeTop, InnerWidth, 375);
  initNumberList();
  initIntervalTable();
  chkCh1AlarmOn->setEnabled(true);
  chkCh2AlarmOn->setEnabled(true);
  chkAlarm_Click();
  initMoxxTables();
  fillEditorSerialList();
  cboKind->clear();
  cboKind->addItems({QStringLiteral("Mazo HUMIDITY"), QStringLiteral("Mebu DC VOLTAGE"),
                     QStringLiteral("Mipo PULSE LOGGER"), QStringLiteral("Motu CLAMP LOGGER"),
                     QStringLiteral("Muvi AC VOLTAGE")});
  cboFilter->clear();
  cboFilter->addItems({QStringLiteral("電子式接点入力(電圧入力)"),
                       QStringLiteral("機械式接点入力(リレー,スイッチ等)")});
  cboInterval->clear();
  for (const QString& label : IntervalLabel) cboInterval->addItem(label);
  showMoxxCondition();

  LoadingForm = false;
}

int16_t frmMoxx::currentModel() const {
  const int position = cboKind->currentIndex();
  return position >= 0 && position <= 4 ? static_cast<int16_t>(position + ModelMazo) : ModelMazo;
}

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
  if (model != ModelMotu && model != ModelMuvi) return;
  cboCh1Mode->clear();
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
    selectOption(optCh1Use[1]);
    selectOption(model == ModelMazo ? optCh2Use[2] : optCh2Use[1]);
  } else {
    selectOption(optCh1Use[1]);
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  modelGuard_ = false;
}

void frmMoxx::cboInterval_Click() {
  if (intervalGuard_) return;
  intervalGuard_ = true;
  if (cboInterval->currentIndex() == IntervalOneDay && cboKind->currentIndex() != 2) {
    warn(QStringLiteral("'1 day' is able to be set up with interval setting in Mipo."));
    cboInterval->setCurrentIndex(Interval60Min);
  }
  intervalGuard_ = false;
}

void frmMoxx::cboSerial_Click() {
  if (!LoadingForm && !ShowingRecord) cmdLoad_Click();
}

void frmMoxx::optCh1Use_Click() { showCh1Frames(!optCh1Use[0]->isChecked(), currentModel()); }

void frmMoxx::optCh2Use_Click() { showCh2Frames(!optCh2Use[0]->isChecked(), currentModel()); }

void frmMoxx::optStart_Click() { setReserveTimeEnabled(optStartReserve->isChecked()); }

void frmMoxx::chkAlarm_Click() {
  txtCh1Hi->setEnabled(chkCh1AlarmOn->isChecked());
  txtCh1Lo->setEnabled(chkCh1AlarmOn->isChecked());
  txtCh2Hi->setEnabled(chkCh2AlarmOn->isChecked());
  txtCh2Lo->setEnabled(chkCh2AlarmOn->isChecked());
}

void frmMoxx::chkScaling_Click() {
  for (QLineEdit* t : txtCh1Scaling) t->setEnabled(chkCh1Scaling->isChecked());
  for (QLineEdit* t : txtCh2Scaling) t->setEnabled(chkCh2Scaling->isChecked());
}

void frmMoxx::txtDispComment_LostFocus() { normalizeDispComment(); }

bool frmMoxx::keyAllowed(QWidget* box, int key) {
  // An edit field of a list counts as its list.
  if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->parentWidget())
    if (auto* owner = qobject_cast<QComboBox*>(edit->parentWidget())) box = owner;
  const auto k = static_cast<int16_t>(std::clamp(key, 0, 0x7fff));
  auto digits = [k](QComboBox* c, int16_t maxLen) {
    return checkDigitKey(k, static_cast<int16_t>(c->currentText().size()), maxLen,
                         static_cast<int16_t>(c->lineEdit()->selectedText().size()));
  };
  if (box == cboYear) return digits(cboYear, 4);
  if (box == cboMonth || box == cboDay || box == cboHour || box == cboMinute)
    return digits(static_cast<QComboBox*>(box), 2);
  if (box == cboSerial) {
    if (key < 32) return true;
    return isDigitKey(k) && cboSerial->currentText().size() <= 8;
  }
  for (QLineEdit* t : {txtCh1Hi, txtCh1Lo, txtCh1Scaling[0], txtCh1Scaling[1], txtCh2Hi, txtCh2Lo,
                       txtCh2Scaling[0], txtCh2Scaling[1]})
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

void frmMoxx::reject() {}

// ---- Record and controls ----

void frmMoxx::showMoxxCondition() {
  ShowingRecord = true;
  const MoxxCondition& r = MoxxCond;
  const int16_t model = r.Model >= ModelMazo && r.Model <= ModelMuvi ? r.Model : ModelMazo;

  cboKind->setCurrentIndex(model - ModelMazo);
  cboKind_Click();
  cboSerial->setEditText(r.Serial == 0 ? QString() : serialText9(r.Serial));
  if (r.Interval >= 0 && r.Interval < cboInterval->count()) {
    cboInterval->setCurrentIndex(r.Interval);
    cboInterval_Click();
  }
  optRecordingMethod[r.RecMethod != 0 ? 1 : 0]->setChecked(true);
  layoutForModel(r.Model, r.Ch1Use, r.Ch2Use);
  if (isShortModel(r.Model)) {
    MoxxCond.Ch1Use = 1;
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  selectOption(r.Ch1Use == 1 ? optCh1Use[1] : optCh1Use[0]);
  selectOption(r.Ch2Use == 1 ? optCh2Use[1] : r.Ch2Use == 2 ? optCh2Use[2] : optCh2Use[0]);
  selectOption(r.StartMode == 1 ? optStartNow : r.StartMode == 2 ? optStartReserve : optStartNon);
  fillReserveDateLists();
  txtDispComment->setText(fixedTextValue(r.DispComment));
  txtCh1Comment->setText(fixedTextValue(r.Ch[0].Comment));
  txtCh2Comment->setText(fixedTextValue(r.Ch[1].Comment));
  optDisp[r.DispMode == 0 ? 0 : r.DispMode == 1 ? 1 : 2]->setChecked(true);

  showAlarmValues();
  setChecked(chkCh1AlarmOn, r.Ch[0].AlarmOn != 0);
  setChecked(chkCh2AlarmOn, r.Ch[1].AlarmOn != 0);
  showScalingValues();
  for (int c = 0; c < 2; ++c) {
    QCheckBox* box = c == 0 ? chkCh1Scaling : chkCh2Scaling;
    // A check box takes 0 or 1; any other value leaves it as it was.
    if (r.Ch[c].ScaleOn == 0 || r.Ch[c].ScaleOn == 1) box->setChecked(r.Ch[c].ScaleOn == 1);
    for (QLineEdit* t : c == 0 ? txtCh1Scaling : txtCh2Scaling) t->setEnabled(r.Ch[c].ScaleOn != 0);
  }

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
    setPosition(cboCh1Mode, r.Ch[0].Mode == 3 ? 2 : r.Ch[0].Mode);
    setPosition(cboCh2Mode, r.Ch[1].Mode == 3 ? 2 : r.Ch[1].Mode);
  } else if (r.Model == ModelMuvi) {
    setPosition(cboCh1Mode, r.Ch[0].Mode);
  }
  ShowingRecord = false;
}

void frmMoxx::showAlarmValues() {
  const auto show = [](QLineEdit* box, int16_t mantissa, int16_t code) {
    // A code outside 0..3 leaves the box as it was.
    if (const auto text = moxxValueText(mantissa, code)) box->setText(*text);
  };
  show(txtCh1Hi, MoxxCond.Ch[0].AlarmHi, MoxxCond.Ch[0].AlarmHiDec);
  show(txtCh1Lo, MoxxCond.Ch[0].AlarmLo, MoxxCond.Ch[0].AlarmLoDec);
  show(txtCh2Hi, MoxxCond.Ch[1].AlarmHi, MoxxCond.Ch[1].AlarmHiDec);
  show(txtCh2Lo, MoxxCond.Ch[1].AlarmLo, MoxxCond.Ch[1].AlarmLoDec);
}

void frmMoxx::showScalingValues() {
  const auto show = [](QLineEdit* box, int16_t mantissa, int16_t code) {
    if (const auto text = moxxValueText(mantissa, code)) box->setText(*text);
  };
  show(txtCh1Scaling[0], MoxxCond.Ch[0].ScaleA, MoxxCond.Ch[0].ScaleADec);
  show(txtCh1Scaling[1], MoxxCond.Ch[0].ScaleB, MoxxCond.Ch[0].ScaleBDec);
  show(txtCh2Scaling[0], MoxxCond.Ch[1].ScaleA, MoxxCond.Ch[1].ScaleADec);
  show(txtCh2Scaling[1], MoxxCond.Ch[1].ScaleB, MoxxCond.Ch[1].ScaleBDec);
}

void frmMoxx::fillReserveDateLists() {
  // Now, seconds dropped, plus ten minutes.
  DateParts t = splitDate(linkNow());
  t.second = 0;
  t = splitDate(addSeconds(makeDateTime(t), 600.0));
  for (QComboBox* c : {cboYear, cboMonth, cboDay, cboHour, cboMinute}) c->clear();

  // A kept year the calendar cannot show counts as none.
  const int kept =
      MoxxCond.ReserveYear >= 1 && MoxxCond.ReserveYear <= 9999 ? MoxxCond.ReserveYear : 0;
  const int first = kept != 0 && kept < t.year ? kept : t.year;
  const int last = std::max(t.year + 2, kept);
  for (int y = first; y <= last; ++y)
    cboYear->addItem(QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')));
  cboMinute->addItem(NumberStr[0]);
  cboHour->addItem(NumberStr[0]);
  for (int i = 1; i <= 59; ++i) {
    const QString& text = NumberStr[static_cast<size_t>(i)];
    cboMinute->addItem(text);
    if (i < 13) cboMonth->addItem(text);
    if (i < 24) cboHour->addItem(text);
    if (i < 32) cboDay->addItem(text);
  }
  if (kept != 0) {
    setPosition(cboYear, kept - first);
    setPosition(cboMonth, MoxxCond.ReserveMonth - 1);
    setPosition(cboDay, MoxxCond.ReserveDay - 1);
    setPosition(cboHour, MoxxCond.ReserveHour);
    setPosition(cboMinute, MoxxCond.ReserveMinute);
  } else {
    setPosition(cboYear, 0);
    setPosition(cboMonth, t.month - 1);
    setPosition(cboDay, t.day - 1);
    setPosition(cboHour, t.hour);
    setPosition(cboMinute, t.minute);
  }
}

bool frmMoxx::readMoxxControls(MoxxCondition& record) {
  // Everything is read into a copy first: a field that cannot be read leaves
  // the record as it was.
  MoxxCondition r = record;
  defaultMoxxCondition(r);

  const auto serial = wholeNumber(cboSerial->currentText(), INT32_MIN, INT32_MAX);
  if (!serial) {
    warn(QStringLiteral("シリアル番号が正しくありません"));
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
    r.ChUsage = r.Ch1Use != 0 && r.Ch2Use != 0 ? 0 : r.Ch1Use != 0 ? 1 : 2;
  }

  std::array<int16_t, 5> reserve{};
  const std::array<QComboBox*, 5> reserveLists{cboYear, cboMonth, cboDay, cboHour, cboMinute};
  for (size_t i = 0; i < reserve.size(); ++i) {
    const auto value = wholeNumber(reserveLists[i]->currentText(), INT16_MIN, INT16_MAX);
    if (!value) {
      warn(QStringLiteral("予約時刻の設定内容に問題があります。"));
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

  // A value pair from a box. A value whose digits do not fit the 16-bit
  // mantissa (a scaling factor from 32768 up, which no check limits) cannot
  // be kept: the reading stops there without a word, and the action that
  // asked for it does nothing.
  const auto encode = [](QLineEdit* box, int16_t& mantissa, int16_t& code) {
    const auto v = encodeMoxxValue(box->text());
    if (!v) return false;
    mantissa = v->mantissa;
    code = v->code;
    return true;
  };
  for (int c = 0; c < 2; ++c) {
    MoxxChannel& ch = r.Ch[static_cast<size_t>(c)];
    ch.Comment =
        makeFixedText((c == 0 ? txtCh1Comment : txtCh2Comment)->text().left(20), MoxxCommentWidth);
    QComboBox* modeList = c == 0 ? cboCh1Mode : cboCh2Mode;
    if (c == 0 && model == ModelMipo)
      ch.Mode = cboFilter->currentIndex() == 0 ? 4 : 5;
    else if (model == ModelMotu)
      ch.Mode = static_cast<int16_t>(modeList->currentIndex() == 2 ? 3 : modeList->currentIndex());
    else if (c == 0 && model == ModelMuvi)
      ch.Mode = static_cast<int16_t>(cboCh1Mode->currentIndex());
    else
      ch.Mode = 0;

    const auto& factors = c == 0 ? txtCh1Scaling : txtCh2Scaling;
    if ((c == 0 ? chkCh1Scaling : chkCh2Scaling)->isChecked()) {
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
    if ((c == 0 ? chkCh1AlarmOn : chkCh2AlarmOn)->isChecked()) {
      ch.AlarmOn = 1;
      if (!encode(c == 0 ? txtCh1Hi : txtCh2Hi, ch.AlarmHi, ch.AlarmHiDec)) return false;
      if (!(c == 0 && model == ModelMipo) &&
          !encode(c == 0 ? txtCh1Lo : txtCh2Lo, ch.AlarmLo, ch.AlarmLoDec))
        return false;
    }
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

bool frmMoxx::validateMoxxEditor() {
  if (!checkScheduleDate(this)) return false;
  const QString serial = cboSerial->currentText();
  if (serial.size() != 9) {
    warn(QStringLiteral("シリアル番号は9桁で入力してください。"));
    return false;
  }
  // Nine characters are not yet a serial: nothing is kept or sent for one
  // that is not nine digits (or is all zeros).
  if (const QString m = checkSerialNumber(serial); !m.isEmpty()) {
    warn(m);
    return false;
  }
  if (const QString m = checkDispCommentChars(txtDispComment->text()); !m.isEmpty()) {
    warn(m);
    return false;
  }
  if (optCh1Use[1]->isChecked()) {
    if (const QString m = checkChCommentComma(txtCh1Comment->text()); !m.isEmpty()) {
      warn(m);
      return false;
    }
  }
  if (!optCh2Use[0]->isChecked()) {
    if (const QString m = checkChCommentComma(txtCh2Comment->text()); !m.isEmpty()) {
      warn(m);
      return false;
    }
  }
  const int16_t model = currentModel();
  if ((model == ModelMazo || model == ModelMotu) && optCh1Use[0]->isChecked() &&
      optCh2Use[0]->isChecked()) {
    warn(QStringLiteral("CH設定で、両CHとも「使用しない」設定になっています。"));
    return false;
  }
  if (!checkAlarmLimits()) return false;
  // The scaling factors have no range of their own: only a value that does
  // not fit its field stops the reading below.
  if (cboInterval->currentIndex() == IntervalOneDay && cboKind->currentIndex() != 2) {
    warn(QStringLiteral("記録間隔[１日]を使用できるのは、Mipo パルスロガーだけです。"));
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
      warn(moxxRangeMessage(name + QStringLiteral("の設定内容に問題があります。")));
      return false;
    }
    if (!moxxValueInRange(box->text())) {
      warn(moxxRangeMessage(name + QStringLiteral("が設定範囲を超えています。")));
      return false;
    }
  }
  return true;
}

bool checkPairNumbersFirst(const BoxPair& p) {
  for (int i = 0; i < 2; ++i) {
    if (!isMoxxNumber((i == 0 ? p.first : p.second)->text())) {
      warn(moxxRangeMessage((i == 0 ? p.firstName : p.secondName) +
                            QStringLiteral("の設定内容に問題があります。")));
      return false;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!moxxValueInRange((i == 0 ? p.first : p.second)->text())) {
      warn(moxxRangeMessage((i == 0 ? p.firstName : p.secondName) +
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

void frmMoxx::normalizeDispComment() {
  QString text = txtDispComment->text();
  convertDisplayComment(text);
  txtDispComment->setText(text);
}

bool frmMoxx::saveEditedCondition() { return saveMoxxCondition(MoxxCond); }

void frmMoxx::setReserveTimeEnabled(bool flag) {
  for (QWidget* w : std::initializer_list<QWidget*>{cboYear, cboMonth, cboDay, cboHour, cboMinute,
                                                    lblYear, lblDay, lblMonth, lblHour, lblMinute})
    w->setEnabled(flag);
}

void frmMoxx::setEditorBusy(bool flag) {
  setControlsEnabled(this, flag);
  if (flag) restoreDependentEnables();
}

void frmMoxx::restoreDependentEnables() {
  if (!optStartReserve->isChecked()) setReserveTimeEnabled(false);
  if (isShortModel(currentModel())) {
    optCh1Use[0]->setEnabled(false);
    optCh1Use[1]->setEnabled(false);
  }
  const auto disableShown = [](std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* b : boxes)
      if (!b->isHidden()) b->setEnabled(false);
  };
  if (!fraCh1Alarm->isHidden() && !chkCh1AlarmOn->isChecked()) disableShown({txtCh1Hi, txtCh1Lo});
  if (!fraCh2Alarm->isHidden() && !chkCh2AlarmOn->isChecked()) disableShown({txtCh2Hi, txtCh2Lo});
  if (!fraCh1Scaling->isHidden() && !chkCh1Scaling->isChecked())
    disableShown({txtCh1Scaling[0], txtCh1Scaling[1]});
  if (!fraCh2Scaling->isHidden() && !chkCh2Scaling->isChecked())
    disableShown({txtCh2Scaling[0], txtCh2Scaling[1]});
}

void frmMoxx::fillEditorSerialList() {
  cboSerial->clear();
  std::array<QString, SerialListMaxLines> entries;
  if (!readSerialList(MoxxSerialListFile, entries)) {
    cboSerial->setEditText(QStringLiteral("000000000"));
    return;
  }
  QStringList serials;
  for (size_t i = 0; i <= 99 && !entries[i].isEmpty(); ++i)
    if (entries[i] != QLatin1String("000000000")) serials << entries[i];
  // The list is kept sorted as text.
  serials.sort();
  cboSerial->addItems(serials);
  if (cboSerial->count() > 0) cboSerial->setCurrentIndex(0);
  cboSerial->setEditText(serialText9(WexaReg.Serial));
}

void frmMoxx::fillIntervalList(int index) {
  for (const QString& label : IntervalLabel) cboInterval->addItem(label);
  cboInterval->setCurrentIndex(index < 0 || index > 15 ? 7 : index);
}

// ---- Buttons ----

void frmMoxx::cmdLoad_Click() {
  const auto serial = wholeNumber(cboSerial->currentText(), INT32_MIN, INT32_MAX);
  if (!serial) {
    notice(QStringLiteral("シリアル番号が正しくありません"));
    return;
  }
  MoxxCondition loaded = MoxxCond;
  if (!loadMoxxCondition(static_cast<int32_t>(*serial), loaded)) {
    notice(QStringLiteral("現在のシリアル番号に対する測定条件は保存されていません。"));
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

void frmMoxx::cmdSend_Click() {
  if (!askYesNo(QStringLiteral("設定を送信しますか？"))) return;
  try {
    setScreenBusy(0);
    setEditorBusy(false);
    // A record that cannot be kept is not sent either.
    if (validateMoxxEditor() && saveEditedCondition()) {
      pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
      if (sendMoxxCondition(MoxxCond, status_.get()))
        notice(QStringLiteral("設定を送信しました。"));
    }
  } catch (const std::exception&) {
  }
  drainLink();
  setScreenBusy(1);
  setEditorBusy(true);
}

void frmMoxx::runDirectCommand(MoxxDirectCommand which) {
  runMoxxDirectCommand(which, cboSerial->currentText(), status_.get(),
                       [this](bool flag) { setEditorBusy(flag); });
}

void frmMoxx::cmdStart_Click() { runDirectCommand(MoxxDirectCommand::Start); }

void frmMoxx::cmdStop_Click() { runDirectCommand(MoxxDirectCommand::Stop); }

void frmMoxx::cmdTime_Click() { runDirectCommand(MoxxDirectCommand::Time); }

void frmMoxx::cmdCancel_Click() {
  if (adapterMode_) {
    MoxxCond.Serial = -1;
    done(QDialog::Rejected);
    return;
  }
  const MoxxCondition kept = MoxxCond;
  MoxxCondition shown = MoxxCond;
  if (!readMoxxControls(shown)) {
    done(QDialog::Rejected);
    return;
  }
  if (compareMoxxCondition(kept, shown)) {
    pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
    done(QDialog::Rejected);
    return;
  }
  if (!askYesNo(QStringLiteral("設定を保存しますか？"))) {
    done(QDialog::Rejected);
    return;
  }
  if (!validateMoxxEditor()) return;
  saveEditedCondition();
  pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
  done(QDialog::Accepted);
}

void frmMoxx::cmdAdd_Click() {
  if (!adapterMode_) return;
  if (!checkSerialNumber(cboSerial->currentText()).isEmpty()) {
    warn(QStringLiteral("シリアル番号の内容が正しくありません"));
    return;
  }
  if (!validateMoxxEditor()) return;
  saveEditedCondition();
  pushSerialList(cboSerial->currentText(), MoxxSerialListFile);
  done(QDialog::Accepted);
}

int32_t showMoxxEditor(QWidget* owner) {
  frmMoxx window(owner);
  platform::execModal(window);
  return MoxxCond.Serial;
}
