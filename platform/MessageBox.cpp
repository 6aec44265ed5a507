/*
 * Puts a question to the user and turns the button pressed into an Answer. messageBox fills a
 * request, resolving the title first, and hands it to the installed responder or, without one, to
 * showReal. answersOf is the common table: its order decides both the buttons added to the box and
 * what defaultButton counts, here and in defaultAnswer. The title and the responder are
 * process-wide and last until replaced.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

QString& titleStore() {
  static QString title = QStringLiteral("Telvyra");
  return title;
}

MessageBoxResponder& responderStore() {
  static MessageBoxResponder responder;
  return responder;
}

QMessageBox::StandardButton toStandard(Answer a) {
  switch (a) {
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      return QMessageBox::Cancel;
    case Answer::Abort:
      return QMessageBox::Abort;
    case Answer::Retry:
      return QMessageBox::Retry;
    case Answer::Ignore:
      return QMessageBox::Ignore;
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon toQtIcon(Icon icon) {
  switch (icon) {
    case Icon::None:
      return QMessageBox::NoIcon;
    case Icon::Critical:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

Answer showReal(const MessageBoxRequest& request) {
  QMessageBox box(toQtIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  // By default Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  const QList<Answer> answers = answersOf(request.buttons);
  // Keeps each button with its answer, so that the clicked pointer can be mapped back without a
  // reverse of toStandard.
  QList<QPair<QAbstractButton*, Answer>> made;
  for (Answer a : answers) made.append({box.addButton(toStandard(a)), a});
  // An index outside the set means the first button, which also keeps made[def] in range;
  // defaultAnswer applies the same rule.
  const int def = (request.defaultButton >= 0 && request.defaultButton < answers.size())
                      ? request.defaultButton
                      : 0;
  // The list holds QAbstractButton pointers, but addButton returns a QPushButton for a standard
  // button, so the downcast is valid.
  box.setDefaultButton(static_cast<QPushButton*>(made[def].first));
  if (answers.contains(Answer::Cancel)) {
    box.setEscapeButton(box.button(QMessageBox::Cancel));
  } else if (answers.size() == 1) {
    box.setEscapeButton(made[0].first);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, answer] : made) {
    if (button == clicked) return answer;
  }
  // Reached when the clicked button is none of those in the list, or null: YesNoCancel then gives
  // Cancel, and YesNo with defaultButton 1 gives No.
  return answers.contains(Answer::Cancel) ? Answer::Cancel : answers[def];
}

}  // namespace

QList<Answer> answersOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return {Answer::Ok};
    case Buttons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
      return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
      return {Answer::Retry, Answer::Cancel};
  }
  return {Answer::Ok};
}

// For YesNoCancel, defaultButton 1 gives No, while 3 or -1 gives Yes; answers[0] exists because
// answersOf never returns an empty list.
Answer defaultAnswer(const MessageBoxRequest& request) {
  const QList<Answer> answers = answersOf(request.buttons);
  if (request.defaultButton >= 0 && request.defaultButton < answers.size())
    return answers[request.defaultButton];
  return answers[0];
}

Answer messageBox(const QString& text, Buttons buttons, Icon icon, int defaultButton,
                  const QString& title) {
  MessageBoxRequest request{text, buttons, icon, defaultButton,
                            title.isEmpty() ? titleStore() : title};
  if (responderStore()) return responderStore()(request);
  return showReal(request);
}

void setDefaultTitle(const QString& title) { titleStore() = title; }

void setMessageBoxResponder(MessageBoxResponder responder) {
  responderStore() = std::move(responder);
}

}  // namespace platform
