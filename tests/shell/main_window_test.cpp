#include <gtest/gtest.h>

#include <QMdiArea>

#include "app/shell/frmMain.h"

TEST(MainWindow, StartsAsMdiWindowTitledTelvyra) {
  frmMain window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "Telvyra");
  EXPECT_NE(window.findChild<QMdiArea*>(), nullptr);
  EXPECT_TRUE(window.isVisible());
}
