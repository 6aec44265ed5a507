#pragma once
// The processing windows that the Process Data menus open, and the service
// that opens them. The power, electricity-charge and operating-rate windows
// are still empty modal windows that only close.
#include <QDialog>

class ProcessingWindowBase : public QDialog {
  Q_OBJECT
 public:
  ProcessingWindowBase(const char* name, const QString& caption, QWidget* owner);
};

class FormPower3P : public ProcessingWindowBase {
 public:
  explicit FormPower3P(QWidget* owner = nullptr);
};
class FormWh : public ProcessingWindowBase {
 public:
  explicit FormWh(QWidget* owner = nullptr);
};
class FormOpe : public ProcessingWindowBase {
 public:
  explicit FormOpe(QWidget* owner = nullptr);
};

// Installs what the processing module provides: the processing service,
// through which the main window's Process Data entries show these windows
// and read and write the registered settings. Run once at start-up.
void installProcessingWindows();
