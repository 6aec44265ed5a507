/*
 * Holds the family's shared state and puts it back to its start values; after a reset the decimal
 * tables stay empty until initMoxxTables runs again.
 */
#include "app/secondfamilycore/SecondFamilyGlobals.h"

MoxxCondition MoxxCond;
MoxxDownloadInfo MoxxDlInfo;
WexaRegistry WexaReg;
int16_t WexaFirmVer = 0;
std::array<float, 4> MoxxDecimalFactor{};
std::array<QString, 4> MoxxNumberFormat;
bool frmWexa_status = false;
int16_t LastModel = 0;

void resetSecondFamilyState() {
  MoxxCond = MoxxCondition{};
  MoxxDlInfo = MoxxDownloadInfo{};
  WexaReg = WexaRegistry{};
  WexaFirmVer = 0;
  MoxxDecimalFactor = {};
  MoxxNumberFormat = {};
  frmWexa_status = false;
  LastModel = 0;
}
