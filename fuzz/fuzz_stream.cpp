// The data stream of a download on any bytes, with the check of every
// source: a base's second pass, the sum a base reports (its reply field
// taken from the input), the adapter's word sum after the marker. What the
// download would accept is put into time order and stored into channel
// slots, as the download does.
//
// Input: a set-up byte (source, memory or logger, ring, channels, USB,
// function-code logger), the interval and the stored sources, a byte that
// garbles the second pass, the base's sum reply (a length byte and its
// text), a run of filler words (a 16-bit count and the word), then the
// stream's bytes.
//
// Properties: a stream ends, fails or runs dry without touching a word past
// the limit; an accepted one-time stream stores exactly the samples its
// bytes encode, every source channel whole.
#include <QString>

#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/link/protocol/AdapterDownload.h"
#include "app/link/protocol/DataStream.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/DownloadStore.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Pass {
  StreamDecoder::Result result = StreamDecoder::Result::More;
  int32_t dataCount = 0;
  int32_t markerPos = 0;
  int32_t sum = 0;
  int32_t receivedSum = 0;
  std::array<QString, 6> header;
};

// Reads the stream two bytes at a time as the download's read loop does;
// a stream that runs dry is a failed read.
Pass decode(const StreamLayout& layout, const std::string& bytes, DataWords& raw) {
  std::fill(raw.begin(), raw.end(), int16_t{0});
  StreamDecoder decoder(layout, raw);
  Pass p;
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    p.result = decoder.take(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]));
    if (decoder.count() > layout.wordLimit + 1) fuzzsupport::fail("words counted past the limit");
    if (p.result != StreamDecoder::Result::More) break;
  }
  if (p.result == StreamDecoder::Result::More) p.result = StreamDecoder::Result::Failed;
  for (size_t w = static_cast<size_t>(layout.wordLimit) + 1; w < raw.size(); ++w)
    if (raw[w] != 0) fuzzsupport::fail("a word stored past the limit");
  p.dataCount = decoder.dataCount();
  p.markerPos = decoder.markerPos();
  p.sum = decoder.sum();
  p.receivedSum = decoder.receivedSum();
  p.header = decoder.headerTexts();
  return p;
}

uint16_t wordOf(const std::string& bytes, size_t i, bool highFirst) {
  const auto a = static_cast<uint8_t>(bytes[2 * i]);
  const auto b = static_cast<uint8_t>(bytes[2 * i + 1]);
  return highFirst ? static_cast<uint16_t>(a << 8 | b) : static_cast<uint16_t>(a | b << 8);
}

void emptySlots() {
  for (auto& slot : ChData) slot.reset();
}

