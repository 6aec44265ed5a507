/*
 * Describes the menu bar as one flat table and turns it into Qt menus and actions. Entries between
 * a Menu and its matching End are its children, so nesting comes from order alone.
 * buildMenuEntries walks the table with a stack of open menus and stores the created pointers in a
 * MainMenus; forEachMenuEntry later walks the same table and finds those pointers again. For the
 * main window, buildMainMenus has to run before setMenuCaptions and hideStartupEntries, which pass
 * over entries that are not built yet. The table is constant and shared, while the pointers live
 * in the caller's MainMenus.
 */
#include "app/shell/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "app/shell/MainGlobals.h"
#include "app/shell/ProcessingService.h"

namespace {

using E = MainMenuEntry;
using C = MainCommand;

// Opens a level that its matching end() closes. The parameter caption comes before defined, the
// reverse of the struct, so mnuEdit passes nullptr and then "Edit". A menu given just a caption
// has a blank title in the main window until setMenuCaptions runs.
constexpr E menu(const char* name, QMenu* MainMenus::*slot, const char* caption, uint16_t flags = 0,
                 const char* defined = nullptr) {
  // Designated initialisers must follow the order in which MainMenuEntry declares its members;
  // those left out keep their defaults.
  return {.kind = E::Menu,
          .name = name,
          .defined = defined,
          .caption = caption,
          .flags = flags,
          .menu = slot};
}
// Leaves the name and the slots null, so the loops must not use them for this kind.
constexpr E end() { return {.kind = E::End}; }
// A separator has no command or caption, but its action is stored and visited like the others, so
// marks such as StartupHidden on menuCommBar0 work on it.
constexpr E bar(const char* name, QAction* MainMenus::*slot, uint16_t flags = 0) {
  return {.kind = E::Bar, .name = name, .flags = flags, .action = slot};
}
// The caption member stays null, so setMenuCaptions leaves the numbered texts alone; a caption
// here would give the whole row one and the same text. slot must return at least count places,
// since the builder fills them without a bounds check.
constexpr E row(const char* name, int count, int first, const char* defined, uint16_t flags,
                C command, std::span<QAction*> (*slot)(MainMenus&)) {
  return {.kind = E::Row,
          .name = name,
          .defined = defined,
          .flags = flags,
          .command = command,
          .count = count,
          .first = first,
          .row = slot};
}

// The three colour entries are separate Items because a Row can give only numbered captions, yet
// they share one array. slotOf picks the place by arg, so their args must differ and stay within
// 0..2.
std::span<QAction*> colourMethods(MainMenus& m) { return m.mnuDataColorMethod; }

// Carries the window through the plain int arg. The values follow the enum's order, so Scale is 0
// and DewPoint is 6.
int processing(ProcessingWindow w) { return static_cast<int>(w); }

// Built on the first call and kept until the program ends, so the span from mainMenuEntries stays
// valid. The order here is the order on screen. Every menu() needs its end(): a missing one would
// put the following menus inside it, and an extra one would pop an empty stack in
// buildMenuEntries.
const std::vector<E>& entries() {
  // CommStart is reached from mnuCommStartLoxx_2, mnuCommStartLoxx and mnuCommStart_Old; in the
  // main window hideStartupEntries leaves just the last of them on show.
  static const std::vector<E> list = {
      menu("mnuFile", &MainMenus::mnuFile, "&File"),
      {.name = "mnuFileOpen",
       .caption = "&Open",
       .ctrl = 'O',
       .flags = E::Long,
       .command = C::FileOpen,
       .action = &MainMenus::mnuFileOpen},
      {.name = "mnuFileSave",
       .caption = "&Save",
       .ctrl = 'S',
       .flags = E::Long,
       .command = C::FileSave,
       .action = &MainMenus::mnuFileSave},
      {.name = "mnuFileSaveAs",
       .defined = "Save &As...",
       .flags = E::Hidden | E::MainOnly,
       .action = &MainMenus::mnuFileSaveAs},
      {.name = "mnuFileSaveAll",
       .defined = "Save A&ll",
       .flags = E::Hidden | E::MainOnly,
       .action = &MainMenus::mnuFileSaveAll},
      // The graph window prints its graph; the main window has nothing to print.
      {.name = "mnuFilePrintGraph",
       .caption = "&Print Graph",
       .ctrl = 'P',
       .flags = E::Disabled,
       .action = &MainMenus::mnuFilePrintGraph},
      {.name = "mnuFilePrintData",
       .caption = "Print &Data",
       .flags = E::Long | E::GraphBracket,
       .command = C::FilePrintData,
       .action = &MainMenus::mnuFilePrintData},
      {.name = "mnuFilePageSetup",
       .defined = "Page Set&up...",
       .flags = E::Hidden | E::MainOnly | E::MainBracket,
       .command = C::FilePageSetup,
       .action = &MainMenus::mnuFilePageSetup},
      {.name = "mnuFilePrintPreview",
       .defined = "Print Pre&view",
       .flags = E::Hidden | E::MainOnly,
       .action = &MainMenus::mnuFilePrintPreview},
      {.name = "mnuFilePrint",
       .defined = "&Print...",
       .flags = E::Hidden | E::MainOnly | E::MainBracket,
       .command = C::FilePrint,
       .action = &MainMenus::mnuFilePrint},
      bar("mnuFileBar4", &MainMenus::mnuFileBar4, E::MainOnly),
      row("mnuFileMRU(%1)", 4, 0, nullptr, E::Hidden | E::MainOnly, C::None,
          [](MainMenus& m) { return std::span<QAction*>(m.mnuFileMRU); }),
      bar("mnuFileBar6", &MainMenus::mnuFileBar6, E::Hidden),
      {.name = "mnuFileExit",
       .caption = "E&xit",
       .command = C::FileExit,
       .action = &MainMenus::mnuFileExit},
      end(),

      // Edit: disabled by the definition and never enabled.
      menu("mnuEdit", &MainMenus::mnuEdit, nullptr, E::Disabled | E::MainOnly, "Edit"),
      {.name = "mnuEditUndo", .defined = "&Undo", .action = &MainMenus::mnuEditUndo},
      {.name = "mnuEditCut", .defined = "Cu&t", .action = &MainMenus::mnuEditCut},
      {.name = "mnuEditCopy", .defined = "Copy", .action = &MainMenus::mnuEditCopy},
      end(),

      menu("mnuComm", &MainMenus::mnuComm, "&Communications"),
      menu("mnuCommStart", &MainMenus::mnuCommStart, "&Set Measurement Conditions",
           E::StartupHidden | E::GraphHidden),
      {.name = "mnuCommStartLoxx_2",
       .defined = "Loxx",
       .flags = E::Long,
       .command = C::CommStart,
       .action = &MainMenus::mnuCommStartLoxx_2},
      {.name = "mnuCommStartMoxx_2",
       .defined = "Moxx",
       .flags = E::Long,
       .command = C::CommStartMoxx,
       .action = &MainMenus::mnuCommStartMoxx_2},
      {.name = "mnuCommStartWexa_2",
       .defined = "Wexa",
       .flags = E::Long,
       .command = C::CommStartWexa,
       .action = &MainMenus::mnuCommStartWexa_2},
      end(),
      {.name = "mnuCommStartLoxx",
       .defined = "Loxx",
       .flags = E::Long | E::StartupHidden | E::GraphHidden,
       .command = C::CommStart,
       .action = &MainMenus::mnuCommStartLoxx},
      {.name = "mnuCommStartMoxx",
       .defined = "Moxx",
       .flags = E::Long | E::StartupHidden | E::GraphHidden,
       .command = C::CommStartMoxx,
       .action = &MainMenus::mnuCommStartMoxx},
      {.name = "mnuCommStartWexa",
       .defined = "Wexa",
       .flags = E::Long | E::StartupHidden | E::GraphHidden,
       .command = C::CommStartWexa,
       .action = &MainMenus::mnuCommStartWexa},
      bar("menuCommBar0", &MainMenus::menuCommBar0, E::StartupHidden),
      {.name = "mnuCommStart_Old",
       .caption = "&Set Measurement Conditions",
       .flags = E::Long,
       .command = C::CommStart,
       .action = &MainMenus::mnuCommStart_Old},
      {.name = "mnuLoadVesk",
       .caption = "&Load Data from COMMUNICATION BASE",
       .flags = E::Long,
       .command = C::LoadVesk,
       .action = &MainMenus::mnuLoadVesk},
      {.name = "mnuLoadLogger",
       .caption = "Load Data &from Logger",
       .flags = E::Long,
       .command = C::LoadLogger,
       .action = &MainMenus::mnuLoadLogger},
      bar("menuCommBar1", &MainMenus::menuCommBar1),
      menu("mnuCommSelect", &MainMenus::mnuCommSelect, "Select Communication Port"),
      {.name = "mnuCommSelectUSB",
       .defined = "USB",
       .flags = E::Checkable,
       .command = C::CommSelect,
       .arg = CommPortUsb,
       .action = &MainMenus::mnuCommSelectUSB},
      row("mnuCommSelectCom%1", 6, 1, "COM%1", E::Checkable, C::CommSelect,
          [](MainMenus& m) { return std::span<QAction*>(m.mnuCommSelectCom); }),
      end(),
      bar("menuCommBar2", &MainMenus::menuCommBar2),
      {.name = "mnuCommSetTime",
       .caption = "Set &Time",
       .flags = E::Long,
       .command = C::CommSetTime,
       .action = &MainMenus::mnuCommSetTime},
      {.name = "mnuCommClear",
       .caption = "&Clear COMMUNICATION BASE Memory",
       .flags = E::Long | E::GraphDisabled,
       .command = C::CommClear,
       .action = &MainMenus::mnuCommClear},
      menu("mnuCommAPS", &MainMenus::mnuCommAPS, "&Power Save Options"),
      {.name = "mnuCommAPSOn",
       .caption = "On",
       .flags = E::Long,
       .command = C::APSOn,
       .action = &MainMenus::mnuCommAPSOn},
      {.name = "mnuCommAPSOff",
       .caption = "Off",
       .flags = E::Long,
       .command = C::APSOff,
       .action = &MainMenus::mnuCommAPSOff},
      end(),
      {.name = "mnuCommSetComment",
       .defined = "Set Co&mment...",
       .flags = E::Hidden | E::Disabled | E::MainOnly,
       .action = &MainMenus::mnuCommSetComment},
      end(),

      menu("mnuData", &MainMenus::mnuData, "Data &Tables"),
      {.name = "mnuDataAllLoad",
       .caption = "&Open All",
       .flags = E::Long,
       .command = C::DataAllLoad,
       .action = &MainMenus::mnuDataAllLoad},
      {.name = "mnuDataAllUnload",
       .caption = "&Close All",
       .flags = E::Long,
       .command = C::DataAllUnload,
       .action = &MainMenus::mnuDataAllUnload},
      bar("mnuDataBar1", &MainMenus::mnuDataBar1),
      row("mnuDataList(%1)", 16, 0, "CH%1", E::GraphCheckable, C::DataList,
          [](MainMenus& m) { return std::span<QAction*>(m.mnuDataList); }),
      bar("mnuDataBar2", &MainMenus::mnuDataBar2, E::Hidden | E::MainOnly),
      menu("mnuDataColor", &MainMenus::mnuDataColor, nullptr, E::Hidden | E::MainOnly, "Co&lour"),
      {.name = "mnuDataColorMethod(0)",
       .defined = "None",
       .command = C::DataColorMethod,
       .arg = 0,
       .row = colourMethods},
      {.name = "mnuDataColorMethod(1)",
       .defined = "Text Colour",
       .command = C::DataColorMethod,
       .arg = 1,
       .row = colourMethods},
      {.name = "mnuDataColorMethod(2)",
       .defined = "Cell Colour",
       .command = C::DataColorMethod,
       .arg = 2,
       .row = colourMethods},
      end(),
      end(),

      menu("mnuGraph", &MainMenus::mnuGraph, "&Graph", E::MainOnly),
      {.name = "mnuGraphDisp",
       .defined = "Open",
       .command = C::GraphDisp,
       .action = &MainMenus::mnuGraphDisp},
      end(),

      menu("mnuProcess", &MainMenus::mnuProcess, "Process &Data"),
      {.name = "mnuProcessScale",
       .caption = "&Scalling...",
       .flags = E::Long,
       .command = C::Processing,
       .arg = processing(ProcessingWindow::Scale),
       .action = &MainMenus::mnuProcessScale},
      // This build does not offer the over-range correction and the
      // electricity charge.
      {.name = "mnuProcessOF",
       .defined = "&Over-range Correction...",
       .graphCaption = "OF Filter...",
       .flags = E::Long | E::CaptionHidden | E::GraphHidden,
       .command = C::Processing,
       .arg = processing(ProcessingWindow::OFFilter),
       .action = &MainMenus::mnuProcessOF},
      {.name = "mnuProcessPower",
       .caption = "Calculate &Power...",
       .flags = E::Long,
       .command = C::Processing,
       .arg = processing(ProcessingWindow::Power3P),
       .action = &MainMenus::mnuProcessPower},
      {.name = "mnuProcessWh",
       .caption = "Electric &Charges...",
       .flags = E::Long | E::CaptionHidden | E::GraphHidden,
       .command = C::Processing,
       .arg = processing(ProcessingWindow::Wh),
       .action = &MainMenus::mnuProcessWh},
      {.name = "mnuProcessOperation",
       .caption = "Rate of &Operation...",
       .flags = E::Long,
       .command = C::Processing,
       .arg = processing(ProcessingWindow::Ope),
       .action = &MainMenus::mnuProcessOperation},
      {.name = "mnuProcessIntegration",
       .caption = "&Integration...",
       .command = C::ProcessingOnly,
       .arg = processing(ProcessingWindow::Intg),
       .action = &MainMenus::mnuProcessIntegration},
      {.name = "mnuProcessDewPoint",
       .defined = "Dew &Point...",
       .graphCaption = "Dew Point...",
       .flags = E::GraphLock | E::StartupHidden | E::GraphHidden,
       .command = C::ProcessingOnly,
       .arg = processing(ProcessingWindow::DewPoint),
       .action = &MainMenus::mnuProcessDewPoint},
      {.name = "mnuProcessMove",
       .caption = "&Order Channels...",
       .flags = E::Long | E::GraphBracket,
       .command = C::ProcessMove,
       .action = &MainMenus::mnuProcessMove},
      {.name = "mnuProcessDelete",
       .caption = "&Delete Channels...",
       .flags = E::Long,
       .command = C::ProcessDelete,
       .action = &MainMenus::mnuProcessDelete},
      end(),

      // Option: an entry of the bar itself (in the graph's copy without an action).
      {.kind = E::BarItem,
       .name = "mnuOption",
       .defined = "Option...",
       .flags = E::StartupHidden | E::GraphHidden,
       .command = C::Option,
       .action = &MainMenus::mnuOption},

      menu("mnuWindow", &MainMenus::mnuWindow, "&Window"),
      {.name = "mnuWindowCascade",
       .caption = "&Cascade",
       .command = C::WindowArrange,
       .arg = 0,
       .action = &MainMenus::mnuWindowCascade},
      {.name = "mnuWindowTileHorizontal",
       .caption = "Tile &Horizontally",
       .command = C::WindowArrange,
       .arg = 1,
       .action = &MainMenus::mnuWindowTileHorizontal},
      {.name = "mnuWindowTileVertical",
       .caption = "Tile &Vertically",
       .command = C::WindowArrange,
       .arg = 2,
       .action = &MainMenus::mnuWindowTileVertical},
      {.name = "mnuWindowArrangeIcons",
       .caption = "&Arrange Icons",
       .command = C::WindowArrange,
       .arg = 3,
       .action = &MainMenus::mnuWindowArrangeIcons},
      end(),

      menu("mnuHelp", &MainMenus::mnuHelp, "&Help"),
      // The graph window's Contents shows the help file's default topic.
      {.name = "mnuHelpContents",
       .caption = "&Contents...",
       .command = C::HelpContents,
       .graphCommand = C::HelpTopic,
       .action = &MainMenus::mnuHelpContents},
      bar("mnuHelpBar1", &MainMenus::mnuHelpBar1),
      {.name = "mnuHelpAbout",
       .caption = "&About...",
       .flags = E::MainBracket,
       .command = C::HelpAbout,
       .action = &MainMenus::mnuHelpAbout},
      end(),

      // Test: hidden and disabled by the definition.
      menu("mnuTest", &MainMenus::mnuTest, nullptr, E::Hidden | E::Disabled | E::MainOnly, "Test"),
      {.name = "mnuCommTest",
       .defined = "Communication Test",
       .command = C::CommTest,
       .action = &MainMenus::mnuCommTest},
      {.name = "mnuTestAskStopDate",
       .defined = "Stop Date...",
       .command = C::TestAskStopDate,
       .action = &MainMenus::mnuTestAskStopDate},
      bar("mnuTestBar2", &MainMenus::mnuTestBar2),
      {.name = "mnuTestDebugSet",
       .defined = "Debug Set",
       .command = C::TestDebugSet,
       .action = &MainMenus::mnuTestDebugSet},
      {.name = "mnuClearAllCh",
       .defined = "Clear All Channels",
       .command = C::ClearAllCh,
       .action = &MainMenus::mnuClearAllCh},
      end(),
  };
  return list;
}

// A null pointer gives an empty string, so an entry without a defined text, such as mnuFileOpen,
// can still be built.
QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

void name(QObject* object, const QString& n) { object->setObjectName(n); }

// Where an item is kept: its own member, or its place in a row member.
QAction*& slotOf(const E& e, MainMenus& m) {
  // row wins over action when both are set, and an Item needs one of them. arg serves both as
  // array index and as command argument: for mnuDataColorMethod(2) it picks the third place. The
  // result is a reference so that the builder can assign through it.
  return e.row ? e.row(m)[static_cast<size_t>(e.arg)] : m.*e.action;
}

}  // namespace

