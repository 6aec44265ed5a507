#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/AppIcon.h"
#include "app/shell/frmMain.h"

TEST(MainWindow, StartsAsMdiWindowTitledTelvyra) {
  frmMain window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "Telvyra");
  EXPECT_NE(window.findChild<QMdiArea*>(), nullptr);
  EXPECT_TRUE(window.isVisible());
}

TEST(MainWindow, EveryWindowShowsTheProgramsOneIcon) {
  const QIcon before = QApplication::windowIcon();
  setProgramIcon();
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  // The picture comes from the program's own resource.
  const QImage image = icon.pixmap(QSize(64, 64)).toImage();
  ASSERT_EQ(image.size(), QSize(64, 64));
  EXPECT_EQ(image.pixelColor(32, 32).alpha(), 255);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // rounded corner

  // The main window and a child window in its area take it, set nowhere else.
  frmMain window;
  auto* child = window.mdiArea()->addSubWindow(new QWidget);
  window.show();
  child->show();
  EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
  EXPECT_EQ(child->windowIcon().cacheKey(), icon.cacheKey());
  QApplication::setWindowIcon(before);
}