bool slotEmpty(int16_t dest) {
  const int d = dest - 1;
  return !isChIndex(d) || ChData[static_cast<size_t>(d)] == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::prepare();
  static const bool tables = [] {
    initRecordingTables();
    return true;
  }();
  (void)tables;
  emptySlots();

  fuzzsupport::InputReader in{data, size};
  const uint8_t setup = in.byte();
  const uint8_t selection = in.byte();
  const uint8_t garble = in.byte();
  const std::string sumReply = in.take(in.byte() % 24);
  const uint16_t fillCount = in.word() & 0x7FFF;
  const uint16_t fillWord = in.word();

  BaseKind = std::array<int16_t, 3>{BaseKindVesk, BaseKindVosaVuri, BaseKindWexa}[(setup & 3) % 3];
  LoadFromMemory = (setup & 4) != 0 ? 1 : 0;
  LoadRingMode = (setup & 8) != 0 ? 1 : 0;
  LoadChCount = static_cast<uint8_t>(1 + ((setup >> 4) & 3) % 3);
  const bool usb = (setup & 0x40) != 0;
  LoadSensorKind = (setup & 0x80) != 0 ? 2 : 1;
  const bool adapter = BaseKind == BaseKindWexa;
  const bool adapterDirect = adapter && LoadFromMemory == 0;

  const int16_t wordLimit = wordLimitFor(LoadSensorKind, BaseKind, LoadFromMemory);
  StreamLayout layout;
  layout.adapter = adapter;
  layout.adapterDirect = adapterDirect;
  layout.ring = LoadRingMode != 0;
  layout.twoChannels = LoadChCount == 2;
  layout.usb = usb;
  layout.wordLimit = wordLimit;

  // The stream: the filler run in the stream's byte order, then the rest.
  std::string stream;
  stream.reserve(2 * fillCount + size);
  for (uint16_t i = 0; i < fillCount; ++i) {
    if (adapter) {
      stream += static_cast<char>(fillWord >> 8);
      stream += static_cast<char>(fillWord & 0xFF);
    } else {
      stream += static_cast<char>(fillWord & 0xFF);
      stream += static_cast<char>(fillWord >> 8);
    }
  }
  stream += in.take(size);

  DataWords raw = makeDataWords();
  Pass first = decode(layout, stream, raw);
  bool accepted = first.result == StreamDecoder::Result::End && first.dataCount > 0;

  // The source's check.
  if (accepted) {
    const bool secondPass =
        BaseKind == BaseKindVesk || (LoadFromMemory == 0 && !isFunctionCodeKind(LoadSensorKind));
    if (secondPass) {
      // The second pass reads into the same words; what it read is stored.
      if (garble != 0 && !stream.empty()) stream[(garble * 7u) % stream.size()] ^= 0x5A;
      const Pass second = decode(layout, stream, raw);
      accepted = second.result == StreamDecoder::Result::End && second.dataCount > 0 &&
                 second.sum == first.sum;
      first = second;
    } else if (adapter) {
      accepted = sumsAgree(first.sum, first.receivedSum);
    } else {
      std::optional<int32_t> received =
          replyWhole(QString::fromLatin1(sumReply.data(), static_cast<qsizetype>(sumReply.size())),
                     INT32_MIN, INT32_MAX);
      if (received && *received < 0) *received += 256;
      accepted = received && sumsAgree(first.sum, *received);
    }
  }

  // The sources stored and where; a destination of 0 or past the slots is
  // one the store refuses.
  LoadSourceCh = {int16_t((selection & 1) != 0 ? -1 : 0), int16_t((selection & 2) != 0 ? -1 : 0)};
  if (LoadSourceCh[0] == 0 && LoadSourceCh[1] == 0) LoadSourceCh[0] = -1;
  if (!adapter && LoadChCount == 1) LoadSourceCh = {-1, 0};
  LoadDestCh = {int16_t(1 + (selection >> 2) % 17), int16_t(1 + (selection >> 4) % 17)};
  if ((selection & 0x40) != 0) LoadDestCh[1] = LoadDestCh[0];
  const int interval = IntervalSeconds[static_cast<size_t>(garble % IntervalCount)];
  for (ChannelHeader& h : LoggerChInfo) {
    h = ChannelHeader{};
    h.Interval = static_cast<int16_t>(interval);
    h.ValueStep = DotTable[static_cast<size_t>(selection % DotTableCount)].Step;
    h.MeasureStartDate = 45000.5;
  }

  if (!accepted) return 0;

  DataWords ordered = makeDataWords();
  const int32_t count = first.dataCount;
  const int32_t placed = orderWords(raw, ordered, count, first.markerPos, layout.ring, wordLimit);
  if (placed < 0 || placed > DataWordPositions) fuzzsupport::fail("words placed out of range");

  // A one-time stream is stored as its bytes encode it.
  const size_t headerWords = adapterDirect ? 3 : 0;
  if (!layout.ring) {
    if (placed != count) fuzzsupport::fail("a one-time stream placed other than its words");
    for (int32_t i = 0; i < count; ++i) {
      const size_t pos = headerWords + static_cast<size_t>(i);
      if (2 * pos + 1 >= stream.size()) fuzzsupport::fail("a word stored that the stream lacks");
      const uint16_t w = wordOf(stream, pos, adapter);
      if (w == DataEndMarker || w == ForbiddenWord) fuzzsupport::fail("a marker stored as data");
      if (static_cast<uint16_t>(ordered[static_cast<size_t>(i)]) != w)
        fuzzsupport::fail("a stored word differs from its bytes");
    }
  }

  if (adapterDirect) {
    std::array<QString, 6> header = first.header;
    try {
      convBcdTime2Str(header);
      ParseMemoryDate(LoggerChInfo[0].MeasureStartDate, std::span<QString, 6>(header), 0);
    } catch (const std::exception&) {
    }
  }
  (void)startDateFrom(LoggerChInfo[0].MeasureStartDate, (garble & 1) != 0, LoggerChInfo[0].Interval,
                      first.markerPos, adapter ? 1 : LoadChCount, LoadRingMode, wordLimit);

  int32_t failedAt = 0;
  bool stored = true;
  try {
    if (adapter)
      storeWexaWords(ordered, count, wordLimit, {}, failedAt);
    else
      storeLoggerWords(ordered, count, wordLimit, {}, failedAt);
  } catch (const std::exception&) {
    stored = false;
  }
  if (!stored) {
    emptySlots();
    return 0;
  }

  // Every stored source channel is whole: its samples are the words it was
  // given, as values.
  const bool one = adapter || LoadChCount == 1;
  const int32_t samples = one ? std::min<int32_t>(count, wordLimit) : count / 2;
  for (size_t k = 0; k < 2; ++k) {
    if (LoadSourceCh[k] == 0) continue;
    if (one && k != (adapter ? (LoadSourceCh[0] != 0 ? 0u : 1u) : 0u)) continue;
    if (slotEmpty(LoadDestCh[k])) fuzzsupport::fail("a stored source channel has no object");
    if (LoggerChInfo[k].DataNum != samples) fuzzsupport::fail("a channel holds another count");
    const ClassData& c = *ChData[static_cast<size_t>(LoadDestCh[k] - 1)];
    const bool shared =
        !one && LoadDestCh[0] == LoadDestCh[1] && LoadSourceCh[0] != 0 && LoadSourceCh[1] != 0;
    const size_t source = shared ? 1 : k;  // CH2 is written after CH1 into a shared slot
    for (int32_t i = 0; i < samples; ++i) {
      const int16_t w =
          ordered[static_cast<size_t>(one ? i : 2 * i + static_cast<int32_t>(source))];
      const float step = LoggerChInfo[one ? k : source].ValueStep;
      const float expected = adapter ? adapterRawValue(w, step) : loggerRawValue(w, step);
      const float got = c.getDataY(i);
      if (std::memcmp(&expected, &got, sizeof got) != 0)
        fuzzsupport::fail("a stored value differs from its word");
    }
  }
  emptySlots();
  return 0;
}
