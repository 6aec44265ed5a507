/*
 * Lets the user keep the list of loggers registered to one wireless adapter: load it by adapter
 * serial, add, configure or delete loggers, choose the wireless channel, and send the result. The
 * global WexaReg is the working copy behind the table; edits change it in memory, and End or Send
 * writes it to its file. The table reads model and comment from each logger's own record, so a
 * change made in the editor shows after fillLoggerTable runs again. The editor is called through
 * openEditor and shares MoxxCond.Serial with this window: 0 asks for a new logger, another value
 * names the one to configure, and -1 comes back on cancel. The mouse position chooses the row,
 * because eventFilter stores it in frmWexa_selected_num for the later commands.
 */
#include "app/secondfamily/frmWexa.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamily/WexaRegistration.h"
#include "app/secondfamily/frmMoxx.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/secondfamilycore/WexaSlots.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"

namespace {

// The window's places (twips). Row i of the table is in the left half for
// i < 16 and in the right half otherwise.
constexpr int HalfRows = 16;
constexpr int HalfOffset = 5760;
constexpr int HeadingTop = 1320;
constexpr int RowTop = 1620;
constexpr int RowHeight = 300;
constexpr int NumLeft = 120;
constexpr int CommentLeft = 540;
constexpr int CommentWidth = 2655;
constexpr int KindLeft = 3240;
constexpr int KindWidth = 735;
constexpr int SerialLeft = 4020;
constexpr int SerialWidth = 1215;
constexpr int WindowWidth = 11235;
// 1620 + 16 * 300 + 240 gives 6660 twips: the sixteen rows of one half plus a bottom margin.
constexpr int WindowHeight = RowTop + HalfRows * RowHeight + 240;

constexpr int WirelessChannels = 40;
constexpr int DefaultChannelEntry = 19;  // wireless channel 20
// Used twice: as the visible height of the drop-down and as the limit of list lines copied into
// it.
constexpr int SerialListShown = 20;

// Nine zeros stand for "no adapter": such an entry is left out of the drop-down, and the text is
// shown when the serial list cannot be read.
const QString NoSerial = QStringLiteral("000000000");

// A function-local static is built on first use, so an opener can be installed at any time. While
// it is empty, openEditor falls back to showMoxxEditor.
MoxxEditorOpener& editorOpener() {
  static MoxxEditorOpener opener;
  return opener;
}

// The adapter serial typed or pasted into the list as a number: its digits
// when it holds one to nine digits and nothing else, 0 otherwise.
int32_t serialNumberOf(const QString& text) {
  // Nine digits give at most 999999999, which fits in 32 bits, so toInt cannot overflow.
  // "000000123" gives 123, while "12a" and an empty text give 0.
  if (text.isEmpty() || text.size() > 9) return 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  }
  return text.toInt();
}

QString modelText(int16_t model) {
  // A record whose model is outside 20 to 24 gets an empty text instead of a lookup with a number
  // the table does not cover.
  return model >= 20 && model <= 24 ? wexaModelText(model) : QString();
}

QColor windowBackground() {
  return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

// Reads the Active group whatever state the box is in, so the comparison with windowBackground
// also holds for a disabled box or an inactive window.
QColor backgroundOf(const QLineEdit* box) {
  return box->palette().color(QPalette::Active, QPalette::Base);
}

// The window background is the box's own palette again, so that an empty
// (disabled) row keeps its disabled look.
void setBackground(QLineEdit* box, const QColor& color) {
  if (color == windowBackground()) {
    box->setPalette(QPalette());
    return;
  }
  QPalette p = box->palette();
  // Without a colour group the colour is set for the active, inactive and disabled states alike,
  // so a highlight stays visible when the editor window takes the focus.
  p.setColor(QPalette::Base, color);
  box->setPalette(p);
}

// A table box: it shows text and takes no typing.
QLineEdit* tableBox(QWidget* parent, const QString& name, int left, int top, int width) {
  auto* box = addControl<QLineEdit>(parent, name, left, top, width, RowHeight);
  box->setReadOnly(true);
  // Without tracking, move events arrive only while a button is held. eventFilter needs them on
  // plain hovering to know the row under the pointer.
  box->setMouseTracking(true);
  // The row's own popup menu stands in for the box's edit menu.
  box->setContextMenuPolicy(Qt::PreventContextMenu);
  return box;
}

}  // namespace

