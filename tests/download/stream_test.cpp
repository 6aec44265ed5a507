// Decoding, summing and ordering a data stream, apart from the port, on
// streams built the way the simulated instruments send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/link/protocol/DataStream.h"
#include "tests/sim/SimMemory.h"

namespace {

using Result = StreamDecoder::Result;

// Feeds byte strings built by the sim helpers to the stream decoder and compares what comes out
// with what went in. decode() makes a decoder over the word buffer of its result, hands it two
// bytes per step and, once decoding stops, copies out counts, sums and header texts. The tests
// vary the StreamLayout and check where decoding ends, which words are stored and which are
// summed. For ring streams the decoded words go on to orderWords together with the count and the
// marker position, which it needs to restore time order. Word limits and the comparison of sums
// are tested without a stream.
struct Decoded {
  Result result = Result::More;
  int32_t count = 0;
  int32_t dataCount = 0;
  int32_t markerPos = 0;
  int32_t sum = 0;
  int32_t receivedSum = 0;
  size_t bytesTaken = 0;
  DataWords raw = makeDataWords();
  std::array<QString, 6> header;
};

// Feeds the bytes pair by pair until the decoder ends or fails.
Decoded decode(const StreamLayout& layout, const std::string& bytes) {
  Decoded d;
  StreamDecoder decoder(layout, d.raw);
  // An odd last byte is never fed: 5 bytes give two steps, at i = 0 and 2. An empty string gives
  // none and leaves the result at More.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    d.result = decoder.take(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]));
    // Set before the break, so it includes the pair that ended the decoding; bytes left unread
    // show as a difference from the string's length.
    d.bytesTaken = i + 2;
    if (d.result != Result::More) break;
  }
  d.count = decoder.count();
  d.dataCount = decoder.dataCount();
  d.markerPos = decoder.markerPos();
  d.sum = decoder.sum();
  d.receivedSum = decoder.receivedSum();
  d.header = decoder.headerTexts();
  return d;
}

std::vector<uint16_t> ramp(int n, int from = 1) {
  std::vector<uint16_t> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint16_t>(from + i));
  return out;
}

std::vector<int16_t> wordsOf(const DataWords& w, int n) {
  return std::vector<int16_t>(w.begin(), w.begin() + n);
}

TEST(WordLimit, BySensorKindAndSource) {
  EXPECT_EQ(wordLimitFor(1, 1, 0), 16000);
  EXPECT_EQ(wordLimitFor(90, 0, 1), 16000);
  for (int kind : {2, 3, 4, 5, 6, 7, 8, 10}) {
    EXPECT_EQ(wordLimitFor(static_cast<int16_t>(kind), 1, 0), 32000);
    EXPECT_EQ(wordLimitFor(static_cast<int16_t>(kind), 3, 1), 32000);
    // The three words above 32000 match the six header bytes of a direct adapter stream, which
    // count as words in the header test below.
    EXPECT_EQ(wordLimitFor(static_cast<int16_t>(kind), 3, 0), 32003);
  }
  EXPECT_EQ(wordLimitFor(9, 3, 0), 16000);
}

TEST(StreamDecoder, OneTimeBaseStreamLowByteFirstWithByteSum) {
  std::vector<uint16_t> data = ramp(10, 0x0101);
  data[3] = sim::countWord(-5);  // a negative count
  const std::vector<uint16_t> stream = sim::oneTimeStream(data);
  // The four bytes of "tail" must stay unread, which the check of bytesTaken shows: decoding ends
  // with the marker, not with the input.
  const Decoded d = decode({}, sim::lowFirstBytes(stream) + "tail");
  EXPECT_EQ(d.result, Result::End);
  EXPECT_EQ(d.count, 10);
  EXPECT_EQ(d.markerPos, 10);
  EXPECT_EQ(d.sum, sim::byteSum(stream));  // data bytes and the two marker bytes
  EXPECT_EQ(d.bytesTaken, stream.size() * 2);
  EXPECT_EQ(d.raw[0], 0x0101);
  EXPECT_EQ(d.raw[3], -5);
  EXPECT_EQ(d.raw[10], 0);  // the marker is not stored
}

