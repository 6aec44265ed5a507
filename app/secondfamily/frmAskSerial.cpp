/*
 * Asks for a logger's serial number and reads that logger's header into the shared download
 * records. The list offers recent serials with a preview from their saved files; OK passes the
 * typed text to submitSerial, which checks it, stores it in MoxxCond.Serial and calls
 * readLoggerHeader. That global is both the input of the read and the result of the dialog: each
 * failure or cancellation sets it to 0, so callers look there and not at the dialog's result.
 * While reading_ is set, the buttons and the close event do nothing.
 */
#include "app/secondfamily/frmAskSerial.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>

#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/secondfamily/DownloadSupport.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/AskSerialWindowService.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// One channel comment of the logger: ":COMMENT? 0,<serial>,<channel>" and its
// text line, kept as a fixed text of the comment's width.
bool readComment(const QString& serial9, int channel, QString& comment) {
  if (!linkWindow().RS_PrintVesk(QStringLiteral(":COMMENT? 0,") + serial9 +
                                 QStringLiteral(",%1").arg(channel)))
    return false;
  QString line;
  if (!readCommTextLine(line)) return false;
  comment = makeFixedText(line, MoxxCommentWidth);
  return true;
}

}  // namespace

bool readLoggerHeader() {
  setLinkTimeout(20);
  try {
    // Taken once, before MoxxCond is handed to the header parse, so that all three commands name
    // the same logger.
    const QString s9 = serialText9(MoxxCond.Serial);
    // A short reply must leave the fields it lacks empty.
    for (QString& f : ReplyField) f.clear();
    if (!linkWindow().PrintAndLineInputVesk(QStringLiteral(":header? 0,") + s9)) {
      showNoResponse();
      return false;
    }
    // A first field of 0 means that the logger holds no recording, which gets its own message.
    if (replyInteger(ReplyField[0]) == 0) {
      warnBox(QStringLiteral("子機にデータがありません。"));
      return false;
    }
    // The header is parsed before the comment commands use the link again. Both comments then go
    // into MoxxCond, and fillMoxxDataHeader runs last, when header and comments are complete.
    if (!parseHeaderReply(ReplyField, MoxxDlInfo, MoxxCond)) return false;
    if (!readComment(s9, 0, MoxxCond.Ch[0].Comment)) return false;
    if (!readComment(s9, 1, MoxxCond.Ch[1].Comment)) return false;
    return fillMoxxDataHeader();
  } catch (const std::exception&) {
    // An exception counts as a failed read, so submitSerial can still clear reading_ and the busy
    // state.
    return false;
  }
}

frmAskSerial::frmAskSerial(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmAskSerial"));
  setModal(true);
  // This window has its own faces and sizes, whatever the control font is.
  QFont small(QStringLiteral("Arial"));
  small.setPointSizeF(9.75);
  const QFont large(QStringLiteral("Arial"), 12);

  Label1 = plainLabel(this, QStringLiteral("Label1"), 120, 120, 4335, 495, small);
  // The list's edit field is made first and then follows the list's font and
  // place.
  cboSerial = addControl<QComboBox>(this, QStringLiteral("cboSerial"), kInheritedFont);
  cboSerial->setEditable(true);
  cboSerial->setInsertPolicy(QComboBox::NoInsert);
  // A serial is typed digit by digit: the list never completes it from a
  // recent serial (that would fill in another logger's number).
  cboSerial->setCompleter(nullptr);
  cboSerial->setFont(large);
  placeTwips(cboSerial, 1320, 600, 1815, 360);
  watchTypedKeys(cboSerial, this);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 1320, 1000, 2895, 375, small);
  Label2 = plainLabel(this, QStringLiteral("Label2"), 120, 480, 4455, 855, large);
  Label2->setAlignment(Qt::AlignCenter);
  cmdOk = addControl<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 600, 1440,
                                  1215, 495, kInheritedFont);
  cmdCancel =
      addControl<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"), 2640,
                              1440, 1215, 495, kInheritedFont);
  // Otherwise QDialog could let Enter press one of these buttons; Enter in the serial field is
  // handled by eventFilter.
  for (QPushButton* b : {cmdOk, cmdCancel}) b->setAutoDefault(false);
  setFixedSize(twipsToPixelsX(4680), twipsToPixelsY(2055));

  connect(cmdOk, &QPushButton::clicked, this, &frmAskSerial::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmAskSerial::cmdCancel_Click);
  connect(cboSerial, &QComboBox::editTextChanged, this, [this] { cboSerial_Change(); });
  // Index -1 means no entry is chosen and is passed over. The signals are connected before
  // fillSerialCombo runs, so its choice of the first entry already reaches this handler.
  connect(cboSerial, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) showLoggerPreview();
  });

  // Form load.
  setWindowTitle(QStringLiteral("シリアル番号指定"));
  Label1->setText(QStringLiteral(
      "通信を行うワイヤレスロガーの\r\nシリアル番号(9桁)を入力してください\r\n\r\n例 040222930"));
  Label2->setText(QString());
  Label2->hide();
  fillSerialCombo();
  showLoggerPreview();
}

void frmAskSerial::cboSerial_Change() {
  // A preview needs all nine digits; with fewer, the text of the serial shown before is removed.
  if (cboSerial->currentText().size() == 9)
    showLoggerPreview();
  else
    Label3->setText(QString());
}

bool frmAskSerial::cboSerial_KeyPress(int key) {
  // Control characters such as Backspace (8) must pass, or a full field could not be corrected.
  if (key < 32) return true;
  // With eight characters one more digit is taken; with nine it is refused.
  return isDigitKey(static_cast<int16_t>(key)) && cboSerial->currentText().size() < 9;
}

