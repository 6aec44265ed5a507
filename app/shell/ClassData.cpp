#include "app/shell/ClassData.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#if defined(__unix__)
#include <sys/mman.h>
#endif

#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "app/shell/WholeRecordStatis.h"

QString makeUntitledName() {
  ++UntitledCount;
  if (UntitledCount > 999) UntitledCount = 1;
  return QStringLiteral("Untitled") + QString::number(UntitledCount) + QStringLiteral(".csv");
}

namespace {

// A number as a signed text (a leading blank for zero and positive numbers),
// right-aligned in width characters; a longer text is returned whole.
QString signedRightAligned(long value, int width) {
  const QString text = (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
  return text.size() >= width ? text : text.rightJustified(width, QLatin1Char(' '));
}

// One second in days, as the graph's time arithmetic writes it.
constexpr double kOneSecondDays = 1.15740740741E-05;

std::atomic<uint64_t> g_nextDataVersion{1};

// Whole seconds between a time stamp and the graph's origin (both as linear
// days), rounded half to even; false when they do not fit a Long.
inline bool graphSecondsOf(double dateDays, double originDays, int32_t& out) {
  const double seconds = std::nearbyint((dateDays - originDays) / kOneSecondDays);
  // The comparisons are false for NaN as well.
  if (!(seconds >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        seconds <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
    out = 0;
    return false;
  }
  out = static_cast<int32_t>(seconds);
  return true;
}

// Sample candidates of the minimum and maximum: normal, +OVER and -OVER with
// OverCounts, else normal samples only.
template <bool OverCounts>
inline bool isCandidate(float v) {
  if constexpr (OverCounts) {
    return v != ErrorValue && v != NoValue;
  } else {
    return getValueClass(v) == 0;
  }
}

// Every special value lies at or beyond NoValue in magnitude, so a sample
// below it is normal without a closer look.
inline bool surelyNormal(float v) { return std::fabs(v) < NoValue; }

// Index of the first of x[from..last] for which hit holds, or last + 1 when
// there is none. Blocks of 16 are tested first, without a branch per sample.
template <class Hit>
int firstWhere(const int32_t* x, int from, int last, Hit hit) {
  constexpr int kBlock = 16;
  int i = from;
  for (; i + kBlock - 1 <= last; i += kBlock) {
    int any = 0;
    for (int k = 0; k < kBlock; ++k) any |= hit(x[i + k]) ? 1 : 0;
    if (any != 0) break;
  }
  for (; i <= last; ++i) {
    if (hit(x[i])) return i;
  }
  return last + 1;
}

// Minimum and maximum (with the first index of each) over the candidate
// samples, sum and count of the normal samples, fed in index order.
template <bool OverCounts>
struct StatisAccumulator {
  bool found = false;
  float lowest = 0.0f;
  float highest = 0.0f;
  int lowestNo = 0;
  int highestNo = 0;
  double total = 0.0;
  int n = 0;

  // The minimum and maximum start from the first candidate sample, so that
  // no value of the record lies beyond the starting point.
  void start(int j, float v) {
    found = true;
    lowest = highest = v;
    lowestNo = highestNo = j;
  }
  void extremes(int j, float v) {
    if (v < lowest) {
      lowest = v;
      lowestNo = j;
    }
    if (v > highest) {
      highest = v;
      highestNo = j;
    }
  }
  // Only once found: every sample from the first candidate on.
  void add(int j, float v) {
    if (surelyNormal(v)) [[likely]] {
      extremes(j, v);
      total += v;
      ++n;
      return;
    }
    if (isCandidate<OverCounts>(v)) extremes(j, v);
    if (getValueClass(v) == 0) {
      total += v;
      ++n;
    }
  }
};

// Feeds samples from..last into acc; with Until, stops before the first
// sample whose seconds lie beyond cb. Samples before the first candidate are
// neither candidates nor normal, so they add nothing.
template <bool OverCounts, bool Until>
void accumulateInto(const int32_t* x, const float* y, int from, int last, int32_t cb,
                    StatisAccumulator<OverCounts>& acc) {
  int j = from;
  for (; j <= last; ++j) {
    if (Until && x[j] > cb) return;
    if (isCandidate<OverCounts>(y[j])) {
      acc.start(j, y[j]);
      break;
    }
  }
  for (; j <= last; ++j) {
    if (Until && x[j] > cb) return;
    acc.add(j, y[j]);
  }
}

// The accumulator works on a local copy, which the compiler keeps in
// registers (through the reference every sum went to memory and back).
template <bool OverCounts, bool Until>
void accumulate(const int32_t* x, const float* y, int from, int last, int32_t cb,
                StatisAccumulator<OverCounts>& acc) {
  StatisAccumulator<OverCounts> local = acc;
  accumulateInto<OverCounts, Until>(x, y, from, last, cb, local);
  acc = local;
}

// The results of a window fed into acc; minNo and maxNo stay as passed when
// there is no candidate.
template <bool OverCounts>
void finishStatis(const StatisAccumulator<OverCounts>& acc, int16_t& minNo, float& min,
                  int16_t& maxNo, float& max, double& sum, float& ptop, float& ave) {
  sum = acc.total;
  if (acc.found) {
    minNo = static_cast<int16_t>(acc.lowestNo);
    maxNo = static_cast<int16_t>(acc.highestNo);
    min = acc.lowest;
    max = acc.highest;
    const float span = acc.highest - acc.lowest;
    ptop = (span > 9999.0f || span < -9999.0f) ? NoValue : span;
  } else {
    min = NoValue;
    max = NoValue;
    ptop = NoValue;
  }
  ave = acc.n != 0 ? static_cast<float>(acc.total / acc.n) : OverValue;
}

}  // namespace

struct ClassData::GraphSecondsCache {
  uint64_t version = 0;
  uint64_t originBits = 0;
  int count = 0;  // samples converted so far
  std::unique_ptr<int32_t[]> seconds = std::make_unique_for_overwrite<int32_t[]>(MaxDataCount);
  std::unique_ptr<uint8_t[]> bad = std::make_unique_for_overwrite<uint8_t[]>(MaxDataCount);
};

namespace {

constexpr size_t kDatesBytes = sizeof(double) * MaxDataCount;
constexpr size_t kSecondsBytes = sizeof(int32_t) * MaxDataCount;
constexpr size_t kValuesBytes = sizeof(float) * MaxDataCount;
constexpr size_t kBlockBytes = kDatesBytes + kSecondsBytes + kValuesBytes;

// Blocks of channels that are gone, kept for the next channels (as many as
// there are slots): a load replaces whole sets of channels, and a block that
// went back to the system would come back as fresh pages that fault on their
// first write. Each keeps the index from which all three of its arrays are
// still zero, so only what was written is cleared again.
struct SpareBlock {
  std::unique_ptr<std::byte[], SampleBlockFree> block;
  int zeroFrom = 0;
};
struct SpareBlockPool {
  std::mutex mutex;
  std::vector<SpareBlock> spare;
};
constexpr size_t kSpareBlocks = 16;

// Never destroyed: channels held in globals go after the other statics.
SpareBlockPool& spareBlockPool() {
  static SpareBlockPool* pool = new SpareBlockPool;
  return *pool;
}

// A block whose every byte is zero: fresh pages of the system, which cost
// nothing until written, or a zeroed heap block where there are none.
std::unique_ptr<std::byte[], SampleBlockFree> zeroBlock() {
#if defined(__unix__)
  void* pages =
      mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages != MAP_FAILED) {
    return std::unique_ptr<std::byte[], SampleBlockFree>(static_cast<std::byte*>(pages),
                                                         SampleBlockFree{kBlockBytes});
  }
#endif
  return std::unique_ptr<std::byte[], SampleBlockFree>(new std::byte[kBlockBytes](),
                                                       SampleBlockFree{0});
}

}  // namespace

void SampleBlockFree::operator()(std::byte* block) const {
#if defined(__unix__)
  if (mappedBytes != 0) {
    munmap(block, mappedBytes);
    return;
  }
#endif
  delete[] block;
}

ClassData::ClassData(int writtenHead) {
  FileName = makeUntitledName();
  NoFileNameFlg = -1;
  const int head = std::clamp(writtenHead, 0, MaxDataCount);
  int zeroFrom = 0;
  {
    SpareBlockPool& pool = spareBlockPool();
    const std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.spare.empty()) {
      // The one with the least to clear.
      auto best = std::min_element(
          pool.spare.begin(), pool.spare.end(),
          [](const SpareBlock& a, const SpareBlock& b) { return a.zeroFrom < b.zeroFrom; });
      block_ = std::move(best->block);
      zeroFrom = best->zeroFrom;
      pool.spare.erase(best);
    }
  }
  if (!block_) block_ = zeroBlock();
  std::byte* base = block_.get();
  DataDate = reinterpret_cast<double*>(base);
  DataX = reinterpret_cast<int32_t*>(base + kDatesBytes);
  DataY = reinterpret_cast<float*>(base + kDatesBytes + kSecondsBytes);
  // Samples before head are the producer's to write; those written by an
  // earlier channel after it are cleared.
  if (zeroFrom > head) {
    std::fill(DataDate + head, DataDate + zeroFrom, 0.0);
    std::fill(DataX + head, DataX + zeroFrom, 0);
    std::fill(DataY + head, DataY + zeroFrom, 0.0f);
  }
  zeroFrom_ = head;
  touch();
}

