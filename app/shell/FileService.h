#pragma once
// What the main window and the graph window ask of the file module: opening
// a measurement file by name, the File, Data Tables, reorder and delete
// commands, and the data tables' redraw and re-read. The file module provides it
// (installed once at start-up); until then every command does nothing.
#include <QString>

#include <cstdint>

class FileService {
 public:
  virtual ~FileService() = default;

  // OpenDropFile: opens a measurement file (also remembers it as
  // LoadFileName).
  virtual void OpenDropFile(const QString& fileName) = 0;
  // A file dropped on a window: opened as OpenDropFile once the drop has
  // finished, from the event loop.
  virtual void openAfterDrop(const QString& fileName) = 0;

  // The commands without the menu bracket (the main window adds it).
  virtual void mnuFileOpenSub() = 0;
  virtual void mnuFileSaveSub() = 0;
  virtual void mnuFilePrintDataSub() = 0;
  virtual void mnuFilePageSetupSub() = 0;
  virtual void mnuFilePrintSub() = 0;
  virtual void mnuProcessMoveSub() = 0;
  virtual void mnuProcessDeleteSub() = 0;
  // Data tables.
  virtual void mnuDataAllLoadSub() = 0;
  virtual void mnuDataAllUnloadSub() = 0;
  virtual void mnuDataList_Click(int16_t ch) = 0;
  // RedrawAllCHData: every open data table of a channel re-reads it.
  virtual void RedrawAllCHData() = 0;
  // Every open data table re-reads its channel where it stands (after a
  // channel's values or comment changed in place).
  virtual void refreshAllTables() = 0;
};

class QuietFileService : public FileService {
 public:
  void OpenDropFile(const QString&) override {}
  void openAfterDrop(const QString&) override {}
  void mnuFileOpenSub() override {}
  void mnuFileSaveSub() override {}
  void mnuFilePrintDataSub() override {}
  void mnuFilePageSetupSub() override {}
  void mnuFilePrintSub() override {}
  void mnuProcessMoveSub() override {}
  void mnuProcessDeleteSub() override {}
  void mnuDataAllLoadSub() override {}
  void mnuDataAllUnloadSub() override {}
  void mnuDataList_Click(int16_t) override {}
  void RedrawAllCHData() override {}
  void refreshAllTables() override {}
};

// The installed file service, or the quiet default.
FileService& fileService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installFileService(FileService* provider);
