#include "app/link/protocol/BaseMemory.h"

std::array<BaseMemoryEntry, BaseMemoryEntryCount> BaseMemoryTable;

void clearBaseMemoryTable() {
  for (BaseMemoryEntry& entry : BaseMemoryTable) {
    entry = BaseMemoryEntry{};
    entry.SerialNoStr = QStringLiteral("0");
  }
}
