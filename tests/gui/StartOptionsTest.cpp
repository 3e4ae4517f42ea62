// The desktop application's start options: the parser on tables of command lines, and the
// program itself for the outcomes that end it at once (help, version, usage errors).
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/StartOptions.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"

using namespace korvex;

namespace {

// Table value meaning options.link must be empty.
constexpr int kNoLink = -1;
// Table value for an empty options.slot: value_or turns an empty slot into it, and 0 lies outside
// the accepted 1 to 30.
constexpr int kNoSlot = 0;

// Builds the argument list as the parser sees it, program name first, then the line split on
// single spaces, so no table value can hold a space.
QStringList Args(const QString& line) {
  QStringList arguments{QStringLiteral("KorvexLink")};
  // An empty line adds nothing; splitting it would add one empty argument.
  if (!line.isEmpty()) {
    arguments += line.split(QLatin1Char(' '));
  }
  return arguments;
}

}  // namespace

class StartOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void acceptedCommandLines_data();
  void acceptedCommandLines();
  void usageErrors_data();
  void usageErrors();
  void helpAndVersionWinOverTheRest_data();
  void helpAndVersionWinOverTheRest();
  void programExitsWithoutADisplay_data();
  void programExitsWithoutADisplay();
  void exportWritesAPdfWithoutADisplay();

 private:
  // Runs KorvexLink with `arguments` where no display and no Qt platform are set.
  static void RunWithoutDisplay(QProcess& program, const QStringList& arguments);
};

