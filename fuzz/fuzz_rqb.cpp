// The binary measurement file (.rqb) opened through File > Open (see
// OpenFileFuzzing.h for the input's control bytes and the property). The
// records load by the channel they name: a chosen channel's slot holds the
// last record naming it. A completed load also holds that record's samples
// bit for bit.
#include <QtEndian>

#include <cstring>

#include "fuzz/OpenFileFuzzing.h"

namespace {

// Where the samples of record r start in the file, as the reader lays the
// file out; -1 when the file does not hold count samples there.
qsizetype samplesOffset(const QByteArray& file, int r, int count) {
  const qsizetype recordSize =
      fileVersionOf(MeasFileHead.Version) == 1 ? MeasChHeaderV1Size : MeasChHeaderSize;
  qsizetype offset = MeasFileHeaderSize + recordSize * MeasFileHead.ChCount;
  for (int k = 0; k < r; ++k)
    offset += static_cast<qsizetype>(openfuzz::offeredRecord(k).DataNum) * 4;
  if (offset + static_cast<qsizetype>(count) * 4 > file.size()) return -1;
  return offset;
}

// The last record that names channel ch, or -1.
int lastRecordOf(int ch) {
  int found = -1;
  for (int r = 0; r < MeasFileHead.ChCount && r < MeasFileMaxChannels; ++r) {
    if (openfuzz::offeredRecord(r).ch == ch) found = r;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < openfuzz::kControlBytes) return 0;
  const QByteArray file =
      fuzzsupport::bytes(data + openfuzz::kControlBytes, size - openfuzz::kControlBytes);
  openfuzz::openAndCheck(
      data, size, QStringLiteral("rqb"),
      [&](int r, const ClassData& loaded) {
        const int count = loaded.DataNum;
        const qsizetype at = samplesOffset(file, r, count);
        if (at < 0) fuzzsupport::fail("loaded samples the file does not hold");
        for (int i = 0; i < count; ++i) {
          const float value = loaded.getDataY(i);
          const uint32_t bits = qFromLittleEndian<uint32_t>(file.constData() + at + 4 * i);
          if (std::memcmp(&value, &bits, 4) != 0)
            fuzzsupport::fail("a loaded sample differs from the file");
        }
      },
      lastRecordOf);
  return 0;
}
