// Writers replace a file only when the new one is whole, refuse texts that
// would break the line format, and write and read the same numbers whatever
// locale the calling program runs under.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

// Runs body in a child process and returns its exit status (-1 when it did
// not exit normally).
int inChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class WriteSafety : public SettingFolder {
 protected:
  void SetUp() override {
    SettingFolder::SetUp();
    zl().InitStructRecord(record.data());
    zl().InitStructLowpower(lowpower.data(), 1);
    zl().InitStructPowerXCH(xch.data());
  }
  RecordParam record{};
  LowpowerParam lowpower{};
  PowerXchParam xch{};
};

TEST_F(WriteSafety, TextsWithLineBreaksAreRefusedAndTheOldFileStays) {
  PowerParam power;
  ComParam com;
  LanParam lan;
  RsLinkParam rs;
  IoParam head;
  InChannels in;
  OutChannels out;
  zl().InitStructPower(power.data(), 5);
  zl().InitStructCom(com.data(), 8);
  zl().InitStructLan(lan.data());
  zl().InitStructRSLink(rs.data());
  zl().InitStructSebe(head.data(), in.data());
  zl().InitStructSici(head.data(), out.data());
  struct Case {
    const char* what;
    uint8_t* text;  // the field that gets the line break
    const char* fileName;
    std::function<int32_t()> write;
  };
  const Case cases[] = {
      {"lowpower name", lowpower.data(), "H0001_0001.txt",
       [&] { return zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()); }},
      {"lowpower unit text", lowpower.data() + 108, "H0001_0001.txt",
       [&] { return zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()); }},
      {"lowpower comment", lowpower.data() + 176, "H0001_0001.tmp",
       [&] { return zl().WriteSettingFileLowpowerTemp(1, 1, record.data(), lowpower.data()); }},
      {"power name", power.data(), "H0001_0002.txt",
       [&] { return zl().WriteSettingFilePower(1, 2, record.data(), power.data()); }},
      {"com name", com.data(), "H0001_0000.txt",
       [&] { return zl().WriteSettingFileCom(1, com.data()); }},
      {"com name with a block", com.data(), "H0001_0000.bin",
       [&] { return zl().WriteSettingFileComEx(1, com.data(), "block", 5); }},
      {"LAN host name", lan.data() + 24, "H0001_lan.txt",
       [&] { return zl().WriteSettingFileLan(1, lan.data()); }},
      {"power XCH channel comment", xch.data() + 176 + 44 * 5, "H0001_0003.txt",
       [&] { return zl().WriteSettingFilePowerXCH(1, 3, record.data(), xch.data()); }},
      {"RS link comment", rs.data(), "H0001_0004.txt",
       [&] { return zl().WriteSettingFileRSLink(1, 4, record.data(), rs.data()); }},
      {"input channel comment", in.data() + 52 * 7, "H0001_0005.txt",
       [&] { return zl().WriteSettingFileSebe(1, 5, record.data(), head.data(), in.data()); }},
      {"output channel comment", out.data() + 80 * 3, "H0001_0006.txt",
       [&] { return zl().WriteSettingFileSici(1, 6, record.data(), head.data(), out.data()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.write(), 1);
    const std::string before = readBytes(file(c.fileName));
    const std::vector<std::string> entries = folderEntries();
    for (const char* broken : {"two\nlines", "carriage\rreturn", "\r\n"}) {
      SCOPED_TRACE(broken);
      std::memset(c.text, 0, 20);
      std::memcpy(c.text, broken, std::strlen(broken));
      EXPECT_EQ(c.write(), 0);
      EXPECT_EQ(readBytes(file(c.fileName)), before);
      EXPECT_EQ(folderEntries(), entries);
    }
    std::memcpy(c.text, "ok", 3);
  }
}

TEST_F(WriteSafety, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
  ASSERT_EQ(zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data()), 1);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 2, record.data(), lowpower.data()), 1);
  const std::string oldXch = readBytes(file("H0001_0001.txt"));
  const std::string oldLowpower = readBytes(file("H0001_0002.txt"));
  std::filesystem::permissions(
      folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                   std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  putI32At(record.data(), 0, 42);
  // Run as an ordinary user: the superuser writes into any folder.
  const int result = inChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
    const int32_t xchResult = zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data());
    const int32_t recordResult = zl().WriteSettingFileRecord(1, 2, 0, record.data());
    return xchResult * 10 + recordResult;
  });
  ASSERT_NE(result, 100) << "could not drop privileges";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(file("H0001_0001.txt")), oldXch);
  EXPECT_EQ(readBytes(file("H0001_0002.txt")), oldLowpower);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0001_0001.txt", "H0001_0002.txt"}));
}

