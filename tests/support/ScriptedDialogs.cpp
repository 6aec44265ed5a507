#include "tests/support/ScriptedDialogs.h"

#include <QDialog>

namespace testsupport {

QStringList ScriptedDialogs::boxTexts() const {
  QStringList texts;
  for (const auto& box : boxes_) texts << box.text;
  return texts;
}

void ScriptedDialogs::clear() {
  answers_.clear();
  fileResults_.clear();
  modals_.clear();
  boxes_.clear();
  fileRequests_.clear();
  modalCount_ = 0;
}

void ScriptedDialogs::install() {
  platform::setMessageBoxResponder([this](const platform::MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (answers_.empty()) return platform::defaultAnswer(request);
    const platform::Answer a = answers_.front();
    answers_.pop_front();
    return a;
  });
  platform::setFileDialogResponder([this](const platform::FileDialogRequest& request) {
    fileRequests_.push_back(request);
    if (fileResults_.empty()) return platform::FileDialogResult{{}, request.filterIndex};
    platform::FileDialogResult result = fileResults_.front();
    fileResults_.pop_front();
    return result;
  });
  platform::setModalHandler([this](QDialog& dialog) {
    ++modalCount_;
    if (modals_.empty()) return static_cast<int>(QDialog::Rejected);
    platform::ModalHandler handler = std::move(modals_.front());
    modals_.pop_front();
    return handler(dialog);
  });
}

void ScriptedDialogs::uninstall() {
  platform::setMessageBoxResponder({});
  platform::setFileDialogResponder({});
  platform::setModalHandler({});
}

}  // namespace testsupport