std::span<const MainMenuEntry> mainMenuEntries() { return entries(); }

// Gives nullptr for a menu that was not built, such as mnuGraph in the graph window's copy, so
// callers must be ready for that.
QAction* topEntry(QMenu* menu) { return menu ? menu->menuAction() : nullptr; }

// Works in one pass: decide whether the entry belongs to this side, pick its caption, create its
// actions, then apply the flags to them. Slots of left-out entries are not touched, so m should
// arrive with null pointers for forEachMenuEntry to pass over them.
void buildMenuEntries(MainMenus& m, QMenuBar* menuBar, MenuSide side) {
  const bool graph = side == MenuSide::GraphCopy;
  // The menus not yet closed, innermost last; new entries go into the last one.
  std::vector<QMenu*> open;
  int skipped = 0;  // depth inside a menu the copy leaves out
  for (const E& e : entries()) {
    // Children of a left-out menu need no MainOnly of their own, because the depth is counted down
    // to the matching End. For mnuEdit in the copy, skipped becomes 1, its three items are passed
    // over and End brings it back to 0; a submenu inside would first raise it to 2.
    if (skipped > 0) {
      if (e.kind == E::Menu) ++skipped;
      if (e.kind == E::End) --skipped;
      continue;
    }
    if (graph && (e.flags & E::MainOnly)) {
      // Starting at 1 makes the skip swallow the menu's own End as well. If that End got through,
      // it would close the enclosing menu, which for mnuDataColor is mnuData.
      if (e.kind == E::Menu) skipped = 1;
      continue;
    }
    if (e.kind == E::End) {
      open.pop_back();
      continue;
    }
    // The copy gets its final text at once, from the first one set of graphCaption, caption and
    // defined: mnuProcessOF becomes "OF Filter..." and mnuFileOpen "&Open". The main window uses
    // defined alone, so mnuFileOpen starts blank there and setMenuCaptions fills it in.
    const QString caption =
        text(graph ? (e.graphCaption ? e.graphCaption : (e.caption ? e.caption : e.defined))
                   : e.defined);
    // Null at the top level. Menu and BarItem cope with that, but Item, Bar and Row use parent
    // directly, so they must stand between a menu() and its end().
    QMenu* parent = open.empty() ? nullptr : open.back();
    std::vector<QAction*> made;
    switch (e.kind) {
      case E::Menu: {
        // A submenu belongs to its parent menu and a top menu to the bar. Without a bar the top
        // menu has no Qt parent, so its lifetime is up to whoever receives m.
        QMenu* menu = parent    ? parent->addMenu(caption)
                      : menuBar ? menuBar->addMenu(caption)
                                : new QMenu(caption);
        name(menu, QString::fromLatin1(e.name));
        m.*e.menu = menu;
        open.push_back(menu);
        // A menu is hidden or disabled through its action, so the flag loop gets that.
        made.push_back(menu->menuAction());
        break;
      }
      case E::Item:
        made.push_back(slotOf(e, m) = parent->addAction(caption));
        break;
      case E::Bar:
        made.push_back(m.*e.action = parent->addSeparator());
        break;
      case E::BarItem:
        // Without a bar this action has no parent either. The copy still creates mnuOption and
        // then hides it through GraphHidden.
        made.push_back(m.*e.action =
                           menuBar ? menuBar->addAction(caption) : new QAction(caption, nullptr));
        break;
      case E::Row: {
        std::span<QAction*> rowItems = e.row(m);
        for (int i = 0; i < e.count; ++i) {
          // Captions count from 1 and names from first, while i stays the command argument:
          // mnuDataList(0) is captioned CH1, and mnuCommSelectCom1 is captioned COM1 and stands
          // for port 0. The empty check keeps arg() away from the mnuFileMRU row, whose text has
          // no %1 and would draw a Qt warning.
          QAction* a = parent->addAction(caption.isEmpty() ? caption : caption.arg(i + 1));
          a->setObjectName(QString::fromLatin1(e.name).arg(i + e.first));
          rowItems[static_cast<size_t>(i)] = a;
          made.push_back(a);
        }
        break;
      }
      case E::End:
        break;
    }
    for (QAction* a : made) {
      // Row items already have their numbered names. A menu's action gets the same object name as
      // the QMenu itself, so a lookup by name must also give the type.
      if (e.kind != E::Row) name(a, QString::fromLatin1(e.name));
      // Qt's key codes for letters equal the ASCII capitals, so ctrl must be upper case: 'O' gives
      // Ctrl+O. Zero means no shortcut.
      if (e.ctrl) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(e.ctrl)));
      if ((e.flags & E::Checkable) || (graph && (e.flags & E::GraphCheckable)))
        a->setCheckable(true);
      // The two sides read different flags and neither inherits from the other: mnuFilePrintGraph
      // is disabled in the main window but enabled in the copy, and mnuCommClear the reverse.
      // CaptionHidden and StartupHidden are not applied here but by setMenuCaptions and
      // hideStartupEntries.
      if (e.flags & (graph ? E::GraphHidden : E::Hidden)) a->setVisible(false);
      if (e.flags & (graph ? E::GraphDisabled : E::Disabled)) a->setEnabled(false);
    }
  }
}

