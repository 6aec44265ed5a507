#pragma once
// The graph view record and the per-channel graph settings. They are shared
// by the graph window, the measurement file and the shell's UI set-up, so the
// records live here and their one global instance in MainGlobals.h; the graph
// window owns the procedures that fill and adopt them.
#include <array>
#include <cstdint>

#include "app/shell/MainGlobals.h"

struct ScaleMemoryEntry {
  int32_t IndexTime = 0;
  float YPosition = 0.0f;
  float BaseTimeScale = 0.0f;
  float BaseYScale = 0.0f;
  int16_t TimeZoomNo = 0;
  int16_t YZoomNo = 0;
};

struct GraphSettingsRecord {
  float TimeScale = 0.0f;
  float YScale = 0.0f;
  int32_t IndexTime = 0;
  float YPosition = 0.0f;
  float BaseTimeScale = 0.0f;
  float TimeZoom = 0.0f;
  float BaseYScale = 0.0f;
  float YZoom = 0.0f;
  int16_t TimeZoomNo = 0;
  int16_t YZoomNo = 0;
  std::array<ScaleMemoryEntry, 5> ScaleMemory{};
  int16_t ScaleMemoryNext = 0;
  std::array<int16_t, 5> ScaleMemoryMenuSlot{};
  int16_t Reserved1 = 0;
  std::array<ScaleMemoryEntry, 5> UndoRing{};
  int16_t UndoNext = 0;
  int16_t Reserved2 = 0;
  int16_t GridOn = 0;  // -1 shown, 0 hidden
  float GridSize = 0.0f;
};

inline constexpr int16_t GraphModeLine = 0;
inline constexpr int16_t GraphModeBar = 1;

struct GraphChSetting {
  int16_t Enabled = 0;  // -1 shown, 0 hidden
  int32_t Color = 0;    // RGB with red in the low byte
  int16_t GraphMode = GraphModeLine;
};

// The value axis steps per division: entry k of the 1-2-5 ladder
// 0.0001 .. 1000000000, as a Single. A stored view's value position is
// numbered in steps of the coarsest entry.
inline constexpr int ValueLadderCount = 40;
float valueLadder(int k);
