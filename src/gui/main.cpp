// KorvexLink: editor and remote control for the Korvex loudspeaker processors.
#include <QApplication>
#include <QIcon>
#include <QTextStream>
#include <iostream>

#include "KorvexVersion.h"
#include "app/KorvexLink.h"
#include "app/StartOptions.h"
#include "app/StartPdfExport.h"

namespace {

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  return arguments;
}

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("KorvexLink"));
  QApplication::setApplicationVersion(QString::fromLatin1(korvex::kKorvexVersion));
  // Desktops match the windows to the installed desktop entry and icon by this name.
  QApplication::setDesktopFileName(QStringLiteral("org.korvexlink.KorvexLink"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/KorvexLink.png")));
}

// The export draws no window: it needs no display unless the caller picked a platform.
int ExportPdf(int argc, char* argv[], const korvex::StartOptions& options) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  NameApplication();
  return korvex::ExportPdfAtStart(options, std::cerr);
}

int Run(int argc, char* argv[], const korvex::StartOptions& options) {
  QApplication application(argc, argv);
  NameApplication();
  korvex::CKorvexLinkApp app;
  app.Start(korvex::UserFolders::Standard(), options);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Parsed before QApplication exists, so that --help, --version and usage errors need no display.
  const korvex::ParsedStart start = korvex::ParseStartOptions(Arguments(argc, argv));
  switch (start.action) {
    case korvex::StartAction::Help:
    case korvex::StartAction::Version:
      QTextStream(stdout) << start.text;
      return korvex::kExitOk;
    case korvex::StartAction::UsageError:
      QTextStream(stderr) << start.text;
      return korvex::kExitUsage;
    case korvex::StartAction::ExportPdf:
      return ExportPdf(argc, argv, start.options);
    case korvex::StartAction::Run:
      break;
  }
  return Run(argc, argv, start.options);
}
