// Load from the communication base: the memory directory and the list rows,
// the dialog's defaults, tick limit and refusals, downloads with failing
// rows, cancelling, and the special answers of the base kinds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/graph/FormGraph.h"
#include "app/graph/GraphWindowHost.h"
#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/frmLoadBase.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Language.h"
#include "tests/loadcommands/LoadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;
using sim::Fault;

// Pixels of a width in twips, as the windows convert it.
int pixels(int twips) { return twips / (TwipsPerPixelX > 0 ? TwipsPerPixelX : 15); }
// The inside width of a dialog of the given outer width in twips.
int insideOf(int twips) { return pixels(twips) - 2 * kDialogBorderPixels; }

const QString NoDataText = QStringLiteral("No data found in COMMUNICATION BASE.");

// A typical test fills the simulated memory, registers with onLoadBaseDialog what the user does in
// the window, and then calls mnuLoadVeskSub. That call runs the whole command, window included,
// before it returns, so everything has to be registered before it, and slots, boxes and sent lines
// can be checked after it.
class LoadFromBaseTest : public LoadCommandTest {
 protected:
  // A Vosa whose entries hold recordings: kinds[e] != 0 for entry e, two
  // channels where twoChannels says so.
  void vosaWith(const std::vector<int>& listed, const std::vector<int>& twoChannels = {}) {
    startUnit(DeviceKind::Vosa);
    for (int e : listed) {
      sim::BaseEntry& entry = memory->entries[static_cast<size_t>(e)];
      entry.kind = 1;
      entry.comment = "Entry " + std::to_string(e);
      entry.serial = std::to_string(81234560 + e);
      // The ramp rises by one a word from 100 * (e + 1): entry 0 starts at 100, entry 3 at 400.
      // The first reading thus tells which recording reached a slot.
      entry.stream = sim::oneTimeStream(rampWords(20, 100 * (e + 1)));
    }
    // This loop replaces only the channel text and the stream. An entry named in twoChannels must
    // stand in listed too, or it gets no kind.
    for (int e : twoChannels) {
      sim::BaseEntry& entry = memory->entries[static_cast<size_t>(e)];
      // The first field is the channel count. The two channels also differ in scale: a stored 11
      // reads as 1.1 on the first, a stored 501 as 5.01 on the second.
      entry.channel = "2,0,2,0,0,1,2";
      std::vector<uint16_t> pairs;
      // The channels' words alternate, 10, 500, 11, 501 and so on, so the 20 words make 10
      // readings each.
      for (int i = 0; i < 10; ++i) {
        pairs.push_back(static_cast<uint16_t>(10 + i));
        pairs.push_back(static_cast<uint16_t>(500 + i));
      }
      entry.stream = sim::oneTimeStream(pairs);
    }
  }
  // An adapter holding n entries of one channel each.
  void adapterWith(int n) {
    startUnit(DeviceKind::Wexa);
    for (int i = 0; i < n; ++i) {
      sim::AdapterEntry entry;
      // The last digit wraps, so entries 0 and 10 carry the same number. Tell entries apart by row
      // or by data, which starts at 1 for entry 0 and at 101 for entry 10.
      entry.header = sim::adapterEntryHeader("04022293" + std::to_string(i % 10),
                                             {20, 5, 6, 7, 8, 9}, 3, 1, 1);
      entry.data = rampWords(12, 10 * i + 1);
      memory->adapterEntries.push_back(entry);
    }
  }
  // Makes the command find the slot taken. The -1 in SaveStatus differs from the 0 a load leaves,
  // so a check can see whether the channel was touched. ChData owns the object; the returned
  // pointer is for filling and comparing, and dangles once the slot is emptied or replaced.
  ClassData* occupy(int slot) {
    ChData[static_cast<size_t>(slot)] = std::make_unique<ClassData>();
    ChData[static_cast<size_t>(slot)]->SaveStatus = -1;
    return ChData[static_cast<size_t>(slot)].get();
  }
};

// What a dialog showed when it opened.
struct Shown {
  std::vector<bool> enabled, ticked;
  std::vector<int> dest;
  std::vector<QString> captions;
  int width = 0;
  int16_t ticks = 0;
};

