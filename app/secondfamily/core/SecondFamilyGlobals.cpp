/*
 * Holds the second family's shared records, window flag, firmware number and number tables, and
 * returns them all to their start values in one call.
 */
#include "app/secondfamily/core/SecondFamilyGlobals.h"

MoxxCondition MoxxCond;
MoxxDownloadInfo MoxxDlInfo;
WexaRegistry WexaReg;
bool frmWexa_status = false;
int16_t WexaFirmVer = 0;
std::array<float, 4> MoxxDecimalFactor{};
std::array<QString, 4> MoxxNumberFormat;

void resetSecondFamilyState() {
  MoxxCond = MoxxCondition{};
  MoxxDlInfo = MoxxDownloadInfo{};
  WexaReg = WexaRegistry{};
  frmWexa_status = false;
  WexaFirmVer = 0;
  MoxxDecimalFactor = {};
  MoxxNumberFormat = {};
}
