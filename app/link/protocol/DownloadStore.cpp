/*
 * Turns the ordered words of a download into channel objects with values and time stamps.
 * StoreLoggerData and StoreWexaData wrap the two word loops in runStore, which turns an exception
 * into a message and false. The loops take the selection and the source headers from globals, so
 * the start date, interval and value step must be final before the call. They write DataNum back
 * into the headers, which the download copies afterwards.
 */
#include "app/link/protocol/DownloadStore.h"

#include <QString>

#include <limits>
#include <memory>

#include "app/link/protocol/Download.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "platform/MessageBox.h"

namespace {

bool isSelected(size_t k) { return LoadSourceCh[k] != 0; }

// The destination slot of source channel k, a new object in it.
ClassData& newDestination(size_t k) {
  const int d = LoadDestCh[k] - 1;
  if (!isChIndex(d)) throw ChannelDataError(ErrSubscriptRange);
  auto& slot = ChData[static_cast<size_t>(d)];
  slot.reset();
  slot = std::make_unique<ClassData>();
  slot->ch = static_cast<int16_t>(d);
  return *slot;
}

// Time stamp and whole seconds of sample i.
struct SampleClock {
  CalendarBase start;  // the channel's start, split once for all its samples
  SampleTimeBase base;

  // The product is formed in 64 bits because it can exceed the 32-bit seconds: at one sample a
  // day, sample 24855 still fits, while sample 31999 would need 2,764,713,600 and raises the
  // overflow error.
  void stamp(ClassData& data, int32_t i) const {
    const int64_t units = static_cast<int64_t>(i) * base.step;
    const int64_t seconds = units * base.unitSeconds;
    if (seconds > std::numeric_limits<int32_t>::max() ||
        seconds < std::numeric_limits<int32_t>::min()) {
      throw ChannelDataError(ErrOverflow);
    }
    // Stamped as a loaded file's samples are (makeTimeData), so a channel
    // saved and loaded again keeps its time stamps to the last bit.
    data.setDataDate(i, start.plusSeconds(seconds));
    data.setDataX(i, static_cast<int32_t>(seconds));
  }
};

SampleClock clockOf(const ChannelHeader& header) {
  return SampleClock{CalendarBase(header.MeasureStartDate), sampleTimeBase(header.Interval)};
}

int16_t wordAt(const DataWords& words, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= words.size()) throw ChannelDataError(ErrSubscriptRange);
  return words[static_cast<size_t>(i)];
}

bool reportStoreError(const char* description, int32_t failedAt) {
  platform::messageBox(QString::fromUtf8(description) + QStringLiteral("\r\nThe data number is ") +
                           QString::number(failedAt),
                       platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
  return false;
}

template <typename Store>
bool runStore(Store store) {
  // Declared outside the try so that the handler can still read it. It stays 0 when the store
  // fails before its first sample, for example on a bad destination.
  int32_t failedAt = 0;
  try {
    store(failedAt);
    return true;
  } catch (const std::exception& e) {
    return reportStoreError(e.what(), failedAt);
  }
}

}  // namespace

float loggerRawValue(int16_t raw, float valueStep) {
  // The marks are compared as unsigned codes and before scaling, since a scaled mark would look
  // like a measured value. An ordinary count of 253 with step 0.1 gives 25.3.
  switch (static_cast<uint16_t>(raw)) {
    case RawOverHighA:
    case RawOverHighB:
    case RawOverHighC:
    case RawOverHighD:
      return OverValue;
    case RawOverLow:
      return MinusOverValue;
    default:
      return static_cast<float>(raw) * valueStep;
  }
}

float adapterRawValue(int16_t raw, float valueStep) {
  // Of the logger's over-range marks, the adapter uses only C and D: A and B
  // are values.
  const auto mark = static_cast<uint16_t>(raw);
  // The code 0x7FF1 is 32753, so with step 0.1 the adapter's value is 3275.3 where a logger's
  // would be over range.
  if (mark == RawOverHighA || mark == RawOverHighB) return static_cast<float>(raw) * valueStep;
  return loggerRawValue(raw, valueStep);
}

