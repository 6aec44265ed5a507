#pragma once
// Storing a downloaded recording: each raw count becomes a value or an
// over-range mark, each sample gets its time stamp and its whole seconds,
// and every stored source channel gets a new channel object in its
// destination slot.
#include <cstdint>
#include <functional>

#include "app/link/protocol/DataStream.h"

// A first-family or base-memory count (the first-family codes 0x7FF1 and
// 0x7FF5 are over-range marks) and an adapter count (they are values).
float loggerRawValue(int16_t raw, float valueStep);
float adapterRawValue(int16_t raw, float valueStep);

// Progress of a store: called with the number of the sample (or pair) being
// stored and the step at which the progress text moves.
using StoreProgress = std::function<void(int32_t n, int32_t stepSize)>;

// The store itself, without messages. Uses the download selection
// (LoadChCount, LoadSourceCh, LoadDestCh) and the source headers
// (LoggerChInfo). On an error it raises ChannelDataError and sets
// `failedAt` to the 1-based number of the sample or pair being stored.
void storeLoggerWords(const DataWords& words, int32_t count, int32_t limit,
                      const StoreProgress& progress, int32_t& failedAt);
void storeWexaWords(const DataWords& words, int32_t count, int32_t limit,
                    const StoreProgress& progress, int32_t& failedAt);

// The stores as the download calls them: progress in the link window, and on
// an error a message with its description and the data number; false then.
bool StoreLoggerData(const DataWords& words, int32_t count, int32_t limit);
bool StoreWexaData(const DataWords& words, int32_t count, int32_t limit);