TEST_F(WriteSafety, AFailingWriteReturnsZeroAndLeavesTheOldFile) {
  ASSERT_EQ(zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data()), 1);
  const std::string old = readBytes(file("H0001_0001.txt"));
  ASSERT_GT(old.size(), 1000u);
  const std::vector<std::string> entries = folderEntries();
  putI32At(record.data(), 0, 42);
  // The process may write no more than 512 bytes into any file: the write
  // of the new file fails part-way.
  const int result = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    const int32_t whole = zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data());
    const int32_t recordPart = zl().WriteSettingFileRecord(1, 1, 13, record.data());
    return whole * 10 + recordPart;
  });
  ASSERT_NE(result, 100);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(file("H0001_0001.txt")), old);
  EXPECT_EQ(folderEntries(), entries);  // no half-written file is left behind
}

TEST_F(WriteSafety, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt) {
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  namespace fs = std::filesystem;
  fs::permissions(file("H0001_0001.txt"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(file("real"));
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  fs::rename(file("H0001_0001.txt"), file("real") / "kept.txt");
  fs::create_symlink(file("real") / "kept.txt", file("H0001_0001.txt"));

  putI32At(record.data(), 0, 42);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  EXPECT_TRUE(fs::is_symlink(file("H0001_0001.txt")));
  EXPECT_EQ(splitCrlf(readBytes(file("real") / "kept.txt"))[1], "42");
  EXPECT_EQ(fs::status(file("real") / "kept.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0001_0001.txt", "real"}));
}

// Numbers keep "." and their exponent form under a comma-decimal locale.
class CommaLocale : public WriteSafety {
 protected:
  void SetUp() override {
    WriteSafety::SetUp();
    previousLocale_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) generateLocale();
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
      std::setlocale(LC_ALL, previousLocale_.c_str());
      GTEST_SKIP() << "the de_DE.UTF-8 locale is not available and could not be generated here "
                      "(install the 'locales' package and generate de_DE.UTF-8)";
    }
  }
  void TearDown() override {
    std::setlocale(LC_ALL, previousLocale_.c_str());
    if (!localeFolder_.empty()) {
      unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(localeFolder_, ignored);
    }
    WriteSafety::TearDown();
  }

 private:
  // Without a generated system locale, build one into a private folder from
  // the locale sources, when they and localedef are there.
  void generateLocale() {
    char pattern[] = "/tmp/zelib-locale-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    localeFolder_ = pattern;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + localeFolder_.string() + "/de_DE.UTF-8' >/dev/null 2>&1";
    static_cast<void>(std::system(command.c_str()));
    if (!std::filesystem::exists(localeFolder_ / "de_DE.UTF-8")) return;
    setenv("LOCPATH", localeFolder_.c_str(), 1);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
  }
  std::filesystem::path localeFolder_;
  std::string previousLocale_;
};

TEST_F(CommaLocale, FilesAreWrittenAndReadAsUnderTheCLocale) {
  putF32At(lowpower.data(), 44, 1.5f);
  putF32At(lowpower.data(), 64, 2.25f);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  const std::vector<std::string> lines = splitCrlf(readBytes(file("H0001_0001.txt")));
  EXPECT_EQ(lines[13], "1.50000000E+000");
  EXPECT_EQ(lines[21], "2.250000");
  LowpowerParam readBack = filled<232>(0);
  ASSERT_EQ(zl().ReadSettingFileLowpower(1, 1, record.data(), readBack.data()), 1);
  EXPECT_EQ(readBack, lowpower);

  putF32At(xch.data(), 164, -0.5f);
  putF32At(xch.data(), 168, 1.0e-12f);
  ASSERT_EQ(zl().WriteSettingFilePowerXCH(1, 2, record.data(), xch.data()), 1);
  const std::vector<std::string> xchLines = splitCrlf(readBytes(file("H0001_0002.txt")));
  EXPECT_EQ(xchLines[70], "Fixed U = -5.00000E-001");
  EXPECT_EQ(xchLines[71], "Fixed PF = 1.00000E-012");
  PowerXchParam x = filled<440>(0);
  ASSERT_EQ(zl().ReadSettingFilePowerXCH(1, 2, record.data(), x.data()), 1);
  EXPECT_EQ(f32At(x.data(), 164), -0.5f);
  EXPECT_EQ(f32At(x.data(), 168), 1.0e-12f);
}

}  // namespace
