#include "app/files/TableCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/files/frmTable.h"
#include "app/shell/ChData.h"
#include "app/shell/frmMain.h"

namespace {

// The frame a table window moves in: its MDI child window, or itself.
QWidget* frameOf(frmTable* form) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub;
  return form;
}

frmTable* createTableForm(int16_t ch) {
  auto* form = new frmTable(ch);
  frmMain* main = frmMain::instance();
  if (main != nullptr && main->mdiArea() != nullptr) {
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A minimise button, no maximise button.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
    sub->resize(sub->sizeHint());
  } else {
    form->setAttribute(Qt::WA_DeleteOnClose);
  }
  return form;
}

// Closes and releases the window of a slot.
void closeTableForm(QPointer<frmTable>& slot) {
  if (slot) {
    QWidget* frame = frameOf(slot);
    frame->close();
    // A window closed without deleting itself goes too.
    if (slot) delete frame;
  }
  slot = nullptr;
}

}  // namespace

void showTableForm(int16_t ch) {
  if (!isChIndex(ch)) return;
  QPointer<frmTable>& slot = TableForms[static_cast<size_t>(ch)];
  // A window the user closed is on its way out: a new one takes its place.
  if (slot && !slot->DispNow()) slot = nullptr;
  if (slot) {
    QWidget* frame = frameOf(slot);
    if (frame->isMinimized()) {
      frame->showNormal();
    } else {
      frame->activateWindow();
      slot->setFocus();
    }
  } else {
    slot = createTableForm(ch);
  }
  slot->setChNo(ch);
  QWidget* frame = frameOf(slot);
  frame->show();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  }
}

void refreshTableForm(int16_t ch) {
  if (!isChIndex(ch)) return;
  frmTable* form = TableForms[static_cast<size_t>(ch)];
  if (form != nullptr && form->DispNow()) form->refreshTableData();
}

void RedrawAllCHData() {
  for (int16_t ch = 0; ch < ChannelCount; ++ch) {
    if (ChData[static_cast<size_t>(ch)]) {
      refreshTableForm(ch);
    } else {
      // A failed download empties the slot it was to fill: the window of
      // the channel that is gone has nothing left to show.
      closeTableForm(TableForms[static_cast<size_t>(ch)]);
    }
  }
}

void rereadAllTableForms() {
  // The windows first: a table may open or close windows while it re-reads
  // its channel.
  const auto forms = TableForms;
  for (const QPointer<frmTable>& form : forms) {
    if (form) form->dispMeasData();
  }
}

void mnuDataAllLoadSub() {
  for (int16_t ch = 0; ch < ChannelCount; ++ch) {
    if (ChData[static_cast<size_t>(ch)]) showTableForm(ch);
  }
}

void mnuDataAllUnloadSub() {
  for (QPointer<frmTable>& slot : TableForms) closeTableForm(slot);
}

void mnuDataList_Click(int16_t index) {
  if (index >= 0 && index <= 15) showTableForm(index);
}
