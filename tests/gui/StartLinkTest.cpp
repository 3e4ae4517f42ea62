// The application started with link options and a program file, against korvexlink-sim over
// loopback TCP and a pty and against the built-in virtual processor: the screen links as the
// connect dialog would, the file goes to the processor after the connect read-back, and a failed
// link leaves the screen unlinked with the file open.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "SimServer.h"
#include "SimStateFile.h"
#include "app/KorvexLink.h"
#include "app/StartOptions.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"
#include "screens/ScreenController.h"

using namespace korvex;

namespace {

// Upper bound for a link to come up and the file to reach the processor; the failed-link test also
// waits this long for the dialog's message.
constexpr int kLinkTimeoutMs = 30000;
// Output index whose name the test file changes, so the name found after the read-back tells the
// file's values from the processor's.
constexpr int kOutputWithFileName = 2;
// Both names are compared after Trimmed, so they must not end in spaces or NULs themselves.
const std::string kProgramName = "StartFile";
const std::string kOutputName = "FileOut";

std::string Trimmed(std::string text) {
  // Erases trailing spaces and NUL bytes. The two-argument std::string keeps the NUL, which a
  // plain literal would end at. When every character is trimmed, find_last_not_of gives npos, npos
  // + 1 wraps to 0, and the result is empty.
  text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
  return text;
}

std::string OutputName(const SimProgram& program, int output) {
  // output must be a valid index into program.outputs, since operator[] checks no bounds.
  const auto& payload = program.outputs[static_cast<std::size_t>(output)];
  // The name is the kNameSize bytes from layout::kOutName in the output's payload, with its
  // right-hand padding trimmed.
  return Trimmed(std::string(payload.begin() + layout::kOutName,
                             payload.begin() + layout::kOutName + layout::kNameSize));
}

// A loopback port nothing listens on: bound once, then released.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // sin_port stays zero from the value-initialisation, so bind lets the kernel choose a free
  // loopback port, which getsockname then reads back into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Any socket call failing gives -1; the caller requires a positive port.
    return -1;
  }
  ::close(fd);
  // The port comes back in network byte order. Once the socket is closed nothing listens on it, so
  // a connect there is refused instead of hanging.
  return ntohs(address.sin_port);
}

// korvexlink-sim as a process; its state file shows what the processor ended up with.
class SimProcess {
 public:
  // stateFile_ goes to the simulator with --state and is read back by Stop.
  explicit SimProcess(const QString& stateFile) : stateFile_(stateFile) {}
  // Also ends a simulator left running by a failed test; after an explicit Stop the process is no
  // longer running and this does nothing.
  ~SimProcess() { Stop(); }

  // Starts with `arguments` and returns the first line it prints ("listening ..." / "pty ...").
  QString Start(const QStringList& arguments) {
    process_.start(QStringLiteral(KORVEXLINK_SIM_PATH),
                   arguments + QStringList{QStringLiteral("--state"), stateFile_});
    // An empty result makes the caller's prefix check fail.
    if (!process_.waitForStarted(10000)) {
      return {};
    }
    // Polls in 100 ms slices, about ten seconds at most, until a whole line is buffered; if none
    // arrives, readLine yields empty text.
    for (int wait = 0; wait < 100 && !process_.canReadLine(); ++wait) {
      process_.waitForReadyRead(100);
    }
    return QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  // Ends it with SIGTERM (it saves its state) and reads the state back.
  std::optional<SimDeviceState> Stop() {
    // Never started or already stopped: there is no state to read.
    if (process_.state() == QProcess::NotRunning) {
      return std::nullopt;
    }
    process_.terminate();
    // If SIGTERM is not obeyed within ten seconds the process is killed; it then saved nothing, so
    // no state is returned.
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(10000);
      return std::nullopt;
    }
    std::string error;
    // The error text is dropped; a failed load leaves the optional empty.
    return SimStateFile::Load(stateFile_.toStdString(), error);
  }

 private:
  QString stateFile_;
  QProcess process_;
};

}  // namespace

class StartLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void linkOptionsConnectAndSendTheFileAfterTheReadBack_data();
  void linkOptionsConnectAndSendTheFileAfterTheReadBack();
  void virtualProcessorGetsTheFile();
  void fileAloneOpensUnlinked();
  void failedLinkShowsTheDialogsMessageAndOpensTheFileUnlinked();

 private:
  // Starts the application with `line` (after the program name) in the scratch folder.
  void StartApp(const QStringList& arguments);
  void WaitUntilFileSent();
  // Valid only after StartApp has created app_ and its controller.
  [[nodiscard]] DeviceSession& Session() const { return app_->Controller()->Session(); }

  std::unique_ptr<QTemporaryDir> dir_;
  QString programFile_;
  // Reset in cleanup before dir_, while the folder it uses still exists.
  std::unique_ptr<CKorvexLinkApp> app_;
  // Texts the application would have shown the user, collected by the message function; every test
  // but the failed-link one expects it empty.
  QStringList messages_;
};

void StartLinkTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // Settings are INI files under the scratch folder, so each test starts with fresh settings and
  // leaves none behind.
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
  messages_.clear();
  // A program the processor does not have: its own name and an output renamed.
  CKorvexLinkDoc document;
  document.Data().SetProgramName(kProgramName);
  document.Data().GetOutput(kOutputWithFileName).SetName(kOutputName);
  programFile_ = dir_->filePath(QStringLiteral("start.dia1"));
  // Saved before any application starts; every test opens this file.
  QVERIFY(DocumentFiles::SaveProgram(document, programFile_.toStdString()));
}

void StartLinkTest::cleanup() {
  // The application goes first, while the folder it was started in still exists.
  app_.reset();
  dir_.reset();
}

void StartLinkTest::StartApp(const QStringList& arguments) {
  // ParseStartOptions expects the whole command line with the program name first.
  const ParsedStart parsed =
      ParseStartOptions(QStringList{QStringLiteral("KorvexLink")} + arguments);
  QCOMPARE(int(parsed.action), int(StartAction::Run));
  app_ = std::make_unique<CKorvexLinkApp>();
  // Both user folders are the scratch folder.
  app_->Start(UserFolders{QDir(dir_->path()), QDir(dir_->path())}, parsed.options);
  QVERIFY(app_->Controller() != nullptr);
  // Messages go into messages_ rather than to the user.
  app_->Controller()->SetMessageFunction([this](const QString& text) { messages_ << text; });
}

// The file is in the document, the processor's read-back did not overwrite it, and every write
// it caused has gone out.
void StartLinkTest::WaitUntilFileSent() {
  DeviceSession& session = Session();
  // The program name matching the file's shows the connect read-back has ended and the file's
  // values replaced the processor's, not the reverse; no outstanding requests means every write it
  // caused has been answered.
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0 &&
                               session.Data().GetProgramName() == kProgramName,
                           kLinkTimeoutMs);
  QCOMPARE(session.Data().GetOutput(kOutputWithFileName).GetName(), kOutputName);
  // Any message fails the test and is printed, joined with '|'.
  QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(QLatin1Char('|'))));
}

void StartLinkTest::linkOptionsConnectAndSendTheFileAfterTheReadBack_data() {
  QTest::addColumn<QStringList>("simArguments");
  QTest::addColumn<QStringList>("appOptions");
  QTest::addColumn<QString>("linkOption");
  QTest::addColumn<QString>("printedPrefix");
  QTest::addColumn<int>("model");

  // The pty rows turn TCP off and have the simulator print the path of its terminal.
  const QStringList pty{QStringLiteral("--no-tcp"), QStringLiteral("--pty")};
  // --port 0 lets the simulator pick its port; it prints "listening " and where it listens, which
  // the application receives after --host.
  QTest::newRow("4x8 over tcp") << QStringList{QStringLiteral("--port"), QStringLiteral("0")}
                                << QStringList{} << QStringLiteral("--host")
                                << QStringLiteral("listening ") << int(ScreenModel::k4x8);
  QTest::newRow("4x8 over a pty") << pty << QStringList{} << QStringLiteral("--port")
                                  << QStringLiteral("pty ") << int(ScreenModel::k4x8);
  // The 2x4 family has no network link (see the start-options usage errors), so it runs over a pty
  // only; --config 24 on the simulator matches --model 24 on the application.
  QTest::newRow("2x4 over a pty") << pty + QStringList{QStringLiteral("--config"),
                                                       QStringLiteral("24")}
                                  << QStringList{QStringLiteral("--model"), QStringLiteral("24")}
                                  << QStringLiteral("--port") << QStringLiteral("pty ")
                                  << int(ScreenModel::k2x4);
}

