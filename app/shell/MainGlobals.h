#pragma once
// Every global of the shell that other windows and subsystems share, with the
// sizes of its tables. The records these globals hold are declared with the
// procedures that work on them (ClassData.h, ChData.h, Tables.h,
// GraphRecords.h); the shell headers whose procedures set or read these
// globals include this one. resetShellState puts every global back to the
// value it has when the program starts.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class ClassData;
struct ChannelHeader;
struct DotFormat;
struct GraphChSetting;
struct GraphSettingsRecord;

// ---- Program title ----

// The program title: the main window's caption and the title of message boxes.
extern QString AppTitle;

// ---- Port and main-window flags ----

// The selected port: 0..5 = COM1..COM6, 100 = USB.
extern int16_t CommPortNo;
inline constexpr int16_t CommPortUsb = 100;

// Flags of the link window and the serial transport (true = -1).
extern int16_t AutoStartLoad;
extern int16_t ForceCommClose;

// How the data tables colour the maximum and minimum: 0 none, 1 text colour,
// 2 cell colour.
extern int16_t TableColorMode;

// True (-1) after a file load that read a graph view.
extern int16_t GraphSettingsLoaded;

// ---- Channel slots ----

inline constexpr int ChannelCount = 16;

// Slot 0 to 15 for CH1 to CH16; empty or holding one channel object.
extern std::array<std::unique_ptr<ClassData>, ChannelCount> ChData;
// One acquisition header per channel, index as for ChData.
extern std::array<ChannelHeader, ChannelCount> ChHeader;

// Counter behind the untitled file names of new channel objects: 0 at
// program start, then 1 to 999 and round again.
extern int16_t UntitledCount;

// The graph's time origin: whole seconds on the time axis count from it. The
// graph window sets it; until then it holds the zero date.
extern double GraphStartDate;

// ---- Graph view ----

// The one saved view of the graph.
extern GraphSettingsRecord SavedGraphSettings;
// The per-channel settings between a save of the view and a restore.
extern std::array<GraphChSetting, 16> GraphChSettings;

// ---- Settings file (qv.ini) ----

// The four option flags of qv.ini (true = -1, false = 0).
extern int16_t PrinterSetting;
extern int16_t AlwaysColorPrint;
extern int16_t AlwaysMonochromePrint;
extern int16_t ScaleDPCustom;

// ---- Printing (PrinterSetup.h) ----

// 2 print in colour, 1 in black and white; set by askPrinterSetup and kept
// when the dialog is cancelled.
extern int32_t PrintColorMode;
// Printer pixels per typographic point (calcPrinterScale).
extern float PrintPxPerPt;

// The Settings folder (in the per-user data folder) and the path of qv.ini in
// it. Empty until initSettingsPaths has run.
extern QString SettingsPath;
extern QString IniFilePath;

// ---- Per-user values ----

// Folders and file names of the last save and open (the save and open
// dialogs start from them and update them).
extern QString SavePath;
extern QString SaveFileName;
extern QString LoadPath;
extern QString LoadFileName;

// ---- Language and display ----

extern int16_t EnglishMode;
extern int16_t ResIdOffset;
extern QString TempUnitC;
extern QString TempUnitF;
extern QString RangeSep;
extern QString UiFontName;
extern int16_t UiFontSize;
extern QString FixedFontName;
extern QString GraphFontName;
extern int16_t GraphFontSize;
extern int16_t TwipsPerPixelX;
extern int16_t TwipsPerPixelY;

// ---- Start-up guard ----

// The program's own process number, as found through its own window.
extern int32_t OwnProcessId;

// ---- Shared tables ----

inline constexpr int IntervalCount = 16;
inline constexpr int UnitCount = 9;
inline constexpr int DotTableCount = 4;
inline constexpr int AlarmJudgeCount = 4;
inline constexpr int PreheatCount = 8;
inline constexpr int NumberStrCount = 60;

// Indexed by IntervalCode.
extern std::array<int16_t, IntervalCount> IntervalSeconds;
// Indexed by display position (shortest interval first).
extern std::array<QString, IntervalCount> IntervalLabel;
// Indexed by unit code (MeasureUnit).
extern std::array<QString, UnitCount> UnitStr;
// Indexed by the decimals code a logger reports (0 to 3).
extern std::array<DotFormat, DotTableCount> DotTable;
// Indexed by AlarmJudge.
extern std::array<QString, AlarmJudgeCount> AlarmJudgeStr;
extern std::array<QString, PreheatCount> PreheatLabel;
extern std::array<int16_t, PreheatCount> PreheatNo;
extern std::array<int16_t, PreheatCount> PreheatCode;
extern std::array<int16_t, PreheatCount> PreheatSeconds;
extern std::array<QString, NumberStrCount> NumberStr;

// Puts every global above back to its start value (empty slots, empty tables,
// zero flags, no paths), forgets the command line the start-up keeps and
// drops the printer of the run (a fresh one is made when next asked for). For
// tests; the program itself never calls it.
void resetShellState();