// Runs the built program as its own process, so its exit code and both output streams can be
// checked.
void StartOptionsTest::RunWithoutDisplay(QProcess& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these removed, opening any window would fail, which shows these outcomes never touch a
  // window system.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QLatin1String(name));
  }
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(KORVEXLINK_PATH), arguments);
  // Up to a minute to finish, and it must have exited by itself, not crashed.
  QVERIFY(program.waitForFinished(60000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

void StartOptionsTest::acceptedCommandLines_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("action");
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("link");
  QTest::addColumn<QString>("portName");
  QTest::addColumn<QString>("address");
  QTest::addColumn<int>("deviceId");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("pdf");
  QTest::addColumn<int>("slot");

  const int run = int(StartAction::Run);
  const int k48 = int(ScreenModel::k4x8);
  const int serial = int(ConnectChoice::Serial);
  const int network = int(ConnectChoice::Network);
  // The first row shows the defaults: 4x8 model, no link, device id 1, no file, no PDF, no slot.
  QTest::newRow("nothing: 4x8 screen unlinked") << "" << run << k48 << kNoLink << ""
                                                << "" << 1 << ""
                                                << "" << kNoSlot;
  // The one argument that is not an option becomes the program file.
  QTest::newRow("model and file") << "--model 24 live.dia24" << run << int(ScreenModel::k2x4)
                                  << kNoLink << ""
                                  << "" << 1 << "live.dia24"
                                  << "" << kNoSlot;
  // A single dash works like two, and a value may follow "=" in the same argument.
  QTest::newRow("single dash and = forms")
      << "-model=36" << run << int(ScreenModel::k3x6) << kNoLink << ""
      << "" << 1 << ""
      << "" << kNoSlot;
  // --host makes a network link; the port name stays empty and the address keeps its port text.
  QTest::newRow("host with port, file")
      << "--host 127.0.0.1:4000 show.dia1" << run << k48 << network << ""
      << "127.0.0.1:4000" << 1 << "show.dia1"
      << "" << kNoSlot;
  QTest::newRow("host name") << "--host processor.local:9000" << run << k48 << network << ""
                             << "processor.local:9000" << 1 << ""
                             << "" << kNoSlot;
  // The port may be left out of the address.
  QTest::newRow("host without port") << "--host=10.10.100.254" << run << k48 << network << ""
                                     << "10.10.100.254" << 1 << ""
                                     << "" << kNoSlot;
  // Options and the file may come in any order; --id sets the serial link's device id.
  QTest::newRow("serial with device id, file first")
      << "club.dia26 --model 26 --port /dev/ttyUSB0 --id 250" << run << int(ScreenModel::k2x6)
      << serial << "/dev/ttyUSB0"
      << "" << 250 << "club.dia26"
      << "" << kNoSlot;
  QTest::newRow("virtual processor")
      << "--virtual-processor --id 1" << run << k48 << int(ConnectChoice::VirtualProcessor) << ""
      << "" << 1 << ""
      << "" << kNoSlot;
  // Qt's own options and their values are neither errors nor taken as the program file; only
  // a.dia1 is.
  QTest::newRow("Qt's own options are left to QApplication")
      << "-platform offscreen -style Fusion -reverse a.dia1" << run << k48 << kNoLink << ""
      << "" << 1 << "a.dia1"
      << "" << kNoSlot;
  // --export-pdf changes the action and takes the PDF name as its value.
  QTest::newRow("export of a program")
      << "--export-pdf out.pdf a.dia1" << int(StartAction::ExportPdf) << k48 << kNoLink << ""
      << "" << 1 << "a.dia1"
      << "out.pdf" << kNoSlot;
  // --slot needs --export-pdf and accepts 1 to 30, so 30 is the highest.
  QTest::newRow("export of a bank slot")
      << "--export-pdf out.pdf --model 24 --slot 30 all.dat24" << int(StartAction::ExportPdf)
      << int(ScreenModel::k2x4) << kNoLink << ""
      << "" << 1 << "all.dat24"
      << "out.pdf" << 30;
}

void StartOptionsTest::acceptedCommandLines() {
  QFETCH(QString, line);
  QFETCH(int, action);
  QFETCH(int, model);
  QFETCH(int, link);
  QFETCH(QString, portName);
  QFETCH(QString, address);
  QFETCH(int, deviceId);
  QFETCH(QString, file);
  QFETCH(QString, pdf);
  QFETCH(int, slot);

  const ParsedStart parsed = ParseStartOptions(Args(line));
  // Success leaves the text empty; otherwise it is printed as the failure.
  QVERIFY2(parsed.text.isEmpty(), qPrintable(parsed.text));
  QCOMPARE(int(parsed.action), action);
  const StartOptions& options = parsed.options;
  QCOMPARE(int(options.model), model);
  // Link details are compared only when a link was parsed.
  QCOMPARE(options.link.has_value(), link != kNoLink);
  if (options.link) {
    QCOMPARE(int(options.link->choice), link);
    QCOMPARE(options.link->portName, portName);
    QCOMPARE(options.link->address, address);
    QCOMPARE(options.link->deviceId, deviceId);
  }
  QCOMPARE(options.programFile, file);
  QCOMPARE(options.exportPdf, pdf);
  // An empty slot compares as kNoSlot.
  QCOMPARE(options.slot.value_or(kNoSlot), slot);
}

void StartOptionsTest::usageErrors_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("reason");

  // reason only has to appear in the first line of the error text, so some rows give just its
  // start, as "--id must be 1" does for the full range message.
  QTest::newRow("unknown option") << "--bogus"
                                  << "Unknown option 'bogus'";
  QTest::newRow("value missing at the end") << "--port"
                                            << "Missing value after '--port'";
  QTest::newRow("unknown model") << "--model 48x"
                                 << "--model must be 24, 26, 36 or 48";
  // Only one of --host, --port and --virtual-processor may be given.
  QTest::newRow("two links") << "--host 127.0.0.1 --port /dev/ttyUSB0"
                             << "choose one link: --host, --port or --virtual-processor";
  QTest::newRow("network and virtual") << "--virtual-processor --host 127.0.0.1"
                                       << "choose one link";
  // Device ids run from 1 to 250; 0 and 251 lie just outside.
  QTest::newRow("device id 0") << "--port /dev/ttyS0 --id 0"
                               << "--id must be 1 to 250";
  QTest::newRow("device id 251") << "--port /dev/ttyS0 --id 251"
                                 << "--id must be 1 to 250";
  QTest::newRow("device id not a number") << "--port /dev/ttyS0 --id x1"
                                          << "--id must be 1";
  QTest::newRow("device id without a link") << "--id 3"
                                            << "--id needs a link";
  // "--port=" gives an empty value, an error apart from a value missing at the end of the line.
  QTest::newRow("empty serial path") << "--port="
                                     << "--port needs the path";
  // Port 0 and port 65536 lie just outside 1 to 65535; the two rows match different parts of the
  // same message.
  QTest::newRow("port 0") << "--host 127.0.0.1:0"
                          << "--host must be ADDRESS or ADDRESS:PORT";
  QTest::newRow("port 65536") << "--host 127.0.0.1:65536"
                              << "port 1 to 65535)";
  // 300 cannot be an IPv4 octet.
  QTest::newRow("not an address") << "--host 10.0.0.300"
                                  << "--host must be";
  QTest::newRow("port not a number") << "--host 127.0.0.1:80a"
                                     << "--host must be";
  QTest::newRow("empty port") << "--host 127.0.0.1:"
                              << "--host must be";
  QTest::newRow("no address") << "--host :8899"
                              << "--host must be";
  // The model is checked against the link: only 4x8 allows a network link.
  QTest::newRow("network on the 2x4 family")
      << "--model 24 --host 127.0.0.1"
      << "only the 4x8 family (--model 48) has a network link";
  // A second non-option argument is refused, and both are echoed.
  QTest::newRow("two files") << "a.dia1 b.dia1"
                             << "one file at most, got: a.dia1 b.dia1";
  QTest::newRow("export without a file") << "--export-pdf out.pdf"
                                         << "--export-pdf needs the program or bank file";
  QTest::newRow("export with a link") << "--export-pdf out.pdf --virtual-processor a.dia1"
                                      << "--export-pdf works on a file; it takes no link";
  QTest::newRow("export to no name") << "--export-pdf= a.dia1"
                                     << "--export-pdf needs the name";
  // --slot without --export-pdf is an error even with a file.
  QTest::newRow("slot without export") << "--slot 3 all.add"
                                       << "--slot belongs to --export-pdf";
  QTest::newRow("slot 0") << "--export-pdf o.pdf --slot 0 all.add"
                          << "--slot must be 1 to 30";
  QTest::newRow("slot 31") << "--export-pdf o.pdf --slot 31 all.add"
                           << "--slot must be 1 to 30";
}

