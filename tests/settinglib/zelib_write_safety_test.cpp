// Writers replace a file only when the new one is whole, refuse texts that
// would break the line format, and write and read the same numbers whatever
// locale the calling program runs under.
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
  // Output still buffered at the fork would exist in both processes, and the child could write it
  // a second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  // _exit ends the child without running exit handlers or the test framework's own shutdown. A
  // failed expectation in the child would not reach the parent, so a body reports through its
  // return value, of which the low eight bits arrive.
  if (pid == 0) _exit(body());
  int status = 0;
  // A failed fork, a failed wait and a child killed by a signal give -1, which no exit status (0
  // to 255) can equal.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Gives each test a setting folder and freshly initialised records, so that a plain write succeeds
// and a later refusal comes from what the test changed.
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
  // Both channel writers share head, so the input channel case also runs with head as the
  // InitStructSici call left it.
  zl().InitStructSebe(head.data(), in.data());
  zl().InitStructSici(head.data(), out.data());
  struct Case {
    const char* what;
    // Points into a record that the write lambda captures by reference, so a change made here is
    // what the next call writes.
    uint8_t* text;  // the field that gets the line break
    const char* fileName;
    std::function<int32_t()> write;
  };
  // The channel cases aim at an entry well inside the array (input channel comment 7 starts at 52
  // * 7 = 364), so a check of the first channel alone would not pass.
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
    // The first write must succeed: it makes the old file that the refused writes have to leave
    // alone.
    ASSERT_EQ(c.write(), 1);
    const std::string before = readBytes(file(c.fileName));
    const std::vector<std::string> entries = folderEntries();
    for (const char* broken : {"two\nlines", "carriage\rreturn", "\r\n"}) {
      SCOPED_TRACE(broken);
      // Clears what an earlier text left. The longest broken text has 15 characters, so the 20
      // zeroed bytes also supply its terminator.
      std::memset(c.text, 0, 20);
      std::memcpy(c.text, broken, std::strlen(broken));
      EXPECT_EQ(c.write(), 0);
      EXPECT_EQ(readBytes(file(c.fileName)), before);
      // An equal listing shows that no temporary file stays behind after a refusal.
      EXPECT_EQ(folderEntries(), entries);
    }
    // Several cases share a record. A line break left in the lowpower name would make the first
    // write of the next lowpower case fail.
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
  // Changes the record, so a write that did get through would show in the file's content.
  putI32At(record.data(), 0, 42);
  // Run as an ordinary user: the superuser writes into any folder.
  const int result = inChild([&] {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Doing this in the child leaves the test process with its own rights.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
    const int32_t xchResult = zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data());
    const int32_t recordResult = zl().WriteSettingFileRecord(1, 2, 0, record.data());
    // Joins both results in one status: 10 or 1 tells which writer succeeded, 0 means that both
    // failed, and 100 stays free for a failed setup.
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
  // The file has to be well over the 512 bytes allowed below, or the limit would not stop the
  // write part-way.
  ASSERT_GT(old.size(), 1000u);
  const std::vector<std::string> entries = folderEntries();
  putI32At(record.data(), 0, 42);
  // The process may write no more than 512 bytes into any file: the write
  // of the new file fails part-way.
  const int result = inChild([&] {
    // By default SIGXFSZ ends the process. Once it is ignored, the write call fails with an error
    // instead, and the library has to handle it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Sets the soft and the hard limit. Both this and the ignored signal end with the child, so
    // later tests can write files of normal size.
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
  // Mode 0600 differs from what a newly created file usually gets, so a replacement that did not
  // carry the mode over would be noticed.
  fs::permissions(file("H0001_0001.txt"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(file("real"));
  // Replaces the file directly once before the link comes in; the mode checked at the end has to
  // survive this write and the one through the link.
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  fs::rename(file("H0001_0001.txt"), file("real") / "kept.txt");
  // The setting file's name now leads to a file in another folder. A writer that renamed its new
  // file onto this name would put a regular file in place of the link and leave kept.txt with the
  // old content.
  fs::create_symlink(file("real") / "kept.txt", file("H0001_0001.txt"));

  putI32At(record.data(), 0, 42);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  EXPECT_TRUE(fs::is_symlink(file("H0001_0001.txt")));
  EXPECT_EQ(splitCrlf(readBytes(file("real") / "kept.txt"))[1], "42");
  EXPECT_EQ(fs::status(file("real") / "kept.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0001_0001.txt", "real"}));
}

// A log of one block holding one data record of two values.
std::string oneRecordLog() {
  // The length is given because the bytes contain zeros, and a string built from the pointer alone
  // would end at the first one.
  std::string log("\x00\x00\x58\x0E\x00\x67\x00\x00\x00\x00\x3F\x80\x00\x00\x40\x00\x00\x00", 18);
  // Fills the rest of the block with 0xFF after the one record.
  log.resize(32768, '\xFF');
  return log;
}

TEST_F(WriteSafety, ATargetThatIsWriteProtectedOrNoRegularFileIsRefusedAndLeftAsItWas) {
  namespace fs = std::filesystem;
  ComParam com;
  LanParam lan;
  zl().InitStructCom(com.data(), 8);
  zl().InitStructLan(lan.data());
  writeBytes(file("log.bin"), oneRecordLog());
  // The conversion takes the name without an extension and adds .bin for its input and .csv and
  // _alarm.csv for its outputs.
  const std::string base = (folder_ / "log").string();
  struct Writer {
    const char* what;
    const char* target;
    std::function<int32_t()> write;
  };
  const auto lowpowerWriter = [&] {
    return zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data());
  };
  // The two conversion rows make the same call and differ in which of its two output files is
  // blocked; either one must make the whole call fail. The target is the name that each kind below
  // takes over.
  const Writer writers[] = {
      {"lowpower file", "H0001_0001.txt", lowpowerWriter},
      // Reads the file first: there must be one to replace.
      {"record part", "H0001_0001.txt",
       [&] { return lowpowerWriter() * zl().WriteSettingFileRecord(1, 1, 0, record.data()); }},
      {"power XCH temporary copy", "H0001_0003.tmp",
       [&] { return zl().WriteSettingFilePowerXCHTemp(1, 3, record.data(), xch.data()); }},
      {"com block file", "H0001_0000.bin",
       [&] { return zl().WriteSettingFileComEx(1, com.data(), "block", 5); }},
      {"LAN file", "H0001_lan.txt", [&] { return zl().WriteSettingFileLan(1, lan.data()); }},
      {"data file of a conversion", "log.csv",
       [&] { return zl().ConvBin2Cvs(base.c_str(), 1, 1, nullptr); }},
      {"event file of a conversion", "log_alarm.csv",
       [&] { return zl().ConvBin2Cvs(base.c_str(), 1, 1, nullptr); }},
  };
  // What takes the place of the file that a successful write left.
  // The device is a node of the test's own (one that stands for the null
  // device), so that a writer that replaced it would harm nothing else.
  enum class Kind { ReadOnly, ReadOnlyThroughLink, Fifo, Folder, Socket, DeviceThroughLink };
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::ReadOnly, "file of mode 0444"},
      {Kind::ReadOnlyThroughLink, "file of mode 0400 reached through a link"},
      {Kind::Fifo, "named pipe"},
      {Kind::Folder, "folder"},
      {Kind::Socket, "socket"},
      {Kind::DeviceThroughLink, "device reached through a link"},
  };
  for (const Writer& w : writers) {
    for (const auto& [kind, what] : kinds) {
      SCOPED_TRACE(std::string(w.what) + ", " + what);
      // Every file of the call is there first, so that only the refused one
      // can make a difference.
      ASSERT_EQ(w.write(), 1);
      const fs::path target = file(w.target);
      // The file or device that a link leads to; the kinds without a link leave this name free.
      const fs::path kept = file("kept");
      const std::string content = readBytes(target);
      switch (kind) {
        case Kind::ReadOnly:
          // Renaming a new file onto the target needs rights on the folder alone, and the folder
          // stays writable. The mode would not stop such a replacement, so the writer has to look
          // at the target itself.
          chmod(target.c_str(), 0444);
          break;
        case Kind::ReadOnlyThroughLink:
          // Moves the file just written, so that the link leads to the same content under another
          // name.
          fs::rename(target, kept);
          chmod(kept.c_str(), 0400);
          fs::create_symlink(kept, target);
          break;
        case Kind::Fifo:
          fs::remove(target);
          // Opening a pipe for writing normally waits for a reader, and there is none here: a
          // writer that opened it would hang the test instead of failing.
          ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
          break;
        case Kind::Folder:
          fs::remove(target);
          fs::create_directory(target);
          break;
        case Kind::Socket: {
          fs::remove(target);
          sockaddr_un address{};
          address.sun_family = AF_UNIX;
          // A socket address holds a short path. The strict comparison leaves room for the
          // terminator that strcpy adds.
          ASSERT_LT(target.string().size(), sizeof address.sun_path);
          std::strcpy(address.sun_path, target.c_str());
          const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
          ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
          // bind has made the node in the folder, and closing the descriptor does not remove it.
          close(fd);
          break;
        }
        case Kind::DeviceThroughLink:
          // Without the right to make device nodes there is no device case.
          if (mknod(kept.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) continue;
          // Removed after mknod has succeeded, so the continue above leaves the written file in
          // place and no half-built case.
          fs::remove(target);
          fs::create_symlink(kept, target);
          break;
      }
      // Taken after the swap, so it includes kept where a link is used. The refused call may
      // neither add nor remove an entry.
      const std::vector<std::string> entries = folderEntries();
      EXPECT_EQ(w.write(), 0);
      EXPECT_EQ(folderEntries(), entries);
      struct stat s {};
      switch (kind) {
        case Kind::ReadOnly:
          EXPECT_EQ(readBytes(target), content);
          EXPECT_EQ(stat(target.c_str(), &s), 0);
          EXPECT_EQ(s.st_mode & 07777, 0444u);
          break;
        // Checks both ends: the name must still be a link, and the file behind it must keep its
        // content and mode.
        case Kind::ReadOnlyThroughLink:
          EXPECT_TRUE(fs::is_symlink(target));
          EXPECT_EQ(readBytes(kept), content);
          EXPECT_EQ(stat(kept.c_str(), &s), 0);
          EXPECT_EQ(s.st_mode & 07777, 0400u);
          break;
        case Kind::Fifo:
          // symlink_status looks at the entry itself. The content is not read, since reading a
          // pipe without a writer would block.
          EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
          break;
        case Kind::Folder:
          EXPECT_TRUE(fs::is_directory(fs::symlink_status(target)));
          break;
        case Kind::Socket:
          EXPECT_TRUE(fs::is_socket(fs::symlink_status(target)));
          break;
        case Kind::DeviceThroughLink:
          EXPECT_EQ(fs::read_symlink(target), kept);
          EXPECT_TRUE(fs::is_character_file(fs::symlink_status(kept)));
          break;
      }
      // remove_all also takes a folder, and for a link it removes the link and not what it leads
      // to; kept therefore needs its own call, which does nothing when the name is free.
      fs::remove_all(target);
      fs::remove(kept);
    }
  }
}

TEST_F(WriteSafety, EveryNameTheSystemTakesCanBeWritten) {
  // A conversion's event file is its base name and "_alarm.csv": a base name
  // of up to 245 bytes gives names the system takes (255 bytes at most).
  for (const size_t length : {234u, 240u, 245u, 246u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    writeBytes(file(name + ".bin"), oneRecordLog());
    // "_alarm.csv" has 10 bytes: 245 + 10 = 255 still fits, 246 + 10 = 256 does not. At 245 a
    // temporary name made by lengthening the final one would already be too long.
    const bool fits = length + 10 <= 255;
    // With 246 bytes the data file's name would fit (250), but the event file's does not. The call
    // must fail as a whole, and the listing below then holds the .bin file alone.
    EXPECT_EQ(zl().ConvBin2Cvs((folder_ / name).c_str(), 1, 0, nullptr), fits ? 1 : 0);
    std::vector<std::string> expected = {name + ".bin"};
    if (fits) {
      EXPECT_EQ(readBytes(file(name + ".csv")), "00/01/01,00:00:00,1.0000E+000,2.0000E+000\r\n");
      // The event file is made even when there is nothing to put in it.
      EXPECT_EQ(readBytes(file(name + "_alarm.csv")), "");
      expected = {name + ".bin", name + ".csv", name + "_alarm.csv"};
    }
    EXPECT_EQ(folderEntries(), expected);
    // Each round starts with an empty folder, because its listing names the files of one length.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
  }
}

// Numbers keep "." and their exponent form under a comma-decimal locale.
class CommaLocale : public WriteSafety {
 protected:
  void SetUp() override {
    WriteSafety::SetUp();
    // setlocale returns a pointer into storage that a later call may change, so the name is copied
    // before the locale is switched.
    previousLocale_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) generateLocale();
    char probe[16];
    // Tests the effect and not the return value: 1.5 has to print as 1,5, or the test would pass
    // without meeting a decimal comma.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
      // The locale belongs to the whole process, so it is put back before the test is skipped.
      std::setlocale(LC_ALL, previousLocale_.c_str());
      GTEST_SKIP() << "the de_DE.UTF-8 locale is not available and could not be generated here "
                      "(install the 'locales' package and generate de_DE.UTF-8)";
    }
  }
  void TearDown() override {
    // Leaves the generated locale before its files are deleted. LOCPATH goes too, or later
    // setlocale calls would search a folder that is gone.
    std::setlocale(LC_ALL, previousLocale_.c_str());
    if (!localeFolder_.empty()) {
      unsetenv("LOCPATH");
      std::error_code ignored;
      // The overload with an error code does not throw for a failed removal, so the base class
      // still gets its TearDown.
      std::filesystem::remove_all(localeFolder_, ignored);
    }
    WriteSafety::TearDown();
  }

 private:
  // Without a generated system locale, build one into a private folder from
  // the locale sources, when they and localedef are there.
  void generateLocale() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/zelib-locale-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    // Stored before localedef runs, so TearDown removes the folder even when no locale comes out.
    localeFolder_ = pattern;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + localeFolder_.string() + "/de_DE.UTF-8' >/dev/null 2>&1";
    // The status is ignored because localedef can report warnings through it although it wrote the
    // locale; the folder's existence decides.
    static_cast<void>(std::system(command.c_str()));
    if (!std::filesystem::exists(localeFolder_ / "de_DE.UTF-8")) return;
    setenv("LOCPATH", localeFolder_.c_str(), 1);
    // The result is not checked here, since the probe in SetUp judges whether the locale works.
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
  // The exponent has three digits, where printf on Linux would write E+00, and offset 64 is
  // written without one. Both forms must keep the point.
  EXPECT_EQ(lines[13], "1.50000000E+000");
  EXPECT_EQ(lines[21], "2.250000");
  LowpowerParam readBack = filled<232>(0);
  ASSERT_EQ(zl().ReadSettingFileLowpower(1, 1, record.data(), readBack.data()), 1);
  // Compares the whole record. A reader that followed the locale would stop at the point and take
  // 2.250000 as 2.
  EXPECT_EQ(readBack, lowpower);

  putF32At(xch.data(), 164, -0.5f);
  // A small value, so that a reader which dropped the exponent would return 1 instead of 1e-12.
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
