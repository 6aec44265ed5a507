/*
 * Runs the registered lists through the function objects each was bound with, so one piece of code
 * serves every entry type. A registration passes the input check, then the name check, and is
 * stored at the slot given by the list's count. List box rows are used directly as slot numbers,
 * which holds only while named entries fill the slots from 0 without a gap; deletion therefore
 * ends with packing.
 */
#include "app/processing/RegisteredListPanel.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/shell/FormLayout.h"

namespace {

constexpr int kButtonWidth = 1100;
constexpr int kButtonHeight = 372;

// The row Delete acts on: the current row when it is selected and within the
// slots, else -1.
int selectedRow(const QListWidget* list) {
  const int row = list->currentRow();
  if (row < 0 || row >= RegSlotCount || !list->currentItem() || !list->currentItem()->isSelected())
    return -1;
  return row;
}

}  // namespace

QListWidget* RegisteredListPanel::addList(QWidget* parent, const QString& name,
                                          const QRect& twips) {
  return addControl<QListWidget>(parent, name, twips.x(), twips.y(), twips.width(), twips.height());
}

void RegisteredListPanel::addButtons(QWidget* parent, QPoint registTwips, QPoint deleteTwips,
                                     const QRect& panelTwips) {
  c_.Command1 = addControl<QPushButton>(parent, QStringLiteral("Command1"), registTwips.x(),
                                        registTwips.y(), kButtonWidth, kButtonHeight);
  c_.Command4 = addControl<QPushButton>(parent, QStringLiteral("Command4"), deleteTwips.x(),
                                        deleteTwips.y(), kButtonWidth, kButtonHeight);

  c_.Frame2 = addControl<QGroupBox>(parent, QStringLiteral("Frame2"), panelTwips.x(),
                                    panelTwips.y(), panelTwips.width(), panelTwips.height());
  c_.Label4 = plainLabel(c_.Frame2, QStringLiteral("Label4"), 60, 120, 2300, 620);
  c_.Label4->setWordWrap(true);
  c_.Text2 = addControl<QLineEdit>(c_.Frame2, QStringLiteral("Text2"), 60, 800, 2300, 300);
  c_.Command6 = addControl<QPushButton>(c_.Frame2, QStringLiteral("Command6"), 60, 1300,
                                        kButtonWidth, kButtonHeight);
  c_.Command5 = addControl<QPushButton>(c_.Frame2, QStringLiteral("Command5"), 1260, 1300,
                                        kButtonWidth, kButtonHeight);
  c_.Frame2->setAutoFillBackground(true);
  c_.Frame2->hide();

  c_.Command1->setText(QStringLiteral("Regist"));
  c_.Command4->setText(QStringLiteral("Delete"));
  c_.Label4->setText(QStringLiteral("Enter registration name and press registration button."));
  c_.Command6->setText(QStringLiteral("Regist"));
  c_.Command5->setText(QStringLiteral("Cancel"));
  // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the window could
  // otherwise trigger one of these.
  for (QPushButton* b : {c_.Command1, c_.Command4, c_.Command5, c_.Command6})
    b->setAutoDefault(false);

  c_.Text2->installEventFilter(this);
  connect(c_.Command1, &QPushButton::clicked, this, [this] { open(); });
  connect(c_.Command4, &QPushButton::clicked, this, [this] { deleteSelected(); });
  connect(c_.Command5, &QPushButton::clicked, this, [this] { close(); });
  connect(c_.Command6, &QPushButton::clicked, this, [this] { registByButton(); });
}

void RegisteredListPanel::addBound(Bound b) {
  // The index the new list will get is captured instead of a reference, because a growing vector
  // moves its elements.
  const int index = static_cast<int>(lists_.size());
  connect(b.list, &QListWidget::itemClicked, this, [this, index] { recall(index); });
  lists_.push_back(std::move(b));
}

void RegisteredListPanel::showNames() {
  for (Bound& b : lists_) {
    const QStringList names = b.names();
    b.list->clear();
    b.list->addItems(names);
    *b.count = static_cast<int16_t>(names.size());
  }
}

void RegisteredListPanel::setWaitingEnabled(bool enabled) {
  for (QWidget* w : waiting_) w->setEnabled(enabled);
}

void RegisteredListPanel::open() {
  c_.Frame2->show();
  // Siblings created after the panel would otherwise be drawn over it.
  c_.Frame2->raise();
  setWaitingEnabled(false);
  if (nameTabStopWhileOpen_) c_.Text2->setFocusPolicy(Qt::StrongFocus);
  // Focus comes last: a hidden box cannot take it, and disabling the clicked Regist button makes
  // Qt move the focus on.
  c_.Text2->setFocus();
}

void RegisteredListPanel::close() {
  if (nameTabStopWhileOpen_) c_.Text2->setFocusPolicy(Qt::ClickFocus);
  c_.Frame2->hide();
  setWaitingEnabled(true);
}

bool RegisteredListPanel::regist(int list) {
  // Runs first because the check may rewrite the boxes, and the store below must read the
  // corrected values.
  if (check_ && !check_()) return false;
  Bound& b = lists_.at(static_cast<size_t>(list));
  const QString name = c_.Text2->text();
  if (!checkRegistration(name, *b.count, b.unit ? b.unit() : QString())) return false;
  // The count is also the first free slot: with three entries in slots 0 to 2, the new one goes to
  // slot 3 and the count becomes 4. The store indexes without a bounds check, so the count must be
  // below RegSlotCount here.
  b.store(*b.count, name);
  ++*b.count;
  b.list->addItem(name);
  if (closeRule_ == CloseRule::OnSuccess) close();
  return true;
}

void RegisteredListPanel::registByButton() {
  registCurrent();
  // Under OnSuccess regist has already closed the panel if it succeeded, and a refusal leaves it
  // open for another try.
  if (closeRule_ == CloseRule::ByButtonOnly) close();
}

void RegisteredListPanel::deleteSelected() {
  Bound& b = lists_.at(static_cast<size_t>(current()));
  const int row = selectedRow(b.list);
  if (row < 0) return;
  // Entry and row go together. Deleting row 1 of A, B, C empties slot 1 and leaves A, C in the
  // box; packing then moves C into slot 1, so its row and slot agree again.
  b.forget(row);
  // takeItem gives up ownership of the item, so it has to be deleted here.
  delete b.list->takeItem(row);
  // Qt may make a neighbouring row current after the removal; clearing it keeps a second press of
  // Delete from removing that entry too.
  b.list->setCurrentRow(-1);
  packAll();
}

void RegisteredListPanel::packAll() {
  for (Bound& b : lists_) *b.count = b.pack();
}

void RegisteredListPanel::recall(int list) {
  const Bound& b = lists_.at(static_cast<size_t>(list));
  const int row = b.list->currentRow();
  // Row -1 means no current item, and the bound functions index the slots unchecked.
  if (row < 0 || row >= RegSlotCount) return;
  b.recall(row);
}

bool RegisteredListPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == c_.Text2 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      registCurrent();
      // Consuming the key keeps Enter from travelling on to the dialog, where it could press a
      // default button.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
