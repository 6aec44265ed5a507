#pragma once
// Defining a module's globals and putting them back, from one list. The
// module's globals source names every global once, with its start value:
//
//   #define FILES_GLOBALS(X) X(FileJobFileNo, -1) X(SaveKind) ...
//   FILES_GLOBALS(TELVYRA_DEFINE_GLOBAL)
//   void resetFilesState() { FILES_GLOBALS(TELVYRA_RESET_GLOBAL) }
//
// so that a reset gives exactly the values the program starts with. An entry
// without a value starts value-initialised (zero, empty, no object). The type
// of each global is that of its extern declaration in the module's globals
// header; a declared global left out of the list has no definition, so a
// program that uses it does not link.
#define TELVYRA_DEFINE_GLOBAL(name, ...) decltype(name) name{__VA_ARGS__};
#define TELVYRA_RESET_GLOBAL(name, ...) name = decltype(name){__VA_ARGS__};
