/*
 * Decodes a download's byte stream without touching the port. The reader feeds byte pairs to
 * StreamDecoder::take until it returns End or Failed; a small phase machine there separates
 * header, data, marker and sum. Afterwards orderWords straightens a ring recording and sumsAgree
 * compares the sums.
 */
#include "app/link/protocol/DataStream.h"

#include <algorithm>

#include "app/link/protocol/DownloadSelection.h"

namespace {

constexpr int16_t BaseKindAdapter = 3;

QString twoDigits(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0')); }

}  // namespace

DataWords makeDataWords() { return DataWords(DataWordPositions, 0); }

int16_t wordLimitFor(int16_t sensorKind, int16_t baseKind, int16_t loadFromMemory) {
  if (!isFunctionCodeKind(sensorKind)) return 16000;
  // 32003 is 32000 plus the three header words, so the last data word still lands on position
  // 32000.
  return baseKind == BaseKindAdapter && loadFromMemory == 0 ? 32003 : 32000;
}

bool isAdapterErrorHeader(const std::array<uint8_t, 6>& b) {
  return b[0] == 69 && b[1] == 82 && b[2] == 82 && b[4] == 13 && b[5] == 10;
}

StreamDecoder::StreamDecoder(const StreamLayout& layout, DataWords& raw)
    : layout_(layout), raw_(raw.data()) {
  if (raw.size() < static_cast<size_t>(DataWordPositions)) raw.resize(DataWordPositions, 0);
  // Fetched again because the resize may have moved the storage. The decoder keeps only this
  // pointer, so the caller must keep the vector alive and at its size.
  raw_ = raw.data();
}

int32_t StreamDecoder::dataCount() const {
  return layout_.adapterDirect ? std::max<int32_t>(0, count_ - 3) : count_;
}

StreamDecoder::Result StreamDecoder::advance() {
  ++count_;
  // The limit is itself a valid position: with 16000, positions 0 to 16000 are read and the stream
  // ends when the count reaches 16001.
  if (count_ > layout_.wordLimit) {
    phase_ = Phase::Done;
    return Result::End;
  }
  return Result::More;
}

StreamDecoder::Result StreamDecoder::take(uint8_t b1, uint8_t b2) {
  switch (phase_) {
    case Phase::Words:
      return word(b1, b2);
    case Phase::ExtraWord:
      // The word after the marker of a two-channel ring: summed, not stored.
      if (layout_.adapter)
        sum_ = (sum_ + (b1 << 8 | b2)) & 0xFFFF;
      else
        sum_ = (sum_ + b1 + b2) & 0xFF;
      phase_ = Phase::Words;
      return advance();
    case Phase::SumBytes:
      receivedSum_ = 256 * b1 + b2;
      if (layout_.usb) {
        phase_ = Phase::Done;
        return Result::End;
      }
      // On a serial port one more pair follows the sum; it is taken and dropped.
      phase_ = Phase::TailBytes;
      return Result::More;
    case Phase::TailBytes:
    case Phase::Done:
      phase_ = Phase::Done;
      return Result::End;
  }
  return Result::Failed;
}

StreamDecoder::Result StreamDecoder::word(uint8_t b1, uint8_t b2) {
  if (layout_.adapterDirect && count_ < 3) {
    const auto i = static_cast<size_t>(2 * count_);
    header_[i] = twoDigits(b1);
    header_[i + 1] = twoDigits(b2);
    headerBytes_[i] = b1;
    headerBytes_[i + 1] = b2;
    // The error form can be recognised only with the third word, when all six bytes are there.
    // Header words are not summed.
    if (count_ == 2 && isAdapterErrorHeader(headerBytes_)) return Result::Failed;
    return advance();
  }
  uint16_t w = 0;
  if (layout_.adapter) {
    // The bytes 0x01 0x02 give 258 here; from the other sources 258 arrives as 0x02 0x01. The sum
    // is taken before the marker test, so the marker is part of it.
    w = static_cast<uint16_t>(b1 << 8 | b2);
    sum_ = (sum_ + w) & 0xFFFF;
  } else {
    w = static_cast<uint16_t>(b1 | b2 << 8);
    sum_ = (sum_ + b1 + b2) & 0xFF;
  }
  if (w == DataEndMarker) {
    // Counts the header words too: on a direct download it is three more than the matching
    // position in raw_.
    markerPos_ = count_;
    if (layout_.ring) {
      if (layout_.twoChannels) {
        // Over USB the word after the marker lands on the marker's
        // position, which the ordering skips; on a serial port it is read
        // here and dropped.
        if (layout_.usb) return Result::More;
        phase_ = Phase::ExtraWord;
        return Result::More;
      }
      return advance();
    }
    if (!layout_.adapter) {
      phase_ = Phase::Done;
      return Result::End;
    }
    phase_ = Phase::SumBytes;
    return Result::More;
  }
  if (w == ForbiddenWord) return Result::Failed;
  const int32_t pos = layout_.adapterDirect ? count_ - 3 : count_;
  if (pos < 0 || pos >= DataWordPositions) return Result::Failed;
  // Over-range codes are stored like counts and turn negative here (0x888A becomes -30582), so
  // compare them as unsigned words.
  raw_[pos] = static_cast<int16_t>(w);
  return advance();
}

int32_t orderWords(const DataWords& raw, DataWords& ordered, int32_t count, int32_t markerPos,
                   bool ring, int32_t wordLimit) {
  const auto positions = static_cast<int32_t>(std::min(raw.size(), ordered.size()));
  wordLimit = std::clamp(wordLimit, 0, positions - 1);
  // With limit 5 and the marker at 2, positions 3, 4, 5 are copied first, then 0 and 1: five
  // words, the marker's position being left out.
  if (ring && markerPos != wordLimit && markerPos >= 0 && markerPos < wordLimit) {
    const auto mark = raw.begin() + markerPos;
    auto out = std::copy(mark + 1, raw.begin() + wordLimit + 1, ordered.begin());
    std::copy(raw.begin(), mark, out);
    return wordLimit;
  }
  const int32_t n = std::clamp(count, 0, positions);
  std::copy_n(raw.begin(), n, ordered.begin());
  return n;
}

bool sumsAgree(int32_t computed, int32_t received) {
  int64_t c = computed;
  int64_t r = received;
  // For -1 and 65535 the product is negative, -1 becomes 65535 and the sums agree. The 64-bit type
  // keeps the product from overflowing.
  if (c * r < 0) {
    if (c < 0)
      c += 65536;
    else
      r += 65536;
  }
  return c == r;
}
