#pragma once
// The about box: program title, version and legal notices.
#include <QDialog>

class QLabel;
class QPushButton;

// "Version " & major & "." & minor as two digits, and "." & revision when the
// revision is not 0 ("Version 2.05", "Version 2.05.3").
QString versionText(int major, int minor, int revision);

// The program's own version numbers (set by the build).
int programVersionMajor();
int programVersionMinor();
int programVersionRevision();

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* owner = nullptr);

  QLabel* lblAppName = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  // The box sees every key before its controls: Enter and Esc press OK, the
  // release of Esc closes the box, every other key is swallowed.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool handleKey(QEvent* event);
};
