#pragma once
// The services that modules provide to each other, as tests install them:
// every service back to its quiet default, and a fake installed for the
// length of a scope.
#include "app/shell/AskSerialWindowService.h"
#include "app/shell/ConditionWindowService.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphService.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/LinkService.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/StopDateWindowService.h"

namespace testsupport {

// No provider installed anywhere: every service is its quiet default.
inline void resetServices() {
  installGraphService(nullptr);
  installJobProgressService(nullptr);
  installLinkService(nullptr);
  installFileService(nullptr);
  installConditionWindowService(nullptr);
  installProcessingService(nullptr);
  installAskSerialWindowService(nullptr);
  installStopDateWindowService(nullptr);
}

// Installs a provider with its install function and brings back the quiet
// default when the scope ends, so that no service outlives its fake.
template <class Service>
class ScopedService {
 public:
  ScopedService(void (*install)(Service*), Service* provider) : install_(install) {
    install_(provider);
  }
  ~ScopedService() { install_(nullptr); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  void (*install_)(Service*);
};

}  // namespace testsupport
