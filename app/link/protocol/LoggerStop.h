#pragma once
// The question and stop sequence for a logger that is recording or waiting
// for a scheduled start, shared by the logger download, the clock and the
// power-save commands; and the checks of a logger before its download.
#include <cstdint>

// Results of stopLoggerIfRunning.
inline constexpr int16_t LoggerWasIdle = 0;
inline constexpr int16_t LoggerStopped = 1;
inline constexpr int16_t LoggerKeptRunning = 2;
inline constexpr int16_t LoggerStopError = 3;

// On an open, woken link to a base with a logger on it: asks ":status?";
// an idle logger gives 0; a measuring or scheduled one is stopped after the
// user agrees (1), or kept (2, the user said No); 3 after a failure, which
// it has reported itself.
int16_t stopLoggerIfRunning();

// Results of checkLoggerState.
inline constexpr int16_t LoggerStateNone = 0;
inline constexpr int16_t LoggerStateReady = 1;
inline constexpr int16_t LoggerStateKept = 2;
inline constexpr int16_t LoggerStateFailed = 10;

// On an open link: 0 no logger on the base, 1 a logger that is idle or has
// just been stopped, 2 a logger the user keeps recording, 10 a failure
// (already reported).
int16_t checkLoggerState();

// A first-family logger on the base, before its download: present, stopped
// (with the user's agreement) and of a type this base can read. False after
// its messages.
bool prepareBaseLogger();
