#pragma once
// The progress bar of a running file job: the channel model and the binary
// file code report how far a pass over the samples has come. The file-job
// window provides it (installed once at start-up); until then progress goes
// nowhere.
#include <cstdint>

class JobProgressService {
 public:
  virtual ~JobProgressService() = default;
  // The file-job window's SetPBar: sample num (from 0) of max has been
  // handled.
  virtual void setPBar(int16_t num, int16_t max) = 0;
};

class QuietJobProgressService : public JobProgressService {
 public:
  void setPBar(int16_t, int16_t) override {}
};

// The installed progress service, or the quiet default.
JobProgressService& jobProgressService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installJobProgressService(JobProgressService* provider);
