#pragma once
// The serial-number prompt of the second family, which the logger download
// of the link shows before it reads from a wireless logger through the
// adapter: it leaves MoxxCond.Serial non-zero only for a logger whose header
// it read. The second family provides it (installed once at start-up);
// until then nothing is asked and the adapter path cancels.
class QWidget;

class AskSerialWindowService {
 public:
  virtual ~AskSerialWindowService() = default;
  // Shows the prompt modally over owner.
  virtual void showAskSerialWindow(QWidget* owner) = 0;
};

class QuietAskSerialWindowService : public AskSerialWindowService {
 public:
  void showAskSerialWindow(QWidget*) override {}
};

// The installed service, or the quiet default.
AskSerialWindowService& askSerialWindowService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installAskSerialWindowService(AskSerialWindowService* provider);
