// KorvexLink: editor and remote control for the Korvex loudspeaker processors.
#include <QApplication>
#include <QDir>

#include "app/KorvexLink.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  korvex::CKorvexLinkApp app;
  app.Start(QDir::current());
  return QApplication::exec();
}
