/*
 * Defines the shell's shared globals and can put them back to their start values. Both jobs expand
 * one list, SHELL_GLOBALS, with a different macro each time, so a global added to the list gets
 * its definition and its reset together and the two cannot drift apart. The record headers are
 * included because the arrays hold whole records, and because emptying the channel slots destroys
 * ClassData objects, which needs the full type.
 */
#include "app/shell/MainGlobals.h"

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/PrinterSetup.h"
#include "app/shell/StartUp.h"
#include "app/shell/StartValues.h"
#include "app/shell/Tables.h"

// Every global of MainGlobals.h with its start value.
#define SHELL_GLOBALS(X)                 \
  X(AppTitle, QStringLiteral("Telvyra")) \
  X(CommPortNo, 0)                       \
  X(AutoStartLoad, 0)                    \
  X(ForceCommClose, 0)                   \
  X(TableColorMode, 0)                   \
  X(GraphSettingsLoaded, 0)              \
  X(ChData)                              \
  X(ChHeader)                            \
  X(UntitledCount, 0)                    \
  X(GraphStartDate, 0.0)                 \
  X(SavedGraphSettings)                  \
  X(GraphChSettings)                     \
  X(PrinterSetting, 0)                   \
  X(AlwaysColorPrint, 0)                 \
  X(AlwaysMonochromePrint, 0)            \
  X(ScaleDPCustom, 0)                    \
  X(PrintColorMode, 2)                   \
  X(PrintPxPerPt, 1.0f)                  \
  X(SettingsPath)                        \
  X(IniFilePath)                         \
  X(SavePath)                            \
  X(SaveFileName)                        \
  X(LoadPath)                            \
  X(LoadFileName)                        \
  X(EnglishMode, 0)                      \
  X(ResIdOffset, 0)                      \
  X(TempUnitC)                           \
  X(TempUnitF)                           \
  X(RangeSep)                            \
  X(UiFontName)                          \
  X(UiFontSize, 0)                       \
  X(FixedFontName)                       \
  X(GraphFontName)                       \
  X(GraphFontSize, 0)                    \
  X(TwipsPerPixelX, 15)                  \
  X(TwipsPerPixelY, 15)                  \
  X(OwnProcessId, 0)                     \
  X(IntervalSeconds)                     \
  X(IntervalLabel)                       \
  X(UnitStr)                             \
  X(DotTable)                            \
  X(AlarmJudgeStr)                       \
  X(PreheatLabel)                        \
  X(PreheatNo)                           \
  X(PreheatCode)                         \
  X(PreheatSeconds)                      \
  X(NumberStr)

// Expanded at file scope, since these are the definitions behind the extern declarations; types
// and names must match those in the header.
SHELL_GLOBALS(TELVYRA_DEFINE_GLOBAL)

void resetShellState() {
  SHELL_GLOBALS(TELVYRA_RESET_GLOBAL)
  setCommandLine({});
  // The command line and the current printer are kept outside the list, so each needs its own call
  // here.
  dropCurrentPrinter();
}