void setMoxxEditorOpener(MoxxEditorOpener opener) { editorOpener() = std::move(opener); }

// Adds a serial to the registry and returns the number of loggers held before the add, -2 when the
// serial is already there, or -1 when no slot is free. The result is not the logger's final slot,
// because the sort comes afterwards: with three loggers stored the return is 3, yet a low serial
// may end up in front.
int16_t addLoggerSerial(WexaRegistry& registry, int32_t serial) {
  // Compacting first puts the used slots at 0 to count - 1, so the search can stop at count and
  // slot count is the next free one.
  const int16_t count = compactWexaSlots(registry);
  for (int i = 0; i < count; ++i) {
    // Tested before the capacity, so a serial already present in a full registry reports -2 and
    // not -1.
    if (registry.LoggerSerial[static_cast<size_t>(i)] == serial) return -2;
  }
  if (count >= WexaLoggerSlots) return -1;
  registry.LoggerSerial[static_cast<size_t>(count)] = serial;
  sortWexaSlots(registry);
  return count;
}

// The window hints ask for a title bar without a close button. The controls must exist before
// Form_Load, which fills them.
frmWexa::frmWexa(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmWexa"));
  setModal(true);
  buildControls();
  Form_Load();
}

// Covers a window destroyed without passing through done, so the editor does not open in adapter
// mode afterwards.
frmWexa::~frmWexa() { frmWexa_status = false; }

