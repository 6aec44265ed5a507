/*
 * Keeps at most one graph form, held with its MDI area in file-level guarded pointers that turn
 * null by themselves when the widget is destroyed. Loading reuses or builds the form, showing
 * loads it first and then raises its frame, and unloading deletes the frame. The service methods
 * hold no state: they go through the same pointer, and apart from load and show they do nothing,
 * or return false or zero, when no form is loaded.
 */
#include "app/graph/GraphWindowHost.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphPrinting.h"

namespace {

QPointer<QMdiArea> g_area;
QPointer<FormGraph> g_form;

}  // namespace

void setGraphMdiArea(QMdiArea* area) { g_area = area; }

FormGraph* graphWindow() { return g_form.data(); }

// The main window's MDI area when none was set: the one of the top-level
// main window.
static QMdiArea* findMdiArea() {
  // A destroyed area reads as null here, so the search below runs again instead of a dangling
  // pointer being returned.
  if (g_area) return g_area;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != QStringLiteral("frmMain") || !qobject_cast<QMainWindow*>(w)) continue;
    if (auto* area = w->findChild<QMdiArea*>()) return area;
  }
  return nullptr;
}

FormGraph* loadGraphWindow() {
  if (g_form) return g_form;
  if (QMdiArea* area = findMdiArea()) {
    g_area = area;
    auto* form = new FormGraph(nullptr, g_area->viewport()->size());
    QMdiSubWindow* sub = g_area->addSubWindow(form);
    // Closing the frame deletes it together with the form inside, which empties g_form, so the
    // next load builds a fresh form.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setGeometry(form->geometry());
    // The form is the context object, so Qt drops the connection when the form dies; sub is only
    // compared, not dereferenced.
    QObject::connect(area, &QMdiArea::subWindowActivated, form,
                     [form, sub](QMdiSubWindow* active) { form->setWindowActive(active == sub); });
    g_form = form;
  } else {
    auto* form = new FormGraph(nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose);
    g_form = form;
  }
  return g_form;
}

FormGraph* showGraphWindow() {
  FormGraph* form = loadGraphWindow();
  // In an MDI area the form's parent is the sub-window, which carries the minimised state; a form
  // without a parent is its own frame.
  QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  form->show();
  frame->raise();
  frame->activateWindow();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && g_area)
    g_area->setActiveSubWindow(sub);
  return form;
}

void unloadGraphWindow() {
  if (!g_form) return;
  FormGraph* form = g_form;
  // Runs while g_form is still set, so code reached from here can still find the window through
  // graphWindow().
  form->unloadGraph();
  QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
  // Cleared before the delete, so calls made during destruction find no graph loaded. Deleting the
  // frame takes the form with it as its child.
  g_form = nullptr;
  delete frame;
}

void autosetGraphAxes() {
  if (FormGraph* form = graphWindow()) form->core().autosetTYAxis();
}

bool GraphWindowService::isGraphLoaded() { return graphWindow() != nullptr; }

bool GraphWindowService::isGraphVisible() {
  const FormGraph* form = graphWindow();
  return form != nullptr && form->isVisible();
}

void GraphWindowService::loadGraph() { loadGraphWindow(); }

void GraphWindowService::showGraph() { showGraphWindow(); }

void GraphWindowService::minimizeGraph() {
  if (FormGraph* form = graphWindow()) {
    QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
    frame->showMinimized();
  }
}

void GraphWindowService::unloadGraph() { unloadGraphWindow(); }

void GraphWindowService::initGraphCh(int16_t ch, int16_t mode) {
  if (FormGraph* form = graphWindow()) form->core().initGraphCh(ch, mode);
}

void GraphWindowService::chSetJob(int16_t mode) {
  if (FormGraph* form = graphWindow()) form->core().chSetJob(mode);
}

void GraphWindowService::gamenRefreshJob() {
  if (FormGraph* form = graphWindow()) form->core().gamenRefreshJob();
}

void GraphWindowService::autosetTYAxis() { autosetGraphAxes(); }

bool GraphWindowService::setPrintRange(std::array<PrintSpan, 16>& spans) {
  FormGraph* form = graphWindow();
  // The leading :: picks the free function, which the member of the same name would otherwise
  // hide. Without a graph the spans stay untouched.
  return form != nullptr && ::setPrintRange(*form, spans);
}

void GraphWindowService::saveGraphSettings() {
  if (FormGraph* form = graphWindow()) form->core().saveGraphSettings();
}

int32_t GraphWindowService::getCursorATime() {
  FormGraph* form = graphWindow();
  return form ? form->cursors().getCursorATime() : 0;
}

int32_t GraphWindowService::getCursorBTime() {
  FormGraph* form = graphWindow();
  return form ? form->cursors().getCursorBTime() : 0;
}

void installGraphServices() {
  static GraphWindowService service;
  installGraphService(&service);
}