void StartLinkTest::linkOptionsConnectAndSendTheFileAfterTheReadBack() {
  QFETCH(QStringList, simArguments);
  QFETCH(QStringList, appOptions);
  QFETCH(QString, linkOption);
  QFETCH(QString, printedPrefix);
  QFETCH(int, model);
  SimProcess sim(dir_->filePath(QStringLiteral("sim.json")));
  const QString printed = sim.Start(simArguments);
  QVERIFY2(printed.startsWith(printedPrefix), qPrintable(printed));
  // The text after the prefix, the address or the pty path, becomes the link option's value.
  const QString where = printed.mid(printedPrefix.size());

  StartApp(appOptions + QStringList{linkOption, where, programFile_});
  // The screen model follows --model, and is 4x8 when none is given.
  QCOMPARE(int(Session().Profile().model), model);
  WaitUntilFileSent();

  // SIGTERM makes the simulator save what it holds, so the checks below see the processor's own
  // state, not the application's.
  const std::optional<SimDeviceState> state = sim.Stop();
  QVERIFY(state.has_value());
  // The name in the processor's live program shows the file itself, not just the document, reached
  // the processor.
  QCOMPARE(Trimmed(state->live.name), kProgramName);
  QCOMPARE(OutputName(state->live, kOutputWithFileName), kOutputName);
}

void StartLinkTest::virtualProcessorGetsTheFile() {
  StartApp({QStringLiteral("--virtual-processor"), programFile_});
  WaitUntilFileSent();
  SimServer* processor = app_->Controller()->VirtualProcessor();
  QVERIFY(processor != nullptr);
  // Retried for up to five seconds, as the processor's state may trail the session going idle.
  QTRY_COMPARE_WITH_TIMEOUT(OutputName(processor->State().live, kOutputWithFileName), kOutputName,
                            5000);
}

void StartLinkTest::fileAloneOpensUnlinked() {
  StartApp({programFile_});
  // Without a link option the screen stays unlinked, yet the file still fills the document.
  QVERIFY(!Session().Linked());
  QCOMPARE(Session().Data().GetProgramName(), kProgramName);
  QCOMPARE(Session().Data().GetOutput(kOutputWithFileName).GetName(), kOutputName);
  QVERIFY(messages_.isEmpty());
}

void StartLinkTest::failedLinkShowsTheDialogsMessageAndOpensTheFileUnlinked() {
  // A port just released on loopback, so the connect is refused.
  const int port = ClosedPort();
  QVERIFY(port > 0);
  StartApp({QStringLiteral("--host"), QStringLiteral("127.0.0.1:%1").arg(port), programFile_});
  // The network failure text of the connect dialog must be the only message.
  QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{QStringLiteral("Unable to Open NetWork!")},
                            kLinkTimeoutMs);
  // The file is opened only after the link has failed, so the document may take its name a little
  // later.
  QTRY_COMPARE_WITH_TIMEOUT(Session().Data().GetProgramName(), kProgramName, 5000);
  QVERIFY(!Session().Linked());
  // The screen is neither linked nor still trying to link.
  QVERIFY(!Session().Connecting());
  QCOMPARE(Session().Data().GetOutput(kOutputWithFileName).GetName(), kOutputName);
}

QTEST_MAIN(StartLinkTest)
#include "StartLinkTest.moc"