void frmWexa::buildControls() {
  setWindowTitle(QStringLiteral("Form1"));

  fraSerial = addControl<QGroupBox>(this, QStringLiteral("fraSerial"),
                                    QStringLiteral("シリアル番号"), 120, 120, 3375, 855);
  cboSerialWexa =
      addControl<QComboBox>(fraSerial, QStringLiteral("cboSerialWexa"), 120, 360, 1815, 315);
  cboSerialWexa->setEditable(true);
  cboSerialWexa->setInsertPolicy(QComboBox::NoInsert);
  // A serial is typed digit by digit: the list never completes it from a
  // recent serial (that would fill in another adapter's number).
  cboSerialWexa->setCompleter(nullptr);
  cboSerialWexa->setMaxVisibleItems(SerialListShown);
  watchTypedKeys(cboSerialWexa, this);
  cmdLoad = addControl<QPushButton>(fraSerial, QStringLiteral("cmdLoad"),
                                    QStringLiteral("設定読み込み"), 2040, 300, 1215, 435);

  frachannel = addControl<QGroupBox>(this, QStringLiteral("frachannel"), QStringLiteral("無線CH"),
                                     3600, 120, 1095, 855);
  cboChannel = addControl<QComboBox>(frachannel, QStringLiteral("cboChannel"), 120, 360, 855, 315);

  cmdAdd = addControl<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("子機を追加"),
                                   4920, 420, 1455, 495);
  cmdSend = addControl<QPushButton>(this, QStringLiteral("cmdSend"), QStringLiteral("設定を送信"),
                                    6480, 420, 1455, 495);
  cmdReadWexaConfig =
      addControl<QPushButton>(this, QStringLiteral("cmdReadWexaConfig"),
                              QStringLiteral("Wexaから設定内容を取り込む"), 8040, 420, 1695, 495);
  cmdReadWexaConfig->hide();
  cmdEnd = addControl<QPushButton>(this, QStringLiteral("cmdEnd"), QStringLiteral("終了"), 9900,
                                   420, 1215, 495);
  // Push buttons in a QDialog are auto-default, so Enter in the serial box would otherwise press
  // one of them.
  for (QPushButton* b : {cmdLoad, cmdAdd, cmdSend, cmdReadWexaConfig, cmdEnd})
    b->setAutoDefault(false);

  Label2 = plainLabel(this, QStringLiteral("Label2"), 120, 1020, 10995, 255);

  // Column headings: comment, model and serial over each half.
  for (int half = 0; half < 2; ++half) {
    const int dx = half * HalfOffset;
    const int lefts[3] = {CommentLeft, KindLeft, SerialLeft};
    const int widths[3] = {CommentWidth, KindWidth, SerialWidth};
    for (int k = 0; k < 3; ++k) {
      // Headings 0 to 2 belong to the left half and 3 to 5 to the right. Number 4 is the right
      // model heading, at 3240 + 5760 = 9000 twips.
      const int i = half * 3 + k;
      Label1[static_cast<size_t>(i)] = plainLabel(this, QStringLiteral("Label1_%1").arg(i),
                                                  lefts[k] + dx, HeadingTop, widths[k], 255);
      Label1[static_cast<size_t>(i)]->setText(QStringLiteral("Label1"));
    }
  }

  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    const int dx = i < HalfRows ? 0 : HalfOffset;
    // Row 17 lies in the right half as its second line: top 1620 + 1 * 300 = 1920, serial box at
    // 4020 + 5760 = 9780.
    const int top = RowTop + (i % HalfRows) * RowHeight;
    lblNum[r] = plainLabel(this, QStringLiteral("lblNum_%1").arg(i), NumLeft + dx, top + 30, 375,
                           RowHeight - 30);
    lblNum[r]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    txtComment[r] =
        tableBox(this, QStringLiteral("txtComment_%1").arg(i), CommentLeft + dx, top, CommentWidth);
    txtKind[r] = tableBox(this, QStringLiteral("txtKind_%1").arg(i), KindLeft + dx, top, KindWidth);
    txtSerial[r] =
        tableBox(this, QStringLiteral("txtSerial_%1").arg(i), SerialLeft + dx, top, SerialWidth);
    // Sends the box's key and mouse events through eventFilter, which finds the row again with
    // rowOf.
    for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) box->installEventFilter(this);
  }

  mnuPopup1 = new QMenu(this);
  mnuPopup1->setObjectName(QStringLiteral("mnuPopup1"));
  mnuP1Config = mnuPopup1->addAction(QStringLiteral("設定"));
  mnuP1Config->setObjectName(QStringLiteral("mnuP1Config"));
  mnuPopup1->addSeparator();
  mnuP1Delete = mnuPopup1->addAction(QStringLiteral("削除"));
  mnuP1Delete->setObjectName(QStringLiteral("mnuP1Delete"));
  mnuPopup1->addSeparator();
  mnuP1DeleteAll = mnuPopup1->addAction(QStringLiteral("全ての子機を削除"));
  mnuP1DeleteAll->setObjectName(QStringLiteral("mnuP1DeleteAll"));

  setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));

  // The activated signal comes from a user's choice and not from setCurrentIndex or setEditText,
  // so filling the list does not raise the load question.
  connect(cboSerialWexa, &QComboBox::activated, this, [this] { cboSerialWexa_Click(); });
  connect(cmdLoad, &QPushButton::clicked, this, &frmWexa::cmdLoad_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmWexa::cmdAdd_Click);
  connect(cmdSend, &QPushButton::clicked, this, &frmWexa::cmdSend_Click);
  connect(cmdEnd, &QPushButton::clicked, this, &frmWexa::cmdEnd_Click);
  connect(cmdReadWexaConfig, &QPushButton::clicked, this, &frmWexa::cmdReadWexaConfig_Click);
  // The menu actions just note the choice. The command runs in runPopupCommand after the menu has
  // closed and the box is enabled again.
  connect(mnuP1Config, &QAction::triggered, this, [this] { popupChoice = 1; });
  connect(mnuP1Delete, &QAction::triggered, this, [this] { popupChoice = 2; });
  connect(mnuP1DeleteAll, &QAction::triggered, this, [this] { popupChoice = 3; });
}

// Sets up the empty table and the channel list, then loads the registry named by the first line of
// the serial list. frmWexa_status must be true before an editor opens, since the editor takes its
// mode from it at that moment.
void frmWexa::Form_Load() {
  frmWexa_status = true;
  isFirstFill = true;
  setFormFont(this);

  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    lblNum[r]->setText(QString::number(i + 1));
    for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) box->clear();
  }
  Label2->clear();
  // Entries run from "01" to "40", so the index is the channel minus one. Loading, End and Send
  // rely on this.
  for (int n = 1; n <= WirelessChannels; ++n)
    cboChannel->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));

  const QString last = readSerialListLine(0, WexaSerialListFile);
  // The defaults apply both when the list has no first line and when that serial's registry cannot
  // be loaded, so WexaReg is filled before it is shown.
  if (last.isEmpty() || !loadWexaRegistry(serialNumberOf(last), WexaReg))
    defaultWexaRegistry(WexaReg);

  showWexaRegistry(WexaReg);
  // From here on, showing a registry no longer rebuilds the drop-down of adapter serials.
  isFirstFill = false;
}

