#pragma once
// The data stream of a download, apart from the port: 16-bit words, low
// byte first from a base or a first-family logger, high byte first from the
// adapter (behind a three-word BCD start time on a direct download, and
// followed by a word sum). The word 0x8888 ends the data; in a ring
// recording it marks the wrap point and the stream runs on to its word
// limit. This file decodes such a stream pair of bytes by pair of bytes,
// keeps the sum the source's check needs, and puts a ring recording into
// time order.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr uint16_t DataEndMarker = 0x8888;
// Over-range codes of a data stream (as unsigned words).
inline constexpr uint16_t RawOverHighA = 0x7FF1;  // first family only
inline constexpr uint16_t RawOverHighB = 0x7FF5;  // first family only
inline constexpr uint16_t RawOverHighC = 0x888A;
inline constexpr uint16_t RawOverHighD = 0x888B;
inline constexpr uint16_t RawOverLow = 0x8889;
// A count the stream cannot carry.
inline constexpr uint16_t ForbiddenWord = 0x8000;

// Word positions 0..32000: the most any source stores.
inline constexpr int DataWordPositions = 32001;
using DataWords = std::vector<int16_t>;
// Zero-filled word arrays of DataWordPositions positions.
DataWords makeDataWords();

// The largest word position a download reads: 32000 for the loggers with a
// function code (32003 on a direct download through the adapter, for its
// three header words), 16000 for every other source.
int16_t wordLimitFor(int16_t sensorKind, int16_t baseKind, int16_t loadFromMemory);

// How one download's stream is laid out.
struct StreamLayout {
  bool adapter = false;        // words high byte first, word sum after the marker
  bool adapterDirect = false;  // three header words (BCD start time) before the data
  bool ring = false;           // endless recording
  bool twoChannels = false;    // words alternate CH1, CH2
  bool usb = false;            // read from a USB reply buffer
  int16_t wordLimit = 16000;
};

class StreamDecoder {
 public:
  enum class Result { More, End, Failed };

  // Words are stored into `raw` (DataWordPositions positions).
  StreamDecoder(const StreamLayout& layout, DataWords& raw);

  // Takes the next two bytes of the stream in the order they came.
  Result take(uint8_t b1, uint8_t b2);

  // Words counted so far (header words included), as the read loop counts.
  int32_t count() const { return count_; }
  // Whether the bytes taken next are data words (progress is shown for them).
  bool inData() const { return phase_ == Phase::Words; }
  // The word position of the end marker; 0 until one came.
  int32_t markerPos() const { return markerPos_; }
  // Byte sum mod 256 (base and first-family loggers) or word sum mod 65536
  // (the adapter), over every word read after the header.
  int32_t sum() const { return sum_; }
  // The adapter's word sum sent after the marker.
  int32_t receivedSum() const { return receivedSum_; }
  // The six header bytes as decimal texts, for convBcdTime2Str.
  const std::array<QString, 6>& headerTexts() const { return header_; }
  // Data words stored (header words not counted), once the stream ended.
  int32_t dataCount() const;

 private:
  enum class Phase { Words, ExtraWord, SumBytes, TailBytes, Done };
  Result word(uint8_t b1, uint8_t b2);
  Result advance();

  StreamLayout layout_;
  int16_t* raw_;
  Phase phase_ = Phase::Words;
  int32_t count_ = 0;
  int32_t markerPos_ = 0;
  int32_t sum_ = 0;
  int32_t receivedSum_ = 0;
  std::array<QString, 6> header_;
  std::array<uint8_t, 6> headerBytes_{};
};

// True when the six bytes of an adapter header are its error form: "ERR",
// any byte, CR, LF.
bool isAdapterErrorHeader(const std::array<uint8_t, 6>& bytes);

// Puts the words read into time order: in a ring recording whose marker is
// not at the word limit, the words after the marker (the oldest) up to the
// limit, then those before it; otherwise positions 0..count-1 as they are.
// Returns the number of words placed in `ordered`.
int32_t orderWords(const DataWords& raw, DataWords& ordered, int32_t count, int32_t markerPos,
                   bool ring, int32_t wordLimit);

// The sum check: when the two sums have opposite signs, 65536 is added to the
// negative one; then they must be equal.
bool sumsAgree(int32_t computed, int32_t received);