void StartOptionsTest::usageErrors() {
  QFETCH(QString, line);
  QFETCH(QString, reason);
  const ParsedStart parsed = ParseStartOptions(Args(line));
  // A usage error carries the text: a reason line starting with the program name, then the usage.
  QCOMPARE(int(parsed.action), int(StartAction::UsageError));
  QVERIFY2(parsed.text.startsWith(QStringLiteral("KorvexLink: ")), qPrintable(parsed.text));
  // Only the first line is searched, so a reason that also appears in the usage text cannot pass
  // by accident.
  QVERIFY2(parsed.text.section(QLatin1Char('\n'), 0, 0).contains(reason), qPrintable(parsed.text));
  // The usage follows after a newline and starts with the model choices.
  QVERIFY(parsed.text.contains(QStringLiteral("\nUsage: KorvexLink [--model 24|26|36|48]")));
}

void StartOptionsTest::helpAndVersionWinOverTheRest_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("start");

  const int help = int(StartAction::Help);
  const int version = int(StartAction::Version);
  QTest::newRow("--help") << "--help" << help << "Usage: KorvexLink";
  // Help wins even over an invalid model, and -? works like -h; version likewise wins over two
  // links.
  QTest::newRow("-h with a bad model") << "--model 99 -h" << help << "Usage: KorvexLink";
  QTest::newRow("-? with a file") << "a.dia1 -?" << help << "Usage: KorvexLink";
  // Only the start of the version text is checked.
  QTest::newRow("--version") << "--version" << version << "KorvexLink 0.";
  QTest::newRow("-v with two links") << "--port /dev/x --host y -v" << version << "KorvexLink 0.";
}

