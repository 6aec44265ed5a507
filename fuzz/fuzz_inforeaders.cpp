// The link's identification and information readers on any replies: the
// program's USB line runs its commands through the USB library to the
// simulated device, which answers each command with the next line of the
// input. The program runs on a fake clock, so a device that stays silent or
// cuts its reply costs the reply time-out on that clock only.
//
// Input: a byte that picks the reader (and the memory entry, the base kind
// and the channels where the reader needs them), then the answers, one per
// line (LF); a line that ends in 0xFF goes out without its CR LF, an empty
// line is no answer at all.
//
// Properties: a reader that succeeds leaves codes that index their tables.
#include <QString>

#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LoggerStop.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SimUsbDevice.h"
#include "tests/sim/SimTime.h"
#include "tests/support/FakeClock.h"

namespace {

struct World {
  std::unique_ptr<fuzzsupport::SimUsbDevice> usb;
  std::unique_ptr<platform::FakeClock> clock;
};

World& prepareWorld() {
  static World* w = [] {
    auto* made = new World;
    made->usb = std::make_unique<fuzzsupport::SimUsbDevice>(1u, 1u, "20");
    // The program and the simulator on one fake clock that jumps when the
    // program waits with nothing on its way to it.
    made->clock = std::make_unique<platform::FakeClock>(platform::FakeClock::Advance::WhenIdle);
    platform::FakeClock* clock = made->clock.get();
    clock->addQuietCheck([] { return sim::allQuiet(); });
    sim::setTimeSource(
        {[clock] { return clock->nowMs(); }, [clock](int64_t atMs) { clock->addStop(atMs); }});
    initRecordingTables();
    initMoxxTables();
    if (!startUsb()) fuzzsupport::fail("the USB library cannot be loaded");
    return made;
  }();
  return *w;
}

void checkHeader(const ChannelHeader& h) {
  if (h.IntervalNo >= IntervalCount) fuzzsupport::fail("an interval code past its table");
  if (h.MeasureDot >= DotTableCount) fuzzsupport::fail("a decimals code past its table");
  if (h.MeasureUnit >= UnitCount) fuzzsupport::fail("a unit code past its table");
}

void checkEntry(const BaseMemoryEntry& e) {
  if (e.IntervalNo >= IntervalCount) fuzzsupport::fail("an interval code past its table");
  for (size_t k = 0; k < 2; ++k) {
    if (e.MeasureDot[k] >= DotTableCount) fuzzsupport::fail("a decimals code past its table");
    if (e.MeasureUnit[k] >= UnitCount) fuzzsupport::fail("a unit code past its table");
    if (e.AlarmJudge[k] < 0 || e.AlarmJudge[k] >= AlarmJudgeCount)
      fuzzsupport::fail("an alarm judgement past its table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::prepare();
  World& w = prepareWorld();
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  {
    std::deque<std::string> answers;
    size_t start = 1;
    for (size_t i = 1; i <= size; ++i) {
      if (i < size && data[i] != '\n') continue;
      std::string line(reinterpret_cast<const char*>(data + start), i - start);
      if (!line.empty() && static_cast<uint8_t>(line.back()) == 0xFF)
        line.pop_back();
      else if (!line.empty())
        line += "\r\n";
      answers.push_back(std::move(line));
      start = i + 1;
    }
    w.usb->setAnswers(std::move(answers));
  }

  resetLinkState();
  CommPortNo = CommPortUsb;
  setLinkTimeout(1);
  BaseKind = std::array<int16_t, 3>{BaseKindVesk, BaseKindVosaVuri, BaseKindWexa}[(pick >> 4) % 3];
  const auto entry = static_cast<uint8_t>((pick >> 3) % 33);  // 32: past the table
  LoadChCount = static_cast<uint8_t>(1 + (pick >> 6) % 3);
  switch (pick % 8) {
    case 0:
      identifyBase();
      break;
    case 1:
      if (detectLoggerType() && LoggerType != 0 && LoggerType != 1 && LoggerType != 2 &&
          !(LoggerType >= 3 && LoggerType <= 10) && LoggerType != 90)
        fuzzsupport::fail("a logger type no reply names");
      break;
    case 2:
      LoadFromMemory = 0;
      if (BaseKind == BaseKindWexa) BaseKind = BaseKindVosaVuri;
      if (ReadChInfo()) {
        checkHeader(LoggerChInfo[0]);
        if (LoadChCount == 2) checkHeader(LoggerChInfo[1]);
      }
      break;
    case 3:
      if (ReadInfoVesk(entry)) checkEntry(BaseMemoryTable[entry]);
      break;
    case 4:
      if (ReadInfoWexa(entry)) checkEntry(BaseMemoryTable[entry]);
      break;
    case 5: {
      QString text;
      ReadCommentFromLogger(text);
      break;
    }
    case 6:
      LoadFromMemory = (pick & 8) != 0 ? 1 : 0;
      ReadDataChecksum();
      break;
    default:
      // These steps raise a bad reply to the command around them, which
      // ends with the transfer-error message.
      try {
        if (linkEngine().PrintAndLineInputVesk(QStringLiteral(":mem?")) && checkMemoryReply() &&
            readMemoryKinds()) {
          const int rows = buildMemoryList();
          if (rows > MemoryListRows) fuzzsupport::fail("more rows than the list holds");
        }
        (void)stopLoggerIfRunning();
      } catch (const std::exception&) {
      }
      break;
  }
  resetLinkState();
  return 0;
}
