#pragma once
// The fields that a channel's records hold alike: the channel object
// (ClassData), the acquisition header a download fills (ChannelHeader) and
// the measurement file's channel record. Each record derives from the parts
// it holds, so a field is declared once and a part is copied from one record
// to another as a whole.
#include <cstdint>

// The numbers of a channel's acquisition, as the channel object keeps them
// and the measurement file stores them.
struct ChannelAcquisition {
  int16_t ch = 0;               // channel number given by the producer
  int16_t DataNum = 0;          // number of samples, 0 to 32,000
  int16_t LastDataNo = 0;       // DataNum - 1, 0 when empty
  int16_t LastDataNo2 = 0;      // DataNum - 1, -1 when empty
  int32_t LastTime = 0;         // elapsed time of the last sample (Interval as stored)
  int16_t MeasureUnit = 0;      // unit code, index into UnitStr
  int16_t MeasureDot = 0;       // DotCode used to display the values
  int16_t Interval = 0;         // seconds between samples; 10000 stands for one day
  uint8_t IntervalNo = 0;       // IntervalCode of the recording
  double MeasureStartDate = 0;  // time stamp of the first sample
  double MeasureStopDate = 0;   // time stamp of the last sample
  int16_t ScaleEnable = 0;      // -1 derived channel (values in ScaleUnitStr), 0 measured
  float ScaleA = 0.0f;          // first processing parameter (1 for a measured channel)
  float ScaleB = 0.0f;          // second processing parameter (0 for a measured channel)
  int16_t ScaleUnit = 0;        // processing kind of a derived channel, else MeasureUnit
};

// The logger's kind and the alarm numbers a channel carries from its logger;
// the limits' texts are kept beside them, in each record's own text form.
struct ChannelAlarm {
  int16_t SensorKind = 0;  // logger type code of the source
  int16_t AlarmDp = 0;     // decimals code of the alarm limits
  int16_t AlarmHiInt = 0;
  int16_t AlarmLoInt = 0;
  int16_t AlarmJudge = 0;  // alarm result, index into AlarmJudgeStr
  int16_t AveOn = 0;       // averaging-recording flag of a clamp-type logger
};
