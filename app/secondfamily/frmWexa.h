#pragma once
// The adapter window: one adapter's serial number, its wireless channel and
// the table of up to 32 loggers registered on it. Loggers are added and
// configured through the condition editor, opened modally over this window;
// each logger's condition lives in its own record file. The window keeps
// WexaReg, saves it as the adapter's record file and sends the whole
// registration to the adapter.
//
// The table is kept compacted and sorted ascending, so that row i shows
// entry i of WexaReg's LoggerSerial.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

#include "app/secondfamilycore/SecondFamilyRecords.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

// Opens the condition editor modally over owner, after the window has put 0
// (add) or the logger's serial (configure) into MoxxCond.Serial; returns
// MoxxCond.Serial as the editor left it: -1 when it was cancelled, otherwise
// the serial of the logger it saved.
using MoxxEditorOpener = std::function<int32_t(QWidget* owner)>;
// Replaces the editor the window opens; an empty function restores the
// condition editor.
void setMoxxEditorOpener(MoxxEditorOpener opener);

class frmWexa : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Rows = WexaLoggerSlots;

  explicit frmWexa(QWidget* owner = nullptr);
  ~frmWexa() override;

  // The table row (0..31) the mouse last moved over.
  int16_t frmWexa_selected_num = 0;

  QGroupBox* fraSerial = nullptr;
  QComboBox* cboSerialWexa = nullptr;
  QPushButton* cmdLoad = nullptr;
  QGroupBox* frachannel = nullptr;
  QComboBox* cboChannel = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdReadWexaConfig = nullptr;
  QPushButton* cmdEnd = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QLabel*, 6> Label1{};
  std::array<QLabel*, Rows> lblNum{};
  std::array<QLineEdit*, Rows> txtComment{};
  std::array<QLineEdit*, Rows> txtKind{};
  std::array<QLineEdit*, Rows> txtSerial{};
  QMenu* mnuPopup1 = nullptr;
  QAction* mnuP1Config = nullptr;
  QAction* mnuP1Delete = nullptr;
  QAction* mnuP1DeleteAll = nullptr;

  // Events.
  void cboSerialWexa_Click();
  // The key filter of the adapter serial: true when the key may enter it.
  bool cboSerialWexa_KeyPress(int key);
  void cmdLoad_Click();
  void cmdAdd_Click();
  void cmdSend_Click();
  void cmdEnd_Click();
  void cmdReadWexaConfig_Click();

  // The row's popup menu (a right click on an enabled box of the row) and
  // what was chosen in it: 0 none, 1 configure, 2 delete, 3 delete all.
  void showRowPopup(QLineEdit* box);
  int16_t popupChoice = 0;

  void showWexaRegistry(const WexaRegistry& registry);
  void fillLoggerTable(const WexaRegistry& registry);
  void fillAdapterSerialList();
  void configureSelectedRow();
  void runPopupCommand();
  // Background of a row's three boxes: 1 cyan, 2 yellow, 3 the window
  // background, any other mode cyan and window background in turn.
  void highlightRow(int row, int mode);
  void clearRowHighlights();
  void setWindowEnabled(bool flag);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void buildControls();
  // What End does before the window closes (the serial checked, a changed
  // record saved after asking, the serial put first in the recent list):
  // true when the window may close.
  bool confirmEnd();
  void Form_Load();
  int rowOf(QObject* box) const;
  int32_t openEditor();

  bool isFilling = false;
  bool isFirstFill = false;
};

// Puts the serial into the first free entry of the compacted registry and
// sorts the entries ascending: the former number of entries; -2 when the
// serial is there already, -1 when all 32 entries are in use.
int16_t addLoggerSerial(WexaRegistry& registry, int32_t serial);
