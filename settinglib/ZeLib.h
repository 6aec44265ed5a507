#pragma once
// Public C interface of ZeLib, the setting-file and data-conversion library.
// Texts are NUL-terminated byte strings, kept in the bytes the caller gives
// (no character conversion); records and buffers belong to the caller.
#include <cstdint>

#define ZELIB_API extern "C" __attribute__((visibility("default")))

// Sets length bytes at buffer to the low byte of fill.
ZELIB_API void InitData(void* buffer, uint32_t length, int32_t fill);

// Bounded copy of a text into a buffer of size bytes: the whole buffer is
// cleared, then at most size - 1 bytes of source are copied, so the buffer
// always holds a terminated text. A size of 0 or less writes nothing.
ZELIB_API void ConvSJIS(const char* source, char* destination, int32_t size);

// Compares length bytes as unsigned values: 0 when equal (or length <= 0),
// -1 when the first differing byte of first is the smaller, else 1.
ZELIB_API int32_t CompMemory(const void* first, const void* second, int32_t length);

// Empties the folder prefix: setting-file names become relative to the
// current folder.
ZELIB_API void InitFolderName();

// Makes path followed by "/" the prefix of every setting-file name. A path
// longer than 493 bytes (or none) is refused and the prefix stays as it was.
ZELIB_API void SetFolderName(const char* path);

// Copies length bytes from source to destination, front to back, and returns
// length. A length of 0 or less copies nothing.
ZELIB_API int32_t CpyMemory(void* destination, const void* source, int32_t length);

// The library's version number (60).
ZELIB_API int32_t GetZeLibDLLVersion();

// The library's language number (1).
ZELIB_API int32_t GetZeLibDLLLanguage();

// ---------------------------------------------------------------------------
// Parameter records. Each is a byte image of fixed size in the caller's
// memory, multi-byte fields little-endian at fixed offsets:
//   RecordParam 16, LowpowerParam 232, PowerParam 140, ComParam 208,
//   LanParam 108, PowerXCHParam 440, RSLinkParam 240, IOParam 48,
//   InChParam 52, OutChParam 80 bytes.
// Functions that take an I/O module's channels take eight channel records
// in a row. Module types are 0 to 13.
//
// Results: 1 for success, 0 for failure. A reader fills the records as it
// goes; after a failure the fields before the failing line hold new values.
// A writer replaces its file only when the whole file was written: on any
// failure (a text holding a carriage return or line feed, a file that cannot
// be created, a failing write) it returns 0 and the old file stays.

// Initialisers: fill a record with its defaults and return 1. Those that
// take a module type look at its low 8 bits only and return 0, leaving the
// record untouched, for a type outside their class.
ZELIB_API int32_t InitStructRecord(void* record);
ZELIB_API int32_t InitStructLowpower(void* lowpower, int32_t moduleType);  // types 0 to 4
ZELIB_API int32_t InitStructPower(void* power, int32_t moduleType);        // types 5 and 6
ZELIB_API int32_t InitStructCom(void* com, int32_t moduleType);            // types 7 to 9
ZELIB_API int32_t InitStructLan(void* lan);
ZELIB_API int32_t InitStructPowerXCH(void* powerXch);
ZELIB_API int32_t InitStructRSLink(void* rsLink);
ZELIB_API int32_t InitStructSebe(void* ioHead, void* inChannels);
ZELIB_API int32_t InitStructSici(void* ioHead, void* outChannels);

// Byte-order converters: turn a record between the caller's little-endian
// image and the modules' big-endian image, in place; each is its own inverse.
ZELIB_API void ConvLittleBigRecord(void* record);
ZELIB_API void ConvLittleBigLowpower(void* lowpower);
ZELIB_API void ConvLittleBigPower(void* power);
ZELIB_API void ConvLittleBigCom(void* com);
ZELIB_API void ConvLittleBigLan(void* lan);
ZELIB_API void ConvLittleBigPowerXCH(void* powerXch);
ZELIB_API void ConvLittleBigRSLink(void* rsLink);
ZELIB_API void ConvLittleBigSebe(void* ioHead, void* inChannels);
ZELIB_API void ConvLittleBigSici(void* ioHead, void* outChannels);

// Version-1 setting files: "H<unit>_<module>.txt" (the Temp forms ".tmp").
ZELIB_API int32_t ReadSettingFileLowpower(int32_t unit, int32_t module, void* record,
                                          void* lowpower);
ZELIB_API int32_t ReadSettingFileLowpowerTemp(int32_t unit, int32_t module, void* record,
                                              void* lowpower);
ZELIB_API int32_t WriteSettingFileLowpower(int32_t unit, int32_t module, const void* record,
                                           const void* lowpower);
