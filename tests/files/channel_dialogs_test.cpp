// The load and order dialog and the save and print choice dialog: their
// defaults, refusals and what they leave in the shared choice.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "tests/files/FilesFixture.h"

namespace {

// Drives the channel choice dialogs without a modal loop: a test first fills the global state they
// read (file header and records, or channel slots), then builds the dialog, works its widgets and
// calls the click handlers itself. The outcome is read from the dialog's result and from the
// globals it writes, mainly ChSelections, LoadSourceRecord and SaveKind. Message boxes are
// recorded by testsupport::dialogs(), and an answer has to be queued before the click that raises
// the question. Channel numbers are zero-based in the data and one-based in the texts.
class LoadDialog : public FilesTest {
 protected:
  // Source records of a version-3 file for the given channel numbers, in
  // this order.
  static void fileRecords(std::vector<int16_t> channels) {
    MeasFileHead = makeFileHeader(static_cast<int16_t>(channels.size()));
    // All 16 records are rewritten, so a shorter list leaves nothing behind from an earlier call.
    // Those past the end of the list are default records, and the header carries the count of real
    // ones.
    for (size_t r = 0; r < 16; ++r) {
      MeasChHeader record;
      if (r < channels.size()) {
        record.ch = channels[r];
        record.DataNum = 10;
        record.Title = makeTextField(QStringLiteral("Source %1").arg(channels[r] + 1), TitleSize);
        record.SerialNoStr = makeTextField("SN", SerialNoStrSize);
        record.MeasureUnitStr = makeTextField("V", MeasureUnitStrSize);
        record.ScaleUnitStr = makeTextField("kW", ScaleUnitStrSize);
      }
      MeasChHeads[r] = record;
    }
  }
  static void occupy(std::vector<int> chosen) {
    // Two zero samples are enough: these tests only need the slot to hold a channel.
    for (const int ch : chosen) putChannel(ch, 2, [](int) { return 0.0f; });
  }
  // The ticked source boxes as zero-based numbers, in ascending order whatever order the file
  // records came in.
  static std::vector<int> checkedBoxes(const frmSelectLoadCh& d) {
    std::vector<int> out;
    for (int n = 0; n < 16; ++n)
      if (d.chkInputCh[static_cast<size_t>(n)]->isChecked()) out.push_back(n);
    return out;
  }
};

TEST_F(LoadDialog, LoadModeOffersTheFilesChannelsIntoEmptySlots) {
  fileRecords({0, 1, 2});
  frmSelectLoadCh d;
  EXPECT_EQ(d.windowTitle(), "Specify destination channel");
  EXPECT_EQ(d.Label1->text(), "Select channel for loading from file");
  EXPECT_EQ(d.cmdLoadStart->text(), "Start loading");
  // The labels are compared to the exact blank: one before the arrow for CH1, two for CH9, none
  // for CH16.
  EXPECT_EQ(d.chkInputCh[0]->text(), "CH1 -->");
  EXPECT_EQ(d.chkInputCh[8]->text(), "CH9  -->");
  EXPECT_EQ(d.chkInputCh[15]->text(), "CH16-->");
  EXPECT_EQ(checkedBoxes(d), (std::vector<int>{0, 1, 2}));
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    // With every slot empty, source n is offered slot n. A box without a source is disabled and
    // its list has no selection, index -1.
    const bool offered = n < 3;
    EXPECT_EQ(d.chkInputCh[static_cast<size_t>(n)]->isEnabled(), offered);
    EXPECT_EQ(d.cboOutputCh[static_cast<size_t>(n)]->isEnabled(), offered);
    EXPECT_EQ(d.cboOutputCh[static_cast<size_t>(n)]->currentIndex(), offered ? n : -1);
  }
  EXPECT_TRUE(d.cmdLoadStart->isEnabled());
  EXPECT_EQ(d.lblChInfo[0]->text(), "Comments");

