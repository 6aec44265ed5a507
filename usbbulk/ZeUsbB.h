#pragma once
// Public C interface of ZeUsbB, the USB bulk transport library.
//
// The library finds the instrument's USB devices, keeps one worker thread that
// does every read and write on the device, and runs command transactions that
// a caller starts, polls and aborts. Beside them it offers thin file functions
// on single pipes of a device.
//
// Conventions of every export:
// - Flags are 16-bit values; true is any nonzero value, callers pass -1.
// - Control functions return 1 for success and 0 for failure; a transaction's
//   state reaches the caller through a variable of the caller.
// - Product ids are 16-bit, serial numbers 32-bit; 0 means "any" where a
//   function looks a device up.
// - Pipe handles are 32-bit numbers; -1 is the invalid handle.
#include <cstdint>

#define ZEUSBB_API extern "C" __attribute__((visibility("default")))

// ---- Device lookup and information ----------------------------------------

// One entry of the device list, 272 bytes, little-endian:
//   offset   0, 260 bytes: device path, zero-ended, letter case unchanged
//   offset 260,   4 bytes: valid, 1 when the entry holds a device, 0 when free
//   offset 264,   2 bytes: vendor id
//   offset 266,   2 bytes: product id
//   offset 268,   4 bytes: serial number
inline constexpr int32_t ZeUsbBDeviceEntrySize = 272;
inline constexpr int32_t ZeUsbBDeviceListCount = 128;
inline constexpr int32_t ZeUsbBDeviceListSize = ZeUsbBDeviceEntrySize * ZeUsbBDeviceListCount;

// Lists the matching devices (product id and serial, 0 = any) into `list`,
// which must hold 128 entries (34,816 bytes); all 128 entries are written.
// Returns the number of matching devices; the first 128 stand in the list.
ZEUSBB_API int32_t MakeUSBList(uint16_t productId, uint32_t serial, uint8_t* list);

// The system version the lookup works for, major x 256 + minor. This platform
// reports the fixed version 10.0 (2560), which selects the lookup that
// matches device paths as text.
ZEUSBB_API int32_t GetWinVersion();

// The library's version number, 2201.
ZEUSBB_API int32_t GetZeUsbBDLLVersion();

// ---- Worker and command transactions --------------------------------------

// Transaction states written into the caller's state variable.
inline constexpr int16_t ZeUsbBStatePending = -1;
inline constexpr int16_t ZeUsbBStateFailed = 0;
inline constexpr int16_t ZeUsbBStateComplete = 1;
inline constexpr int16_t ZeUsbBStateAbort = 2;
inline constexpr int16_t ZeUsbBStateAbort2 = 3;
inline constexpr int16_t ZeUsbBStateIoError = 4;
inline constexpr int16_t ZeUsbBStateError2 = 10;
inline constexpr int16_t ZeUsbBStateError4 = 13;

// The reply buffer given to CheckUSBPacket must hold at least this many bytes.
inline constexpr int32_t ZeUsbBReplySize = 65536;

// Starts the worker thread (multiPortMode 0 = single-port mode, in which the
// first device found serves every transfer). Returns 1 once the worker runs,
// 0 when it already runs or cannot be started.
ZEUSBB_API int32_t InitUSBDll(int16_t multiPortMode);

// Ends the worker and closes every port; 0 when it closed a port record, else
// nonzero.
ZEUSBB_API int32_t EndUSBDll();

// Multi-port mode: takes 32 entries of 8 bytes (256 bytes, little-endian:
// product id 16-bit, 2 unused bytes, serial 32-bit; product id 0 = entry
// unused) and returns 1. Single-port mode: returns 0 and does nothing.
ZEUSBB_API int32_t InitUSBPort(const uint8_t* portConfig);

// Starts a text transfer of `command` (zero-ended bytes, at most 1023) to the
// device of productId and serial (0, 0: port 0 in single-port mode).
// expectBlock: the reply ends with a data block (0x88 0x88, two bytes, CR LF).
// Returns 1 when the transfer was started (or has already ended); 0 when no
// open port matches (state 4) or the command is refused (state 0).
ZEUSBB_API int32_t USBPacket(uint16_t productId, uint32_t serial, const char* command,
                             int16_t expectBlock);