TEST(StreamDecoder, OneTimeStreamWithoutMarkerStopsAfterLimitPlusOneWords) {
  StreamLayout layout;
  layout.wordLimit = 16000;
  // The values 1 to 16005 stay below 0x8000, so none of them can be read as the marker 0x8888 or
  // as the forbidden word.
  const std::vector<uint16_t> words = ramp(16005);
  const Decoded d = decode(layout, sim::lowFirstBytes(words));
  EXPECT_EQ(d.result, Result::End);
  EXPECT_EQ(d.count, 16001);
  // Position 0 stands for no marker seen; orderWords relies on the same meaning.
  EXPECT_EQ(d.markerPos, 0);
  EXPECT_EQ(d.sum, sim::byteSum(std::vector<uint16_t>(words.begin(), words.begin() + 16001)));
  EXPECT_EQ(d.raw[16000], 16001);
}

TEST(StreamDecoder, ForbiddenWordFails) {
  for (bool adapter : {false, true}) {
    StreamLayout layout;
    layout.adapter = adapter;
    // The forbidden word stands before the marker, so the decoder has to fail on it before it gets
    // to a regular end.
    const std::vector<uint16_t> stream = sim::oneTimeStream({1, 2, 0x8000, 4});
    const std::string bytes = adapter ? sim::highFirstBytes(stream) : sim::lowFirstBytes(stream);
    EXPECT_EQ(decode(layout, bytes).result, Result::Failed) << adapter;
  }
}

TEST(StreamDecoder, WordsAbove32768AreNegativeCountsAndOverRangeCodesTravelAsCounts) {
  // 0x8889 is one above the marker 0x8888 and must pass as data: 34953 - 65536 = -30583. 0x7FF1 is
  // below 0x8000 and stays positive.
  const Decoded d =
      decode({}, sim::lowFirstBytes(sim::oneTimeStream({0x8889, 0x888A, 0xFFFF, 0x7FF1})));
  ASSERT_EQ(d.result, Result::End);
  EXPECT_EQ(wordsOf(d.raw, 4), (std::vector<int16_t>{-30583, -30582, -1, 0x7FF1}));
}

TEST(StreamDecoder, AdapterMemoryStreamHighByteFirstWithWordSum) {
  StreamLayout layout;
  layout.adapter = true;
  layout.wordLimit = 32000;
  const std::vector<uint16_t> stream = sim::oneTimeStream({0x1234, 0xFF00, 0x0102});
  const int sent = sim::wordSum(stream);
  for (bool usb : {false, true}) {
    layout.usb = usb;
    // Over USB the library has taken off the closing CR LF.
    const std::string bytes = sim::highFirstBytes(stream) +
                              sim::highFirstBytes({static_cast<uint16_t>(sent)}) +
                              (usb ? "" : "\r\n");
    const Decoded d = decode(layout, bytes);
    EXPECT_EQ(d.result, Result::End);
    // The whole string must be used up in both runs: the decoder waits for CR LF without USB and
    // ends right after the sum word with it.
    EXPECT_EQ(d.bytesTaken, bytes.size());
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.sum, sent);
    EXPECT_EQ(d.receivedSum, sent);
    EXPECT_EQ(wordsOf(d.raw, 3), (std::vector<int16_t>{0x1234, -256, 0x0102}));
  }
}

TEST(StreamDecoder, AdapterDirectHeaderIsNotSummedStoredOrTakenForAMarker) {
  StreamLayout layout;
  layout.adapter = true;
  layout.adapterDirect = true;
  layout.wordLimit = 32003;
  // Header bytes 0x88 0x88 would be a marker if they were data.
  const std::string header = {'\x07', '\x88', '\x88', '\x23', '\x59', '\x01'};
  const std::vector<uint16_t> stream = sim::oneTimeStream({10, 20});
  // The explicit length keeps the zero bytes of the sum word. That sum does not fit the data, yet
  // the result is End: the decoder reports both sums and leaves comparing them to its caller.
  const Decoded d =
      decode(layout, header + sim::highFirstBytes(stream) + std::string("\0\0\r\n", 4));
  ASSERT_EQ(d.result, Result::End);
  // Three header words and two data words make 5; the marker position counts the header too, while
  // dataCount leaves it out.
  EXPECT_EQ(d.count, 5);
  EXPECT_EQ(d.dataCount, 2);
  EXPECT_EQ(d.markerPos, 5);
  EXPECT_EQ(d.sum, sim::wordSum(stream));
  EXPECT_EQ(wordsOf(d.raw, 2), (std::vector<int16_t>{10, 20}));
  // The header bytes come out in decimal with at least two digits: 0x23 gives 35, 0x07 gives 07.
  EXPECT_EQ(d.header, (std::array<QString, 6>{"07", "136", "136", "35", "89", "01"}));
}

