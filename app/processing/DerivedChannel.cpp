/*
 * Supports operations that compute one channel from another: it checks source and destination,
 * prepares the new channel and puts it into ChData. A caller first gets consent from
 * confirmDerivation, then takes a channel from makeDerivedHeader, fills its samples and hands it
 * to installDerivedChannel, which replaces the old channel and refreshes tables and graph.
 * DerivationScratch lends a work buffer of MaxDataCount floats for the computation.
 */
#include "app/processing/DerivedChannel.h"

#include <algorithm>

#include "app/shell/GraphService.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

// The first failing test decides the result. ScaleEnable -1 marks a derived channel and 0 a
// measured one; a measured destination is refused outright, while another existing one sets ask,
// so that the caller has the overwrite confirmed.
FrameCheck checkDerivation(int src, int dst, bool refuseDerivedSource, bool& ask) {
  ask = false;
  if (!isChIndex(src) || !isChIndex(dst)) return FrameCheck::NoSource;
  const ClassData* source = ChData[static_cast<size_t>(src)].get();
  if (!source) return FrameCheck::NoSource;
  if (refuseDerivedSource && source->ScaleEnable == -1) return FrameCheck::DerivedSource;
  const ClassData* destination = ChData[static_cast<size_t>(dst)].get();
  if (destination && destination->ScaleEnable == 0) return FrameCheck::MeasuredDestination;
  // Without a sample there is nothing to derive from: the loop would make
  // a channel of one meaningless sample.
  if (source->DataNum < 1) return FrameCheck::EmptySource;
  ask = destination != nullptr;
  return FrameCheck::Ok;
}

QString frameCheckText(FrameCheck check) {
  switch (check) {
    case FrameCheck::NoSource:
      return kNoDataText;
    case FrameCheck::DerivedSource:
      return QStringLiteral("Cannot apply scaling on already scaled channel.");
    case FrameCheck::MeasuredDestination:
      return kMeasuredDestinationText;
    case FrameCheck::EmptySource:
      return QStringLiteral("Cannot process a source channel that holds no samples.");
    case FrameCheck::Ok:
    case FrameCheck::OverwriteDeclined:
      break;
  }
  return QString();
}

void showEmptySource() { noticeBox(frameCheckText(FrameCheck::EmptySource)); }

bool askOverwrite() {
  const platform::Answer answer = platform::messageBox(
      QStringLiteral("Specified channel already exists in destination channel.") +
          QStringLiteral("\r\n") + QStringLiteral("If OK to overwrite, select YES."),
      platform::Buttons::YesNo, platform::Icon::Question, 1, AppTitle);
  return answer == platform::Answer::Yes;
}

// The overwrite question appears only after the checks have passed and only for an occupied
// destination.
bool confirmDerivation(int src, int dst, bool refuseDerivedSource) {
  bool ask = false;
  const FrameCheck check = checkDerivation(src, dst, refuseDerivedSource, ask);
  if (check != FrameCheck::Ok) {
    noticeBox(frameCheckText(check));
    return false;
  }
  return !ask || askOverwrite();
}

// Copies the source's description and takes the scaling fields from marks. The samples are still
// to be written, and the channel belongs to the caller until it is installed.
std::unique_ptr<ClassData> makeDerivedHeader(const ClassData& source, int dst,
                                             const DerivedMarks& marks) {
  // deriveSamples writes samples 0 to sampleCountOf(source) - 1.
  auto out = ClassData::makeForWriting(sampleCountOf(source));
  out->ch = static_cast<int16_t>(dst);
  out->DataNum = source.DataNum;
  out->LastDataNo = source.LastDataNo;
  out->LastDataNo2 = source.LastDataNo2;
  out->LastTime = source.LastTime;
  out->MeasureUnit = source.MeasureUnit;
  out->MeasureDot = source.MeasureDot;
  out->Interval = source.Interval;
  out->IntervalNo = source.IntervalNo;
  out->MeasureStartDate = source.MeasureStartDate;
  out->MeasureStopDate = source.MeasureStopDate;
  out->ScaleEnable = marks.ScaleEnable;
  out->ScaleA = marks.ScaleA;
  out->ScaleB = marks.ScaleB;
  out->ScaleUnit = marks.ScaleUnit;
  out->MeasureUnitStr = source.MeasureUnitStr;
  out->ScaleUnitStr = marks.ScaleUnitStr;
  out->Title = source.Title;
  out->SerialNoStr = source.SerialNoStr;
  return out;
}

namespace {

bool g_sharedRoomInUse = false;

float* sharedRoom() {
  // Allocated on first use and kept until the program ends; the floats are not initialised, so
  // write before reading.
  static const std::unique_ptr<float[]> room(new float[MaxDataCount]);
  return room.get();
}

}  // namespace

// The first live object borrows the shared room; one created meanwhile allocates its own, so
// nested uses do not overwrite each other.
DerivationScratch::DerivationScratch() {
  if (!g_sharedRoomInUse) {
    g_sharedRoomInUse = true;
    room_ = sharedRoom();
  } else {
    own_.reset(new float[MaxDataCount]);
    room_ = own_.get();
  }
}

DerivationScratch::~DerivationScratch() {
  // An empty own_ means this object held the shared room, so only then is it released.
  if (!own_) g_sharedRoomInUse = false;
}

// Gives about 30 progress steps: 100 samples give 3, while 10 would round to 0 and are raised to
// 1.
int progressStep(int dataNum) {
  const int step = static_cast<int>(std::nearbyint(static_cast<double>(dataNum) / 30.0));
  return step < 1 ? 1 : step;
}

// LastDataNo is an index, so 99 means 100 samples. The lower limit of 1 gives an empty source room
// for one sample.
int sampleCountOf(const ClassData& source) {
  return std::clamp(source.LastDataNo + 1, 1, MaxDataCount);
}

// Takes ownership and destroys the channel previously at dst, so references to that one end here.
// DataNum is set before setTimeData, and the channel is stored before autosetMeasureDot, which
// finds it by index.
void installDerivedChannel(int dst, std::unique_ptr<ClassData> channel, int count, bool autoDot) {
  channel->DataNum = static_cast<int16_t>(std::clamp(count, 0, MaxDataCount));
  channel->setTimeData();
  channel->SaveStatus = 0;
  ChData[static_cast<size_t>(dst)] = std::move(channel);
  if (autoDot) autosetMeasureDot(dst);
  refreshAllTables();
  ensureGraphLoaded();
  graphService().initGraphCh(static_cast<int16_t>(dst), 0);
  graphService().chSetJob(0);
}

void showChannelError(const ChannelDataError& error) {
  platform::messageBox(QString::fromLocal8Bit(error.what()), platform::Buttons::Ok,
                       platform::Icon::Critical, 0, AppTitle);
}
