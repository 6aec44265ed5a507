#pragma once
// The frame every window that derives a channel follows: the checks before a
// derivation, the new channel's header, the sample loop with its progress
// steps, and handing the channel to its slot, the data tables and the graph.
//
// The new channel is built in an object of its own beside the source and put
// into the destination slot in one step at the end, so a destination that is
// also a source is read whole before it is replaced, and a derivation that
// stops early leaves every slot as it was.
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"

// ---- Checks ----

// What the checks found, in the order they run.
enum class FrameCheck {
  Ok,
  NoSource,             // the source slot holds no channel
  DerivedSource,        // the source is a derived channel (ScaleEnable -1)
  MeasuredDestination,  // the destination holds unprocessed data (ScaleEnable 0)
  EmptySource,          // the source holds no sample
  OverwriteDeclined,    // the user kept the derived channel in the destination
};

// The checks on source slot src and destination slot dst, without asking:
// OverwriteDeclined is never the result; whether the destination holds a
// derived channel (the question is then due) is given in askOverwrite.
FrameCheck checkDerivation(int src, int dst, bool refuseDerivedSource, bool& askOverwrite);

// The checks with their messages (title AppTitle) and the overwrite question
// (Yes and No, No the default). True when the derivation may run.
bool confirmDerivation(int src, int dst, bool refuseDerivedSource);

// The texts the checks show.
QString frameCheckText(FrameCheck check);
inline const QString kNoDataText = QStringLiteral("Cannot apply scaling to channel without data.");
inline const QString kMeasuredDestinationText =
    QStringLiteral("Cannot overwrite channel with original data.");
// Shows the refusal of one source slot whose channel has no sample.
void showEmptySource();
// Asks whether the derived channel in the destination may be replaced.
bool askOverwrite();

// ---- The derived channel ----

// The marks a window puts on its channel.
struct DerivedMarks {
  int16_t ScaleEnable = -1;
  int16_t ScaleUnit = 80;
  QString ScaleUnitStr;
  float ScaleA = 0.0f;
  float ScaleB = 0.0f;
};
inline constexpr int16_t ScaleUnitCustom = 80;

// A new channel for slot dst with the source's header (counts, unit, decimals,
// interval, start and stop, unit text, comment and serial number) and the
// window's marks; alarm fields, sensor kind and file name are those of a new
// object.
std::unique_ptr<ClassData> makeDerivedHeader(const ClassData& source, int dst,
                                             const DerivedMarks& marks);

// The progress of a sample loop: the bar's maximum and update step, and what
// runs at each update (the bar moved and pending events let run). The update
// answers false when the derivation must stop (its source is gone).
struct DerivationProgress {
  int maximum = 0;
  int step = 1;
  std::function<bool(int value)> update;
};

// The update step for a source of dataNum samples: dataNum / 30 rounded to
// the nearest whole number (halves to even), at least 1.
int progressStep(int dataNum);

// The number of samples the loop takes from a source: LastDataNo + 1, within
// the sample arrays.
int sampleCountOf(const ClassData& source);

// Room for the source values of one derivation (the derived values go
// straight into the new channel). The room is kept from one derivation to
// the next, so that a run does not pay for fresh memory; a derivation that
// starts while another holds it (events run during a derivation) gets room
// of its own.
class DerivationScratch {
 public:
  DerivationScratch();
  ~DerivationScratch();
  DerivationScratch(const DerivationScratch&) = delete;
  DerivationScratch& operator=(const DerivationScratch&) = delete;
  float* in() { return room_; }

 private:
  std::unique_ptr<float[]> own_;
  float* room_ = nullptr;
};

// Writes samples 0 to count - 1 of out (made by makeDerivedHeader): the
// source's time stamps, the whole seconds from the graph's time origin
// (getDataXGraph) and formula(i, value). The formula is called once per
// sample in order, so it may carry state. Returns false when the progress
// update asked to stop.
template <class Formula>
bool deriveSamples(ClassData& source, ClassData& out, int count, Formula&& formula,
                   const DerivationProgress& progress) {
  DerivationScratch scratch;
  float* in = scratch.in();
  source.getDataYBlock(in, count);
  bool finished = true;
  // The samples are written in place in runs that end at a progress update,
  // so the update sees the source as a loop of single samples leaves it.
  out.writeSamples([&](const ClassData::SampleRoom& room) {
    int from = 0;
    int nextUpdate = 0;
    while (from < count) {
      const int to = nextUpdate >= from ? std::min(nextUpdate + 1, count) : count;
      source.graphStampsInto(from, to, room.dates, room.seconds);
      for (int i = from; i < to; ++i) room.values[i] = formula(i, in[i]);
      const int last = to - 1;
      from = to;
      if (last == nextUpdate) {
        nextUpdate += progress.step;
        if (progress.maximum > last && progress.update && !progress.update(last)) {
          finished = false;
          return;
        }
      }
    }
  });
  return finished;
}

// Ends a derived channel of count samples: DataNum, setTimeData, unsaved; puts
// it into slot dst (dropping what stood there), chooses its display code when
// autoDot, then refreshes the data tables and hands the channel to the graph
// window (loaded when needed; initGraphCh mode 0, chSetJob mode 0).
void installDerivedChannel(int dst, std::unique_ptr<ClassData> channel, int count, bool autoDot);

// Shows the description of a channel operation that failed.
void showChannelError(const ChannelDataError& error);

// The whole derivation of source slot src into slot dst, from the header to
// the views. False, and every slot as it was, when the source is gone (also
// when it went while events ran), the progress update stopped it, or a
// channel operation failed (its description shown).
template <class Formula>
bool runDerivation(int src, int dst, const DerivedMarks& marks, bool autoDot, Formula&& formula,
                   const DerivationProgress& progress) {
  if (!isChIndex(src) || !isChIndex(dst)) return false;
  const ClassData* const standing = ChData[static_cast<size_t>(src)].get();
  if (!standing) return false;
  ClassData& source = *ChData[static_cast<size_t>(src)];
  DerivationProgress guarded = progress;
  guarded.update = [&progress, standing, src](int value) {
    if (progress.update && !progress.update(value)) return false;
    return ChData[static_cast<size_t>(src)].get() == standing;
  };
  try {
    std::unique_ptr<ClassData> out = makeDerivedHeader(source, dst, marks);
    const int count = sampleCountOf(source);
    if (!deriveSamples(source, *out, count, formula, guarded)) return false;
    installDerivedChannel(dst, std::move(out), count, autoDot);
    return true;
  } catch (const ChannelDataError& error) {
    showChannelError(error);
    return false;
  }
}
