// A dialog without a close box: the window system's close and Esc leave it
// open until its own finish ends it.
#include <gtest/gtest.h>

#include <QDialog>

#include "app/shell/ButtonClosedDialog.h"

namespace {

class Probe : public ButtonClosedDialog {
 public:
  Probe() : ButtonClosedDialog(nullptr) {}
  using ButtonClosedDialog::finish;
};

TEST(ButtonClosedDialog, ClosesOnlyThroughFinish) {
  Probe d;
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  d.show();
  EXPECT_FALSE(d.close());
  d.reject();  // what Esc does
  EXPECT_TRUE(d.isVisible());

  d.finish(QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Once it has finished, a close request goes through.
  d.show();
  EXPECT_TRUE(d.close());
}

}  // namespace