  // The source under the mouse, fields as stored.
  d.showSourceInfo(1);
  // The stored field is shown untrimmed: 8 characters of title, a carriage return and 41 blanks
  // make 50. The unit shown below is the measuring unit V, not the scale unit kW that fileRecords
  // stores as well.
  EXPECT_EQ(d.lblChInfo[0]->text(), "Comments : Source 2\r" + QString(41, ' '));
  EXPECT_EQ(d.lblChInfo[2]->text(), "Unit : V\r" + QString(18, ' '));
  // -1 stands for no source and leaves the bare prefix with its colon, unlike the plain "Comments"
  // shown at opening.
  d.showSourceInfo(-1);
  EXPECT_EQ(d.lblChInfo[1]->text(), "Serial number : ");

  d.cmdLoadStart_Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  for (int n = 0; n < 16; ++n) {
    // A chosen channel is marked -1, any other 0, and only chosen ones get a source record.
    EXPECT_EQ(ChSelections[static_cast<size_t>(n)].Selected, n < 3 ? -1 : 0);
    EXPECT_EQ(LoadSourceRecord[static_cast<size_t>(n)], n < 3 ? n : LoadSourceNone);
  }
  EXPECT_EQ(ChSelections[2].DestCh, 2);
}

TEST_F(LoadDialog, DetailsShowWhileThePointerRestsOnABoxAndClearOverTheBackground) {
  fileRecords({0, 1, 2});
  frmSelectLoadCh d;
  // Showing the dialog makes its children visible and lays them out; childAt below skips hidden
  // children.
  d.show();
  // sendEvent delivers at once, so the labels can be checked on the next line without the real
  // pointer or an event loop.
  const auto enter = [](QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent event(at, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
  };
  // A move with no button held, as in hovering. Qt passes a mouse move that a child ignores on to
  // its parent, so a move within a box may also reach the dialog, which must not take it for its
  // background.
  const auto move = [](QWidget* w, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  };
  const QString source2 = "Comments : Source 2\r" + QString(41, ' ');
  const QString source1 = "Comments : Source 1\r" + QString(41, ' ');

  QCheckBox* box = d.chkInputCh[1];
  enter(box);
  EXPECT_EQ(d.lblChInfo[0]->text(), source2);
  // The pointer moving on within the box keeps the details.
  move(box, QPointF(2, 2));
  move(box, QPointF(box->width() / 2.0, box->height() / 2.0));
  EXPECT_EQ(d.lblChInfo[0]->text(), source2);
  EXPECT_EQ(d.lblChInfo[1]->text(), "Serial number : SN\r" + QString(12, ' '));

  // Onto another box: its details.
  enter(d.chkInputCh[0]);
  move(d.chkInputCh[0], QPointF(3, 3));
  EXPECT_EQ(d.lblChInfo[0]->text(), source1);

  // A box that offers nothing leaves the last details standing.
  enter(d.chkInputCh[5]);
  move(d.chkInputCh[5], QPointF(3, 3));
  EXPECT_EQ(d.lblChInfo[0]->text(), source1);

  // Out over the dialog's background: the bare prefixes.
  const QPoint background(4, box->y() + box->height() / 2);
  // Guards the chosen point: if a child covered it, the move below would prove nothing about the
  // background.
  ASSERT_EQ(d.childAt(background), nullptr);
  move(&d, background);
  EXPECT_EQ(d.lblChInfo[0]->text(), "Comments : ");
  EXPECT_EQ(d.lblChInfo[1]->text(), "Serial number : ");
  EXPECT_EQ(d.lblChInfo[2]->text(), "Unit : ");
}

TEST_F(LoadDialog, OccupiedSlotsMoveTheDefaultsAndNeedNoQuestion) {
  occupy({0, 1});
  fileRecords({0, 1});
  frmSelectLoadCh d;
  // Slots 0 and 1 are taken, so the two sources get the next empty ones, 2 and 3, and nothing
  // would be overwritten.
  EXPECT_EQ(d.cboOutputCh[0]->currentIndex(), 2);
  EXPECT_EQ(d.cboOutputCh[1]->currentIndex(), 3);
  d.cmdLoadStart_Click();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(ChSelections[0].DestCh, 2);
  EXPECT_EQ(ChSelections[1].DestCh, 3);
}

TEST_F(LoadDialog, MoreSourcesThanEmptySlotsAskBeforeOverwriting) {
  std::vector<int> all;
  for (int ch = 0; ch < 16; ++ch)
    if (ch != 5) all.push_back(ch);
  occupy(all);
  fileRecords({0, 1});
  frmSelectLoadCh d;
  // Slot 5 is the only empty one and goes to the first source. None is left for the second, which
  // falls back to its own number, 1, an occupied slot.
  EXPECT_EQ(d.cboOutputCh[0]->currentIndex(), 5);
  EXPECT_EQ(d.cboOutputCh[1]->currentIndex(), 1);
  // A marker set after the dialog is built: if the refused click wrote the destinations, the 9
  // would become 5.
  ChSelections[0].DestCh = 9;
  testsupport::dialogs().answer(platform::Answer::No);
  d.cmdLoadStart_Click();
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  const platform::MessageBoxRequest& q = testsupport::dialogs().boxes()[0];
  EXPECT_EQ(q.text,
            "Specified channel already exists in destination channel.\r\nIf OK to overwrite, "
            "select YES.");
  EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
  EXPECT_EQ(q.icon, platform::Icon::Question);
  EXPECT_EQ(q.defaultButton, 1);
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(ChSelections[0].Selected, 0);  // unchanged until a valid choice
  EXPECT_EQ(ChSelections[0].DestCh, 9);
  EXPECT_EQ(checkedBoxes(d), (std::vector<int>{0, 1}));
  // The same dialog is used again after the No: its ticks and destinations still stand, so only
  // the answer differs.
  testsupport::dialogs().answer(platform::Answer::Yes);
  d.cmdLoadStart_Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ChSelections[1].DestCh, 1);
}