// accept and reject both end here, so the flag drops as soon as the dialog finishes, even if the
// object lives on.
void frmWexa::done(int result) {
  frmWexa_status = false;
  QDialog::done(result);
}

void frmWexa::keyPressEvent(QKeyEvent* event) {
  // The window is closed through its end button only.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// Returns -1 for an object that is no table box, which eventFilter uses to hand the event on.
int frmWexa::rowOf(QObject* box) const {
  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    if (box == txtComment[r] || box == txtKind[r] || box == txtSerial[r]) return i;
  }
  return -1;
}

// Handles two kinds of watched objects: the serial list with its inner line edit, where refused
// keys are swallowed, and the table boxes, where keys are blocked and the mouse selects,
// configures or opens the menu. Returning true stops the event from reaching the box.
bool frmWexa::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboSerialWexa || watched == cboSerialWexa->lineEdit()) {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      // Keys without text, such as the arrows, skip the filter and keep working.
      if (!text.isEmpty() && !cboSerialWexa_KeyPress(text.at(0).unicode())) return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  const int row = rowOf(watched);
  if (row < 0) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // The boxes cannot be typed into; Tab still moves on.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
      break;
    }
    case QEvent::MouseMove:
      // The double click and the popup commands act on this stored row, not on the box that
      // received the click.
      frmWexa_selected_num = static_cast<int16_t>(row);
      break;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        configureSelectedRow();
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Rows without a loaded logger are disabled and get no menu. The right click is consumed
        // either way.
        if (box->isEnabled()) showRowPopup(box);
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Codes below 32 are control characters such as Backspace, Enter and Ctrl+V, and must pass. A
// digit passes while the box holds fewer than nine characters. Pasted text is not checked here, so
// the readers of the box test it again.
bool frmWexa::cboSerialWexa_KeyPress(int key) {
  if (key < 32) return true;
  return isDigitKey(static_cast<int16_t>(key)) && cboSerialWexa->currentText().size() < 9;
}

// Puts a registry into the controls. isFilling is held true meanwhile so that cboSerialWexa_Click
// ignores changes made by code.
void frmWexa::showWexaRegistry(const WexaRegistry& registry) {
  isFilling = true;
  if (isFirstFill) fillAdapterSerialList();
  fillLoggerTable(registry);
  cboSerialWexa->setEditText(serialText9(registry.Serial));
  // A stored channel outside the list shows as the default channel.
  const int channel = registry.Channel;
  // Channel 20 selects index 19, and a stored 0 or 41 also shows index 19. The registry keeps its
  // stored value until End or Send reads the list back.
  cboChannel->setCurrentIndex(channel >= 1 && channel <= WirelessChannels ? channel - 1
                                                                          : DefaultChannelEntry);
  isFilling = false;
}

// Fills the drop-down from the serial list file, stopping at the first empty line. The box then
// shows WexaReg.Serial even when that serial is not among the entries.
void frmWexa::fillAdapterSerialList() {
  cboSerialWexa->clear();
  std::array<QString, SerialListMaxLines + 1> entries;
  if (!readSerialList(WexaSerialListFile, entries)) {
    cboSerialWexa->setEditText(NoSerial);
    return;
  }
  for (int i = 0; i < SerialListShown; ++i) {
    const QString& e = entries[static_cast<size_t>(i)];
    if (e.isEmpty()) break;
    if (e != NoSerial) cboSerialWexa->addItem(e);
  }
  if (cboSerialWexa->count() > 0) cboSerialWexa->setCurrentIndex(0);
  const QString current = serialText9(WexaReg.Serial);
  // Selecting entry 0 has put that entry's text into the box, so the current adapter's serial must
  // be written after it.
  if (cboSerialWexa->currentText() != current) cboSerialWexa->setEditText(current);
}