ZELIB_API int32_t WriteSettingFileLowpowerTemp(int32_t unit, int32_t module, const void* record,
                                               const void* lowpower);
ZELIB_API int32_t ReadSettingFilePower(int32_t unit, int32_t module, void* record, void* power);
ZELIB_API int32_t ReadSettingFilePowerTemp(int32_t unit, int32_t module, void* record, void* power);
ZELIB_API int32_t WriteSettingFilePower(int32_t unit, int32_t module, const void* record,
                                        const void* power);
ZELIB_API int32_t WriteSettingFilePowerTemp(int32_t unit, int32_t module, const void* record,
                                            const void* power);
// The com file of a unit (module number 0), and with the Ex forms its raw
// block file (".bin", ".tmpbin") of length bytes.
ZELIB_API int32_t ReadSettingFileCom(int32_t unit, void* com);
ZELIB_API int32_t ReadSettingFileComTemp(int32_t unit, void* com);
ZELIB_API int32_t WriteSettingFileCom(int32_t unit, const void* com);
ZELIB_API int32_t WriteSettingFileComTemp(int32_t unit, const void* com);
ZELIB_API int32_t ReadSettingFileComEx(int32_t unit, void* com, void* block, int32_t length);
ZELIB_API int32_t ReadSettingFileComTempEx(int32_t unit, void* com, void* block, int32_t length);
ZELIB_API int32_t WriteSettingFileComEx(int32_t unit, const void* com, const void* block,
                                        int32_t length);
ZELIB_API int32_t WriteSettingFileComTempEx(int32_t unit, const void* com, const void* block,
                                            int32_t length);

// Version-2 setting files: the LAN file of a unit ("H<unit>_lan.txt") and the
// power XCH, RS link and I/O module files ("H<unit>_<module>.txt").
ZELIB_API int32_t ReadSettingFileLan(int32_t unit, void* lan);
ZELIB_API int32_t ReadSettingFileLanTemp(int32_t unit, void* lan);
ZELIB_API int32_t WriteSettingFileLan(int32_t unit, const void* lan);
ZELIB_API int32_t WriteSettingFileLanTemp(int32_t unit, const void* lan);
ZELIB_API int32_t ReadSettingFilePowerXCH(int32_t unit, int32_t module, void* record,
                                          void* powerXch);
ZELIB_API int32_t ReadSettingFilePowerXCHTemp(int32_t unit, int32_t module, void* record,
                                              void* powerXch);
ZELIB_API int32_t WriteSettingFilePowerXCH(int32_t unit, int32_t module, const void* record,
                                           const void* powerXch);
ZELIB_API int32_t WriteSettingFilePowerXCHTemp(int32_t unit, int32_t module, const void* record,
                                               const void* powerXch);
ZELIB_API int32_t ReadSettingFileRSLink(int32_t unit, int32_t module, void* record, void* rsLink);
ZELIB_API int32_t ReadSettingFileRSLinkTemp(int32_t unit, int32_t module, void* record,
                                            void* rsLink);
ZELIB_API int32_t WriteSettingFileRSLink(int32_t unit, int32_t module, const void* record,
                                         const void* rsLink);
ZELIB_API int32_t WriteSettingFileRSLinkTemp(int32_t unit, int32_t module, const void* record,
                                             const void* rsLink);
ZELIB_API int32_t ReadSettingFileSebe(int32_t unit, int32_t module, void* record, void* ioHead,
                                      void* inChannels);
ZELIB_API int32_t ReadSettingFileSebeTemp(int32_t unit, int32_t module, void* record, void* ioHead,
                                          void* inChannels);
ZELIB_API int32_t WriteSettingFileSebe(int32_t unit, int32_t module, const void* record,
                                       const void* ioHead, const void* inChannels);
ZELIB_API int32_t WriteSettingFileSebeTemp(int32_t unit, int32_t module, const void* record,
                                           const void* ioHead, const void* inChannels);
ZELIB_API int32_t ReadSettingFileSici(int32_t unit, int32_t module, void* record, void* ioHead,
                                      void* outChannels);
ZELIB_API int32_t ReadSettingFileSiciTemp(int32_t unit, int32_t module, void* record, void* ioHead,
                                          void* outChannels);
ZELIB_API int32_t WriteSettingFileSici(int32_t unit, int32_t module, const void* record,
                                       const void* ioHead, const void* outChannels);
ZELIB_API int32_t WriteSettingFileSiciTemp(int32_t unit, int32_t module, const void* record,
                                           const void* ioHead, const void* outChannels);

