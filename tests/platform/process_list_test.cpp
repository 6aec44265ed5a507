/*
 * Reads process names and owners from a small tree laid out like /proc, then from the running
 * system, and last through a lister put in place of the walk. readProcFolder() takes the root of
 * the tree, so a test can make its own folders named by process number. runningProcesses() asks an
 * installed lister if there is one, so that lister has to be taken out before the real list is
 * wanted again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <algorithm>

#include "platform/ProcessList.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(ProcessList, ReadsExecutableNamesFromAProcTree) {
  const QString root = testsupport::tempRoot() + "/proc";
  ASSERT_TRUE(QDir().mkpath(root + "/101"));
  ASSERT_TRUE(QDir().mkpath(root + "/102"));
  ASSERT_TRUE(QDir().mkpath(root + "/103"));
  ASSERT_TRUE(QDir().mkpath(root + "/self"));
  // The executable link wins; a replaced file still names the program.
  ASSERT_EQ(::symlink("/opt/t/bin/QvVurie (deleted)", QFile::encodeName(root + "/101/exe")), 0);
  writeFile(root + "/101/cmdline", QByteArray("other\0", 6));
  // Without a readable link the first command-line word counts.
  writeFile(root + "/102/cmdline", QByteArray("/usr/local/bin/Zuvil\0--x\0", 25));
  // Neither: left out.
  writeFile(root + "/103/cmdline", "");
  // Not a number, so not a process: it must be left out although its command line can be read.
  writeFile(root + "/self/cmdline", QByteArray("ignored\0", 8));

  std::vector<platform::ProcessEntry> list = platform::readProcFolder(QFile::encodeName(root));
  // Folder entries come in no fixed order.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].pid, 101);
  EXPECT_EQ(list[0].exeName, "QvVurie");
  EXPECT_EQ(list[1].pid, 102);
  EXPECT_EQ(list[1].exeName, "Zuvil");
  // Each process carries the owner of its folder: here, whoever made them.
  for (const auto& p : list) EXPECT_EQ(p.uid, platform::currentUserId());
}

TEST(ProcessList, TheRealListHoldsThisProcessAndAMissingTreeIsEmpty) {
  const std::vector<platform::ProcessEntry> list = platform::runningProcesses();
  const auto self =
      std::find_if(list.begin(), list.end(), [](const auto& p) { return p.pid == ::getpid(); });
  ASSERT_NE(self, list.end());
  EXPECT_EQ(self->exeName, "platform_tests");
  EXPECT_EQ(self->uid, ::getuid());
  EXPECT_TRUE(platform::readProcFolder("/nonexistent-proc").empty());
}

TEST(ProcessList, AnInstalledListerReplacesTheWalk) {
  platform::setProcessLister([] { return std::vector<platform::ProcessEntry>{{7, "fake"}}; });
  const std::vector<platform::ProcessEntry> list = platform::runningProcesses();
  // Taken out before the checks, so that a failed ASSERT cannot leave the fake list to later
  // tests.
  platform::setProcessLister({});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].exeName, "fake");
  EXPECT_GT(platform::runningProcesses().size(), 1u);
}

}  // namespace
