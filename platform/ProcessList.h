#pragma once
// The seam through which the program lists the running processes. Production
// walks /proc; tests install a fake list.
#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

struct ProcessEntry {
  ProcessEntry() = default;
  ProcessEntry(int64_t id, QByteArray name, std::optional<uint32_t> user = std::nullopt)
      : pid(id), exeName(std::move(name)), uid(user) {}

  int64_t pid = 0;
  // The executable's file name as the system gives its bytes: the base name
  // of /proc/N/exe, or of the first command-line word when the link cannot
  // be read (another user's process).
  QByteArray exeName;
  // The user the process runs as (the owner of its /proc folder); empty when
  // it is not known.
  std::optional<uint32_t> uid;
};

// The user this process runs as.
uint32_t currentUserId();

// The running processes; an empty list when they cannot be read.
std::vector<ProcessEntry> runningProcesses();

using ProcessLister = std::function<std::vector<ProcessEntry>()>;
// Replaces the walk of /proc; an empty lister restores it.
void setProcessLister(ProcessLister lister);

// The walk of a /proc tree (the root is a parameter so that tests can give
// one of their own). Processes without a readable name are left out.
std::vector<ProcessEntry> readProcFolder(const QByteArray& procRoot);

}  // namespace platform
