#pragma once
// The measurement-condition window of the first logger family and the
// communication bases. For now an empty modal window that only closes.
#include <QDialog>

class frmStart : public QDialog {
  Q_OBJECT
 public:
  explicit frmStart(QWidget* owner = nullptr);
};

// Installs what the set-up module provides: the condition-window service,
// through which the main window's Set Measurement Conditions shows this
// window. Run once at start-up.
void installConditionWindow();