// Reads all 32 rows, also those with no entry behind them, so that tests can check that the unused
// ones are disabled. Call it first in the callback, before a click changes ticks or destinations.
Shown look(const frmLoadFromVesk& d) {
  Shown s;
  for (int r = 0; r < 32; ++r) {
    s.enabled.push_back(d.chkInputCh[static_cast<size_t>(r)]->isEnabled());
    s.ticked.push_back(d.chkInputCh[static_cast<size_t>(r)]->isChecked());
    s.dest.push_back(d.cboOutputCh[static_cast<size_t>(r)]->currentIndex());
    s.captions.push_back(d.chkInputCh[static_cast<size_t>(r)]->text());
  }
  s.width = d.width();
  s.ticks = d.TickedCount;
  return s;
}

TEST_F(LoadFromBaseTest, DirectoryGivesRowsPerChannelAndCancelChangesNothing) {
  vosaWith({0, 3}, {0});
  ClassData* kept = occupy(0);
  setLinkTimeout(7);
  Shown shown;
  onLoadBaseDialog([&](frmLoadFromVesk& d) {
    shown = look(d);
    // The menu bracket is open while the window is up. The check for 0 at the end shows that it is
    // closed on the cancel path too.
    EXPECT_GT(main->menuBracketDepth(), 0);
    d.cmdLoadCancel->click();
  });
  mnuLoadVeskSub();

  // Entry 0 gives rows 0 and 1 (its two channels), entry 3 row 2.
  EXPECT_EQ(MemoryListEntry[0], 0);
  EXPECT_EQ(MemoryListEntry[1], 0);
  EXPECT_EQ(MemoryListEntry[2], 3);
  EXPECT_EQ(MemoryListSubCh[0], 1);
  EXPECT_EQ(MemoryListSubCh[1], 2);
  EXPECT_EQ(MemoryListSubCh[2], 1);
  EXPECT_EQ(BaseMemoryTable[0].FirstRow, 0);
  EXPECT_EQ(BaseMemoryTable[0].SecondRow, 1);
  EXPECT_EQ(BaseMemoryTable[3].FirstRow, 2);
  const std::vector<std::string> lines = device->lines();
  // The directory asks once for each used entry, 0 and 3. Then each row asks again, and as entry 0
  // has two rows it is asked twice: 0, 0, 3.
  EXPECT_EQ(linesStarting(lines, ":mem:channel?"),
            (std::vector<std::string>{":mem:channel?  0", ":mem:channel?  3", ":mem:channel?  0",
                                      ":mem:channel?  0", ":mem:channel?  3"}));
  EXPECT_EQ(linesStarting(lines, ":mem:header?"),
            (std::vector<std::string>{":mem:header?  0", ":mem:header?  0", ":mem:header?  3"}));
  // The unit's clock only, after the headers, before the dialog.
  ASSERT_EQ(linesStarting(lines, ":system:time").size(), 1u);
  EXPECT_TRUE(linesStarting(lines, ":time").empty());
  EXPECT_GT(indexOf(lines, linesStarting(lines, ":system:time")[0]),
            indexOf(lines, ":mem:header?  3"));

  EXPECT_EQ(shown.ticks, 3);
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(shown.enabled[static_cast<size_t>(r)], r < 3) << r;
    EXPECT_EQ(shown.ticked[static_cast<size_t>(r)], r < 3) << r;
  }
  EXPECT_EQ(shown.captions[0], QStringLiteral("CH1 -->"));
  // The spacing is part of the caption: one space after CH1, two after CH9, none after CH10.
  EXPECT_EQ(shown.captions[8], QStringLiteral("CH9  -->"));
  EXPECT_EQ(shown.captions[9], QStringLiteral("CH10-->"));
  // CH1 holds a channel: the rows get the empty slots CH2, CH3, CH4.
  EXPECT_EQ(shown.dest[0], 1);
  EXPECT_EQ(shown.dest[1], 2);
  EXPECT_EQ(shown.dest[2], 3);

  // Cancel: nothing downloaded, nothing changed, time-out and menus back.
  EXPECT_EQ(LoadFromVeskResult, LoadResultCancelled);
  EXPECT_EQ(memory->dataRequests(), 0);
  // Compares addresses, since a new object with equal contents would mean that the slot had been
  // replaced.
  EXPECT_EQ(ChData[0].get(), kept);
  EXPECT_EQ(kept->SaveStatus, -1);
  for (int ch = 1; ch < 16; ++ch) EXPECT_FALSE(ChData[static_cast<size_t>(ch)]) << ch;
  EXPECT_EQ(graphWindow(), nullptr);
  EXPECT_EQ(getLinkTimeout(), 7);
  EXPECT_EQ(main->menuBracketDepth(), 0);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(LoadFromBaseTest, DestinationsFollowTheEmptySlotsThenTheRowNumber) {
  vosaWith({0, 1, 2, 4});
  for (int ch = 0; ch < 16; ++ch)
    if (ch != 1 && ch != 4 && ch != 8) occupy(ch);
  Shown shown;
  onLoadBaseDialog([&](frmLoadFromVesk& d) {
    shown = look(d);
    d.cmdLoadCancel->click();
  });
  mnuLoadVeskSub();
  // Rows 0 to 2 take the empty slots in rising order. None is left for row 3, so it falls back to
  // its own index, 3, although that slot is occupied.
  EXPECT_EQ(std::vector<int>(shown.dest.begin(), shown.dest.begin() + 4),
            (std::vector<int>{1, 4, 8, 3}));
  // A base's window shows two columns only.
  EXPECT_EQ(shown.width, insideOf(5310));
}