bool frmAskSerial::eventFilter(QObject* watched, QEvent* event) {
  // Keys can arrive at the list or at its inner edit field, so both are tested. Returning true
  // swallows the key; keys without text, such as the arrows, go on to Qt.
  if ((watched == cboSerial || watched == cboSerial->lineEdit()) &&
      event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      cmdOk_Click();
      return true;
    }
    const QString text = key->text();
    if (!text.isEmpty() && !cboSerial_KeyPress(text.at(0).unicode())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAskSerial::keyPressEvent(QKeyEvent* event) {
  // The window has no close box; Esc does not close it either.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void frmAskSerial::closeEvent(QCloseEvent* event) {
  // Closing during the read would end the dialog while submitSerial still uses it.
  if (reading_) {
    event->ignore();
    return;
  }
  MoxxCond.Serial = 0;
  QDialog::closeEvent(event);
}

void frmAskSerial::cmdOk_Click() {
  if (reading_) return;
  submitSerial();
  // The dialog ends as accepted even when submitSerial failed; MoxxCond.Serial is then 0, which
  // tells the two cases apart.
  done(QDialog::Accepted);
}

void frmAskSerial::cmdCancel_Click() {
  if (reading_) return;
  MoxxCond.Serial = 0;
  done(QDialog::Rejected);
}

bool frmAskSerial::submitSerial() {
  const QString text = cboSerial->currentText();
  const QString message = checkSerialNumber(text);
  if (!message.isEmpty()) {
    warnBox(message);
    MoxxCond.Serial = 0;
    return false;
  }
  // The text is read as decimal, so "040222930" becomes 40222930; serialText9 gives the nine-digit
  // form again for display and commands. The number must be set before readLoggerHeader, which
  // takes the serial from MoxxCond.
  MoxxCond.Serial = text.toInt();
  const int savedHeight = height();
  setFixedHeight(std::max(1, savedHeight - twipsToPixelsY(300)));
  setScreenBusy(0);
  for (QWidget* w :
       {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3), static_cast<QWidget*>(cmdOk),
        static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cboSerial)})
    w->hide();
  setWindowTitle(QStringLiteral("通信中..."));
  Label2->setText(QStringLiteral("シリアル番号 ") + serialText9(MoxxCond.Serial) +
                  QStringLiteral("\r\nの情報を取得しています..."));
  Label2->show();

  // Set around the read alone, so that the buttons and the close event work again whatever the
  // outcome.
  reading_ = true;
  const bool ok = readLoggerHeader();
  reading_ = false;
  if (ok) {
    // Only a serial whose logger answered enters the recent list.
    pushSerialList(serialText9(MoxxCond.Serial), LoadMoxxSerialListFile);
    setScreenBusy(-1);
    setFixedHeight(savedHeight);
    return true;
  }
  MoxxCond.Serial = 0;
  // Comes in addition to a message that readLoggerHeader may have shown already.
  warnBox(QStringLiteral("指定されたロガーと通信できませんでした。"));
  setScreenBusy(-1);
  return false;
}

void frmAskSerial::fillSerialCombo() {
  cboSerial->clear();
  cboSerial->setEditText(QString());
  std::array<QString, SerialListMaxLines + 1> entries;
  if (!readSerialList(LoadMoxxSerialListFile, entries)) return;
  QStringList items;
  for (int i = 0; i < 100; ++i) {
    const QString& e = entries[static_cast<size_t>(i)];
    // The first empty entry ends the list, while a serial of nine zeros is merely skipped.
    if (e.isEmpty()) break;
    if (e != QLatin1String("000000000")) items << e;
  }
  // Sorting as text also sorts by number as long as each entry has nine digits with leading zeros.
  items.sort();
  {
    // Adding to an empty list can select its first entry by itself. With the signals blocked and
    // the index put back to -1, the later setCurrentIndex(0) is a real change and starts the
    // preview once.
    const QSignalBlocker block(cboSerial);
    cboSerial->addItems(items);
    cboSerial->setCurrentIndex(-1);
    cboSerial->setEditText(QString());
  }
  // Choosing the first (lowest) serial shows its preview.
  if (!items.isEmpty()) cboSerial->setCurrentIndex(0);
}

void frmAskSerial::showLoggerPreview() {
  bool ok = false;
  const int32_t serial = cboSerial->currentText().trimmed().toInt(&ok);
  // A local record, so that browsing through serials never touches MoxxCond.
  MoxxCondition condition;
  if (!ok || !loadMoxxCondition(serial, condition)) {
    Label3->setText(QString());
    return;
  }
  QString text;
  switch (condition.Model) {
    case 20:
      text = QStringLiteral("Mazo : ");
      break;
    case 21:
      text = QStringLiteral("Mebu : ");
      break;
    case 22:
      text = QStringLiteral("Mipo : ");
      break;
    case 23:
      text = QStringLiteral("Motu : ");
      break;
    case 24:
      text = QStringLiteral("Muvi : ");
      break;
    default:
      break;
  }
  const QString comment = condition.DispComment.left(MoxxDispCommentWidth);
  const qsizetype cr = comment.indexOf(QLatin1Char('\r'));
  if (cr > 0) text += comment.left(cr);
  Label3->setText(text);
}

namespace {

class AskSerialWindow final : public AskSerialWindowService {
 public:
  void showAskSerialWindow(QWidget* owner) override {
    frmAskSerial dialog(owner);
    platform::execModal(dialog);
  }
};

}  // namespace

void installAskSerialWindow() {
  // Static, because the shell gets a pointer to it that has to stay valid after this function
  // returns.
  static AskSerialWindow service;
  installAskSerialWindowService(&service);
}
