#pragma once
// The second family's part of a direct download through the adapter: the
// logger's header reply into the condition record, and the two download
// headers filled from the record. The helpers the link's downloads call
// themselves (codes, time estimate, scaling, alarm texts of memory entries)
// are in app/secondfamilycore/AdapterSupport.h and app/link/protocol/AdapterDownload.h.
#include "app/link/transport/ReplyFields.h"
#include "app/secondfamilycore/AdapterSupport.h"
#include "app/secondfamilycore/MoxxRecords.h"

// The wireless logger's ":header?" reply (47 fields; only fields 0..34 are
// used) into the download info and the condition record, and LoadSensorKind
// 2. False, and nothing changed, when a used field is empty or no number of
// its width (the caller clears the fields before the read, so a short reply
// leaves empty fields).
bool parseHeaderReply(const ReplyFieldArray& fields, MoxxDownloadInfo& info,
                      MoxxCondition& condition);

// Both LoggerChInfo records and the download globals from MoxxCond; the
// start date is left to the download. False, with nothing changed, when a
// code of the record lies outside its table.
bool fillMoxxDataHeader();

// The alarm texts of both LoggerChInfo records from the record's limits,
// whether the alarm is on or not.
void setHeaderAlarmText(const MoxxCondition& condition);
