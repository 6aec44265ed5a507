/*
 * Builds each path anew on every call, from the environment or the executable's location. The data
 * and configuration folders share xdgFolder, with its fallback under the home folder, while
 * libraryPath starts from programFolder. Only dataFolder creates anything on disk.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace platform {
namespace {

QString homeFolder() { return QDir::homePath(); }

// An XDG variable counts only when it holds an absolute path.
QString xdgFolder(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  return QDir::cleanPath(fallback);
}

}  // namespace

QString programFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // Without an application object (library tests), ask the kernel.
  char buffer[4096];
  // readlink adds no terminating zero, so the text is taken by its length n; an error (-1) or an
  // empty result falls back to the current folder.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return QDir::currentPath();
  return QFileInfo(QString::fromLocal8Bit(buffer, static_cast<int>(n))).absolutePath();
}

QString dataFolder() {
  const QString folder =
      xdgFolder("XDG_DATA_HOME", homeFolder() + QStringLiteral("/.local/share")) +
      QStringLiteral("/Telvyra");
  QDir().mkpath(folder);
  return folder;
}

QString configFolder() {
  return xdgFolder("XDG_CONFIG_HOME", homeFolder() + QStringLiteral("/.config"));
}

QString libraryPath(const QString& fileName) {
  // From /opt/t/bin, x.so is looked for as /opt/t/lib/x.so; failing that, /opt/t/bin/x.so is
  // returned without a check.
  const QString beside =
      QDir(programFolder()).absoluteFilePath(QStringLiteral("../lib/") + fileName);
  if (QFileInfo::exists(beside)) return QDir::cleanPath(beside);
  return QDir(programFolder()).absoluteFilePath(fileName);
}

}  // namespace platform