// Shows slot i of the registry in row i. A row counts as filled when its serial is not 0 and the
// logger's record loads; otherwise its boxes are cleared and disabled, while the registry keeps
// the serial. Other methods read the enabled state or the model text as the sign of a filled row.
void frmWexa::fillLoggerTable(const WexaRegistry& registry) {
  // showWexaRegistry calls this while already filling. Restoring the earlier value keeps its guard
  // up until it has finished.
  const bool wasFilling = isFilling;
  isFilling = true;
  if (isFirstFill) fillAdapterSerialList();
  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    const int32_t serial = registry.LoggerSerial[r];
    // Declared inside the loop so that no values from the previous logger carry over.
    MoxxCondition record;
    const bool shown = serial != 0 && loadMoxxCondition(serial, record);
    if (shown) {
      txtSerial[r]->setText(serialText9(serial));
      txtKind[r]->setText(modelText(record.Model));
      txtComment[r]->setText(fixedTextValue(record.DispComment));
    }
    for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) {
      if (!shown) box->clear();
      box->setEnabled(shown);
    }
  }
  isFilling = wasFilling;
}

// Loads the registry of the serial picked in the list. After a No, the picked serial stays in the
// box while WexaReg is unchanged, and End and Send take their serial from the box.
void frmWexa::cboSerialWexa_Click() {
  if (isFilling) return;
  if (!askYesNoBox(QStringLiteral("パソコンに保存されている測定条件を読み込みますか？\r\n"
                                  "読込みを行うと未保存の測定条件は破棄されます。"),
                   platform::Icon::Exclamation))
    return;
  // If nothing can be loaded for the picked serial, the window goes on with the defaults, and the
  // box then shows the serial of that default registry.
  if (!loadWexaRegistry(serialNumberOf(cboSerialWexa->currentText()), WexaReg))
    defaultWexaRegistry(WexaReg);
  showWexaRegistry(WexaReg);
  cboSerialWexa->setEditText(serialText9(WexaReg.Serial));
}

// Loads by the typed serial. Unlike a pick from the list, a serial without a stored registry gives
// a notice and changes nothing.
void frmWexa::cmdLoad_Click() {
  const QString text = cboSerialWexa->currentText();
  if (const QString m = checkSerialNumber(text); !m.isEmpty()) {
    noticeBox(QStringLiteral("シリアル番号が正しくありません\r\n") + m);
    return;
  }
  // Loading goes into a local copy, so a failed load or a Cancel leaves the edits in WexaReg
  // untouched.
  WexaRegistry loaded;
  if (!loadWexaRegistry(text.toInt(), loaded)) {
    noticeBox(QStringLiteral("現在のシリアル番号に対する登録情報は保存されていません。"));
    return;
  }
  if (platform::messageBox(QStringLiteral("パソコンに保存されている測定条件を読み込みますか？\r\n"
                                          "読込みを行うと設定中の登録情報は破棄されます"),
                           platform::Buttons::OkCancel, platform::Icon::Exclamation, 0,
                           AppTitle) != platform::Answer::Ok)
    return;
  WexaReg = loaded;
  showWexaRegistry(WexaReg);
  noticeBox(QStringLiteral("設定を読み込みました。"));
}

// Runs the installed opener if there is one, otherwise the real editor. Callers treat -1 as
// cancelled and any other value as the serial of an accepted logger.
int32_t frmWexa::openEditor() {
  const MoxxEditorOpener& opener = editorOpener();
  return opener ? opener(this) : showMoxxEditor(this);
}

void frmWexa::cmdAdd_Click() {
  // Loggers fill the table from the top, so an enabled last row means it is full. If the last
  // logger's record could not be loaded, its row is disabled and the add goes on; addLoggerSerial
  // then returns -1.
  if (txtSerial[Rows - 1]->isEnabled()) {
    warnBox(QStringLiteral("既に32台登録されています。\r\n必要のない子機を削除してください。"));
    return;
  }
  MoxxCond.Serial = 0;
  const int32_t serial = openEditor();
  if (serial == -1) {
    // The cancel mark is taken back so that -1 does not remain as the current record's serial.
    MoxxCond.Serial = 0;
    return;
  }
  const int16_t result = addLoggerSerial(WexaReg, serial);
  if (result == -1) {
    warnBox(QStringLiteral("子機を追加できませんでした。"));
    return;
  }
  // A duplicate is not an error: the editor has accepted the record under that serial, so the flow
  // continues and the refilled table shows its new model and comment.
  if (result == -2)
    noticeBox(
        QStringLiteral("追加指定された子機は、既に登録されています。\r\n設定を上書きしました。"));
  WexaReg.Serial = serialNumberOf(cboSerialWexa->currentText());
  fillLoggerTable(WexaReg);
}

