#pragma once
// File > Open as a user runs it, for the fuzz targets of the two measurement
// file formats: the open dialog names the file, the job window runs the load,
// the load dialog takes the channels that the input's control bytes choose,
// and a completed load opens the graph window, which draws what was loaded.
//
// Input: four control bytes, then the file.
//   bytes 0-1  boxes of the load dialog to uncheck (bit n: box n)
//   byte 2     bits 0-3: slots that hold a channel before the load (bit k:
//              slot 4k); bit 7: the program as it starts (no graph window)
//              instead of as the last input left it after Unload All
//   byte 3     when not 0, box n loads into slot (n + byte 3) mod 16, and an
//              occupied destination is overwritten
//
// What must hold for any input: a failed load shows its message, empties the
// slots chosen in the dialog and leaves every other slot as it was; a
// completed load shows no error, fills each chosen slot with as many samples
// as the record it loaded holds and leaves every other slot as it was; no
// job file stays open.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>

#include <array>
#include <functional>
#include <memory>

#include "app/files/BinaryFile.h"
#include "app/files/FileCommands.h"
#include "app/files/FileJob.h"
#include "app/files/FilesGlobals.h"
#include "app/files/MeasFileFormat.h"
#include "app/files/TableCommands.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "app/shell/frmMain.h"
#include "fuzz/FuzzSupport.h"