TEST_F(LoadDialog, RecordsOutOfChannelOrderEndTheList) {
  fileRecords({1, 0});
  frmSelectLoadCh d;
  // Record 0 holds channel 1 and is taken; record 1 holds channel 0, which is lower, so the list
  // ends there. SourceOfBox is indexed by channel and holds the record's index, hence 0 for box 1.
  EXPECT_EQ(checkedBoxes(d), (std::vector<int>{1}));
  EXPECT_EQ(d.SourceOfBox[1], 0);
  EXPECT_EQ(d.SourceOfBox[0], LoadSourceNone);
  EXPECT_EQ(d.SourceOfBox[2], LoadSourceNone);
}

TEST_F(LoadDialog, RefusalsKeepTheDialogOpen) {
  fileRecords({});
  {
    frmSelectLoadCh d;
    EXPECT_TRUE(checkedBoxes(d).empty());
    // With no sources at all the button is still enabled at opening, so the refusal has to come
    // from the click handler. Unticking the last box by hand, further down, does disable it.
    EXPECT_TRUE(d.cmdLoadStart->isEnabled());
    d.cmdLoadStart_Click();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Select channel to load."});
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  // Drops the first refusal from the record, so the later comparison sees only the new one.
  testsupport::dialogs().clear();
  fileRecords({0, 1});
  frmSelectLoadCh d;
  d.chkInputCh[0]->click();
  d.chkInputCh[1]->click();
  EXPECT_FALSE(d.cmdLoadStart->isEnabled());
  d.chkInputCh[0]->click();
  d.chkInputCh[1]->click();
  EXPECT_TRUE(d.cmdLoadStart->isEnabled());
  // Both ticked sources now point to slot 0. Two sources may not share a destination, and this is
  // refused outright rather than asked about.
  d.cboOutputCh[1]->setCurrentIndex(0);
  d.cmdLoadStart_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{
                "Destination channel is already selected.\r\nChoose another destination channel."});
  EXPECT_NE(d.result(), QDialog::Accepted);

  // Cancel clears every choice but keeps the destinations.
  ChSelections[4] = ChSelection{-1, 0, 0, 7};
  d.cmdLoadCancel_Click();
  for (const ChSelection& s : ChSelections) EXPECT_EQ(s.Selected, 0);
  EXPECT_EQ(ChSelections[4].DestCh, 7);
}

