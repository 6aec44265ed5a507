#pragma once
// The one seam through which the program asks a person something in a
// message box. Production shows a QMessageBox with plain text; tests install
// a responder that records each box and answers it.
#include <QString>
#include <functional>

namespace platform {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageBoxRequest {
  QString text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 0;  // 0 = first button, 1 = second, 2 = third
  QString title;          // already resolved: never empty
};

// The answers that the buttons of a set give, in their order on the box.
QList<Answer> answersOf(Buttons buttons);

// The answer of the default button of a request (what Enter would choose).
Answer defaultAnswer(const MessageBoxRequest& request);

// Shows a message box and returns the button chosen. An empty title means the
// program title (setDefaultTitle). Closing the box without a button counts as
// Cancel where the box has one, otherwise as its default button.
Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  int defaultButton = 0, const QString& title = QString());

void setDefaultTitle(const QString& title);

using MessageBoxResponder = std::function<Answer(const MessageBoxRequest&)>;
// Replaces the real box; an empty responder restores it.
void setMessageBoxResponder(MessageBoxResponder responder);

}  // namespace platform
