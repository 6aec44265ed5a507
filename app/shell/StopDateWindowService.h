#pragma once
// Opens the stop-date window frmStopDate for the main window's hidden test
// menu. The link provides it (installed once at start-up); until then the
// entry does nothing.
class QWidget;

class StopDateWindowService {
 public:
  virtual ~StopDateWindowService() = default;
  // Shows the window modally over owner.
  virtual void showStopDateWindow(QWidget* owner) = 0;
};

class QuietStopDateWindowService : public StopDateWindowService {
 public:
  void showStopDateWindow(QWidget*) override {}
};

// The installed service, or the quiet default.
StopDateWindowService& stopDateWindowService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installStopDateWindowService(StopDateWindowService* provider);
