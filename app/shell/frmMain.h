#pragma once
// The program's MDI main window.
#include <QMainWindow>

class QMdiArea;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdi_; }

 private:
  QMdiArea* mdi_ = nullptr;
};
