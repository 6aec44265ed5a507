// Entry point of every test program: one QApplication on the offscreen
// platform, and for every test a fresh scripted responder and fresh temporary
// HOME and XDG folders, so no test sees another's settings or files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/ScriptedDialogs.h"

namespace testsupport {
namespace {

ScriptedDialogs* g_dialogs = nullptr;
std::unique_ptr<QTemporaryDir> g_root;

class PerTestSetup : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    g_root = std::make_unique<QTemporaryDir>();
    const QByteArray root = g_root->path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    g_dialogs->clear();
    g_dialogs->install();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    g_dialogs->uninstall();
    g_dialogs->clear();
    g_root.reset();
  }
};

}  // namespace

ScriptedDialogs& dialogs() { return *g_dialogs; }
QString tempRoot() { return g_root ? g_root->path() : QString(); }

}  // namespace testsupport

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testsupport::ScriptedDialogs dialogs;
  testsupport::g_dialogs = &dialogs;
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::PerTestSetup);
  const int rc = RUN_ALL_TESTS();
  testsupport::g_dialogs = nullptr;
  return rc;
}