void frmWexa::configureSelectedRow() {
  // Copied once because highlightRow processes pending events, and a mouse move among them can
  // change the global row.
  const int row = frmWexa_selected_num;
  if (row < 0 || row >= Rows) return;
  highlightRow(row, 0);
  MoxxCond.Serial = WexaReg.LoggerSerial[static_cast<size_t>(row)];
  const int32_t serial = openEditor();
  if (serial != -1) {
    // The serial goes back into the same slot, with no compacting or sorting, so the row keeps its
    // place.
    WexaReg.LoggerSerial[static_cast<size_t>(row)] = serial;
    fillLoggerTable(WexaReg);
  }
  // Resets the whole table, so the toggle in highlightRow starts from the plain background next
  // time.
  clearRowHighlights();
}

void frmWexa::showRowPopup(QLineEdit* box) {
  // Cleared first, so a menu dismissed without a choice does not repeat the previous command.
  popupChoice = 0;
  // Disabled, the box does not open its own edit menu meanwhile.
  box->setUpdatesEnabled(false);
  box->setEnabled(false);
  platform::execPopupMenu(*mnuPopup1, QCursor::pos());
  box->setEnabled(true);
  box->setUpdatesEnabled(true);
  // Must follow the re-enabling above. Deleting refills the table and disables rows that became
  // empty; enabling the box after that would make an empty row look filled, and cmdAdd_Click tests
  // the last row in just this way.
  runPopupCommand();
}

// Carries out the noted menu choice. Deleting changes WexaReg in memory and leaves the loggers'
// record files alone; the registry file follows at End or Send.
void frmWexa::runPopupCommand() {
  switch (popupChoice) {
    case 1:
      configureSelectedRow();
      break;
    case 2: {
      const int n = frmWexa_selected_num;
      if (n < 0 || n >= Rows) break;
      const auto r = static_cast<size_t>(n);
      highlightRow(n, 2);
      const QString text =
          QString::number(n + 1) + QStringLiteral("番の子機\r\n\r\n    シリアル番号") +
          serialText9(WexaReg.LoggerSerial[r]) + QStringLiteral("\r\n\r\nを削除しますか？\r\n");
      if (askYesNoBox(text, platform::Icon::Exclamation)) {
        WexaReg.LoggerSerial[r] = 0;
        // Closes the gap left by the zeroed slot before the order is restored, so the rows below
        // move up.
        compactWexaSlots(WexaReg);
        sortWexaSlots(WexaReg);
        fillLoggerTable(WexaReg);
      }
      // Takes the yellow off the same screen row, whichever logger stands there now and also after
      // a No.
      highlightRow(n, 3);
      break;
    }
    case 3:
      if (askYesNoBox(QStringLiteral("現在登録されている全ての子機を削除しますか？"),
                      platform::Icon::Exclamation)) {
        WexaReg.LoggerSerial.fill(0);
        fillLoggerTable(WexaReg);
      }
      break;
    default:
      break;
  }
}

// Colours one row: 1 is cyan, 2 yellow, 3 the plain background, and any other mode toggles between
// cyan and plain.
void frmWexa::highlightRow(int row, int mode) {
  if (row < 0 || row >= Rows) return;
  const auto r = static_cast<size_t>(row);
  const QColor cyan(0, 255, 255);
  const QColor background = windowBackground();
  QColor color;
  switch (mode) {
    case 1:
      color = cyan;
      break;
    case 2:
      color = QColor(255, 255, 0);
      break;
    case 3:
      color = background;
      break;
    default:
      // The comment box speaks for the row, since the three boxes are coloured together.
      color = backgroundOf(txtComment[r]) == background ? cyan : background;
      break;
  }
  for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) setBackground(box, color);
  // Paints the colour before the caller opens a modal question or editor. Pending input events are
  // delivered here too.
  QCoreApplication::processEvents();
}

