// The second family's recent-serial lists and record files in the Settings
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/IniFile.h"
#include "tests/support/NamedPipe.h"

namespace {

// Gives the tests a Settings folder to work in and plain QFile helpers to put bytes there and look
// at them. The helpers use none of the list and record functions, so what a test finds on the disk
// does not depend on the code it checks. Some tests compare all entries of the folder, so nothing
// else may be in it when they start.
class SecondFamilyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    initSettingsPaths();
    ASSERT_TRUE(QDir().mkpath(SettingsPath));
  }
  QString path(const QString& name) const { return SettingsPath + QLatin1Char('/') + name; }
  void write(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A list of n lines "000000000" .. counting up.
  static QByteArray numbered(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += QByteArray::number(100000000 + i) + "\r\n";
    return out;
  }
};

TEST_F(SecondFamilyFiles, PushPutsTheSerialFirstOnceAndKeeps128Lines) {
  const QString list = QStringLiteral("t.ini");
  pushSerialList(QStringLiteral("000000777"), list);
  EXPECT_EQ(read(list), QByteArray("000000777\r\n"));

  write(list, "000000999\r\n000000123\r\n000000555\r\n");
  pushSerialList(QStringLiteral("000000123"), list);
  EXPECT_EQ(read(list), QByteArray("000000123\r\n000000999\r\n000000555\r\n"));

  // A new serial on a full list: the oldest line drops out.
  write(list, numbered(128));
  pushSerialList(QStringLiteral("000000001"), list);
  QList<QByteArray> lines = read(list).split('\n');
  // split() yields an empty piece behind the last line end, which must go before the lines are
  // counted. The '\r' stays on each line, hence its place in the expected values.
  lines.removeLast();
  ASSERT_EQ(lines.size(), 128);
  EXPECT_EQ(lines[0], QByteArray("000000001\r"));
  EXPECT_EQ(lines[127], QByteArray::number(100000126) + "\r");

  // One equal to old line 5 of 128: 127 lines remain.
  write(list, numbered(128));
  pushSerialList(QStringLiteral("100000005"), list);
  lines = read(list).split('\n');
  lines.removeLast();
  // Without the old copy 127 lines are left, and the new first line would make 128. The expected
  // 127 means that one more old line goes: the list is cut by one even when the push brings no new
  // serial.
  ASSERT_EQ(lines.size(), 127);
  EXPECT_EQ(lines[0], QByteArray("100000005\r"));
  EXPECT_EQ(lines.count(QByteArray("100000005\r")), 1);
}

