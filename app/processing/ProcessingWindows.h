#pragma once
// The processing windows that the Process Data menus open. For now each is
// an empty modal window that only closes.
#include <QDialog>

class ProcessingWindowBase : public QDialog {
  Q_OBJECT
 public:
  ProcessingWindowBase(const char* name, const QString& caption, QWidget* owner);
};

class FormScale : public ProcessingWindowBase {
 public:
  explicit FormScale(QWidget* owner = nullptr);
};
class FormOFFilter : public ProcessingWindowBase {
 public:
  explicit FormOFFilter(QWidget* owner = nullptr);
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
class FormIntg : public ProcessingWindowBase {
 public:
  explicit FormIntg(QWidget* owner = nullptr);
};
class frmDewPoint : public ProcessingWindowBase {
 public:
  explicit frmDewPoint(QWidget* owner = nullptr);
};

// Installs what the processing module provides: the processing service,
// through which the main window's Process Data entries show these windows.
// Run once at start-up.
void installProcessingWindows();
