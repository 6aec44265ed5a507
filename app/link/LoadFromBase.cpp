#include "app/link/LoadFromBase.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

#include "app/link/BaseMemory.h"
#include "app/link/CommandSteps.h"
#include "app/link/DownloadSelection.h"
#include "app/link/Identification.h"
#include "app/link/InfoReaders.h"
#include "app/link/LinkMessages.h"
#include "app/link/ReplyNumbers.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/link/frmLoadBase.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

std::array<uint8_t, MemoryListRows> MemoryListEntry{};
std::array<uint8_t, MemoryListRows> MemoryListSubCh{};
int16_t LoadFromVeskResult = LoadResultNothing;

namespace {

void warn(const QString& text, platform::Icon icon = platform::Icon::Exclamation) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

// Builds the kinds of the 32 entries from the ":mem?" reply; true when any
// entry holds a recording.
bool readKinds() {
  bool found = false;
  if (BaseKind == BaseKindWexa) {
    const int n = replyCode(ReplyField[0], 0, BaseMemoryEntryCount);
    for (int j = 0; j < BaseMemoryEntryCount; ++j)
      BaseMemoryTable[static_cast<size_t>(j)].Kind = j < n ? 1 : 0;
    return n != 0;
  }
  for (int j = 0; j < 16; ++j) {
    const auto kind = static_cast<uint8_t>(replyCode(ReplyField[static_cast<size_t>(j)], 0, 3));
    BaseMemoryTable[static_cast<size_t>(j)].Kind = kind;
    if (kind == 1 || kind == 2) found = true;
  }
  return found;
}

// Gives every listed channel its rows, asking a base how many channels each
// entry holds; the number of rows, or -1 after a reported failure.
int buildList() {
  frmConnectVesk& link = linkWindow();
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

// The command inside its bracket: identifies the base, reads its memory
// directory and each entry's information, sets the clocks, runs the load
// dialog, and shows in the graph what was loaded or emptied; returns when the
// command has gone its way, to the end or to a refusal.
void listAndLoad() {
  clearBaseMemoryTable();
  frmConnectVesk& link = linkWindow();
  if (!link.OpenCommAndWakeUpVesk() || !identifyBase()) return;
  if (!link.PrintAndLineInputVesk(QStringLiteral(":mem?"))) {
    showNoResponse();
    return;
  }
  if (!checkMemoryReply()) return;
  if (!readKinds()) {
    warn(QStringLiteral("No data found in COMMUNICATION BASE."));
    return;
  }
  const int rows = buildList();
  if (rows < 0) return;
  LoadFromMemory = 1;
  for (int r = 0; r < rows; ++r) {
    const uint8_t entry = MemoryListEntry[static_cast<size_t>(r)];
    if (!(BaseKind == BaseKindWexa ? ReadInfoWexa(entry) : ReadInfoVesk(entry))) return;
  }
  if (!setClocks(false)) return;
  drainLink();

  const std::array<bool, 16> heldBefore = heldChannels();
  {
    frmLoadFromVesk dialog(frmMain::instance());
    platform::execModal(dialog);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  if (LoadFromVeskResult != LoadResultLoaded) {
    showLostChannels(heldBefore);
    return;
  }
  showLoadedChannels();
}

}  // namespace

bool checkMemoryReply() {
  if (BaseKind == BaseKindWexa) {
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
    if (BaseKind == BaseKindVesk && f != QLatin1String("1") && f != QLatin1String("0")) {
      warn(QStringLiteral("Lagi or Lezo measurement value is saved in Vesk. Stops processing.\r\n"),
           platform::Icon::Critical);
      return false;
    }
  }
  return true;
}

void mnuLoadVeskSub() {
  CommandMenuBracket bracket;
  const int16_t saved = getLinkTimeout();
  try {
    listAndLoad();
  } catch (const std::exception&) {
    warn(QStringLiteral(
        "Error occurred during data transfer.\r\nCanceling data loading from LOGGER."));
  }
  drainLink();
  setLinkTimeout(saved);
}