TEST_F(LoadFromBaseTest, SeventeenRowsTickSixteenAndTheLimitHolds) {
  adapterWith(17);
  Shown shown;
  std::vector<bool> afterTick, afterSwap;
  int16_t afterClear = -1;
  onLoadBaseDialog([&](frmLoadFromVesk& d) {
    shown = look(d);
    d.chkInputCh[16]->click();  // a 17th tick is undone at once
    afterTick.push_back(d.chkInputCh[16]->isChecked());
    // Unticking row 4 brings the count down to 15, so the next click on row 17 fits and the count
    // is 16 again.
    d.chkInputCh[3]->click();
    d.chkInputCh[16]->click();  // with one free, it holds
    afterSwap = {d.chkInputCh[3]->isChecked(), d.chkInputCh[16]->isChecked()};
    EXPECT_EQ(d.TickedCount, 16);
    d.Command1->click();
    afterClear = d.TickedCount;
    for (QCheckBox* box : d.chkInputCh) EXPECT_FALSE(box->isChecked());
    d.cmdLoadCancel->click();
  });
  mnuLoadVeskSub();
  EXPECT_EQ(shown.ticks, 16);
  for (int r = 0; r < 17; ++r) {
    EXPECT_TRUE(shown.enabled[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(shown.ticked[static_cast<size_t>(r)], r < 16) << r;
  }
  EXPECT_FALSE(shown.enabled[17]);
  // Sixteen empty slots go to rows 1 to 16; row 17 proposes CH1.
  EXPECT_EQ(shown.dest[15], 15);
  // Row index 16 lies beyond the last slot, 15, so the fallback to the row's own index cannot
  // apply, and the first slot is proposed instead.
  EXPECT_EQ(shown.dest[16], 0);
  EXPECT_EQ(afterTick, std::vector<bool>{false});
  EXPECT_EQ(afterSwap, (std::vector<bool>{false, true}));
  EXPECT_EQ(afterClear, 0);
  // The adapter: no channel query, one single-channel row per entry, the
  // window four columns wide.
  EXPECT_TRUE(linesStarting(device->lines(), ":mem:channel?").empty());
  EXPECT_EQ(shown.width, insideOf(10320));
}

// The refusals are provoked one after the other in the same window. That works only because each
// one leaves the ticks and destinations as they were and the start button enabled.
TEST_F(LoadFromBaseTest, RefusalsKeepTheWindowOpenAndDownloadNothing) {
  vosaWith({0, 1});
  occupy(5);
  QStringList texts;
  onLoadBaseDialog([&](frmLoadFromVesk& d) {
    // Nothing ticked.
    d.Command1->click();
    d.cmdLoadStart->click();
    EXPECT_TRUE(d.cmdLoadStart->isEnabled());
    // The same destination twice.
    d.chkInputCh[0]->click();
    d.chkInputCh[1]->click();
    d.cboOutputCh[0]->setCurrentIndex(2);
    d.cboOutputCh[1]->setCurrentIndex(2);
    d.cmdLoadStart->click();
    // A destination that holds a channel, overwrite declined (No is the default).
    d.cboOutputCh[1]->setCurrentIndex(5);
    d.cmdLoadStart->click();
    EXPECT_TRUE(d.cmdLoadStart->isEnabled());
    EXPECT_TRUE(d.chkInputCh[0]->isChecked());
    EXPECT_EQ(d.cboOutputCh[1]->currentIndex(), 5);
    d.cmdLoadCancel->click();
  });
  mnuLoadVeskSub();
  ASSERT_EQ(testsupport::dialogs().boxTexts(),
            (QStringList{QStringLiteral("Select channel to be saved."),
                         QStringLiteral("Destination channel is already selected.\r\nChoose "
                                        "another destination channel."),
                         QStringLiteral("Specified channel already exists in destination "
                                        "channel.\r\nIf OK to overwrite, select YES.")}));
  // Index 1 is No. No answer is scripted for this box, so the refusal above comes from that
  // default.
  EXPECT_EQ(testsupport::dialogs().boxes()[2].defaultButton, 1);
  EXPECT_EQ(testsupport::dialogs().boxes()[2].icon, platform::Icon::Question);
  EXPECT_EQ(memory->dataRequests(), 0);
  EXPECT_EQ(LoadFromVeskResult, LoadResultCancelled);
}

TEST_F(LoadFromBaseTest, FailingRowsAreListedAndTheRestIsShownInTheGraph) {
  vosaWith({0, 1, 2, 3, 4});
  // Rows 3 and 5 (entries 2 and 4) report a sum that does not match.
  memory->entries[2].sumError = 1;
  memory->entries[4].sumError = 1;
  onLoadBaseDialog([](frmLoadFromVesk& d) { d.cmdLoadStart->click(); });
  // One link window is expected for each ticked row, failing rows included: five rows, five
  // windows. This must be set up before the command, which does not return until the downloads are
  // over.
  runLinkWindows(5);
  mnuLoadVeskSub();

  const QStringList texts = testsupport::dialogs().boxTexts();
  ASSERT_FALSE(texts.isEmpty());
  // The list counts from 1, so row indexes 2 and 4 appear as 3,5. Only the last box is compared,
  // so earlier ones do not matter to this test.
  EXPECT_EQ(texts.last(), QStringLiteral("Failed to load the following channel.\r\nCH : 3,5"));
  EXPECT_EQ(LoadFromVeskResult, LoadResultLoaded);
  // Later rows do not move up when one fails: row 2 leaves a gap, and entry 3 still lands in slot
  // 3.
  for (int slot : {0, 1, 3}) {
    ASSERT_TRUE(ChData[static_cast<size_t>(slot)]) << slot;
    EXPECT_EQ(ChData[static_cast<size_t>(slot)]->DataNum, 20);
    EXPECT_EQ(ChData[static_cast<size_t>(slot)]->SaveStatus, 0);
    EXPECT_EQ(LoadedCh[static_cast<size_t>(slot)], -1);
  }
  EXPECT_FLOAT_EQ(ChData[3]->getDataY(0), 400 * 0.1f);  // decimals code 2: 0.1 a count
  for (int slot : {2, 4}) {
    EXPECT_FALSE(ChData[static_cast<size_t>(slot)]) << slot;
    EXPECT_EQ(LoadedCh[static_cast<size_t>(slot)], 0);
  }
  // The graph window shows the loaded channels.
  ASSERT_NE(graphWindow(), nullptr);
  EXPECT_TRUE(graphWindow()->isVisible());
  EXPECT_EQ(graphWindow()->core().traces[0].Enabled, -1);
  EXPECT_EQ(graphWindow()->core().traces[3].Enabled, -1);
  EXPECT_EQ(main->menuBracketDepth(), 0);
}

TEST_F(LoadFromBaseTest, EveryRowFailingLeavesTheGraphAlone) {
  vosaWith({0, 5}, {0});
  memory->entries[0].sumError = 3;
  memory->entries[5].sumError = 3;
  onLoadBaseDialog([](frmLoadFromVesk& d) { d.cmdLoadStart->click(); });
  runLinkWindows(3);
  mnuLoadVeskSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(),
            QStringLiteral("Failed to load the following channel.\r\nCH : 1,2,3"));
  // A load that brought nothing has a result of its own, apart from LoadResultCancelled, so a
  // caller can tell the two endings from each other.
  EXPECT_EQ(LoadFromVeskResult, LoadResultNothing);
  EXPECT_EQ(graphWindow(), nullptr);
}

TEST_F(LoadFromBaseTest, FailedRowOverAShownChannelTakesItOffTheOpenGraph) {
  vosaWith({0});
  memory->entries[0].sumError = 1;
  // The assertion on trace 0 below confirms that the graph shows this channel before the load.
  // Without it the final check could pass although the command had done nothing.
  occupy(0)->DataNum = 1;
  main->ShowGraphWindow(false);
  ASSERT_NE(graphWindow(), nullptr);
  ASSERT_EQ(graphWindow()->core().traces[0].Enabled, -1);
  onLoadBaseDialog([](frmLoadFromVesk& d) {
    // CH1 is taken, so the window would propose CH2. Slot 0 is picked by hand to reach the
    // overwrite question, whose answer must be queued before the click because the box opens
    // during it.
    d.cboOutputCh[0]->setCurrentIndex(0);
    testsupport::dialogs().answer(platform::Answer::Yes);  // overwrite CH1
    d.cmdLoadStart->click();
  });
  runLinkWindows(1);
  mnuLoadVeskSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(),
            QStringLiteral("Failed to load the following channel.\r\nCH : 1"));
  EXPECT_EQ(LoadFromVeskResult, LoadResultNothing);
  // The old channel is lost although nothing replaced it: agreeing to overwrite and then failing
  // leaves the slot empty.
  EXPECT_FALSE(ChData[0]);
  ASSERT_NE(graphWindow(), nullptr);
  EXPECT_EQ(graphWindow()->core().traces[0].Enabled, 0);
  EXPECT_EQ(main->menuBracketDepth(), 0);
}

