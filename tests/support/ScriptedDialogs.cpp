/*
 * Puts lambdas in the platform's four dialog hooks, so that a dialog request is recorded or
 * counted and then answered from the front of a queue instead of by a user. Each queue is used up
 * in order, one entry per request, and an empty queue gives a fallback answer.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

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
  popupChoices_.clear();
  boxes_.clear();
  fileRequests_.clear();
  modalCount_ = 0;
  popupCount_ = 0;
}

void ScriptedDialogs::install() {
  // The lambdas installed here hold this, so uninstall() has to run before the object goes away.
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
    // Taken off the queue before it runs, so a modal window opened from inside the handler gets
    // the next entry.
    platform::ModalHandler handler = std::move(modals_.front());
    modals_.pop_front();
    return handler(dialog);
  });
  platform::setPopupMenuHandler([this](QMenu& menu) -> QAction* {
    ++popupCount_;
    if (popupChoices_.empty()) return nullptr;
    const QString name = popupChoices_.front();
    popupChoices_.pop_front();
    if (name.isEmpty()) return nullptr;
    // Only the menu's own actions are searched, not those of submenus; an unknown name ends as no
    // choice.
    for (QAction* a : menu.actions()) {
      if (a->objectName() == name) return a;
    }
    return nullptr;
  });
}

void ScriptedDialogs::uninstall() {
  platform::setMessageBoxResponder({});
  platform::setFileDialogResponder({});
  platform::setModalHandler({});
  platform::setPopupMenuHandler({});
}

}  // namespace testsupport
