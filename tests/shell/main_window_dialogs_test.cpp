// The about box and the options window.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/shell/frmAbout.h"
#include "app/shell/frmOption.h"
#include "tests/shell/MainWindowFixture.h"

// The minor number is padded to two digits and the revision is not: 2, 5, 3 gives "2.05.3", while
// a minor 12 stays "12".
TEST(AboutBox, VersionTextShowsRevisionOnlyWhenNotZero) {
  EXPECT_EQ(versionText(2, 5, 0), "Version 2.05");
  EXPECT_EQ(versionText(2, 5, 3), "Version 2.05.3");
  EXPECT_EQ(versionText(1, 12, 0), "Version 1.12");
  EXPECT_EQ(versionText(3, 0, 10), "Version 3.00.10");
}

TEST_F(MainWindowTest, AboutBoxOpensModallyBetweenTheMenuBracket) {
  ASSERT_EQ(start(), StartUpResult::Show);
  QString caption, name, version;
  // Stays at -1 if the modal hook never runs, which cannot be mistaken for depth 0 outside the
  // bracket.
  int depth = -1;
  QWidget* owner = nullptr;
  testsupport::dialogs().onModal([&](QDialog& dialog) {
    // A cast to a reference throws if another dialog comes up. The texts are copied out here,
    // since the box need not outlive the modal call.
    auto& box = dynamic_cast<frmAbout&>(dialog);
    caption = box.windowTitle();
    name = box.lblAppName->text();
    version = box.lblVersion->text();
    depth = window->menuBracketDepth();
    owner = box.parentWidget();
    return int(QDialog::Accepted);
  });
  window->menus().mnuHelpAbout->trigger();
  EXPECT_EQ(caption, "Version information");
  EXPECT_EQ(name, "Telvyra");
  EXPECT_EQ(version,
            versionText(programVersionMajor(), programVersionMinor(), programVersionRevision()));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(owner, window.get());
  EXPECT_EQ(window->menuBracketDepth(), 0);
  EXPECT_TRUE(topEntry(window->menus().mnuHelp)->isEnabled());
}

// A and Space go to the button, where Space would normally press it; the box has to stay open
// through both and through Tab. Each closing key gets a fresh box, as the one before ends hidden.
TEST(AboutBox, SwallowsEveryKeyButEnterAndEsc) {
  for (Qt::Key closing : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    frmAbout box;
    box.show();
    QTest::keyClick(box.cmdOK, Qt::Key_A);
    QTest::keyClick(box.cmdOK, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(box.cmdOK, closing);
    EXPECT_FALSE(box.isVisible()) << closing;
  }
  // The release of Esc alone closes it as well.
  frmAbout box;
  box.show();
  QTest::keyRelease(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, HasNoMinimiseMaximiseOrCloseButton) {
  frmAbout box;
  const Qt::WindowFlags flags = box.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(box.cmdOK->isDefault());
}

// The tick is set before saving so that a stored value would show in AlwaysColorPrint, which must
// still be 0. Saving leaves one message box and hides the window; cancelling the second window
// adds no box, so the count stays at 1.
TEST(OptionWindow, SaveSaysSavedAndStoresNothing) {
  frmOption window;
  EXPECT_FALSE(window.chkNotSavePrinterSetting->isChecked());
  EXPECT_FALSE(window.chkAlwaysColorPrint->isChecked());
  EXPECT_EQ(window.cmdSave->text(), "Save");
  EXPECT_EQ(window.cmdCancel->text(), "Cancel");
  window.chkAlwaysColorPrint->setChecked(true);
  window.show();
  window.cmdSave->click();
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  const platform::MessageBoxRequest box = testsupport::dialogs().boxes()[0];
  EXPECT_EQ(box.text, "A setup was saved.");
  EXPECT_EQ(box.icon, platform::Icon::Information);
  EXPECT_EQ(box.title, "Telvyra");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(AlwaysColorPrint, 0);

  frmOption again;
  again.show();
  again.cmdCancel->click();
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
}

// Start-up hides this entry, but its command still runs when triggered. One flag joins both
// conditions, the right dialog class and no parent, and stays false if no dialog opens.
TEST_F(MainWindowTest, OptionEntryShowsTheOptionWindowWithoutOwner) {
  ASSERT_EQ(start(), StartUpResult::Show);
  bool seen = false;
  testsupport::dialogs().onModal([&](QDialog& dialog) {
    seen = dynamic_cast<frmOption*>(&dialog) != nullptr && dialog.parentWidget() == nullptr;
    return int(QDialog::Rejected);
  });
  window->menus().mnuOption->trigger();
  EXPECT_TRUE(seen);
}
