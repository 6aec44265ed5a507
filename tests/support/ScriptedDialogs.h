#pragma once
// Answers every message box, file dialog and modal window of the program in
// tests, and records what was asked. A fresh instance is installed before each
// test (see TestMain.cpp); reach it with testsupport::dialogs().
#include <deque>
#include <functional>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/PopupMenu.h"

namespace testsupport {

class ScriptedDialogs {
 public:
  // Queues the answer for the next message box. A box with nothing queued is
  // answered with its default button.
  void answer(platform::Answer a) { answers_.push_back(a); }
  // Queues the result of the next file dialog. A dialog with nothing queued
  // is cancelled.
  void chooseFiles(QStringList files, int filterIndex = 0) {
    fileResults_.push_back({std::move(files), filterIndex});
  }
  // Queues the handler of the next modal window. A modal window with nothing
  // queued is rejected (as if closed).
  void onModal(platform::ModalHandler handler) { modals_.push_back(std::move(handler)); }
  // Queues the choice for the next popup menu: the entry of that object name,
  // or none for an empty name. A menu with nothing queued closes without a
  // choice.
  void choosePopupEntry(const QString& objectName) { popupChoices_.push_back(objectName); }

  const std::vector<platform::MessageBoxRequest>& boxes() const { return boxes_; }
  const std::vector<platform::FileDialogRequest>& fileRequests() const { return fileRequests_; }
  int modalCount() const { return modalCount_; }
  int popupCount() const { return popupCount_; }
  // Texts of the boxes shown so far, in order.
  QStringList boxTexts() const;
  void clear();
  // How many queued answers, files, modal handlers and popup choices were not
  // used.
  size_t pending() const {
    return answers_.size() + fileResults_.size() + modals_.size() + popupChoices_.size();
  }

  void install();
  void uninstall();

 private:
  std::deque<platform::Answer> answers_;
  std::deque<platform::FileDialogResult> fileResults_;
  std::deque<platform::ModalHandler> modals_;
  std::deque<QString> popupChoices_;
  std::vector<platform::MessageBoxRequest> boxes_;
  std::vector<platform::FileDialogRequest> fileRequests_;
  int modalCount_ = 0;
  int popupCount_ = 0;
};

ScriptedDialogs& dialogs();

// The temporary folder that stands for $HOME, $XDG_CONFIG_HOME and
// $XDG_DATA_HOME during the current test (fresh for every test).
QString tempRoot();

}  // namespace testsupport
