#pragma once
// Opens the measurement-condition window frmStart for the main window's Set
// Measurement Conditions. The set-up module provides it (installed once at
// start-up); until then the command does nothing.
class QWidget;

class ConditionWindowService {
 public:
  virtual ~ConditionWindowService() = default;
  // Shows the window modally over owner.
  virtual void showConditionWindow(QWidget* owner) = 0;
};

class QuietConditionWindowService : public ConditionWindowService {
 public:
  void showConditionWindow(QWidget*) override {}
};

// The installed service, or the quiet default.
ConditionWindowService& conditionWindowService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installConditionWindowService(ConditionWindowService* provider);
