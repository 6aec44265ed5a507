/*
 * Builds, once per process, the Qt application and private home folder that fuzz targets run in.
 * The first call to prepare, root or writeInput creates this environment, and later calls share
 * it. A target calls prepare before each input, so that dialog answers left by the previous one
 * are dropped, and ends the process through fail when a property breaks.
 */
#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzsupport {
namespace {

struct Environment {
  // The variables must be set before QApplication is constructed, because Qt picks its platform
  // plugin there.
  Environment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    home.setAutoRemove(true);
    const QByteArray path = home.path().toLocal8Bit();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/data");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      QDir().mkpath(home.path() + "/runtime");
      QFile::setPermissions(home.path() + "/runtime",
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("XDG_RUNTIME_DIR", path + "/runtime");
    }
    // QApplication keeps using argc and argv after construction, so they must live as long as it
    // does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    dialogs.install();
  }
  QTemporaryDir home;
  std::unique_ptr<QApplication> app;
  testsupport::ScriptedDialogs dialogs;
};

Environment& environment() {
  // Never destroyed: the fuzzer leaves through exit() at any moment, and
  // tearing down Qt from an atexit handler only adds noise to its reports.
  static Environment* env = new Environment;
  return *env;
}

}  // namespace

testsupport::ScriptedDialogs& prepare() {
  Environment& env = environment();
  env.dialogs.clear();
  return env.dialogs;
}

QString root() { return environment().home.path(); }

QString writeInput(const QString& name, const uint8_t* data, size_t size) {
  const QString path = root() + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write the input file");
  // An empty input skips the write, since its pointer may be null; opening with Truncate has
  // already left an empty file.
  if (size != 0 && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                       static_cast<qint64>(size))
    fail("cannot write the input file");
  return path;
}

void fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzsupport
