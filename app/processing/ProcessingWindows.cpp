/*
 * Opens the requested processing window as a modal dialog and forwards loading and saving of the
 * registered settings to the global functions. installProcessingWindows hands one service object
 * to the shell, and calls arrive through it. Each request builds a new window that is destroyed
 * when the call returns.
 */
#include "app/processing/ProcessingWindows.h"

#include <QDialog>

#include <memory>

#include "app/processing/FormIntg.h"
#include "app/processing/FormOFFilter.h"
#include "app/processing/FormOpe.h"
#include "app/processing/FormPower3P.h"
#include "app/processing/FormScale.h"
#include "app/processing/FormWh.h"
#include "app/processing/RegisteredSettings.h"
#include "app/processing/frmDewPoint.h"
#include "app/shell/ProcessingService.h"
#include "platform/Modal.h"

namespace {

class ProcessingWindows final : public ProcessingService {
 public:
  void showProcessingWindow(ProcessingWindow which, QWidget* owner) override {
    std::unique_ptr<QDialog> window;
    switch (which) {
      case ProcessingWindow::Scale:
        window = std::make_unique<FormScale>(owner);
        break;
      case ProcessingWindow::OFFilter:
        window = std::make_unique<FormOFFilter>(owner);
        break;
      case ProcessingWindow::Power3P:
        window = std::make_unique<FormPower3P>(owner);
        break;
      case ProcessingWindow::Wh:
        window = std::make_unique<FormWh>(owner);
        break;
      case ProcessingWindow::Ope:
        window = std::make_unique<FormOpe>(owner);
        break;
      case ProcessingWindow::Intg:
        window = std::make_unique<FormIntg>(owner);
        break;
      case ProcessingWindow::DewPoint: {
        // Kept under its own type until closedOnLoad has been asked, since QDialog has no such
        // member.
        auto dew = std::make_unique<frmDewPoint>(owner);
        // Without a channel to compute from the window has said so and is
        // gone before it is shown.
        if (dew->closedOnLoad()) return;
        window = std::move(dew);
        break;
      }
    }
    // A value that matches no case leaves the pointer null, and nothing opens.
    if (window) platform::execModal(*window);
  }
  // Without the leading :: the name would find this member and the call would recurse endlessly.
  void LoadGraphIniFile() override { ::LoadGraphIniFile(); }
  void SaveGraphIniFile() override { ::SaveGraphIniFile(); }
};

}  // namespace

void installProcessingWindows() {
  // Static because its address is handed out and must stay valid after this function returns.
  static ProcessingWindows service;
  installProcessingService(&service);
}