TEST_F(SecondFamilyFiles, PushLeavesAListItCannotReadOrReplaceAsItWas) {
  const QString list = QStringLiteral("t.ini");
  // A list that exists but cannot be read (here a folder of that name).
  ASSERT_TRUE(QDir().mkpath(path(list)));
  pushSerialList(QStringLiteral("000000123"), list);
  EXPECT_TRUE(QFileInfo(path(list)).isDir());
  ASSERT_TRUE(QDir().rmdir(path(list)));

  write(list, "000000999\r\n");
  // Folder permissions do not bind the superuser, under whom the push would succeed and the check
  // would fail.
  if (geteuid() != 0) {
    // A folder that refuses new files: the new list cannot be written, the
    // old one stays whole.
    QFile::setPermissions(SettingsPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    pushSerialList(QStringLiteral("000000123"), list);
    // Set back before the check, because the next push has to make its file in this folder.
    QFile::setPermissions(SettingsPath,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(read(list), QByteArray("000000999\r\n"));
  }
  pushSerialList(QStringLiteral("000000123"), list);
  EXPECT_EQ(read(list), QByteArray("000000123\r\n000000999\r\n"));
  // Nothing but the list is left behind.
  EXPECT_EQ(QDir(SettingsPath).entryList(QDir::Files), QStringList{list});
}

TEST_F(SecondFamilyFiles, ReadingLists) {
  const QString list = QStringLiteral("r.ini");
  EXPECT_EQ(readSerialListLine(0, list), QString());
  // One slot more than the 128 lines a list may have, so the last one shows whether a read goes
  // past the limit.
  std::array<QString, 129> entries;
  entries.fill(QStringLiteral("x"));
  EXPECT_FALSE(readSerialList(list, entries));
  write(list, "a\r\nb\r\nc");
  EXPECT_TRUE(readSerialList(list, entries));
  EXPECT_EQ(entries[0], QStringLiteral("a"));
  EXPECT_EQ(entries[2], QStringLiteral("c"));
  EXPECT_EQ(entries[3], QStringLiteral("x"));  // past the last line: as it was
  EXPECT_EQ(readSerialListLine(2, list), QStringLiteral("c"));
  EXPECT_EQ(readSerialListLine(3, list), QString());
  EXPECT_EQ(readSerialListLine(200, list), QString());
  std::array<QString, 2> small;
  EXPECT_FALSE(readSerialList(list, small));
  // Of 140 lines just the first 128, index 0 to 127, reach the array; slot 128 keeps the x from
  // the start.
  write(list, numbered(140));
  EXPECT_TRUE(readSerialList(list, entries));
  EXPECT_EQ(entries[127], QString::number(100000127));
  EXPECT_EQ(entries[128], QStringLiteral("x"));
}

TEST_F(SecondFamilyFiles, RecordFilesRoundTripByteForByte) {
  MoxxCondition c;
  defaultMoxxCondition(c);
  c.Serial = 40222930;
  c.Model = 22;
  c.ReserveYear = 2009;
  c.Ch[0].AlarmHi = -1234;
  c.Ch[1].Range = 7;
  c.DispComment = makeFixedText(QStringLiteral("ABC"), MoxxDispCommentWidth);
  ASSERT_TRUE(saveMoxxCondition(c));
  EXPECT_EQ(QFileInfo(moxxCondFilePath(c.Serial)).fileName(), QStringLiteral("040222930.ini"));
  const QByteArray bytes = read(QStringLiteral("040222930.ini"));
  ASSERT_EQ(bytes.size(), MoxxCondFileSize);
  // Numbers are stored with the low byte first. These two bytes are the record's version, which
  // the test changes to 2 further down.
  EXPECT_EQ(bytes.left(2), QByteArray("\x01\x00", 2));
  EXPECT_EQ(bytes.mid(2, 4), QByteArray("\xD2\xC0\x65\x02", 4));  // 40222930
  EXPECT_EQ(bytes.mid(14, 2), QByteArray("\xD9\x07", 2));         // ReserveYear 2009
  EXPECT_EQ(bytes.mid(36, 4), QByteArray("ABC\r"));
  // The first channel starts at byte 51 and the second at 129, so one takes 78 bytes; the offsets
  // below are a channel's start plus the field's place in it.
  EXPECT_EQ(bytes.mid(51, 4), QByteArray("CH1\r"));
  // -1234 is stored in two bytes as 65536 - 1234 = 64302, or 0xFB2E.
  EXPECT_EQ(bytes.mid(51 + 68, 2), QByteArray("\x2E\xFB", 2));   // CH1 AlarmHi -1234
  EXPECT_EQ(bytes.mid(129 + 76, 2), QByteArray("\x07\x00", 2));  // CH2 Range

  MoxxCondition back;
  back.Serial = 5;
  ASSERT_TRUE(loadMoxxCondition(40222930, back));
  EXPECT_TRUE(compareMoxxCondition(back, c));
  EXPECT_EQ(back.Ch[0].Comment, c.Ch[0].Comment);

  // Another version: the defaults, the caller's serial kept, false.
  QByteArray v2 = bytes;
  v2[0] = 2;
  write(QStringLiteral("000000006.ini"), v2);
  MoxxCondition other;
  other.Serial = 6;
  other.Model = 99;
  EXPECT_FALSE(loadMoxxCondition(6, other));
  EXPECT_EQ(other.Serial, 6);
  // 99 turning into 20 shows that the defaults were written over the record although the load
  // returned false.
  EXPECT_EQ(other.Model, 20);
  // What lies behind the record is not looked at.
  write(QStringLiteral("000000005.ini"), bytes + "behind");
  ASSERT_TRUE(loadMoxxCondition(5, back));
  EXPECT_TRUE(compareMoxxCondition(back, c));
  // A missing or short file: false, the record untouched.
  write(QStringLiteral("000000007.ini"), bytes.left(100));
  // 7 has a file of 100 bytes, shorter than a record, and 8 has none.
  for (int32_t serial : {7, 8}) {
    MoxxCondition untouched;
    untouched.Model = 99;
    EXPECT_FALSE(loadMoxxCondition(serial, untouched));
    EXPECT_EQ(untouched.Model, 99);
  }

  WexaRegistry w;
  defaultWexaRegistry(w);
  w.LoggerSerial[31] = 123;
  w.Channel = 40;
  ASSERT_TRUE(saveWexaRegistry(w));
  const QByteArray wb = read(QStringLiteral("Wexa_000000000.ini"));
  ASSERT_EQ(wb.size(), WexaRegFileSize);
  // Entry 31 at byte 130, with four bytes an entry, puts the start of LoggerSerial at byte 6.
  // Channel follows right behind it at 134, so entry 31 is the last one stored.
  EXPECT_EQ(wb.mid(130, 4), QByteArray("\x7B\x00\x00\x00", 4));
  EXPECT_EQ(wb.mid(134, 2), QByteArray("\x28\x00", 2));
  WexaRegistry wback;
  ASSERT_TRUE(loadWexaRegistry(0, wback));
  EXPECT_TRUE(compareWexaRegistry(wback, w));
}

// What stands under a file's name that is no regular file: a named pipe
// would hold the program in the open or the read, a device would fill its
// memory, and a rename would put a file in place of either.
TEST_F(SecondFamilyFiles, PipesDevicesAndProtectedFilesAreNeitherWaitedOnNorReplaced) {
  const QString list = QStringLiteral("loadMoxxserial.ini");
  struct Thing {
    const char* what;
    std::function<void(const QString&)> make;
  };
  const Thing pipe{"named pipe",
                   [](const QString& p) { ASSERT_TRUE(testsupport::makeNamedPipe(p)); }};
  // Reading /dev/zero never reaches an end, so a reader that waited for the end of the file would
  // not return.
  const Thing device{"device", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }};
  const Thing protectedFile{"write-protected file", [](const QString& p) {
                              QFile f(p);
                              ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                              f.write("000000777\r\n");
                              f.close();
                              ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner));
                            }};
  struct Use {
    const char* what;
    QString name;
    std::function<void()> run;
    std::vector<const Thing*> things;
  };
  // The reads are tried on the pipe and the device only, because a write-protected file can be
  // read as usual. The saves and the push must refuse all three.
  const std::vector<Use> uses = {
      {"condition file read",
       QStringLiteral("000000001.ini"),
       [] {
         MoxxCondition r;
         r.Model = 99;
         EXPECT_FALSE(loadMoxxCondition(1, r));
         EXPECT_EQ(r.Model, 99);
       },
       {&pipe, &device}},
      {"adapter file read",
       QStringLiteral("Wexa_000000001.ini"),
       [] {
         WexaRegistry r;
         r.Channel = 99;
         EXPECT_FALSE(loadWexaRegistry(1, r));
         EXPECT_EQ(r.Channel, 99);
       },
       {&pipe, &device}},
      {"serial list read",
       list,
       [&] {
         std::array<QString, 129> entries;
         EXPECT_FALSE(readSerialList(list, entries));
         EXPECT_EQ(readSerialListLine(0, list), QString());
       },
       {&pipe, &device}},
      {"condition file save",
       QStringLiteral("000000001.ini"),
       [] {
         MoxxCondition r;
         defaultMoxxCondition(r);
         r.Serial = 1;
         EXPECT_FALSE(saveMoxxCondition(r));
       },
       {&pipe, &device, &protectedFile}},
      {"adapter file save",
       QStringLiteral("Wexa_000000001.ini"),
       [] {
         WexaRegistry r;
         defaultWexaRegistry(r);
         r.Serial = 1;
         EXPECT_FALSE(saveWexaRegistry(r));
       },
       {&pipe, &device, &protectedFile}},
      {"serial list push",
       list,
       [&] { pushSerialList(QStringLiteral("000000123"), list); },
       {&pipe, &device, &protectedFile}},
  };
  for (const Use& use : uses) {
    for (const Thing* thing : use.things) {
      SCOPED_TRACE(std::string(use.what) + " on a " + thing->what);
      const QString p = path(use.name);
      thing->make(p);
      struct stat before {};
      // lstat() looks at the link itself and not at /dev/zero behind it, so a link replaced by
      // something else would be noticed too.
      ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &before), 0);
      {
        // Lives just for the call and is asked before it goes: if it had to release the pipe, the
        // call had waited there and the test fails instead of hanging.
        testsupport::PipeWatchdog watchdog(p);
        use.run();
        EXPECT_FALSE(watchdog.hadToRelease()) << "waited on the pipe";
      }
      struct stat after {};
      ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &after), 0);
      // A rename over the name would bring a different inode, even if the content were the same.
      EXPECT_EQ(after.st_ino, before.st_ino);
      if (thing == &protectedFile) {
        EXPECT_EQ(read(use.name), "000000777\r\n");
      }
      // Hidden and System make entryList() show dot files and pipes as well, so a forgotten
      // temporary file would be seen.
      EXPECT_EQ(
          QDir(SettingsPath)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
          QStringList{use.name});
      // The next round uses the same names again. Removing the protected file works because that
      // depends on the folder's permissions.
      ASSERT_TRUE(QFile::remove(p));
    }
  }
}

}  // namespace
