#pragma once
// The program's binding of ZeLib: libZeLib.so is loaded by its absolute path
// from the program's own folder at the first call and its functions are
// looked up by name, once; both stay bound for the rest of the run.
#include <QString>

#include <cstdint>

namespace ZeLib {

// ZeLib's bounded copy: clears size bytes of destination and copies at most
// size - 1 bytes of source. False when the library or the function could not
// be bound (nothing is written then).
bool ConvSJIS(const char* source, char* destination, int32_t size);

// The file the binding loads, and why it failed (empty while it has not).
QString libraryFile();
QString bindError();

}  // namespace ZeLib