TEST_F(LoadFromBaseTest, TwoChannelEntryLoadsBothRowsIntoTheirDestinations) {
  vosaWith({2}, {2});
  onLoadBaseDialog([](frmLoadFromVesk& d) {
    // Destinations 6 and 2, against the order of the rows, show that each channel follows its own
    // choice.
    d.cboOutputCh[0]->setCurrentIndex(6);
    d.cboOutputCh[1]->setCurrentIndex(2);
    d.cmdLoadStart->click();
  });
  runLinkWindows(2);
  mnuLoadVeskSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Loading measurement value completed.")});
  ASSERT_TRUE(ChData[6]);
  ASSERT_TRUE(ChData[2]);
  EXPECT_EQ(ChData[6]->DataNum, 10);
  EXPECT_FLOAT_EQ(ChData[6]->getDataY(1), 11 * 0.1f);
  EXPECT_FLOAT_EQ(ChData[2]->getDataY(1), 501 * 0.01f);
  EXPECT_EQ(linesStarting(device->lines(), ":mem:data?").size(), 2u);
}

TEST_F(LoadFromBaseTest, LoadsOverUsbToo) {
  startUnit(DeviceKind::Vuri, Transport::Usb);
  // Filled by hand because vosaWith starts a Vosa and takes no transport. Entry 1 is the only one
  // used, so it becomes the first row and goes to slot 0.
  memory->entries[1].kind = 1;
  memory->entries[1].stream = sim::oneTimeStream(rampWords(30, 7));
  setLinkTimeout(4);
  onLoadBaseDialog([](frmLoadFromVesk& d) { d.cmdLoadStart->click(); });
  runLinkWindows(1);
  mnuLoadVeskSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Loading measurement value completed.")});
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->DataNum, 30);
  EXPECT_EQ(getLinkTimeout(), 4);
  ASSERT_NE(graphWindow(), nullptr);
}