void storeLoggerWords(const DataWords& words, int32_t count, int32_t limit,
                      const StoreProgress& progress, int32_t& failedAt) {
  failedAt = 0;
  const ChannelHeader& ch1 = LoggerChInfo[0];
  // Both channels are stamped from the first header, as the two words of a pair belong to one
  // moment.
  const SampleClock clock = clockOf(ch1);
  if (LoadChCount == 1) {
    const int32_t n = count > limit ? limit : count;
    ClassData& data = newDestination(0);
    const float scale = ch1.ValueStep;
    for (int32_t i = 1; i <= n; ++i) {
      // Set before the work on the sample, so that an exception leaves the number of the sample
      // that caused it.
      failedAt = i;
      data.setDataY(i - 1, loggerRawValue(wordAt(words, i - 1), scale));
      clock.stamp(data, i - 1);
      if (progress) progress(i, 1000);
    }
    LoggerChInfo[0].DataNum = static_cast<int16_t>(n);
    return;
  }
  // An odd last word has no partner and is dropped: 2001 words make 1000 pairs.
  const int32_t pairs = count / 2;
  // Both sources into one slot share its one new object (each pair's CH2 is
  // written after its CH1): a second new object would free the first while
  // it is still written to.
  ClassData* dest[2] = {nullptr, nullptr};
  if (isSelected(0)) dest[0] = &newDestination(0);
  if (isSelected(1))
    dest[1] = dest[0] != nullptr && LoadDestCh[1] == LoadDestCh[0] ? dest[0] : &newDestination(1);
  const float scale[2] = {LoggerChInfo[0].ValueStep, LoggerChInfo[1].ValueStep};
  for (int32_t o = 1; o <= pairs; ++o) {
    failedAt = o;
    // Channel words alternate: pair 3 has j = 4, so word 4 goes to CH1 and word 5 to CH2, both as
    // sample index 2.
    const int32_t j = 2 * (o - 1);
    for (size_t k = 0; k < 2; ++k) {
      if (dest[k] == nullptr) continue;
      dest[k]->setDataY(o - 1,
                        loggerRawValue(wordAt(words, j + static_cast<int32_t>(k)), scale[k]));
      clock.stamp(*dest[k], o - 1);
    }
    if (progress) progress(o, 500);
  }
  // Reached only when every pair is stored; after an exception the headers keep their earlier
  // counts.
  for (size_t k = 0; k < 2; ++k)
    if (dest[k] != nullptr) LoggerChInfo[k].DataNum = static_cast<int16_t>(pairs);
}

void storeWexaWords(const DataWords& words, int32_t count, int32_t limit,
                    const StoreProgress& progress, int32_t& failedAt) {
  failedAt = 0;
  // An adapter download carries one channel, so the second source is used only when the first is
  // not selected. Its own header gives the clock and the value step.
  const size_t k = isSelected(0) ? 0 : 1;
  ChannelHeader& header = LoggerChInfo[k];
  const SampleClock clock = clockOf(header);
  const int32_t n = count > limit ? limit : count;
  ClassData& data = newDestination(k);
  for (int32_t i = 1; i <= n; ++i) {
    failedAt = i;
    data.setDataY(i - 1, adapterRawValue(wordAt(words, i - 1), header.ValueStep));
    clock.stamp(data, i - 1);
    if (progress) progress(i, 1000);
  }
  header.DataNum = static_cast<int16_t>(n);
}

bool StoreLoggerData(const DataWords& words, int32_t count, int32_t limit) {
  return runStore([&](int32_t& failedAt) {
    storeLoggerWords(words, count, limit, ShowProcessProgress, failedAt);
  });
}

// Differs from StoreLoggerData in how marks are read and in always storing a single channel.
bool StoreWexaData(const DataWords& words, int32_t count, int32_t limit) {
  return runStore([&](int32_t& failedAt) {
    storeWexaWords(words, count, limit, ShowProcessProgress, failedAt);
  });
}
