#pragma once
// The options window about graph printing. It stores nothing: the printing
// options are the flags of the settings file.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmOption : public QDialog {
  Q_OBJECT
 public:
  explicit frmOption(QWidget* owner = nullptr);

  QGroupBox* fraPrinterSetting = nullptr;
  QCheckBox* chkNotSavePrinterSetting = nullptr;
  QLabel* lblNotSavePrinterSetting = nullptr;
  QCheckBox* chkAlwaysColorPrint = nullptr;
  QLabel* lblAlwaysColorPrint = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void Form_Load();
  void cmdSave_Click();
  void cmdCancel_Click();
};
