// The typed boxes with a list of the second family hold exactly the digits
// typed: a recent serial in the list of a serial box (the condition editor,
// the adapter window, the serial prompt of a direct download) never completes
// a number being typed into another logger's or adapter's, and a reserve-time
// box of the condition editor never completes a number from its list (typing
// the second year of the list gave the first).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/secondfamily/frmAskSerial.h"
#include "app/secondfamily/frmMoxx.h"
#include "app/secondfamily/frmWexa.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/IniFile.h"

namespace {

class SerialBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSecondFamilyState();
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
  }
  void TearDown() override { resetSecondFamilyState(); }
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
  editor.optStartReserve->click();  // the reserve-time boxes take typing
  ASSERT_EQ(editor.cboYear->count(), 3);
  // Every entry of a reserve-time list.
  const auto entries = [](const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  };
  const QStringList serials{QStringLiteral("140000456"), QStringLiteral("12")};
  struct Box {
    const char* name;
    QComboBox* combo;
    QStringList typed;
    QString offered;  // a list entry the box must offer
  };
  const Box boxes[] = {{"condition editor", editor.cboSerial, serials, recent},
                       {"adapter window", adapter.cboSerialWexa, serials, recent},
                       {"serial prompt", prompt.cboSerial, serials, recent},
                       {"reserve year", editor.cboYear, entries(editor.cboYear), {}},
                       {"reserve month", editor.cboMonth, entries(editor.cboMonth), {}},
                       {"reserve day", editor.cboDay, entries(editor.cboDay), {}},
                       {"reserve hour", editor.cboHour, entries(editor.cboHour), {}},
                       {"reserve minute", editor.cboMinute, entries(editor.cboMinute), {}}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    if (!b.offered.isEmpty()) {
      ASSERT_GE(b.combo->findText(b.offered), 0);
    }
    // Typed into the active window's box that has the keyboard focus.
    QWidget* window = b.combo->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    b.combo->setFocus();
    ASSERT_TRUE(b.combo->hasFocus());
    // Keys go to the list, which hands them to its edit field, as from the
    // keyboard.
    for (const QString& typed : b.typed) {
      SCOPED_TRACE(typed.toStdString());
      b.combo->lineEdit()->clear();
      QTest::keyClicks(b.combo, typed);
      EXPECT_EQ(b.combo->currentText(), typed);
      EXPECT_FALSE(b.combo->lineEdit()->hasSelectedText());
    }
  }
}

}  // namespace