void StartOptionsTest::helpAndVersionWinOverTheRest() {
  QFETCH(QString, line);
  QFETCH(int, action);
  QFETCH(QString, start);
  const ParsedStart parsed = ParseStartOptions(Args(line));
  QCOMPARE(int(parsed.action), action);
  QVERIFY2(parsed.text.startsWith(start), qPrintable(parsed.text));
  if (parsed.action == StartAction::Help) {
    // Each option must start an indented help line, with two spaces before it and one after.
    for (const char* option : {"--model", "--host", "--port", "--virtual-processor", "--id",
                               "--export-pdf", "--slot", "--help", "--version"}) {
      QVERIFY2(parsed.text.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(option))), option);
    }
    // Every help line fits in 80 columns.
    for (const QString& textLine : parsed.text.split(QLatin1Char('\n'))) {
      QVERIFY2(textLine.size() <= 80, qPrintable(textLine));
    }
  }
}

void StartOptionsTest::programExitsWithoutADisplay_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("err");

  // An empty expected text means that stream must stay empty.
  QTest::newRow("help") << "--help" << kExitOk << "Usage: KorvexLink"
                        << "";
  QTest::newRow("version") << "--version" << kExitOk << "KorvexLink 0."
                           << "";
  // A usage error exits with kExitUsage and writes only to standard error.
  QTest::newRow("bad option") << "--colour red" << kExitUsage << ""
                              << "KorvexLink: Unknown option 'colour'.";
  QTest::newRow("bad value") << "--model 12" << kExitUsage << ""
                             << "KorvexLink: --model must be 24, 26, 36 or 48";
  // A file that cannot be read gives kExitFailure; only the path and the colon starting the
  // message are fixed.
  QTest::newRow("export of a file that is not there")
      << "--export-pdf /nonexistent/out.pdf /nonexistent/in.dia1" << kExitFailure << ""
      << "KorvexLink: /nonexistent/in.dia1: ";
}

// The program answers these before any window system is touched: no display, no platform.
void StartOptionsTest::programExitsWithoutADisplay() {
  QFETCH(QString, line);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  QProcess program;
  // QProcess takes the program separately, so the line is split without a program name.
  RunWithoutDisplay(program, line.split(QLatin1Char(' ')));
  QCOMPARE(program.exitCode(), exitCode);
  const QString standardOut = QString::fromLocal8Bit(program.readAllStandardOutput());
  const QString standardErr = QString::fromLocal8Bit(program.readAllStandardError());
  // Standard output must start with out; standard error only has to contain err.
  QVERIFY2(out.isEmpty() ? standardOut.isEmpty() : standardOut.startsWith(out),
           qPrintable(standardOut));
  QVERIFY2(err.isEmpty() ? standardErr.isEmpty() : standardErr.contains(err),
           qPrintable(standardErr));
  // Usage errors also print the usage on standard error.
  if (exitCode == kExitUsage) {
    QVERIFY(standardErr.contains(QStringLiteral("Usage: KorvexLink")));
  }
}

// The export start reaches the data view's PDF export: a real program file becomes a PDF.
void StartOptionsTest::exportWritesAPdfWithoutADisplay() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  CKorvexLinkDoc document;
  // Names output index 1, so the program differs from a new one.
  document.Data().GetOutput(1).SetName("Exported");
  // The .dia24 name matches the --model 24 passed below.
  const QString program = dir.filePath(QStringLiteral("show.dia24"));
  QVERIFY(DocumentFiles::SaveProgram(document, program.toStdString()));
  const QString pdf = dir.filePath(QStringLiteral("show.pdf"));

  QProcess run;
  RunWithoutDisplay(run, {QStringLiteral("--export-pdf"), pdf, QStringLiteral("--model"),
                          QStringLiteral("24"), program});
  // On failure the program's standard error is shown.
  QVERIFY2(run.exitCode() == kExitOk, run.readAllStandardError().constData());
  QFile written(pdf);
  QVERIFY(written.open(QIODevice::ReadOnly));
  // A PDF file begins with "%PDF-", so these five bytes show a PDF was written.
  QCOMPARE(written.read(5), QByteArray("%PDF-"));
}

QTEST_MAIN(StartOptionsTest)
#include "StartOptionsTest.moc"
