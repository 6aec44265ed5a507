#pragma once
// A dialog without a close box that ends only through finish(), which its
// buttons (or the end of its own work) call: until then a close request of
// the window system and Esc leave it open.
#include <QDialog>

class QCloseEvent;

class ButtonClosedDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ButtonClosedDialog(QWidget* owner);

  void reject() override;

 protected:
  // Ends the dialog with result.
  void finish(int result);
  void closeEvent(QCloseEvent* event) override;

 private:
  bool closing_ = false;
};