TEST_F(LoadFromBaseTest, BaseKindsSpecialAnswers) {
  struct Case {
    const char* name;
    DeviceKind kind;
    // Applied after startUnit and before the command, because each case runs on a unit of its own.
    std::function<void(sim::Instrument&, sim::Memory&)> set;
    QString text;
    platform::Icon icon;
  };
  const QString veskText =
      QStringLiteral("Lagi or Lezo measurement value is saved in Vesk. Stops processing.\r\n");
  const Case cases[] = {
      {"Vesk holding a function-code recording", DeviceKind::Vesk,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         // Entry 0 alone could be loaded, but the kind 2 entry beside it stops the whole command
         // on a Vesk. A Vosa lists kind 2, as the last test here shows.
         memory.entries[0].kind = 1;
         memory.entries[4].kind = 2;
       },
       veskText, platform::Icon::Critical},
      {"base field out of the kinds", DeviceKind::Vosa,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         device.addFault({Fault::Kind::Answer, ":mem?", 1, "0,0,4,0,0,0,0,0,0,0,0,0,0,0,0,0"});
       },
       transferErrorText(), platform::Icon::Critical},
      {"base with nothing", DeviceKind::Vuri, [](sim::Instrument&, sim::Memory&) {}, NoDataText,
       platform::Icon::Exclamation},
      {"Vuri entry of kind 3 only", DeviceKind::Vuri,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         memory.entries[2].kind = 3;
       },
       NoDataText, platform::Icon::Exclamation},
      {"adapter with no entry", DeviceKind::Wexa, [](sim::Instrument&, sim::Memory&) {}, NoDataText,
       platform::Icon::Exclamation},
      {"adapter count 33", DeviceKind::Wexa,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         // One more than the 32 rows the window has.
         device.addFault({Fault::Kind::Answer, ":mem?", 1, "33"});
       },
       transferErrorText(), platform::Icon::Critical},
      {"adapter count -1", DeviceKind::Wexa,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         device.addFault({Fault::Kind::Answer, ":mem?", 1, "-1"});
       },
       transferErrorText(), platform::Icon::Critical},
      {"channel count 3", DeviceKind::Vosa,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         memory.entries[1].kind = 1;
         // Entries have one or two channels. A first field of 3 counts as a transfer error
         // although the entry's kind is valid.
         memory.entries[1].channel = "3,0,2,0,0,0,0";
       },
       transferErrorText(), platform::Icon::Critical},
      {"adapter count not a number", DeviceKind::Wexa,
       []([[maybe_unused]] sim::Instrument& device, [[maybe_unused]] sim::Memory& memory) {
         // Text that is not a number gets another message and icon than a number out of range,
         // such as 33 or -1.
         device.addFault({Fault::Kind::Answer, ":mem?", 1, "x"});
       },
       QStringLiteral(
           "Error occurred during data transfer.\r\nCanceling data loading from LOGGER."),
       platform::Icon::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startUnit(c.kind);
    testsupport::dialogs().clear();
    c.set(*device, *memory);
    setLinkTimeout(3);
    mnuLoadVeskSub();
    ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
    EXPECT_EQ(testsupport::dialogs().boxes()[0].text, c.text);
    EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, c.icon);
    // The message box does not add to this count, so 0 means that the load window did not open.
    EXPECT_EQ(testsupport::dialogs().modalCount(), 0);
    EXPECT_EQ(getLinkTimeout(), 3);
    EXPECT_EQ(main->menuBracketDepth(), 0);
    // Ends this case's unit before the next startUnit. The qualified name runs that class's
    // version and bypasses overrides.
    InstrumentTest::TearDown();
  }
}

