// Every GUI test program runs with a home folder of its own, made when its QApplication starts
// and removed when the program ends, and with a runtime folder of its own. Settings (the last
// address, recent files, the password rules), the documents and the application-data folders
// all resolve below the home, so a test never reads or writes the settings or files of the user
// running it, and two test runs at the same time never see each other's settings. Programs a
// test starts inherit the same folders.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void SetFolderVariable(const char* name, const QString& path) {
  if (!QDir().mkpath(path) || !qputenv(name, QFile::encodeName(path))) {
    std::fprintf(stderr, "cannot set %s to the test's own folder %s\n", name, qPrintable(path));
    std::abort();
  }
}

// Qt looks up the runtime folder while the application object is being made, before the
// startup function below runs, and without XDG_RUNTIME_DIR it makes "runtime-USER" in the
// temporary folder and leaves it there. The program gets a private one of its own before main
// starts, removed when the program ends.
struct RuntimeFolder {
  RuntimeFolder() {
    if (!folder.isValid() || !qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()))) {
      std::fprintf(stderr, "cannot make the test's runtime folder: %s\n",
                   qPrintable(folder.errorString()));
      std::abort();
    }
  }
  QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/korvex-gui-runtime-XXXXXX")};
};
const RuntimeFolder runtimeFolder;

void UseIsolatedUserHome() {
  // Lives until the program exits; its folder goes with it.
  static const auto home =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvex-gui-test-XXXXXX"));
  if (!home->isValid()) {
    std::fprintf(stderr, "cannot make the test's home folder: %s\n",
                 qPrintable(home->errorString()));
    std::abort();
  }
  const QDir root(home->path());
  SetFolderVariable("HOME", root.path());
  SetFolderVariable("XDG_CONFIG_HOME", root.filePath(QStringLiteral(".config")));
  SetFolderVariable("XDG_DATA_HOME", root.filePath(QStringLiteral(".local/share")));
  SetFolderVariable("XDG_CACHE_HOME", root.filePath(QStringLiteral(".cache")));
  SetFolderVariable("XDG_STATE_HOME", root.filePath(QStringLiteral(".local/state")));
  // The settings' folders are fixed once per program; set them outright in case anything
  // made a settings object before this ran.
  const QString config = root.filePath(QStringLiteral(".config"));
  const QString system = root.filePath(QStringLiteral("system-config"));
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, config);
    QSettings::setPath(format, QSettings::SystemScope, system);
  }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(UseIsolatedUserHome)
