#pragma once
// The measurement-condition window of the first logger family and the
// communication bases. For now an empty modal window that only closes.
#include <QDialog>

class frmStart : public QDialog {
  Q_OBJECT
 public:
  explicit frmStart(QWidget* owner = nullptr);
};

// Lets the main window's Set Measurement Conditions show this window.
void installConditionWindow();
