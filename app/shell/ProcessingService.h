#pragma once
// The processing windows that the Process Data menus open, and the file of
// their registered settings that is read before and written after most of
// them. The processing module provides it (installed once at start-up);
// until then the entries do nothing.
class QWidget;

// The processing windows that the Process Data menu opens.
enum class ProcessingWindow { Scale, OFFilter, Power3P, Wh, Ope, Intg, DewPoint };

class ProcessingService {
 public:
  virtual ~ProcessingService() = default;
  // Shows a processing window modally over owner.
  virtual void showProcessingWindow(ProcessingWindow window, QWidget* owner) = 0;
  // LoadGraphIniFile / SaveGraphIniFile: the registered processing settings
  // read from and written to their file.
  virtual void LoadGraphIniFile() = 0;
  virtual void SaveGraphIniFile() = 0;
};

class QuietProcessingService : public ProcessingService {
 public:
  void showProcessingWindow(ProcessingWindow, QWidget*) override {}
  void LoadGraphIniFile() override {}
  void SaveGraphIniFile() override {}
};

// The installed service, or the quiet default.
ProcessingService& processingService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installProcessingService(ProcessingService* provider);
