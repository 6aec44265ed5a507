#include "app/shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "app/shell/ChData.h"
#include "app/shell/ChildMenuBar.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"

namespace {
frmMain* g_instance = nullptr;

// Every action of a menu and of its submenus, the submenus' own entries
// included.
void collectActions(QMenu* menu, QList<QAction*>& out) {
  for (QAction* action : menu->actions()) {
    out.append(action);
    if (QMenu* sub = action->menu()) collectActions(sub, out);
  }
}
}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(AppTitle);
  mdi_ = addControl<QMdiArea>(this, QStringLiteral("mdiArea"), kInheritedFont);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  resize(800, 600);

  menus_ = buildMainMenus(menuBar());
  connectMenus();
  ownTopEntries_ = menuBar()->actions();
  connect(mdi_, &QMdiArea::subWindowActivated, this, &frmMain::showMenusOf);

  g_instance = this;
}

frmMain::~frmMain() {
  // The children close after this window is gone: no more menu swaps.
  disconnect(mdi_, nullptr, this, nullptr);
  if (g_instance == this) g_instance = nullptr;
}

frmMain* frmMain::instance() { return g_instance; }

void frmMain::SetAllMenuEnabled(bool flag) {
  if (!flag) {
    ++bracketDepth_;
    if (bracketDepth_ > 1) return;
  } else {
    if (bracketDepth_ > 0) --bracketDepth_;
    if (bracketDepth_ > 0) return;
  }
  for (QMenu* menu : menus_.bracketMenus()) topEntry(menu)->setEnabled(flag);
  if (flag) {
    unsetCursor();
  } else {
    setCursor(Qt::WaitCursor);
  }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Inside the bracket no shortcut of the menu bar may start a command: a
  // disabled menu does not stop the shortcuts of its entries by itself.
  if (event->type() == QEvent::Shortcut && bracketDepth_ > 0) return true;
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::showMenusOf(QMdiSubWindow* active) {
  const ChildMenuBar* child = active ? dynamic_cast<ChildMenuBar*>(active->widget()) : nullptr;
  const QList<QAction*> wanted = child ? child->menuBarActions() : ownTopEntries_;
  QMenuBar* bar = menuBar();
  if (bar->actions() == wanted) return;
  for (QAction* entry : bar->actions()) bar->removeAction(entry);
  bar->addActions(wanted);
}

bool frmMain::CheckFormExist(const QString& name) const {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name) continue;
    if (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget->parentWidget())) return true;
  }
  return false;
}

bool frmMain::checkMeasDataExist(int ch) {
  if (!isChIndex(ch)) return false;
  return ChData[static_cast<size_t>(ch)] != nullptr;
}

void frmMain::setPortCheck(int16_t port) {
  menus_.mnuCommSelectUSB->setChecked(port == CommPortUsb);
  for (int i = 0; i < 6; ++i) menus_.mnuCommSelectCom[i]->setChecked(port == i);
}

void frmMain::showAfterLoad() {
  if (startState == 2) {
    showMaximized();
  } else {
    show();
  }
  // Opened from the event loop, after the show and the layout it runs: a
  // file opened before would put its graph window into an area that was
  // never laid out.
  if (!startFiles_.isEmpty()) QTimer::singleShot(0, this, [this] { openStartFiles(); });
}

void frmMain::openStartFiles() {
  // One after the other from this one call: each load runs its own modal job
  // window, inside which a second queued call would start the next load.
  const QStringList files = std::exchange(startFiles_, QStringList());
  const QPointer<frmMain> self(this);
  for (const QString& name : files) {
    if (!self || self->unloaded_) return;
    OpenDropFile(name);
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  if (!MDIForm_QueryUnload()) {
    event->ignore();
    return;
  }
  // The child windows close through their own handlers; one that refuses
  // stops the whole close.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  MDIForm_Unload();
  event->accept();
}

void frmMain::connectMenus() {
  MainMenus& m = menus_;
  QList<QAction*> all;
  for (QAction* top : menuBar()->actions()) {
    all.append(top);
    if (QMenu* sub = top->menu()) collectActions(sub, all);
  }
  for (QAction* action : all) action->installEventFilter(this);

  connect(m.mnuFile, &QMenu::aboutToShow, this, &frmMain::mnuFile_Click);
  connect(m.mnuData, &QMenu::aboutToShow, this, &frmMain::mnuData_Click);
  connect(m.mnuGraph, &QMenu::aboutToShow, this, &frmMain::mnuGraph_Click);
  connect(m.mnuProcess, &QMenu::aboutToShow, this, &frmMain::mnuProcess_Click);
  connect(m.mnuWindow, &QMenu::aboutToShow, this, &frmMain::mnuWindow_Click);

  forEachMenuEntry(m, [this](const MainMenuEntry& e, QAction* action, int arg) {
    if (e.command == MainCommand::None) return;
    const bool bracketed = (e.flags & MainMenuEntry::MainBracket) != 0;
    connect(action, &QAction::triggered, this, [this, command = e.command, arg, bracketed] {
      runMainMenuCommand(this, command, arg, bracketed);
    });
  });
}
