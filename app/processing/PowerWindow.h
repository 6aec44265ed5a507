#pragma once
// What the power windows share: the destination list, the registered
// settings beside the voltage and power-factor boxes, the unit (W or kW),
// the progress panel over the list and Exec and Cancel beneath; the range
// check of the boxes and the marks of a power channel. Each window places
// its current lists and boxes itself.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "app/processing/RegisteredRunWindow.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

class PowerWindow : public RegisteredRunWindow {
  Q_OBJECT
 public:
  void Command6_Click() { registPower(); }
  // The range check of the value boxes before a run or a registration; a
  // refusal has shown its message and every box is clamped into the range.
  virtual bool checkPowerInput() = 0;
  bool registPower() { return Registered.regist(0); }

  // Entry k: the slot shown at position k of the current lists; entry 0 is
  // -1 while no channel holds data.
  std::array<int16_t, 17> InputChNo{};

  QComboBox* Combo1 = nullptr;

 protected:
  PowerWindow(const char* name, QWidget* owner) : RegisteredRunWindow(name, owner) {}

  // Frame1 at top and the registered list in it.
  void addSettingsFrame(int top);
  // The unit's caption and list right of the value boxes, Regist and Delete
  // with the name panel, the progress panel over the list, and Exec and
  // Cancel at commandTop. The controls that wait while the name panel is
  // open and the input check are set.
  void addUnitAndRunControls(QLabel*& unitCaption, int commandTop);

  // The texts the power windows share, the unit list at W and every
  // channel in the destination list.
  void loadSharedTexts(QLabel* destinationCaption, QLabel* unitCaption);
  // The current lists filled with the channels that hold data ("None" when
  // there is none), the first current at its first entry.
  void fillCurrentLists(std::initializer_list<QComboBox*> lists);
  // The destination at the lowest empty slot and the registered names shown.
  void finishLoad();

  // The range check of the given boxes, each rewritten clamped.
  static bool clampPowerBoxes(std::initializer_list<QLineEdit*> boxes);
  // The slot behind the entry chosen in a current list; -1 without one.
  int16_t slotAt(const QComboBox* list) const;
  // The marks of a power channel: the voltage and power factor as shown and
  // the unit.
  static DerivedMarks powerMarks(float voltage, float powerFactor, bool kilo);
  // True when a typed character would make one of the boxes longer than six
  // characters.
  static bool overSixTyped(QObject* watched, const QKeyEvent* key,
                           std::initializer_list<QLineEdit*> boxes);
};
