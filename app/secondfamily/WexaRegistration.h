#pragma once
// Registration of wireless loggers on the adapter: the adapter's whole
// registration list is replaced by the loggers of an adapter record, each
// registered with its model, serial, display comment and condition from its
// saved record file. Every record file is read and checked before the
// adapter is touched, so that a missing or bad file leaves the adapter as
// it was. An adapter with old firmware cannot take every logger; those it
// refuses, and the display comments it cannot show, are listed at the end.
//
// Every message has the exclamation icon and the title AppTitle.
#include <QString>

#include <cstdint>
#include <span>

#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"

// Results of registerWexaLogger.
inline constexpr int16_t WexaRegistered = 0;
inline constexpr int16_t WexaNotRegistered = 1;   // old firmware, a model it cannot take
inline constexpr int16_t WexaCommentEmptied = 2;  // registered, the comment sent empty
inline constexpr int16_t WexaRegisterFailed = -1;

// The whole registration. The record's entries are compacted. True when every
// logger was handled (registered, with an emptied comment, or refused for old
// firmware); false when the sequence stopped.
bool registerWexaLoggers(WexaRegistry& registry, StatusLine* status = nullptr);
// Identification, serial and firmware check (WexaFirmVer), working mode on the
// record's wireless channel, adapter clock.
bool prepareWexa(const WexaRegistry& registry, StatusLine* status = nullptr);
// Deletes every registration on the adapter, from the last one down.
bool clearWexaRegistrations();
// Registers one logger from its record file (a result above).
int16_t registerWexaLogger(int32_t loggerSerial);
// ":reg:set " + the condition parameters of the logger's record file; empty
// when the file cannot be read.
QString buildRegSetCommand(int32_t loggerSerial);

// Kinds of showRegisterResult.
inline constexpr int16_t RegisterResultRefused = 1;
inline constexpr int16_t RegisterResultCommentEmptied = 2;
// The message that lists the serials (up to the first 0) of the kind.
void showRegisterResult(std::span<const int32_t> serials, int16_t kind);
QString registerResultText(std::span<const int32_t> serials, int16_t kind);

// The adapter's texts.
QString wexaCommFailedText();
QString wexaSerialMismatchText();
// The most registrations the adapter holds.
inline constexpr int WexaMaxRegistrations = 32;
