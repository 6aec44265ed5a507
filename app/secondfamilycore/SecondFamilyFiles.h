#pragma once
// The record files of the second family in the Settings folder: one binary
// file per logger (its MoxxCondition, 207 bytes) and one per adapter (its
// WexaRegistry, 136 bytes), little-endian, led by a 16-bit version that is
// always 1. None of these routines shows a message.
#include <QString>

#include <cstdint>

#include "app/secondfamilycore/SecondFamilyRecords.h"

inline constexpr int MoxxCondFileSize = 207;
inline constexpr int WexaRegFileSize = 136;

// The files of a serial: "<nine digits>.ini" and "Wexa_<nine digits>.ini".
QString moxxCondFilePath(int32_t serial);
QString wexaRegFilePath(int32_t serial);

// Writes the record's file (named by its Serial); false on any error, and an
// existing file is then left as it was.
bool saveMoxxCondition(const MoxxCondition& record);
// Reads the file of serial into record: true for a complete file of version 1.
// Another version gives the defaults (Serial kept) and false; a missing,
// unreadable or short file gives false and leaves the record unchanged.
bool loadMoxxCondition(int32_t serial, MoxxCondition& record);

bool saveWexaRegistry(const WexaRegistry& record);
bool loadWexaRegistry(int32_t serial, WexaRegistry& record);