TEST_F(LoadDialog, OrderModeListsTheOccupiedSlots) {
  std::vector<int> all;
  for (int ch = 0; ch < 16; ++ch) all.push_back(ch);
  occupy(all);
  ChData[1]->Title = "Second";
  ChData[1]->ScaleEnable = -1;
  ChData[1]->ScaleUnitStr = "kWh";
  // The mode is read while the dialog is built, so it has to be set first. 1 lists the channels in
  // memory instead of the file's records.
  LoadChDialogMode = 1;
  frmSelectLoadCh d;
  EXPECT_EQ(d.windowTitle(), "Order channels");
  EXPECT_EQ(d.Label1->text(), "Select channel to be transferred");
  EXPECT_EQ(d.cmdLoadStart->text(), "Execute");
  // Load mode opens with every source ticked; here nothing is, so the button waits for a first
  // tick.
  EXPECT_TRUE(checkedBoxes(d).empty());
  EXPECT_FALSE(d.cmdLoadStart->isEnabled());
  for (int n = 0; n < 16; ++n) EXPECT_EQ(d.cboOutputCh[static_cast<size_t>(n)]->currentIndex(), n);
  d.showSourceInfo(1);
  EXPECT_EQ(d.lblChInfo[0]->text(), "Comments : Second");
  // ScaleEnable is -1 for this channel, so its scale unit is shown. The texts come from ChData and
  // carry no field padding.
  EXPECT_EQ(d.lblChInfo[2]->text(), "Unit : kWh");

  // Swapping CH1 and CH2 still asks: both destinations hold channels.
  d.chkInputCh[0]->click();
  d.chkInputCh[1]->click();
  d.cboOutputCh[0]->setCurrentIndex(1);
  d.cboOutputCh[1]->setCurrentIndex(0);
  testsupport::dialogs().answer(platform::Answer::Yes);
  d.cmdLoadStart_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{"Specified channel already exits in destination channel.\r\nIf OK to "
                        "overwrite, select YES."});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ChSelections[0].DestCh, 1);
  EXPECT_EQ(ChSelections[1].DestCh, 0);
  // A reorder reads no file record, so no source is noted even for a chosen channel.
  EXPECT_EQ(LoadSourceRecord[0], LoadSourceNone);
  // The mode is global; 0 puts it back to loading.
  LoadChDialogMode = 0;
}

class SaveDialog : public FilesTest {};

TEST_F(SaveDialog, FirstOpeningShowsTheBinaryKindWithEveryChannelTicked) {
  putChannel(1, 2, [](int) { return 0.0f; });
  putChannel(4, 2, [](int) { return 0.0f; });
  putChannel(8, 2, [](int) { return 0.0f; });
  frmSelectSaveCh d;
  EXPECT_EQ(d.windowTitle(), "Save selected channel");
  EXPECT_EQ(d.frmSelectCh->title(), "Select channel to be saved.");
  // SaveKind is 1 for text and 2 for binary, one more than the index of the matching chkKind box.
  EXPECT_EQ(SaveKind, 2);
  EXPECT_TRUE(d.chkKind[1]->isChecked());
  EXPECT_FALSE(d.chkKind[0]->isChecked());
  for (QRadioButton* option : d.optTextKind) {
    EXPECT_FALSE(option->isEnabled());
    EXPECT_FALSE(option->isChecked());
  }
  EXPECT_FALSE(d.chkTime->isEnabled());
  EXPECT_FALSE(d.Combo1->isEnabled());
  // isHidden rather than isVisible: the dialog is never shown, so isVisible would be false for
  // every child.
  EXPECT_TRUE(d.chk00s->isHidden());
  EXPECT_TRUE(d.Frame1->isHidden());
  for (int i = 0; i < 16; ++i) {
    const bool held = i == 1 || i == 4 || i == 8;
    EXPECT_EQ(d.chkCh[static_cast<size_t>(i)]->isEnabled(), held);
    EXPECT_EQ(d.chkCh[static_cast<size_t>(i)]->isChecked(), held);
  }
  // The list holds only the occupied slots 1, 4 and 8, so entry 1 is channel 4, shown as CH 5.
  ASSERT_EQ(d.Combo1->count(), 3);
  EXPECT_EQ(d.Combo1->itemText(1), "CH 5");
  d.cmdOk_Click();
  EXPECT_EQ(SaveKind, 2);
  EXPECT_EQ(ArrangeStartTime, 0);
  EXPECT_EQ(ForceZeroSeconds, 0);
  EXPECT_EQ(ChSelections[4].Selected, -1);
  EXPECT_EQ(ChSelections[5].Selected, 0);
  EXPECT_TRUE(isChSelected());
}