void frmWexa::clearRowHighlights() {
  const QColor background = windowBackground();
  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) setBackground(box, background);
  }
}

// Settles what happens to the registry before closing; false keeps the window open. With an
// invalid serial nothing can be saved, so the user's answer decides. With a valid one the result
// is true even if saving is declined.
bool frmWexa::confirmEnd() {
  const QString text = cboSerialWexa->currentText();
  if (const QString m = checkSerialNumber(text); !m.isEmpty())
    return askYesNoBox(m + QStringLiteral("\r\n設定を保存せずに終了しますか？"));
  WexaReg.Channel = static_cast<int16_t>(cboChannel->currentIndex() + 1);
  WexaReg.Serial = text.toInt();
  WexaRegistry saved;
  // The comparison uses the stored registry of the serial now in the box, not the one loaded
  // earlier, so a retyped serial is judged against that adapter's own file.
  loadWexaRegistry(WexaReg.Serial, saved);
  if (!compareWexaRegistry(saved, WexaReg) && askYesNoBox(QStringLiteral("設定を保存しますか？")))
    saveWexaRegistry(WexaReg);
  // The serial enters the list whether or not the registry was saved.
  pushSerialList(text, WexaSerialListFile);
  return true;
}

void frmWexa::cmdEnd_Click() {
  if (confirmEnd()) accept();
}

void frmWexa::closeEvent(QCloseEvent* event) {
  // A close from the window manager is the End button: the same questions
  // and the same saving, and nothing while End itself cannot be pressed (a
  // send is running).
  if (!cmdEnd->isEnabled() || !confirmEnd()) {
    event->ignore();
    return;
  }
  // Ends through done, as the End button does. The base closeEvent is not called because it would
  // reject the dialog.
  accept();
  event->accept();
}

// Checks the serial, takes channel and serial from the controls, saves, and then sends. Saving
// comes first, so a failed transmission still leaves the settings on disk.
void frmWexa::cmdSend_Click() {
  if (!askYesNoBox(QStringLiteral("Wexaに設定を送信しますか？"))) return;
  Label2->clear();
  const QString text = cboSerialWexa->currentText();
  if (const QString m = checkSerialNumber(text); !m.isEmpty()) {
    noticeBox(m);
    return;
  }
  WexaReg.Channel = static_cast<int16_t>(cboChannel->currentIndex() + 1);
  WexaReg.Serial = text.toInt();
  pushSerialList(text, WexaSerialListFile);
  saveWexaRegistry(WexaReg);

  setScreenBusy(0);
  // Keeps the registry from being edited during the transmission. Disabling End also makes
  // closeEvent refuse to close.
  setWindowEnabled(false);
  LabelStatusLine status(Label2);
  const bool ok = registerWexaLoggers(WexaReg, &status);
  Label2->clear();
  // Shows the cleared status line before the result box blocks. The controls stay disabled until
  // that box is dismissed.
  QCoreApplication::processEvents();
  noticeBox(ok ? QStringLiteral("設定を送信しました。")
               : QStringLiteral("設定の送信に失敗しました。"));
  setWindowEnabled(true);
  setScreenBusy(-1);
}

void frmWexa::setWindowEnabled(bool flag) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{cboChannel, cboSerialWexa, cmdAdd, cmdEnd, cmdLoad, cmdSend})
    w->setEnabled(flag);
  for (int i = 0; i < Rows; ++i) {
    const auto r = static_cast<size_t>(i);
    // Empty rows are skipped, because enabling them after a send would make them look like
    // registered loggers.
    if (txtKind[r]->text().isEmpty()) continue;
    for (QLineEdit* box : {txtComment[r], txtKind[r], txtSerial[r]}) box->setEnabled(flag);
  }
}

void frmWexa::cmdReadWexaConfig_Click() {
  askYesNoBox(
      QStringLiteral("Wexaから設定を取り込むと、\r\n現在変更中の設定内容が失われます。\r\n"
                     "設定を取り込みますか？"));
}
