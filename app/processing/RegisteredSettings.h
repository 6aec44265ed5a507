#pragma once
// The registered processing settings: named parameter sets of the scaling,
// over-range correction and power windows, eleven slots per list, and the
// single values of the electricity-charge and operating-rate windows. They
// live in memory for the whole run and are kept between runs in scale.ini in
// the per-user data folder (CP932 text, CR LF lines).
//
// A slot whose Name is empty is free. The windows keep the named entries in
// slots 0 upward without gaps; list-box item n shows slot n.
#include <QString>

#include <array>
#include <cstdint>

#include "app/processing/ProcessingGlobals.h"

// A window registers at most this many entries; the eleventh slot is filled
// only by a file that holds eleven entries in a section.
inline constexpr int16_t RegWindowLimit = 10;

struct ScaleEntry {
  QString Name;
  float A = 0.0f;
  float B = 0.0f;
  QString Unit;
};

struct Scale2Entry {
  QString Name;
  float X1 = 0.0f;  // source value 1
  float Y1 = 0.0f;  // converted value 1
  float X2 = 0.0f;  // source value 2
  float Y2 = 0.0f;  // converted value 2
  QString Unit;
};

struct OFEntry {
  QString Name;
  float UpperThreshold = 0.0f;
  int16_t UpperCount = 0;
  float UpperValue = 0.0f;
  float LowerThreshold = 0.0f;
  int16_t LowerCount = 0;
  float LowerValue = 0.0f;
};

struct PowerEntry {
  QString Name;
  float Voltage = 0.0f;
  float PowerFactor = 0.0f;
  QString Unit;  // "W" or "kW"
};

struct Power3PEntry {
  QString Name;
  float Voltage1 = 0.0f;
  float Voltage2 = 0.0f;
  float PowerFactor = 0.0f;
  QString Unit;
};

// The path of scale.ini: files the program writes beside itself go to the
// per-user data folder.
QString scaleIniPath();

// Reads scale.ini into the lists and values. Slots beyond the last entry of a
// section, and sections the file lacks, keep what they held; an entry whose
// name is empty is skipped. A file that exists but cannot be read to its end
// (a read error, a count beyond a 16-bit integer, a number beyond a Single)
// keeps what was read before the fault, and the user is told once that the
// file is kept as it is; until a later clean read, SaveGraphIniFile leaves the
// file alone. Something other than a regular file under the name, or a file
// larger than the writer could make, is such a file; it is not read at all.
void LoadGraphIniFile();
// Writes the lists and values to scale.ini through a temporary file renamed
// into place. Nothing is written after a faulty read (see above). A failure,
// or a file that may not be written, is silent and leaves the previous file
// whole.
void SaveGraphIniFile();
// The bytes SaveGraphIniFile writes.
QByteArray scaleIniText();

// Counts the last read of scale.ini clean again, so that SaveGraphIniFile
// writes. Part of resetProcessingState.
void forgetScaleIniReadFault();

// The number of named slots of a list (the windows count their entries so).
template <class Entry>
int16_t countNamed(const RegList<Entry>& list) {
  int16_t n = 0;
  for (const Entry& e : list) {
    if (!e.Name.isEmpty()) ++n;
  }
  return n;
}

// Compacts a list: the named slots again from slot 0 in their old order, the
// Name of every slot behind them emptied (their other fields keep old values,
// which nothing reads). Returns the number of named slots.
template <class Entry>
int16_t packList(RegList<Entry>& list) {
  const RegList<Entry> old = list;
  int16_t n = 0;
  for (const Entry& e : old) {
    if (!e.Name.isEmpty()) list[static_cast<size_t>(n++)] = e;
  }
  for (int i = n; i < RegSlotCount; ++i) list[static_cast<size_t>(i)].Name.clear();
  return n;
}

// The registration name rules shared by every window; unit is the unit text
// the entry keeps, for the windows whose entries have one typed by the user.
// Shows the refusal (title AppTitle, OK) and returns false, or returns true
// when the entry may be stored in slot regCount.
bool checkRegistration(const QString& name, int16_t regCount, const QString& unit = QString());
