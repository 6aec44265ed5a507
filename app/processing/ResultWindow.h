#pragma once
// What the electricity-charge and operating-rate windows share: a source
// list of the channels that hold data, the check box for the span between
// the graph's cursors, two read-only result boxes, a progress panel in their
// place during a calculation, the Calculation, Cancel and Settings buttons,
// and a settings part below a line that Settings shows or hides. Neither
// window makes a channel, so neither rescales the graph when it closes.
#include <QString>

#include <array>
#include <cstdint>

#include "app/processing/PowerCharge.h"
#include "app/processing/WindowKit.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class ResultWindow : public DerivingWindow {
  Q_OBJECT
 public:
  // Entry p: the slot shown at position p of cboInputCh; entry 0 is -1 while
  // no channel holds data.
  std::array<int16_t, 17> InputChNo{};
  bool SettingsShown = false;

  QLabel* sourceLabel = nullptr;  // Label1(0)
  QComboBox* cboInputCh = nullptr;
  QCheckBox* Check1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QFrame* Line1 = nullptr;

  void Command2_Click() { reject(); }
  virtual void Command3_Click();

 protected:
  // settingsTwips: how much taller the window grows when its settings part
  // is shown.
  ResultWindow(const char* name, int settingsTwips, QWidget* owner);
  bool rescalesOnClose() const override { return false; }

  // The result panel's columns: the caption's width and where the unit
  // starts, the value box between them (set before the controls are made).
  void setResultColumns(int captionTwips, int unitLeftTwips) {
    captionTwips_ = captionTwips;
    unitLeftTwips_ = unitLeftTwips;
  }
  // A label in the result panel (row 0 or 1) or the settings part (row 0 to
  // 2): caption, box and unit.
  QLabel* resultLabel(const QString& name, int row, int column);
  QLineEdit* resultBox(const QString& name, int row);
  QLabel* settingLabel(const QString& name, int row, int column);
  QLineEdit* settingBox(const QString& name, int row);

  // The captions, the source list, Check1 and SettingsShown as the opening
  // sets them.
  void loadCommon(const QString& caption, const QString& busyText);
  QLabel* busyLabel = nullptr;

  // The start of a calculation: no channel listed ends it silently, an
  // empty slot with a message; then Busy, the progress panel, the disabled
  // controls, the bar and the hourglass. The slot, or -1 when it ended.
  int beginCalculation(const std::initializer_list<QWidget*>& alsoDisabled);
  // The span the calculation counts: between the cursors when Check1 is
  // checked, else the whole record.
  CursorRange countedRange() const;
  // The progress of the calculation's loop.
  ResultProgress progress();
  int progressStep() const { return step_; }
  // The end of a calculation: pointer, bar, panel, controls and Busy back.
  void endCalculation(const std::initializer_list<QWidget*>& alsoEnabled);

 private:
  int captionTwips_ = 800;
  int unitLeftTwips_ = 1800;
  int settingsTwips_ = 0;
  int baseHeightTwips_ = 0;
  int step_ = 1;
};
