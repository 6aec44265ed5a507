// The slots of the services that modules provide to each other: each holds
// the one installed provider, or stands in with its quiet default.
#include "app/shell/AskSerialWindowService.h"
#include "app/shell/ConditionWindowService.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphService.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/LinkService.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/StopDateWindowService.h"

namespace {

// Quiet must derive from Service, since get() hands out either object as a Service reference.
template <class Service, class Quiet>
class Slot {
 public:
  // The choice is made at each call, so a provider installed later is seen by the next call, while
  // a reference kept from an earlier call still points to the former object.
  Service& get() { return installed_ != nullptr ? *installed_ : quiet_; }
  // Replaces whatever was installed before without deleting it; a null provider makes get() fall
  // back to quiet_.
  void install(Service* provider) { installed_ = provider; }

 private:
  Quiet quiet_;
  // Not owned: a provider that is destroyed while installed leaves this pointer dangling, so it
  // has to outlive its stay here or be replaced first.
  Service* installed_ = nullptr;
};

// One slot for each service, so installing or removing one provider leaves the others as they are.
Slot<GraphService, QuietGraphService> g_graph;
Slot<JobProgressService, QuietJobProgressService> g_jobProgress;
Slot<LinkService, QuietLinkService> g_link;
Slot<FileService, QuietFileService> g_files;
Slot<ConditionWindowService, QuietConditionWindowService> g_conditionWindow;
Slot<ProcessingService, QuietProcessingService> g_processing;
Slot<AskSerialWindowService, QuietAskSerialWindowService> g_askSerialWindow;
Slot<StopDateWindowService, QuietStopDateWindowService> g_stopDateWindow;

}  // namespace

// Callers get a reference that is never null and can call it without a check, whether or not a
// provider is installed.
GraphService& graphService() { return g_graph.get(); }
void installGraphService(GraphService* provider) { g_graph.install(provider); }

JobProgressService& jobProgressService() { return g_jobProgress.get(); }
void installJobProgressService(JobProgressService* provider) { g_jobProgress.install(provider); }

LinkService& linkService() { return g_link.get(); }
void installLinkService(LinkService* provider) { g_link.install(provider); }

FileService& fileService() { return g_files.get(); }
void installFileService(FileService* provider) { g_files.install(provider); }

ConditionWindowService& conditionWindowService() { return g_conditionWindow.get(); }
void installConditionWindowService(ConditionWindowService* provider) {
  g_conditionWindow.install(provider);
}

ProcessingService& processingService() { return g_processing.get(); }
void installProcessingService(ProcessingService* provider) { g_processing.install(provider); }

AskSerialWindowService& askSerialWindowService() { return g_askSerialWindow.get(); }
void installAskSerialWindowService(AskSerialWindowService* provider) {
  g_askSerialWindow.install(provider);
}

StopDateWindowService& stopDateWindowService() { return g_stopDateWindow.get(); }
void installStopDateWindowService(StopDateWindowService* provider) {
  g_stopDateWindow.install(provider);
}