TEST_F(LoadFromBaseTest, VosaKindThreeIsValidButNotListed) {
  vosaWith({1});
  memory->entries[0].kind = 3;
  // On a Vosa kind 2 is listed beside kind 1, while kind 3 gets no row. Entries 0, 1 and 6
  // therefore give two rows, for 1 and 6.
  memory->entries[6].kind = 2;
  memory->entries[6].channel = "1,12,1,2,0,0,0";
  Shown shown;
  onLoadBaseDialog([&](frmLoadFromVesk& d) {
    shown = look(d);
    d.chkInputCh[1]->setFocus();
    // Row 1 is entry 6. vosaWith gave a numbered comment only to entry 1, so none is expected
    // here.
    d.showRowInfo(1);
    EXPECT_EQ(d.lblChInfo[1]->text(), QStringLiteral("Comments : Entry"));
    d.cmdLoadCancel->click();
  });
  mnuLoadVeskSub();
  EXPECT_EQ(MemoryListEntry[0], 1);
  EXPECT_EQ(MemoryListEntry[1], 6);
  EXPECT_EQ(shown.ticks, 2);
  EXPECT_FALSE(shown.enabled[2]);
  // The directory still records the kind of an entry that has no row.
  EXPECT_EQ(BaseMemoryTable[0].Kind, 3);
}

}  // namespace
