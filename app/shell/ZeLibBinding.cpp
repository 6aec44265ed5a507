/*
 * Whichever public function is called first loads the library, and the others read the stored
 * outcome from the same record.
 */
#include "app/shell/ZeLibBinding.h"

#include <QFile>

#include <dlfcn.h>

#include <mutex>

#include "platform/Folders.h"

namespace ZeLib {
namespace {

using ConvSJISFunction = void (*)(const char*, char*, int32_t);

struct Binding {
  QString file;
  QString error;
  void* handle = nullptr;
  ConvSJISFunction convSJIS = nullptr;
};

// A failed attempt counts as the one attempt: it is not retried, and each later call sees the same
// error.
Binding& binding() {
  static Binding bound;
  static std::once_flag once;
  std::call_once(once, [] {
    // By absolute path only: never a bare name that the loader would look
    // for along LD_LIBRARY_PATH or the working directory.
    bound.file = platform::libraryPath(QStringLiteral("libZeLib.so"));
    // RTLD_NOW makes an unresolved symbol fail here, not at a later call.
    bound.handle = ::dlopen(QFile::encodeName(bound.file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (bound.handle == nullptr) {
      bound.error = QString::fromLocal8Bit(::dlerror());
      return;
    }
    bound.convSJIS = reinterpret_cast<ConvSJISFunction>(::dlsym(bound.handle, "ConvSJIS"));
    if (bound.convSJIS == nullptr) bound.error = QString::fromLocal8Bit(::dlerror());
  });
  return bound;
}

}  // namespace

bool ConvSJIS(const char* source, char* destination, int32_t size) {
  const Binding& bound = binding();
  // The function pointer is tested, not the handle, because the library may load and still lack
  // the function.
  if (bound.convSJIS == nullptr) return false;
  bound.convSJIS(source, destination, size);
  return true;
}

QString libraryFile() { return binding().file; }
QString bindError() { return binding().error; }

}  // namespace ZeLib
