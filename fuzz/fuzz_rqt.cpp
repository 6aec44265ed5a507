// The second measurement format (.rqt), imported through File > Open (see
// OpenFileFuzzing.h for the input's control bytes and the property).
#include "fuzz/OpenFileFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  openfuzz::openAndCheck(data, size, QStringLiteral("rqt"), {});
  return 0;
}
