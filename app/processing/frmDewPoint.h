#pragma once
// The dew-point window: a dew-point channel in deg C from a temperature and a
// relative-humidity channel, their samples paired by time stamp. The window
// closes itself after a channel was made.
#include <array>
#include <cstdint>

#include "app/processing/DewPoint.h"
#include "app/processing/WindowKit.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class frmDewPoint : public DerivingWindow {
  Q_OBJECT
 public:
  explicit frmDewPoint(QWidget* owner = nullptr);

  void Command2_Click();
  void Command3_Click() { reject(); }
  // The default humidity channel of temperature slot s: the first other
  // channel of the same sample count, interval and start; s itself when there
  // is none.
  static int16_t findPairCh(int16_t s);
  // True when the opening found no channel to compute from: the window has
  // told the user and is not to be shown.
  bool closedOnLoad() const { return closedOnLoad_; }

  // Entry p: the slot shown at position p of both source lists.
  std::array<int16_t, 17> InputChNo{};
  int16_t Derived = 0;

  QLabel* Label2 = nullptr;
  QLabel* Label1[4]{};
  QComboBox* cboInputCh[2]{};
  QComboBox* cboOutputCh = nullptr;
  QLabel* Label3 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

 protected:
  bool rescalesOnClose() const override { return Derived != 0; }

 private:
  void Form_Load();
  void setRunControlsEnabled(bool enabled);
  // The derivation itself: the channel made, no time stamp shared by the two
  // sources, or a channel operation failed (its description shown).
  enum class DeriveResult { Made, NoPairs, Failed };
  DeriveResult derive(int tSlot, int hSlot, int dst);

  DewPointCalc calc_;
  bool closedOnLoad_ = false;
};
