#include "app/graph/GraphWindowHost.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/graph/FormGraph.h"
#include "app/shell/MainHooks.h"
#include "app/shell/ShellServices.h"

namespace {

QPointer<QMdiArea> g_area;
QPointer<FormGraph> g_form;

class GraphShellServices final : public ShellServices {
 public:
  explicit GraphShellServices(ShellServices* previous) : previous_(previous) {}
  bool isGraphLoaded() override { return graphWindow() != nullptr; }
  void loadGraph() override { loadGraphWindow(); }
  void initGraphCh(int16_t ch, int16_t mode) override {
    if (FormGraph* form = graphWindow()) form->core().initGraphCh(ch, mode);
  }
  void chSetJob(int16_t mode) override {
    if (FormGraph* form = graphWindow()) form->core().chSetJob(mode);
  }
  void setPBar(int16_t num, int16_t max) override {
    if (previous_) previous_->setPBar(num, max);
  }

 private:
  ShellServices* previous_;
};

}  // namespace

void setGraphMdiArea(QMdiArea* area) { g_area = area; }

FormGraph* graphWindow() { return g_form.data(); }

// The main window's MDI area when none was set: the one of the top-level
// main window.
static QMdiArea* findMdiArea() {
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
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setGeometry(form->geometry());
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
  form->unloadGraph();
  QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
  g_form = nullptr;
  delete frame;
}

void autosetGraphAxes() {
  if (FormGraph* form = graphWindow()) form->core().autosetTYAxis();
}

void installGraphHooks() {
  installGraphShellServices();
  GraphHooks& hooks = mainHooks().graph;
  hooks.showGraph = [] { showGraphWindow(); };
  hooks.gamenRefreshJob = [] {
    if (FormGraph* form = graphWindow()) form->core().gamenRefreshJob();
  };
  hooks.autosetTYAxis = [] { autosetGraphAxes(); };
}

void installGraphShellServices() {
  static GraphShellServices* services = nullptr;
  if (services) return;
  services = new GraphShellServices(&shellServices());
  setShellServices(services);
}
