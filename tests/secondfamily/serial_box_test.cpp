// The serial boxes of the second family (the condition editor, the adapter
// window, the serial prompt of a direct download) hold exactly the digits
// typed: a recent serial in the box's list never completes a number being
// typed into another logger's or adapter's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "app/secondfamily/core/SerialLists.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/secondfamily/frmMoxx.h"
#include "app/secondfamily/frmWexa.h"
#include "app/shell/IniFile.h"

namespace {

class SerialBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSecondFamilyState();
    frmMoxx::LastModel = 0;
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
  }
  void TearDown() override {
    resetSecondFamilyState();
    frmMoxx::LastModel = 0;
  }
};

TEST_F(SerialBoxTest, TypingGivesTheDigitsTypedWithoutCompletingFromTheList) {
  const QString recent = QStringLiteral("123456789");
  for (const QString& list : {MoxxSerialListFile, WexaSerialListFile, LoadMoxxSerialListFile})
    pushSerialList(recent, list);
  frmWexa_status = true;  // the editor as the adapter window's dialog, adding a logger
  MoxxCond.Serial = 0;
  frmMoxx editor;
  frmWexa adapter;
  frmAskSerial prompt;
  struct Box {
    const char* name;
    QComboBox* combo;
  };
  const Box boxes[] = {{"condition editor", editor.cboSerial},
                       {"adapter window", adapter.cboSerialWexa},
                       {"serial prompt", prompt.cboSerial}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    ASSERT_GE(b.combo->findText(recent), 0);  // the recent serial is offered
    // Typed into the active window's box that has the keyboard focus.
    QWidget* window = b.combo->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    b.combo->setFocus();
    ASSERT_TRUE(b.combo->hasFocus());
    // Keys go to the list, which hands them to its edit field, as from the
    // keyboard.
    for (const QString& typed : {QStringLiteral("140000456"), QStringLiteral("12")}) {
      b.combo->lineEdit()->clear();
      QTest::keyClicks(b.combo, typed);
      EXPECT_EQ(b.combo->currentText(), typed);
      EXPECT_FALSE(b.combo->lineEdit()->hasSelectedText());
    }
  }
}

}  // namespace