ClassData::~ClassData() {
  if (!block_) return;
  SpareBlockPool& pool = spareBlockPool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  if (pool.spare.size() < kSpareBlocks)
    pool.spare.push_back(SpareBlock{std::move(block_), zeroFrom_});
}

void ClassData::touch() {
  dataVersion_ = g_nextDataVersion.fetch_add(1, std::memory_order_relaxed);
}

ClassData::ClassData() : ClassData(0) {}

void ClassData::checkIndex(int i) {
  if (i < 0 || i >= MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
}

QString ClassData::getStartDateTime() const { return formatDateTime(MeasureStartDate); }
QString ClassData::getStartDate() const { return formatDate(MeasureStartDate); }
QString ClassData::getStartTime() const { return formatTime(MeasureStartDate); }
QString ClassData::getStopDateTime() const { return formatDateTime(MeasureStopDate); }
QString ClassData::getStopDate() const { return formatDate(MeasureStopDate); }
QString ClassData::getStopTime() const { return formatTime(MeasureStopDate); }

QString ClassData::getSUnitStr() const { return ScaleEnable == -1 ? ScaleUnitStr : MeasureUnitStr; }

int32_t ClassData::getDataX(int i) const {
  checkIndex(i);
  return DataX[static_cast<size_t>(i)];
}

float ClassData::getDataY(int i) const {
  checkIndex(i);
  return DataY[static_cast<size_t>(i)];
}

double ClassData::getDataDate0(int i) const {
  checkIndex(i);
  return DataDate[static_cast<size_t>(i)];
}

QString ClassData::getDataDateTime(int i) const { return formatDateTime(getDataDate0(i)); }
QString ClassData::getDataDate(int i) const { return formatDate(getDataDate0(i)); }
QString ClassData::getDataTime(int i) const { return formatTime(getDataDate0(i)); }

void ClassData::setDataX(int i, int32_t X) {
  checkIndex(i);
  markWritten(i + 1);
  DataX[static_cast<size_t>(i)] = X;
  touch();
}

void ClassData::setDataY(int i, float Y) {
  checkIndex(i);
  markWritten(i + 1);
  DataY[static_cast<size_t>(i)] = Y;
  touch();
}

void ClassData::setDataYBlock(const float* values, int count) {
  if (count < 0 || count > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  markWritten(count);
  std::copy_n(values, count, DataY);
  touch();
}

void ClassData::getDataYBlock(float* values, int count) const {
  if (count < 0 || count > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  std::copy_n(DataY, count, values);
}

void ClassData::setDataDate(int i, double datedata) {
  checkIndex(i);
  markWritten(i + 1);
  DataDate[static_cast<size_t>(i)] = datedata;
  touch();
}

void ClassData::setDataDateStr(int i, const QString& datestr) {
  checkIndex(i);
  const std::optional<double> date = strToDateTime(datestr);
  if (!date) throw ChannelDataError(ErrTypeMismatch);
  markWritten(i + 1);
  DataDate[static_cast<size_t>(i)] = *date;
  touch();
}

int32_t ClassData::getDataXGraph(int i) {
  if (i < 0 || i >= MaxDataCount) {
    TimeRangeErrFlg = -1;
    return 0;
  }
  int32_t seconds = 0;
  const bool ok = graphSecondsOf(linearDays(DataDate[static_cast<size_t>(i)]),
                                 linearDays(GraphStartDate), seconds);
  TimeRangeErrFlg = ok ? 0 : -1;
  return seconds;
}

ClassData::GraphSeconds ClassData::graphSeconds(int count) {
  count = std::clamp(count, 0, MaxDataCount);
  if (!graphSeconds_) graphSeconds_ = std::make_unique<GraphSecondsCache>();
  GraphSecondsCache& c = *graphSeconds_;
  const auto originBits = std::bit_cast<uint64_t>(GraphStartDate);
  if (c.version != dataVersion_ || c.originBits != originBits) {
    c.version = dataVersion_;
    c.originBits = originBits;
    c.count = 0;
  }
  if (count > c.count) {
    const double origin = linearDays(GraphStartDate);
    for (int i = c.count; i < count; ++i) {
      const auto k = static_cast<size_t>(i);
      c.bad[k] = graphSecondsOf(linearDays(DataDate[k]), origin, c.seconds[k]) ? 0 : 1;
    }
    c.count = count;
  }
  return {c.seconds.get(), c.bad.get()};
}

QString ClassData::getCHInfo(int i) const {
  switch (i) {
    case 0:
      return signedRightAligned(ch, 3);
    case 1:
      return Title;
    case 2:
      return shortSerialNo(SerialNoStr);
    case 3:
      return getStartDateTime();
    case 4:
      return getStopDateTime();
    case 5:
      return signedRightAligned(DataNum, 8);
    default:
      return QString();
  }
}

template <bool OverCounts>
void ClassData::calcStatis(int32_t ca, int32_t cb, int16_t& minNo, float& min, int16_t& maxNo,
                           float& max, double& sum, float& ptop, float& ave) const {
  // LastDataNo2 bounds the search and LastDataNo stands in for a missing end;
  // both must lie inside the arrays (LastDataNo2 may be -1 for an empty record).
  if (LastDataNo2 < -1 || LastDataNo2 >= MaxDataCount || LastDataNo < 0 ||
      LastDataNo >= MaxDataCount) {
    throw ChannelDataError(ErrSubscriptRange);
  }
  const int last2 = LastDataNo2;
  const int32_t* x = DataX;
  const float* y = DataY;
  StatisAccumulator<OverCounts> acc;

  // Window start b: the first sample at or after ca; a sample beyond cb met
  // before it ends the window there (c = that sample - 1) with b missing.
  const int i = firstWhere(x, 0, last2, [ca, cb](int32_t v) { return v >= ca || v > cb; });
  if (i <= last2 && x[i] >= ca && x[i] <= cb && LastDataNo == last2) {
    // The usual case: the window runs from b up to the sample before the
    // first one beyond cb, or to the end; search and statistics in one pass.
    accumulate<OverCounts, true>(x, y, i, last2, cb, acc);
  } else {
    int b = LastDataNo;
    int c = LastDataNo;
    if (i <= last2) {
      if (x[i] >= ca) {
        b = i;
        const int above = firstWhere(x, i, last2, [cb](int32_t v) { return v > cb; });
        if (above <= last2) c = above - 1;
      } else {
        c = i - 1;
      }
    }
    // A window between two samples gives the two around it (b > c); one
    // that ends before the first sample is taken as reaching it.
    const int lo = std::max(std::min(b, c), 0);
    const int hi = std::max(b, c);
    accumulate<OverCounts, false>(x, y, lo, hi, cb, acc);
  }

  finishStatis(acc, minNo, min, maxNo, max, sum, ptop, ave);
}

std::unique_ptr<ClassData> ClassData::makeRegular(const float* values, int count, double start,
                                                  int32_t step, int32_t unitSeconds) {
  return makeRegular([values](float* y, int n) { std::copy_n(values, n, y); }, count, start, step,
                     unitSeconds);
}

std::unique_ptr<ClassData> ClassData::makeRegular(
    const std::function<void(float* values, int count)>& readValues, int count, double start,
    int32_t step, int32_t unitSeconds) {
  if (count < 1 || count > MaxDataCount || step < 0 || unitSeconds < 1)
    throw ChannelDataError(ErrSubscriptRange);
  // Every sample's seconds fit a Long when the last one's do.
  if (static_cast<int64_t>(step) * (count - 1) * unitSeconds > std::numeric_limits<int32_t>::max())
    throw ChannelDataError(ErrOverflow);
  std::unique_ptr<ClassData> data(new ClassData(count));
  ClassData& d = *data;
  d.DataNum = static_cast<int16_t>(count);
  d.MeasureStartDate = start;

  double* date = d.DataDate;
  int32_t* x = d.DataX;
  float* y = d.DataY;
  // Time stamps by calendar addition, as makeTimeData writes them. Each
  // sample's seconds are the running sum, which stays within a Long up to the
  // last sample (checked above).
  {
    const int64_t stride = static_cast<int64_t>(step) * unitSeconds;
    CalendarBase(start).fillSteps(date, count, stride);
    // The running sum rather than i times the step: the same values, one
    // addition per sample instead of a multiplication.
    const auto st = static_cast<uint32_t>(stride);
    uint32_t seconds = 0;
    for (int i = 0; i < count; ++i, seconds += st) x[i] = static_cast<int32_t>(seconds);
  }
  readValues(y, count);
  // With a step of at least 0 the seconds never fall, so the statistics of
  // setTimeData (the window from 0 to the last sample's seconds) take every
  // sample in order: the same sums in the same order as calcStatis. A record
  // whose sum is exact in any order is taken in lanes.
  StatisAccumulator<true> acc;
  if (const std::optional<WholeRecordStatis> lanes = wholeRecordStatisInLanes(y, count)) {
    // The first candidate starts the loop's extremes; the extremes then are
    // the least and greatest candidates, each first found.
    acc.found = true;
    acc.lowest = lanes->min;
    acc.lowestNo = lanes->minNo;
    acc.highest = lanes->max;
    acc.highestNo = lanes->maxNo;
    acc.total = lanes->sum;
    acc.n = lanes->normals;
  } else {
    accumulate<true, false>(x, y, 0, count - 1, 0, acc);
  }

  d.LastDataNo = static_cast<int16_t>(count - 1);
  d.LastDataNo2 = d.LastDataNo;
  d.MeasureStartDate = date[0];
  d.MeasureStopDate = date[count - 1];
  Statis s;
  finishStatis(acc, s.MinNo, s.Min, s.MaxNo, s.Max, s.Sum, s.Ptop, s.Ave);
  d.MeasureMin = s.Min;
  d.MeasureMax = s.Max;
  d.MeasureAve = s.Ave;
  d.MeasureMinX = s.MinNo;
  d.MeasureMaxX = s.MaxNo;
  d.MeasureMinDate = date[static_cast<size_t>(d.MeasureMinX)];
  d.MeasureMaxDate = date[static_cast<size_t>(d.MeasureMaxX)];
  return data;
}

std::unique_ptr<ClassData> ClassData::makeForWriting(int count) {
  if (count < 0 || count > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  return std::unique_ptr<ClassData>(new ClassData(count));
}

void ClassData::graphStampsInto(int from, int to, double* dates, int32_t* seconds) {
  if (from < 0 || to > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  if (from >= to) return;
  const double origin = linearDays(GraphStartDate);
  bool ok = true;
  for (int i = from; i < to; ++i) {
    const auto k = static_cast<size_t>(i);
    const double date = DataDate[k];
    dates[k] = date;
    ok = graphSecondsOf(linearDays(date), origin, seconds[k]);
  }
  TimeRangeErrFlg = ok ? 0 : -1;
}

void ClassData::calcStatisSub(int16_t, int32_t ca, int32_t cb, int16_t& minNo, float& min,
                              int16_t& maxNo, float& max, double& sum, float& ptop,
                              float& ave) const {
  calcStatis<true>(ca, cb, minNo, min, maxNo, max, sum, ptop, ave);
}

void ClassData::calcStatisSub2(int16_t, int32_t ca, int32_t cb, int16_t& minNo, float& min,
                               int16_t& maxNo, float& max, double& sum, float& ptop,
                               float& ave) const {
  calcStatis<false>(ca, cb, minNo, min, maxNo, max, sum, ptop, ave);
}

ClassData::Statis ClassData::statisSub(int32_t ca, int32_t cb) const {
  Statis s;
  calcStatis<true>(ca, cb, s.MinNo, s.Min, s.MaxNo, s.Max, s.Sum, s.Ptop, s.Ave);
  return s;
}

ClassData::Statis ClassData::statisSub2(int32_t ca, int32_t cb) const {
  Statis s;
  calcStatis<false>(ca, cb, s.MinNo, s.Min, s.MaxNo, s.Max, s.Sum, s.Ptop, s.Ave);
  return s;
}

void ClassData::calcStatisSub3(int32_t startt, int32_t stopt, float starty, float stopy,
                               int32_t& ca, int32_t cb, int16_t& maxNo, float& max) {
  if (LastDataNo2 < -1 || LastDataNo2 >= MaxDataCount || LastDataNo < 0 ||
      LastDataNo >= MaxDataCount) {
    throw ChannelDataError(ErrSubscriptRange);
  }
  const int last2 = LastDataNo2;
  // Graph times are summed in 64 bits so that no sum can overflow.
  const int64_t t0 = getDataXGraph(0);
  const int32_t* x = DataX;
  const float* y = DataY;

  int first = -1;
  for (int i = 0; i <= last2; ++i) {
    if (x[i] + t0 >= startt && starty <= y[i] && y[i] <= stopy) {
      first = i;
      break;
    }
  }
  if (first < 0 || x[first] + t0 > stopt) {
    max = NoValue;
    return;
  }
  const int64_t e = x[first] + t0;
  if (e > static_cast<int64_t>(startt) + ca) ca = 0;

  const int64_t from = e + ca;
  const int64_t to = from + cb;
  int w1 = LastDataNo;
  int w2 = LastDataNo;
  int j = 0;
  bool startFound = false;
  for (; j <= last2; ++j) {
    if (x[j] + t0 >= from) {
      w1 = j;
      startFound = true;
      break;
    }
    if (x[j] + t0 > to) {
      w2 = j - 1;
      break;
    }
  }
  if (startFound) {
    for (; j <= last2; ++j) {
      if (x[j] + t0 > to) {
        w2 = j - 1;
        break;
      }
    }
  }

  maxNo = static_cast<int16_t>(w1);
  bool found = false;
  float highest = 0.0f;
  for (int k = w1; k <= w2; ++k) {
    const float v = y[k];
    if (getValueClass(v) != 0) continue;
    if (!found || v > highest) {
      highest = v;
      found = true;
    }
  }
  max = found ? highest : NoValue;
}

void ClassData::setTimeData() {
  if (DataNum < 1) {
    DataNum = 0;
    LastDataNo = 0;
    LastDataNo2 = -1;
    return;
  }
  if (DataNum > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  LastDataNo = static_cast<int16_t>(DataNum - 1);
  LastDataNo2 = LastDataNo;
  MeasureStartDate = DataDate[0];
  MeasureStopDate = DataDate[static_cast<size_t>(LastDataNo)];

  const Statis s = statisSub(0, DataX[static_cast<size_t>(LastDataNo)]);
  MeasureMin = s.Min;
  MeasureMax = s.Max;
  MeasureAve = s.Ave;
  MeasureMinX = s.MinNo;
  MeasureMaxX = s.MaxNo;
  MeasureMinDate = DataDate[static_cast<size_t>(MeasureMinX)];
  MeasureMaxDate = DataDate[static_cast<size_t>(MeasureMaxX)];
}
