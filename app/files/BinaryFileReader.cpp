// LoadFromBinaryFile: the file's header and channel records, the user's
// choice in the load dialog, then the chosen channels into their slots and,
// in version 3, the stored graph view.
#include <QCoreApplication>
#include <QIODevice>
#include <QLabel>
#include <QProgressBar>

#include <bit>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/Modal.h"

namespace {

constexpr const char* ErrInputPastEnd = "Input past end of file";

void processEventsTimes(int n) {
  for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
}

// Exactly `size` bytes from the file; fewer raise the input error.
QByteArray readExact(QIODevice& file, qsizetype size) {
  QByteArray bytes = file.read(size);
  if (bytes.size() != size) throw ChannelDataError(ErrInputPastEnd);
  return bytes;
}

// Exactly `count` little-endian samples from the file into values, read
// there without a block in between; fewer raise the input error.
void readSamplesExact(QIODevice& file, float* values, int count) {
  const qint64 size = static_cast<qint64>(count) * 4;
  if constexpr (std::endian::native == std::endian::little) {
    if (file.read(reinterpret_cast<char*>(values), size) != size)
      throw ChannelDataError(ErrInputPastEnd);
  } else {
    readSamples(readExact(file, size), values, count);
  }
}

// The entry of ChSelections that a record's channel number names, when the
// user chose it; else -1. Records that name the same channel all go to that
// entry's destination, each later one in place of the one before.
int chosenEntryOf(const MeasChHeaderV1& record) {
  if (!isChIndex(record.ch) || ChSelections[static_cast<size_t>(record.ch)].Selected == 0)
    return -1;
  return record.ch;
}

const MeasChHeaderV1& recordAt(int version, int r) {
  const auto e = static_cast<size_t>(r);
  return version == 1 ? MeasChHeadsV1[e] : static_cast<const MeasChHeaderV1&>(MeasChHeads[e]);
}

}  // namespace

void showLoadingFromFile() {
  if (frmFileAccess* window = frmFileAccess::current()) {
    window->Label1->setText(QStringLiteral("Loading data from file"));
    window->ProgressBar1->setValue(0);
  }
  QCoreApplication::processEvents();
}

int16_t chooseChannelsToLoad(int roundsAfterDialog, int roundsAfterBar) {
  LoadChDialogMode = 0;
  {
    frmSelectLoadCh dialog(frmFileAccess::current());
    platform::execModal(dialog);
  }
  processEventsTimes(roundsAfterDialog);

  int16_t count = 0;
  for (const ChSelection& s : ChSelections) {
    if (s.Selected != 0) ++count;
  }
  if (count == 0) {
    closeJobFile();
    return 0;
  }
  if (frmFileAccess* window = frmFileAccess::current()) window->InitPBar(count);
  processEventsTimes(roundsAfterBar);
  return count;
}

int16_t refuseFileContent() {
  closeJobFile();
  warnBox(QStringLiteral("File content cannot be loaded.") + files_ui::CrLf +
          QStringLiteral("Canceling loading."));
  return 1;
}

int16_t failFileInput(const ChannelDataError& error, bool dialogRan) {
  // Every slot chosen in this load's dialog is emptied; the others keep
  // their channels.
  if (dialogRan) {
    for (const ChSelection& s : ChSelections) {
      if (s.Selected != 0 && isChIndex(s.DestCh)) ChData[static_cast<size_t>(s.DestCh)].reset();
    }
  }
  closeJobFile();
  warnBox(QStringLiteral("Error occurred during file input") + files_ui::CrLf +
          QString::fromUtf8(error.what()));
  return 1;
}

bool readMeasFileRecords(QIODevice& file) {
  // A header cut short reads as zeros, which no magic matches.
  QByteArray head = file.read(MeasFileHeaderSize);
  head.append(QByteArray(MeasFileHeaderSize - head.size(), '\0'));
  MeasFileHead = unpackFileHeader(head);
  if (!hasMeasFileMagic(MeasFileHead) || MeasFileHead.ChCount == 0) return false;

  showLoadingFromFile();

  const int version = getFileVersion();
  const int16_t chCount = MeasFileHead.ChCount;
  for (int i = 0; i < MeasFileMaxChannels; ++i) {
    const auto e = static_cast<size_t>(i);
    if (i < chCount) {
      if (version == 1) {
        MeasChHeadsV1[e] = unpackChHeaderV1(readExact(file, MeasChHeaderV1Size));
      } else {
        MeasChHeads[e] = unpackChHeader(readExact(file, MeasChHeaderSize));
      }
    } else if (version == 1) {
      MeasChHeadsV1[e].DataNum = 0;
    } else {
      MeasChHeads[e].DataNum = 0;
    }
  }
  return true;
}