namespace openfuzz {

inline constexpr size_t kControlBytes = 4;

// One main window for the whole run, with the file and graph services the
// program installs. A small window keeps the graph window it opens small.
inline frmMain& mainWindow() {
  static frmMain* window = [] {
    installGraphServices();
    installFileServices();
    auto* w = new frmMain;
    w->resize(400, 300);
    return w;
  }();
  return *window;
}

// Every global back to the program's start, no graph window.
inline void restartProgram() {
  unloadGraphWindow();
  resetShellState();
  resetFilesState();
  resetGraphState();
  initUiSettings();
  initRecordingTables();
  SavedGraphSettings = GraphSettingsRecord{};
  AppTitle = QStringLiteral("Telvyra");
}

// The program as the last load left it, with every channel unloaded (the
// graph window, once open, stays open as it does between a user's loads).
inline void unloadAll() {
  mnuDataAllUnloadSub();
  resetFilesState();
}

// A channel of a few samples that no file holds, made as the loaders make
// theirs (only the samples it holds are written).
inline void putOldChannel(int slot) {
  std::array<float, 5> values{};
  for (int i = 0; i < 5; ++i)
    values[static_cast<size_t>(i)] =
        -1000.0f * static_cast<float>(slot + 1) - static_cast<float>(i);
  std::unique_ptr<ClassData> data = makeRegularChannel(values.data(), 5, makeDate(2024, 3, 5), 60);
  data->IntervalNo = 6;
  data->MeasureUnitStr = UnitStr[0];
  data->ScaleA = 1.0f;
  ChData[static_cast<size_t>(slot)] = std::move(data);
}

// The job window: its first tick runs the job, then OK.
inline int runJobWindow(QDialog& dialog) {
  auto& window = dynamic_cast<frmFileAccess&>(dialog);
  window.Timer1_Timer();
  if (!window.unloaded()) window.cmdOk_Click();
  return window.result();
}

// The channel record a chosen box offered (MeasChHeads or, for a version-1
// file, MeasChHeadsV1).
inline const MeasChHeaderV1& offeredRecord(int r) {
  if (fileVersionOf(MeasFileHead.Version) == 1) return MeasChHeadsV1[static_cast<size_t>(r)];
  return MeasChHeads[static_cast<size_t>(r)];
}

// Opens the input's file (named input.<extension>) and checks the property
// above; recordOfBox(box) names the record a chosen box's slot holds after a
// completed load (when not given, the record the box offered), and
// checkLoaded(record, channel) adds the format's own checks of each chosen
// channel after a completed load.
inline void openAndCheck(const uint8_t* data, size_t size, const QString& extension,
                         const std::function<void(int, const ClassData&)>& checkLoaded,
                         const std::function<int(int)>& recordOfBox = {}) {
  if (size < kControlBytes) return;
  testsupport::ScriptedDialogs& dialogs = fuzzsupport::prepare();
  frmMain& window = mainWindow();
  if (data[2] & 0x80)
    restartProgram();
  else
    unloadAll();

  const uint16_t uncheck = static_cast<uint16_t>(data[0] | data[1] << 8);
  const uint8_t oldSlots = data[2];
  const uint8_t rotate = data[3];
  const QString path = fuzzsupport::writeInput(QStringLiteral("input.") + extension,
                                               data + kControlBytes, size - kControlBytes);

  for (int k = 0; k < 4; ++k)
    if (oldSlots & (1u << k)) putOldChannel(4 * k);
  std::array<const ClassData*, 16> before{};
  for (size_t s = 0; s < 16; ++s) before[s] = ChData[s].get();

  bool dialogRan = false;
  dialogs.chooseFiles({path});
  dialogs.onModal(runJobWindow);
  dialogs.onModal([&](QDialog& dialog) {
    dialogRan = true;
    auto& box = dynamic_cast<frmSelectLoadCh&>(dialog);
    for (int n = 0; n < 16; ++n) {
      if (uncheck & (1u << n)) box.chkInputCh[static_cast<size_t>(n)]->setChecked(false);
      if (rotate != 0 && box.cboOutputCh[static_cast<size_t>(n)]->isEnabled())
        box.cboOutputCh[static_cast<size_t>(n)]->setCurrentIndex((n + rotate) % 16);
    }
    if (rotate != 0) dialogs.answer(platform::Answer::Yes);
    box.cmdLoadStart_Click();
    if (box.result() != QDialog::Accepted) box.cmdLoadCancel_Click();
    return box.result();
  });
  window.mnuFileOpenSub();

  std::array<bool, 16> chosen{};
  if (dialogRan) {
    for (const ChSelection& s : ChSelections) {
      if (s.Selected == 0) continue;
      if (!isChIndex(s.DestCh)) fuzzsupport::fail("a chosen destination outside the slots");
      chosen[static_cast<size_t>(s.DestCh)] = true;
    }
  }
  for (size_t s = 0; s < 16; ++s) {
    if (!chosen[s] && ChData[s].get() != before[s]) fuzzsupport::fail("a slot not chosen changed");
  }

  bool failed = false;
  for (const QString& text : dialogs.boxTexts()) {
    if (text.startsWith(QStringLiteral("Error occurred during file input")) ||
        text.startsWith(QStringLiteral("File content cannot be loaded")))
      failed = true;
  }
  if (FileJobResult != 0) {
    if (failed) fuzzsupport::fail("a completed load showed an error");
    for (int n = 0; n < 16; ++n) {
      const ChSelection& s = ChSelections[static_cast<size_t>(n)];
      if (s.Selected == 0) continue;
      const ClassData* loaded = ChData[static_cast<size_t>(s.DestCh)].get();
      if (loaded == nullptr) fuzzsupport::fail("a chosen slot is empty after a completed load");
      const int r = recordOfBox ? recordOfBox(n) : LoadSourceRecord[static_cast<size_t>(n)];
      if (r < 0 || r >= MeasFileMaxChannels) fuzzsupport::fail("a chosen box without a record");
      if (loaded->DataNum != offeredRecord(r).DataNum)
        fuzzsupport::fail("a loaded channel does not hold its record's samples");
      if (checkLoaded) checkLoaded(r, *loaded);
    }
  } else if (dialogRan && failed) {
    for (size_t s = 0; s < 16; ++s) {
      if (chosen[s] && ChData[s])
        fuzzsupport::fail("a chosen slot kept a channel after a failed load");
    }
  }
  if (openJobFileCount() != 0) fuzzsupport::fail("the job file stayed open");
  QCoreApplication::processEvents();
}

}  // namespace openfuzz
