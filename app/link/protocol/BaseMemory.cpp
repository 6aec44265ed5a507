/*
 * Turns the reply to ":mem?" into the table of memory entries and the rows shown for them. The
 * order matters: checkMemoryReply judges ReplyField, readMemoryKinds takes the kinds from it, and
 * only then may buildMemoryList run, since its own queries to a base overwrite ReplyField. The
 * adapter answers with one count, a base with 16 separate kinds, so each step branches on
 * BaseKind.
 */
#include "app/link/protocol/BaseMemory.h"

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

void clearBaseMemoryTable() {
  for (BaseMemoryEntry& entry : BaseMemoryTable) {
    entry = BaseMemoryEntry{};
    entry.SerialNoStr = QStringLiteral("0");
  }
}

bool checkMemoryReply() {
  if (BaseKind == BaseKindWexa) {
    // The adapter's reply is a plain count of its entries, 0 to 32.
    const int16_t c = replyInteger(ReplyField[0]);
    if (c >= 0 && c <= BaseMemoryEntryCount) return true;
    showTransferError();
    return false;
  }
  for (int i = 0; i < 16; ++i) {
    const QString& f = ReplyField[static_cast<size_t>(i)];
    if (f != QLatin1String("1") && f != QLatin1String("0") && f != QLatin1String("2") &&
        f != QLatin1String("3")) {
      showTransferError();
      return false;
    }
    // Only 2 and 3 can get this far as the other kinds; this base accepts neither, and one such
    // entry stops the whole load.
    if (BaseKind == BaseKindVesk && f != QLatin1String("1") && f != QLatin1String("0")) {
      platform::messageBox(
          QStringLiteral("Lagi or Lezo measurement value is saved in Vesk. Stops processing.\r\n"),
          platform::Buttons::Ok, platform::Icon::Critical, 0, AppTitle);
      return false;
    }
  }
  return true;
}

bool readMemoryKinds() {
  bool found = false;
  if (BaseKind == BaseKindWexa) {
    // A count of 5 gives entries 0 to 4 kind 1 and sets entries 5 to 31 to 0.
    const int n = replyCode(ReplyField[0], 0, BaseMemoryEntryCount);
    for (int j = 0; j < BaseMemoryEntryCount; ++j)
      BaseMemoryTable[static_cast<size_t>(j)].Kind = j < n ? 1 : 0;
    return n != 0;
  }
  // A base reports 16 entries; 16 to 31 are left as they were, and buildMemoryList walks all 32,
  // so the table has to be cleared beforehand. Kind 3 is stored but does not count as a recording.
  for (int j = 0; j < 16; ++j) {
    const auto kind = static_cast<uint8_t>(replyCode(ReplyField[static_cast<size_t>(j)], 0, 3));
    BaseMemoryTable[static_cast<size_t>(j)].Kind = kind;
    if (kind == 1 || kind == 2) found = true;
  }
  return found;
}

// Numbers the rows without gaps. If entry 0 has two channels and entry 1 has one, the rows 0, 1, 2
// hold entries 0, 0, 1 with sub-channels 1, 2, 1, and the result is 3. After -1 or an exception
// the rows are only partly filled.
int buildMemoryList() {
  LinkEngine& link = linkEngine();
  int row = 0;
  for (int j = 0; j < BaseMemoryEntryCount; ++j) {
    BaseMemoryEntry& entry = BaseMemoryTable[static_cast<size_t>(j)];
    if (entry.Kind != 1 && entry.Kind != 2) continue;
    QString channels = QStringLiteral("1");
    if (BaseKind != BaseKindWexa) {
      // The entry number goes with a blank of its own in the sign's place.
      if (!link.PrintAndLineInputVesk(QStringLiteral(":mem:channel?  ") + QString::number(j))) {
        showNoResponse();
        return -1;
      }
      channels = ReplyField[0];
    }
    if (row >= MemoryListRows) throw BadReply("More list rows than the list holds.");
    entry.FirstRow = static_cast<uint8_t>(row);
    MemoryListEntry[static_cast<size_t>(row)] = static_cast<uint8_t>(j);
    MemoryListSubCh[static_cast<size_t>(row)] = 1;
    if (channels == QLatin1String("1")) {
      entry.ChannelCount = 1;
    } else if (channels == QLatin1String("2")) {
      entry.ChannelCount = 2;
      ++row;
      // The second channel takes a row of its own, so the limit is tested again before the arrays
      // are written.
      if (row >= MemoryListRows) throw BadReply("More list rows than the list holds.");
      entry.SecondRow = static_cast<uint8_t>(row);
      MemoryListEntry[static_cast<size_t>(row)] = static_cast<uint8_t>(j);
      MemoryListSubCh[static_cast<size_t>(row)] = 2;
    } else {
      showTransferError();
      return -1;
    }
    ++row;
  }
  return row;
}