TEST(StreamDecoder, AdapterErrorHeaderFails) {
  StreamLayout layout;
  layout.adapter = true;
  layout.adapterDirect = true;
  layout.wordLimit = 32003;
  EXPECT_EQ(decode(layout, std::string("ERR\x01\r\n") + std::string("\0\x01", 2)).result,
            Result::Failed);
  // One letter away from the error text, the same six bytes are an ordinary header, and the marker
  // follows with no data between.
  EXPECT_EQ(decode(layout, std::string("ERX\x01\r\n") + std::string("\x88\x88\0\0\r\n", 6)).result,
            Result::End);
}

// A ring memory of 16000 words whose newest words stand before the marker.
struct RingCase {
  int channels;
  bool usb;
};

TEST(StreamDecoder, RingStreamsGiveTheSameOrderedWordsOnBothTransports) {
  constexpr int limit = 16000;
  const std::vector<uint16_t> data = ramp(limit, 1);
  for (int channels : {1, 2}) {
    const std::vector<uint16_t> stream = sim::ringStream(data, channels, limit, 6);
    std::vector<int16_t> seen[2];
    for (bool usb : {false, true}) {
      StreamLayout layout;
      layout.ring = true;
      layout.twoChannels = channels == 2;
      layout.usb = usb;
      layout.wordLimit = limit;
      const Decoded d = decode(layout, sim::lowFirstBytes(stream));
      ASSERT_EQ(d.result, Result::End);
      EXPECT_EQ(d.bytesTaken, stream.size() * 2) << channels << usb;
      EXPECT_EQ(d.count, limit + 1);
      EXPECT_EQ(d.markerPos, 6);
      EXPECT_EQ(d.sum, sim::byteSum(stream));  // the marker and the filler word included
      DataWords ordered = makeDataWords();
      // Of the 16001 positions one is the marker. Positions 7 to 16000 give the 15994 oldest
      // words, positions 0 to 5 the 6 newest, 16000 together.
      EXPECT_EQ(orderWords(d.raw, ordered, d.count, d.markerPos, true, limit), limit);
      seen[usb ? 1 : 0] = wordsOf(ordered, limit);
    }
    EXPECT_EQ(seen[0], seen[1]) << channels;
    // Time order: the oldest word first, the newest last.
    std::vector<int16_t> expected(data.begin(), data.end());
    EXPECT_EQ(seen[0], expected) << channels;
  }
}

TEST(OrderWords, MarkerPositionsAndModes) {
  constexpr int limit = 16000;
  DataWords raw = makeDataWords();
  // Each word holds its own position, so a value found in the ordered buffer tells where it was
  // taken from.
  for (int i = 0; i <= limit; ++i) raw[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  DataWords ordered = makeDataWords();

  // Marker at 5: positions 6..16000, then 0..4.
  ASSERT_EQ(orderWords(raw, ordered, limit + 1, 5, true, limit), limit);
  EXPECT_EQ(ordered[0], 6);
  EXPECT_EQ(ordered[15994], 16000);
  EXPECT_EQ(ordered[15995], 0);
  EXPECT_EQ(ordered[15999], 4);

  // Every non-zero ring mode orders; the caller passes ring = mode != 0.
  ASSERT_EQ(orderWords(raw, ordered, limit + 1, limit, true, limit), limit + 1);
  EXPECT_EQ(ordered[0], 0);  // marker at the limit: no reordering
  EXPECT_EQ(ordered[limit], limit);

  ASSERT_EQ(orderWords(raw, ordered, limit + 1, 0, true, limit), limit);
  EXPECT_EQ(ordered[0], 1);  // no marker at all: word 0 is dropped
  EXPECT_EQ(ordered[limit - 1], limit);

  // Outside ring mode the words are copied as they stand; count and marker position are equal
  // there, as after a one-time stream.
  ASSERT_EQ(orderWords(raw, ordered, 7, 7, false, limit), 7);
  EXPECT_EQ(wordsOf(ordered, 7), wordsOf(raw, 7));
}

TEST(SumsAgree, OppositeSignsTakeTheNegativeSumRoundOnce) {
  EXPECT_TRUE(sumsAgree(200, 200));
  EXPECT_FALSE(sumsAgree(200, 201));
  // -1 + 65536 = 65535, so the two agree. For 200 and -56 the same step gives 65480, which does
  // not.
  EXPECT_TRUE(sumsAgree(65535, -1));
  EXPECT_TRUE(sumsAgree(-1, 65535));
  EXPECT_FALSE(sumsAgree(200, -56));  // a byte sum is made non-negative before, not here
  EXPECT_TRUE(sumsAgree(0, 0));
}

}  // namespace