// The record part of a module's setting file ("txt"), whatever its class,
// chosen by module type: 5 and 6 power, 10 input I/O, 11 output I/O, 12 RS
// link, 13 power XCH, every other value lowpower. The writer reads the whole
// file with its class's reader (0 when that fails, the file untouched) and
// writes it anew with its class's writer and the caller's record part, so the
// rest of the file comes back in the writer's form (texts cut to their field,
// floats with the writer's decimals, version-1 reserved record lines 0).
ZELIB_API int32_t ReadSettingFileRecord(int32_t unit, int32_t module, int32_t moduleType,
                                        void* record);
ZELIB_API int32_t WriteSettingFileRecord(int32_t unit, int32_t module, int32_t moduleType,
                                         const void* record);

// Removal: 1 when the module's text file ("txt" / "tmp") was deleted. The com
// forms delete the unit's com text file, its raw block file and its LAN file,
// and return 1 when the first two were both deleted.
ZELIB_API int32_t RemoveSettingFile(int32_t unit, int32_t module);
ZELIB_API int32_t RemoveSettingFileTemp(int32_t unit, int32_t module);
ZELIB_API int32_t RemoveSettingFileCom(int32_t unit);
ZELIB_API int32_t RemoveSettingFileComTemp(int32_t unit);

// ---------------------------------------------------------------------------
// Module logs. A module counts time as whole seconds since 2000-01-01
// 00:00:00, with no time zone and no leap seconds.

// Fills local with six numbers: year, month, day, hour, minute, second.
ZELIB_API void ConvCalendarTime2LocalTime(int32_t seconds, int32_t* local);
// The count of a date and time given as ConvCalendarTime2LocalTime fills it.
// The fields are not checked, except that a month outside 1 to 12 gives 0;
// a year before 2000 adds no years. A count below 0 or past 2068-01-19
// 03:14:07, which the 32 bits cannot hold, gives 0.
ZELIB_API int32_t ConvLocalTime2CalendarTime(const int32_t* local);

// Converts the log "<path>.bin" into "<path>.csv" (data) and
// "<path>_alarm.csv" (events), with column headers when the low byte of
// headerFlag is not 0. parameter is the module's parameter record (for the
// I/O modules the head followed by its eight channels). 1 when at least one
// record was converted. A log that ends inside a record gives 0, and both
// outputs hold every line converted before that record. When the log cannot
// be read or an output cannot be written, neither output name is touched.
ZELIB_API int32_t ConvBin2Cvs(const char* path, int32_t moduleType, int32_t headerFlag,
                              const void* parameter);

// Comma-separated column names, units and attributes of a data type (103 to
// 119) into a buffer of 4096 bytes.
ZELIB_API void GetHeader(char* buffer, int32_t moduleType, const void* parameter, int32_t dataType);
ZELIB_API void GetUnit(char* buffer, int32_t moduleType, const void* parameter, int32_t dataType);
ZELIB_API void GetAttribute(char* buffer, int32_t moduleType, const void* parameter,
                            int32_t dataType);

// Big-endian numbers of a module's byte image, the first byte the most
// significant.
ZELIB_API float GetFloat(const void* bytes);
ZELIB_API int32_t GetLong(const void* bytes);
ZELIB_API uint16_t GetWord(const void* bytes);
// A measurement block: bytes 0 and 1 into first and second, the 16-bit length
// L at byte 2 gives count = L / 4 words from byte 4 into words. Returns L + 4.
ZELIB_API int32_t GetMeas(const void* block, uint32_t* words, uint16_t* first, uint16_t* second,
                          int32_t* count);

// Display texts of one value: value text (8 bytes suffice), prefix letter and
// unit, or with the forms without Ex the prefix followed by the unit in one
// buffer (52 bytes suffice). A column the module does not have gives empty
// texts.
ZELIB_API void StrConvLowPowerEx(float value, int32_t dataType, int32_t column, char* valueText,
                                 char* prefixText, char* unitText, int32_t moduleType,
                                 const void* lowpower);
ZELIB_API void StrConvLowPower(float value, int32_t dataType, int32_t column, char* valueText,
                               char* prefixAndUnit, int32_t moduleType, const void* lowpower);
ZELIB_API void StrConvPowerEx(float value, int32_t dataType, int32_t column, char* valueText,
                              char* prefixText, char* unitText, const void* power);
ZELIB_API void StrConvPower(float value, int32_t dataType, int32_t column, char* valueText,
                            char* prefixAndUnit, const void* power);
ZELIB_API void StrConvPowerXCHEx(float value, int32_t dataType, int32_t column, char* valueText,
                                 char* prefixText, char* unitText, const void* powerXch);
ZELIB_API void StrConvPowerXCH(float value, int32_t dataType, int32_t column, char* valueText,
                               char* prefixAndUnit, const void* powerXch);
// By module type: none for the I/O modules, RS link as a power meter.
ZELIB_API void StrConvMeas(float value, int32_t dataType, int32_t column, char* valueText,
                           char* prefixAndUnit, int32_t moduleType, const void* parameter);