// Finds the actions through the table's member pointers, so it serves both sides; a null slot
// means the entry was left out, and visit is not called. Menus and separators are visited too, so
// visit must expect entries with MainCommand::None. The actions in m must still exist.
void forEachMenuEntry(MainMenus& m,
                      const std::function<void(const MainMenuEntry&, QAction*, int)>& visit) {
  for (const E& e : entries()) {
    if (e.kind == E::Menu) {
      if (QMenu* menu = m.*e.menu) visit(e, menu->menuAction(), e.arg);
    } else if (e.kind == E::Row) {
      std::span<QAction*> rowItems = e.row(m);
      // The index takes the place of e.arg, so COM3 arrives as 2, the port value that CommSelect
      // takes.
      for (int i = 0; i < e.count; ++i)
        if (rowItems[static_cast<size_t>(i)]) visit(e, rowItems[static_cast<size_t>(i)], i);
    } else if (e.action || e.row) {
      // The colour Items come through here with row set and action null; an End has neither and is
      // passed over.
      if (QAction* a = slotOf(e, m)) visit(e, a, e.arg);
    }
  }
}

// The returned struct holds plain pointers, so copies of it refer to the same actions. Given a
// bar, the actions live no longer than it does.
MainMenus buildMainMenus(QMenuBar* menuBar) {
  MainMenus m;
  buildMenuEntries(m, menuBar, MenuSide::Main);
  return m;
}

void setMenuCaptions(MainMenus& m) {
  forEachMenuEntry(m, [](const E& e, QAction* a, int) {
    // Entries without a caption, such as the numbered rows, keep the text they were built with.
    if (e.caption) {
      if (QMenu* menu = a->menu())
        menu->setTitle(text(e.caption));
      else
        a->setText(text(e.caption));
    }
    // Stands outside the caption test because mnuProcessOF has no caption and still has to be
    // hidden.
    if (e.flags & E::CaptionHidden) a->setVisible(false);
  });
}

// Hiding mnuCommStart takes its three child items out of reach too, so they carry no mark. Nothing
// is deleted and the slots in m stay valid. It may run before or after setMenuCaptions, as neither
// shows an entry again.
void hideStartupEntries(MainMenus& m) {
  forEachMenuEntry(m, [](const E& e, QAction* a, int) {
    if (e.flags & E::StartupHidden) a->setVisible(false);
  });
}
