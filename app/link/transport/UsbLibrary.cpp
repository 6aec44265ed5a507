/*
 * Loads the USB library on first demand and keeps the outcome in one static record, which later
 * calls answer from.
 */
#include "app/link/transport/UsbLibrary.h"

#include <dlfcn.h>

#include "platform/Folders.h"

namespace {

struct Binding {
  bool tried = false;
  bool ok = false;
  UsbLibraryApi api;
  QString error;
};

Binding& binding() {
  static Binding b;
  return b;
}

template <typename Fn>
bool bind(void* handle, const char* name, Fn& fn, QString& error) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn == nullptr) error = QStringLiteral("%1 not found").arg(QLatin1String(name));
  return fn != nullptr;
}

}  // namespace

const UsbLibraryApi* usbLibrary() {
  Binding& b = binding();
  if (b.tried) return b.ok ? &b.api : nullptr;
  // Set before the load, so a failure is final too: later calls return nullptr without another
  // dlopen.
  b.tried = true;
  const QString path = platform::libraryPath(QStringLiteral("libZeUsbB.so"));
  void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    b.error = why != nullptr ? QString::fromLocal8Bit(why) : path;
    return nullptr;
  }
  UsbLibraryApi& a = b.api;
  // The chain stops at the first missing name, which is the one the error text gives. Pointers
  // bound before it stay set, but ok is false and the table is not handed out.
  b.ok = bind(handle, "InitUSBDll", a.InitUSBDll, b.error) &&
         bind(handle, "EndUSBDll", a.EndUSBDll, b.error) &&
         bind(handle, "InitUSBPort", a.InitUSBPort, b.error) &&
         bind(handle, "USBPacket", a.USBPacket, b.error) &&
         bind(handle, "USBPacketVormello", a.USBPacketVormello, b.error) &&
         bind(handle, "CheckUSBPacket", a.CheckUSBPacket, b.error) &&
         bind(handle, "GetZeUsbBDLLVersion", a.GetZeUsbBDLLVersion, b.error) &&
         bind(handle, "SetUSBMessagePump", a.SetUSBMessagePump, b.error);
  // The library stays loaded for the life of the process.
  return b.ok ? &b.api : nullptr;
}

QString usbLibraryError() {
  // Runs the load if nobody has yet, so the text is valid even on a first call; it is empty after
  // success.
  usbLibrary();
  return binding().error;
}
