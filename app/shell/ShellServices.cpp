/*
 * Keeps one pointer to the services in force; it starts at a do-nothing object and is never set to
 * null, so callers can use the reference unchecked.
 */
#include "app/shell/ShellServices.h"

namespace {

class QuietServices final : public ShellServices {
 public:
  bool isGraphLoaded() override { return false; }
  void loadGraph() override {}
  void initGraphCh(int16_t, int16_t) override {}
  void chSetJob(int16_t) override {}
  void setPBar(int16_t, int16_t) override {}
};

QuietServices g_quiet;
ShellServices* g_services = &g_quiet;

}  // namespace

ShellServices& shellServices() { return *g_services; }

void setShellServices(ShellServices* services) {
  g_services = services != nullptr ? services : &g_quiet;
}
