// KorvexLink: editor and remote control for the Korvex loudspeaker processors.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "app/KorvexLink.h"
#include "screens/ScreenController.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KorvexLink"));

  QCommandLineParser options;
  options.setApplicationDescription(
      QStringLiteral("Editor and remote control for Korvex loudspeaker processors."));
  options.addHelpOption();
  const QCommandLineOption virtualProcessor(
      QStringLiteral("virtual-processor"),
      QStringLiteral("Connect to the built-in virtual processor at start."));
  options.addOption(virtualProcessor);
  options.process(application);

  korvex::CKorvexLinkApp app;
  app.Start(korvex::UserFolders::Standard());
  if (options.isSet(virtualProcessor)) {
    if (auto* controller = app.Controller()) {
      korvex::ConnectSettings settings;
      settings.choice = korvex::ConnectChoice::VirtualProcessor;
      controller->Connect(settings);
    }
  }
  return QApplication::exec();
}