// As USBPacket on product id 0 and serial 0, with the transfer mode given:
// binary (completes on 0x88 0x88, or on expectedLength bytes with byLength;
// forces keepTail), keepTail (keep the closing CR LF of a text reply).
ZEUSBB_API int32_t USBPacketVormello(const char* command, int16_t expectBlock, int16_t binary,
                                     uint32_t expectedLength, int16_t keepTail, int16_t byLength);

// Polls the transfer. Returns 0 while it runs; 1 once it has ended, with the
// state written into *state, the reply (up to 65,536 bytes) copied into
// `buffer` and its length into *count. To abort, write 2 or 3 into *state
// before the call: the call then returns 1 after the device's pipes were
// closed and opened again, and *state keeps the value passed.
ZEUSBB_API int32_t CheckUSBPacket(uint8_t* buffer, int32_t* count, int16_t* state);

// Installs the function that runs the caller's pending window events while a
// library call waits (InitUSBDll, USBPacket, USBPacketVormello, InitUSBPort,
// the abort in CheckUSBPacket, EndUSBDll). It is called on the caller's
// thread about every millisecond of such a wait; without one (nullptr) the
// library only sleeps. It must not start another transfer. Returns 1.
ZEUSBB_API int32_t SetUSBMessagePump(void (*pump)(void));

// ---- Pipe file functions ---------------------------------------------------
// A pipe is one endpoint of the device: pipe k is the k-th endpoint of its
// interface. A pipe number the device has no endpoint for opens, but every
// read and write on it fails. Failures also leave the reason in errno; an
// overlapped read that still runs leaves EINPROGRESS.

// Opens pipe `pipe` of the device (product id, serial; 0 = any) for blocking
// reads and writes. Returns the handle, or -1 when no device matches or the
// pipe cannot be opened.
ZEUSBB_API int32_t OpenUSBBulkFile(int32_t pipe, uint16_t productId, uint32_t serial);

// As OpenUSBBulkFile, for overlapped reads (ReadUSBBulkAsync).
ZEUSBB_API int32_t OpenUSBBulkFileAsync(int32_t pipe, uint16_t productId, uint32_t serial);

// Cancels pending reads of the handle and closes it; 1 on success, 0 for an
// unknown handle.
ZEUSBB_API int32_t CloseHandleAsync(int32_t handle);

// One blocking read of up to `length` bytes; 1 on success with *countRead set.
ZEUSBB_API int32_t ReadUSBBulk(int32_t handle, uint8_t* buffer, uint32_t length,
                               uint32_t* countRead);

// Starts one overlapped read of up to `length` bytes into `buffer`. Returns 1
// with *countRead when it completed at once; 0 with errno EINPROGRESS while it
// runs on (the bytes land in `buffer` when GetOverlappedResultAsync reports
// the end; the buffer must stay valid until then); 0 on failure.
ZEUSBB_API int32_t ReadUSBBulkAsync(int32_t handle, uint8_t* buffer, uint32_t length,
                                    uint32_t* countRead);

// One blocking write; 1 on success with *countWritten set.
ZEUSBB_API int32_t WriteUSBBulk(int32_t handle, const uint8_t* buffer, uint32_t length,
                                uint32_t* countWritten);

// The result of the overlapped read of the handle, without waiting: 1 with
// *countTransferred once it has ended, 0 with errno EINPROGRESS while it runs,
// 0 on failure.
ZEUSBB_API int32_t GetOverlappedResultAsync(int32_t handle, uint32_t* countTransferred);

// Opens the library's one "Ex" pipe (remembered with its product id and
// serial for ReadUSBBulkEx). Returns 1 at once when it is already open; 0 when
// no device matches or the pipe cannot be opened.
ZEUSBB_API int32_t OpenUSBBulkFileEx(int32_t pipe, uint16_t productId, uint32_t serial);

// Cancels the pending read of the Ex pipe and closes it; 1 when none was open.
ZEUSBB_API int32_t CloseHandleEx();

// Reads the Ex pipe without blocking, opening it as needed: 1 = bytes read
// into `buffer` (*countRead), -1 = read pending (call again), 0 = error.
ZEUSBB_API int32_t ReadUSBBulkEx(uint8_t* buffer, uint32_t length, uint32_t* countRead);
