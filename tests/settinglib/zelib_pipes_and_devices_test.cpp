// Every reader takes a regular file only, refusing a named pipe or a device
// under its name at once, and takes no more of a file than its format can
// hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

// Opens the writing end of a named pipe when a call is still busy after
// five seconds: a reader that waits for a writer is let go then, so that a
// call that waits fails the test instead of hanging it.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::filesystem::path pipe)
      : pipe_(std::move(pipe)), thread_([this] { watch(); }) {}
  // True when the watchdog had to let a waiting reader go.
  bool finish() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
    return fired_;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
    // Succeeds only while someone has the reading end open.
    const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      fired_ = true;
      ::close(fd);
    }
  }
  std::filesystem::path pipe_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// Runs body in a child process that is ended after 10 s; its result, or -1
// when it did not return.
int inChildWithDeadline(const std::function<int32_t()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    _exit(static_cast<int>(body()) & 0xFF);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class PipesAndDevices : public SettingFolder {
 protected:
  void SetUp() override {
    SettingFolder::SetUp();
    zl().InitStructRecord(record.data());
    zl().InitStructCom(com.data(), 7);
  }
  RecordParam record{};
  LowpowerParam lowpower{};
  PowerParam power{};
  ComParam com{};
  LanParam lan{};
  PowerXchParam xch{};
  RsLinkParam rs{};
  IoParam head{};
  InChannels in{};
  OutChannels out{};
  std::array<uint8_t, 64> block{};
};

TEST_F(PipesAndDevices, EveryReaderRefusesANamedPipeOrADeviceAtOnce) {
  // The block buffer is left as it was when its file cannot be opened.
  const auto comEx = [this](int32_t (*read)(int32_t, void*, void*, int32_t)) {
    block.fill(0xAA);
    const int32_t result = read(1, com.data(), block.data(), 64);
    return block == filled<64>(0xAA) ? result : 99;
  };
  const std::string log = (folder_ / "log").string();
  struct Case {
    const char* what;
    const char* name;
    std::function<int32_t()> read;
  };
  const Case cases[] = {
      {"lowpower", "H0001_0001.txt",
       [&] { return zl().ReadSettingFileLowpower(1, 1, record.data(), lowpower.data()); }},
      {"lowpower copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFileLowpowerTemp(1, 1, record.data(), lowpower.data()); }},
      {"power", "H0001_0001.txt",
       [&] { return zl().ReadSettingFilePower(1, 1, record.data(), power.data()); }},
      {"power copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFilePowerTemp(1, 1, record.data(), power.data()); }},
      {"com", "H0001_0000.txt", [&] { return zl().ReadSettingFileCom(1, com.data()); }},
      {"com copy", "H0001_0000.tmp", [&] { return zl().ReadSettingFileComTemp(1, com.data()); }},
      {"com text beside a block", "H0001_0000.txt",
       [&] { return zl().ReadSettingFileComEx(1, com.data(), block.data(), 64); }},
      {"com block", "H0001_0000.bin", [&] { return comEx(zl().ReadSettingFileComEx); }},
      {"com block copy", "H0001_0000.tmpbin", [&] { return comEx(zl().ReadSettingFileComTempEx); }},
      {"LAN", "H0001_lan.txt", [&] { return zl().ReadSettingFileLan(1, lan.data()); }},
      {"LAN copy", "H0001_lan.tmp", [&] { return zl().ReadSettingFileLanTemp(1, lan.data()); }},
      {"power XCH", "H0001_0001.txt",
       [&] { return zl().ReadSettingFilePowerXCH(1, 1, record.data(), xch.data()); }},
      {"power XCH copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFilePowerXCHTemp(1, 1, record.data(), xch.data()); }},
      {"RS link", "H0001_0001.txt",
       [&] { return zl().ReadSettingFileRSLink(1, 1, record.data(), rs.data()); }},
      {"RS link copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFileRSLinkTemp(1, 1, record.data(), rs.data()); }},
      {"input I/O", "H0001_0001.txt",
       [&] { return zl().ReadSettingFileSebe(1, 1, record.data(), head.data(), in.data()); }},
      {"input I/O copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFileSebeTemp(1, 1, record.data(), head.data(), in.data()); }},
      {"output I/O", "H0001_0001.txt",
       [&] { return zl().ReadSettingFileSici(1, 1, record.data(), head.data(), out.data()); }},
      {"output I/O copy", "H0001_0001.tmp",
       [&] { return zl().ReadSettingFileSiciTemp(1, 1, record.data(), head.data(), out.data()); }},
      {"record part", "H0001_0001.txt",
       [&] { return zl().ReadSettingFileRecord(1, 1, 13, record.data()); }},
      {"record part written anew", "H0001_0001.txt",
       [&] { return zl().WriteSettingFileRecord(1, 1, 0, record.data()); }},
      {"record log", "log.bin", [&] { return zl().ConvBin2Cvs(log.c_str(), 1, 1, nullptr); }},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    const fs::path name = file(c.name);
    for (const char* kind : {"named pipe", "/dev/zero", "/dev/null"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + kind);
      const bool pipe = kind[0] != '/';
      ASSERT_EQ(zl().WriteSettingFileCom(1, com.data()), 1);
      ASSERT_EQ(zl().WriteSettingFileComTemp(1, com.data()), 1);
      fs::remove(name);
      if (pipe)
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
      else
        fs::create_symlink(kind, name);
      // The com text files are there to be read beside a block file that
      // is no regular file.
      const std::vector<std::string> entries = folderEntries();
      if (pipe) {
        PipeWatchdog watchdog(name);
        const int32_t result = c.read();
        EXPECT_FALSE(watchdog.finish()) << "the reader waited for a writer";
        EXPECT_EQ(result, 0);
      } else if (std::string(kind) == "/dev/zero") {
        // A device that hands out bytes for ever must not keep a reader:
        // the child that runs it is ended if it does not return.
        EXPECT_EQ(inChildWithDeadline(c.read), 0);
      } else {
        EXPECT_EQ(c.read(), 0);
      }
      EXPECT_EQ(folderEntries(), entries);  // nothing made, nothing replaced
      fs::remove(name);
    }
  }
}

TEST_F(PipesAndDevices, AReaderTakesNoMoreOfAFileThanASettingFileCanHold) {
  zl().InitStructLowpower(lowpower.data(), 1);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, record.data(), lowpower.data()), 1);
  const FileLines lines{splitCrlf(readBytes(file("H0001_0001.txt")))};
  ASSERT_EQ(lines.all[11], "[lowpower parameter class]");
  // A text line is read up to its end, whatever its length, within the
  // largest size a setting file can have: past it the file reads as ended.
  struct Case {
    size_t nameLength;
    int32_t result;
    std::string name;  // the text a failed read leaves cleared
  };
  for (const Case& c : {Case{100000, 1, std::string(43, 'n')}, Case{2 << 20, 0, ""}}) {
    SCOPED_TRACE(c.nameLength);
    writeBytes(file("H0001_0001.txt"), lines.with(12, std::string(c.nameLength, 'n')));
    LowpowerParam readBack = filled<232>(0xEE);
    EXPECT_EQ(zl().ReadSettingFileLowpower(1, 1, record.data(), readBack.data()), c.result);
    EXPECT_EQ(textAt(readBack.data(), 0), c.name);
  }
}

}  // namespace