void readChosenChannels(QIODevice& fileRef, bool anyBefore) {
  QIODevice* file = &fileRef;
  const int version = getFileVersion();
  const int16_t chCount = MeasFileHead.ChCount;
  // What a random-access file holds, asked once (each question is a system call).
  const qint64 fileSize = file->isSequential() ? 0 : file->size();
  for (int r = 0; r < chCount; ++r) {
    if (r >= MeasFileMaxChannels) throw ChannelDataError(ErrSubscriptRange);
    const MeasChHeaderV1& record = recordAt(version, r);
    if (record.ch < 0 || record.ch > 15 || record.DataNum < 1)
      throw ChannelDataError(ErrSubscriptRange);
    // The samples of every record are read, chosen or not, to stay in step.
    // Those of a chosen record go straight into its new channel when the
    // file tells how much it still holds: a short file fails as before,
    // ahead of the checks of the record.
    const int box = chosenEntryOf(record);
    const qint64 size = static_cast<qint64>(record.DataNum) * 4;
    const bool direct =
        box >= 0 && !file->isSequential() && std::endian::native == std::endian::little;
    if (direct) {
      if (fileSize - file->pos() < size) throw ChannelDataError(ErrInputPastEnd);
    } else {
      MeasSamples.resize(static_cast<size_t>(record.DataNum));
      readSamplesExact(*file, MeasSamples.data(), record.DataNum);
    }
    if (box >= 0) {
      const int16_t dest = ChSelections[static_cast<size_t>(box)].DestCh;
      if (direct) {
        loadChannel(static_cast<int16_t>(r), dest,
                    [file](float* values, int n) { readSamplesExact(*file, values, n); });
      } else {
        copyChHeader(1, static_cast<int16_t>(r), dest);
      }
      QCoreApplication::processEvents();
      if (ChData[static_cast<size_t>(dest)]->ScaleEnable != 0) autosetMeasureDot(dest);
    }
    QCoreApplication::processEvents();
  }

  if (version == 3) {
    const std::optional<GraphSettingsRecord> view =
        unpackGraphSettings(readExact(*file, GraphSettingsRecordSize));
    if (!view) throw ChannelDataError(ErrInputPastEnd);
    LoadedGraphSettings = *view;
    for (int r = 0; r < chCount; ++r) {
      const std::optional<GraphChSetting> setting =
          unpackGraphChSetting(readExact(*file, GraphChSettingSize));
      if (!setting) throw ChannelDataError(ErrInputPastEnd);
      LoadedGraphChSettings[static_cast<size_t>(r)] = *setting;
      const int box = chosenEntryOf(recordAt(version, r));
      if (box >= 0) {
        const int16_t dest = ChSelections[static_cast<size_t>(box)].DestCh;
        if (isChIndex(dest)) GraphChSettings[static_cast<size_t>(dest)] = *setting;
      }
    }
    // A view whose value position the value grid cannot number cannot be
    // drawn: it is never adopted, and the channels load all the same.
    if (!anyBefore && isDrawableView(LoadedGraphSettings)) SavedGraphSettings = LoadedGraphSettings;
    GraphSettingsLoaded = -1;
  }
}

int16_t LoadFromBinaryFile(int16_t fileNo) {
  const bool anyBefore = checkAnyMeasDataExist();
  GraphSettingsLoaded = 0;
  QIODevice* file = jobFile(fileNo);
  bool dialogRan = false;

  try {
    if (file == nullptr) throw ChannelDataError("Bad file name or number");
    if (!readMeasFileRecords(*file)) return refuseFileContent();

    const int16_t count = chooseChannelsToLoad(3, 2);
    dialogRan = true;
    if (count == 0) return 2;

    readChosenChannels(*file, anyBefore);
    closeJobFile();
    return 0;
  } catch (const ChannelDataError& error) {
    GraphSettingsLoaded = 0;
    return failFileInput(error, dialogRan);
  }
}