TEST_F(SaveDialog, TextKindEnablesItsChoicesAndTheStandardChannel) {
  putChannel(1, 2, [](int) { return 0.0f; });
  putChannel(4, 2, [](int) { return 0.0f; });
  putChannel(8, 2, [](int) { return 0.0f; });
  frmSelectSaveCh d;
  d.chkKind[0]->click();
  EXPECT_EQ(SaveKind, 1);
  EXPECT_TRUE(d.optTextKind[0]->isChecked());  // comma in a new run
  EXPECT_TRUE(d.optTextKind[2]->isEnabled());
  EXPECT_TRUE(d.chkTime->isEnabled());
  // The standard channel stays locked until the start times are to be aligned, even in the text
  // kind.
  EXPECT_FALSE(d.Combo1->isEnabled());
  d.chkKind[0]->click();  // clicking the ticked box leaves it ticked
  EXPECT_TRUE(d.chkKind[0]->isChecked());
  d.optTextKind[1]->click();
  EXPECT_EQ(TextDelimiter, 1);
  d.chkTime->click();
  EXPECT_TRUE(d.Combo1->isEnabled());
  d.Combo1->setCurrentIndex(1);
  d.cmdOk_Click();
  EXPECT_EQ(ArrangeStartTime, -1);
  // The channel number is stored, not the list index 1 that was picked.
  EXPECT_EQ(StandardCh, 4);

  // Binary again: everything off, the delimiter kept, no alignment.
  frmSelectSaveCh e;
  EXPECT_TRUE(e.chkKind[0]->isChecked());  // the kind carries over
  EXPECT_TRUE(e.optTextKind[1]->isChecked());
  e.chkTime->click();
  e.chkKind[1]->click();
  EXPECT_EQ(SaveKind, 2);
  EXPECT_FALSE(e.optTextKind[0]->isEnabled());
  EXPECT_FALSE(e.chkTime->isEnabled());
  EXPECT_EQ(TextDelimiter, 1);
  e.cmdOk_Click();
  // The first dialog left -1 here, so the 0 shows that OK writes the value anew for the binary
  // kind.
  EXPECT_EQ(ArrangeStartTime, 0);
}

TEST_F(SaveDialog, RefusalAndCancel) {
  putChannel(0, 2, [](int) { return 0.0f; });
  frmSelectSaveCh d;
  // The only held channel opens ticked, so this click clears it. The second click below ticks it
  // again, which gives Cancel a choice to clear.
  d.chkCh[0]->click();
  d.cmdOk_Click();
  ASSERT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Select channel to be saved."});
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_NE(d.result(), QDialog::Accepted);
  d.chkCh[0]->click();
  d.cmdCancel_Click();
  // -1 tells the caller that no range was chosen; the valid modes checked here are 0 and 1.
  EXPECT_EQ(PrintRangeMode, -1);
  EXPECT_FALSE(isChSelected());
}

TEST_F(SaveDialog, PrintModeAsksForTheRangeOnly) {
  putChannel(0, 2, [](int) { return 0.0f; });
  SaveKind = 1;
  PrintRangeMode = 0;
  frmSelectSaveCh d;
  // The print flag is set on a dialog that is already built, so Form_Paint is called by hand to
  // switch it to the print layout.
  d.NowPrintCHSelect = -1;
  d.Form_Paint();
  EXPECT_EQ(d.windowTitle(), "Print selected channel");
  EXPECT_EQ(d.frmSelectCh->title(), "Select channel to print.");
  EXPECT_TRUE(d.frmSelectKind->isHidden());
  EXPECT_FALSE(d.Frame1->isHidden());
  EXPECT_TRUE(d.Option1[0]->isChecked());
  EXPECT_FALSE(d.Option1[1]->isEnabled());  // no graph window shown
  EXPECT_LT(d.height(), 320);
  // Between the cursors: the channel frame is disabled, its ticks still count.
  d.Option1[1]->setEnabled(true);
  d.Option1[1]->click();
  EXPECT_EQ(PrintRangeMode, 1);
  EXPECT_FALSE(d.frmSelectCh->isEnabled());
  d.cmdOk_Click();
  EXPECT_EQ(ChSelections[0].Selected, -1);
  EXPECT_EQ(ArrangeStartTime, 0);
}

}  // namespace
