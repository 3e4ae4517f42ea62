// The first hour of a user, through real windows: the connect dialog typed into as a user does,
// links to the virtual processor over loopback TCP and over a pseudo-terminal, a serial device
// that goes away, failures with their reasons, and the per-user folders.
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>

#include "SimServer.h"
#include "app/KorvexLink.h"
#include "controls/XPStyleButton.h"
#include "programs/PasswordFile.h"
#include "screens/ScreenController.h"
#include "screens/VQ4_8View.h"

using namespace korvex;

namespace {

// Upper bound, in milliseconds, for each QTRY wait on a link. QTRY polls the condition and returns
// as soon as it holds, so a fast link does not wait this long.
constexpr int kLinkTimeoutMs = 20000;

// Adds the user and system CPU time this process has used so far, in seconds. For example, 1 s
// 600000 µs of user time and 0 s 500000 µs of system time sum to 1 + 1.1 = 2.1.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

class RealUseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void typedAddressWithPortLinksToTheSimulator_data();
  void typedAddressWithPortLinksToTheSimulator();
  void typedDevicePathLinksToTheSimulatorsPty();
  void garbageIsRefusedAndKeptAsTyped_data();
  void garbageIsRefusedAndKeptAsTyped();
  void pulledSerialDeviceUnlinksAtOnceAndStaysUsable();
  void networkFailuresShowTheAddressAndReason();
  void processorHangingUpEndsTheLinkQuietly();
  void serialFailuresShowTheDeviceAndReason();
  void sameFoldersFromAnyWorkingDirectory();
  void settingsAndFoldersAreTheTestsOwn();

 private:
  // Starts a simulator that listens on either loopback TCP or a pseudo-terminal, never both. It
  // replaces any earlier simulator in sim_.
  void StartSim(bool pty, SimFaults faults = {});
  // Presses "Connection" and, in the connect dialog, types `text` into the port or address
  // field and presses that part's OK.
  void ConnectThroughDialog(bool serial, const QString& text);

  // Created only by tests that call StartSim; it stays null in the others, which cleanup allows
  // for.
  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
  // messages_ and details_ are appended together by the controller's detailed message function, so
  // index k of one pairs with index k of the other.
  QStringList messages_;
  QStringList details_;
  // Messages shown by the connect dialog itself, kept apart from the controller's messages so that
  // a test can tell a refused entry from a failed link.
  QStringList dialogMessages_;
};

void RealUseTest::initTestCase() {
  // Settings go to a test location, not the user's own.
  QStandardPaths::setTestModeEnabled(true);
}

// Runs before each test function, so every test starts with an empty message record, a new shown
// view and a new controller built on that view.
void RealUseTest::init() {
  messages_.clear();
  details_.clear();
  dialogMessages_.clear();
  view_ = std::make_unique<CVQ4_8View>();
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetDetailedMessageFunction([this](const QString& text, const QString& detail) {
    messages_ << text;
    details_ << detail;
  });
}

// Destroys the controller before the view it was constructed from. It then stops the simulator, if
// this test started one, before freeing it.
void RealUseTest::cleanup() {
  controller_.reset();
  view_.reset();
  if (sim_) {
    sim_->Stop();
    sim_.reset();
  }
}

// A start failure is reported with the simulator's own error text. Because QVERIFY2 returns only
// from this helper, the test function still goes on to its next line.
void RealUseTest::StartSim(bool pty, SimFaults faults) {
  SimServerOptions options;
  options.tcp = !pty;
  options.pty = pty;
  options.faults = faults;
  sim_ = std::make_unique<SimServer>(options);
  QVERIFY2(sim_->Start(), sim_->Error().c_str());
}

// Clicking Connection opens a modal dialog whose event loop blocks the click until the dialog
// closes. The zero-delay timer queued here fires inside that loop, so the lambda finds the dialog
// as the active modal widget and acts on it as a user would.
void RealUseTest::ConnectThroughDialog(bool serial, const QString& text) {
  bool typed = false;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<CConnectDlg*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    // Routes the dialog's own refusal messages into dialogMessages_, so tests can check that a
    // good entry was accepted without complaint.
    dialog->SetDetailedMessageFunction(
        [this](QWidget*, const QString& message, const QString&) { dialogMessages_ << message; });
    QLineEdit* field = serial ? dialog->PortBox()->lineEdit() : dialog->AddressField();
    QVERIFY(field != nullptr);
    // Select all and Backspace clear whatever the dialog offered, such as the last used address,
    // before the new text is typed key by key.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::mouseClick(dialog->findChild<QPushButton*>(serial ? QStringLiteral("serialOk")
                                                             : QStringLiteral("networkOk")),
                      Qt::LeftButton);
    typed = true;
    // An accepted entry has already closed the dialog. A refused one leaves it open, and it must
    // be closed here, or the Connection click below would never return.
    if (dialog->isVisible()) {
      dialog->reject();  // refused: leave the dialog as the user would, with Cancel
    }
  });
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  QVERIFY(typed);
}

// Both rows name the loopback host, once as a dotted address and once as a name to be resolved.
void RealUseTest::typedAddressWithPortLinksToTheSimulator_data() {
  QTest::addColumn<QString>("host");
  QTest::newRow("dotted") << QStringLiteral("127.0.0.1");
  QTest::newRow("host name") << QStringLiteral("localhost");
}

void RealUseTest::typedAddressWithPortLinksToTheSimulator() {
  QFETCH(QString, host);
  StartSim(false);
  // Builds the text exactly as a user types it, for example "localhost:40123" when the simulator
  // listens on port 40123.
  const QString typed = QStringLiteral("%1:%2").arg(host).arg(sim_->Port());
  ConnectThroughDialog(false, typed);
  DeviceSession& session = controller_->Session();
  // Linked alone is not enough: the wait also requires no outstanding requests, so the read-back
  // after linking has finished.
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);
  QVERIFY(dialogMessages_.isEmpty());
  QVERIFY(messages_.isEmpty());
  // The link target keeps the typed form, so "localhost:40123" is not replaced by the resolved
  // address.
  QCOMPARE(session.LinkTarget(), typed.toStdString());
  // The next dialog offers what was used last, also after a restart.
  QCOMPARE(
      QSettings(QString::fromLatin1(CKorvexLinkApp::kSettingsKey), QStringLiteral("KorvexLink"))
          .value(QLatin1String(ScreenController::kLastAddressKey))
          .toString(),
      typed);
}

void RealUseTest::typedDevicePathLinksToTheSimulatorsPty() {
  // Pseudo-terminal mode: the simulator offers a device path in place of a TCP port.
  StartSim(true);
  ConnectThroughDialog(true, QString::fromStdString(sim_->PtyPath()));
  DeviceSession& session = controller_->Session();
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);
  QVERIFY(dialogMessages_.isEmpty());
  QCOMPARE(session.LinkTarget(), sim_->PtyPath());
}

// Each row gives which dialog part is used (serial or network), the exact text typed, and the one
// message the dialog must show.
void RealUseTest::garbageIsRefusedAndKeptAsTyped_data() {
  QTest::addColumn<bool>("serial");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::newRow("address without port number")
      << false << QStringLiteral("127.0.0.1:") << QStringLiteral("Invalid network address!");
  // 70000 is above 65535, the largest TCP port number, so the address is refused even though its
  // form looks right.
  QTest::newRow("port out of range")
      << false << QStringLiteral("127.0.0.1:70000") << QStringLiteral("Invalid network address!");
  QTest::newRow("words") << false << QStringLiteral("my processor")
                         << QStringLiteral("Invalid network address!");
  // A device path that does not start at the root is refused from the serial part.
  QTest::newRow("relative device path")
      << true << QStringLiteral("../ttyS0") << QStringLiteral("Unable to open COM-port!");
}

void RealUseTest::garbageIsRefusedAndKeptAsTyped() {
  QFETCH(bool, serial);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  // The dialog is built directly, without the screen. Its message function captures locals by
  // reference, which is fine because the dialog dies in the same scope.
  CConnectDlg dialog({}, QString(), QString());
  QStringList shown;
  QStringList details;
  dialog.SetDetailedMessageFunction([&](QWidget*, const QString& text, const QString& detail) {
    shown << text;
    details << detail;
  });
  dialog.show();
  QLineEdit* field = serial ? dialog.PortBox()->lineEdit() : dialog.AddressField();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, typed);
  QTest::mouseClick(dialog.findChild<QPushButton*>(serial ? QStringLiteral("serialOk")
                                                          : QStringLiteral("networkOk")),
                    Qt::LeftButton);
  // Exactly one message, and no second one for the same press.
  QCOMPARE(shown, QStringList{message});
  QVERIFY2(details.front().startsWith(typed + QStringLiteral(": ")), qPrintable(details.front()));
  // A refused entry leaves the dialog open, so the user can correct the text.
  QVERIFY(dialog.isVisible());
  QCOMPARE(field->text(), typed);  // never rewritten
}

void RealUseTest::pulledSerialDeviceUnlinksAtOnceAndStaysUsable() {
  StartSim(true);
  const QString path = QString::fromStdString(sim_->PtyPath());
  ConnectThroughDialog(true, path);
  DeviceSession& session = controller_->Session();
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);

  const double cpuBefore = CpuSeconds();
  QElapsedTimer pulled;
  pulled.start();
  sim_->Stop();  // the processor's end of the pty closes, as when the adapter is pulled
  // The loss must be noticed within 2 s, not after the longer link timeout.
  QTRY_VERIFY_WITH_TIMEOUT(!session.Linked(), 2000);
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 2000);
  QVERIFY(pulled.elapsed() < 2000);
  QCOMPARE(messages_.front(), QStringLiteral("Unable to Open COM-Port!"));
  QCOMPARE(details_.front(), path + QStringLiteral(": the device went away (unplugged or closed)"));
  // The link timer must stop with the link, or it would keep firing against a closed device.
  QVERIFY(!controller_->LinkTimerActive());
  QCOMPARE(view_->ConnectionButton()->text(), QStringLiteral("Connection"));
  // Nothing keeps running after the link ended: the event loop idles.
  const double cpuAfterUnlink = CpuSeconds();
  // Idles for half a second. Less than 0.25 s of CPU spent over that time means no timer or
  // notifier is still busy.
  QTest::qWait(500);
  QVERIFY2(CpuSeconds() - cpuAfterUnlink < 0.25, "the application keeps busy after the unlink");
  QVERIFY2(cpuAfterUnlink - cpuBefore < 1.5, "the unlink burnt the processor");

  // The screen stays usable: it links again to a new virtual processor.
  StartSim(true);
  // StartSim replaces the stopped simulator, and the new one has a new pty path.
  ConnectThroughDialog(true, QString::fromStdString(sim_->PtyPath()));
  // The session reference taken before the unplug is used again, so the controller must keep the
  // same session object across an unlink and a relink.
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);
}

void RealUseTest::networkFailuresShowTheAddressAndReason() {
  // No simulator runs in this test. Port 1 on loopback is expected to refuse the connection.
  ConnectThroughDialog(false, QStringLiteral("127.0.0.1:1"));
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 5000);
  QCOMPARE(messages_.front(), QStringLiteral("Unable to Open NetWork!"));
  QCOMPARE(details_.front(),
           QStringLiteral("127.0.0.1:1: connection refused (nothing listens on that port)"));

  // The .invalid top-level domain is reserved and never resolves, so this exercises the lookup
  // failure path.
  ConnectThroughDialog(false, QStringLiteral("no-such-host.invalid:8899"));
  // A wider timeout than for the refused port, because a name lookup may take longer.
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 2, 10000);
  QCOMPARE(messages_.back(), QStringLiteral("Unable to Open NetWork!"));
  // The detail names only the host, without the port, since the failure came before any port was
  // tried.
  QCOMPARE(details_.back(), QStringLiteral("no-such-host.invalid: host not found"));
  // The controller must not be left in the resolving state after a failed lookup.
  QVERIFY(!controller_->Resolving());
}

void RealUseTest::processorHangingUpEndsTheLinkQuietly() {
  // The socket is closed when the link ends; its notifier must not be left watching it.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QSocketNotifier")));
  // A closeAfter fault makes the simulator end the connection on its own, after the link has
  // started.
  SimFaults faults;
  faults.closeAfter = 5;
  StartSim(false, faults);
  ConnectThroughDialog(false, QStringLiteral("127.0.0.1:%1").arg(sim_->Port()));
  // The hang-up must produce exactly one message, within the link timeout.
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, kLinkTimeoutMs);
  QCOMPARE(messages_.front(), QStringLiteral("Unable to Open NetWork!"));
  QCOMPARE(
      details_.front(),
      QStringLiteral("127.0.0.1:%1: the connection was closed by the processor").arg(sim_->Port()));
  QVERIFY(!controller_->Session().Linked());
  QTest::qWait(200);  // a few rounds of the event loop, where a stale notifier would complain
}

void RealUseTest::serialFailuresShowTheDeviceAndReason() {
  // A device path that does not exist.
  ConnectThroughDialog(true, QStringLiteral("/dev/ttyKorvexGone"));
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 2000);
  QCOMPARE(messages_.front(), QStringLiteral("Unable to open COM-port!"));
  QCOMPARE(details_.front(), QStringLiteral("/dev/ttyKorvexGone: no such device"));
  // /dev/null exists but is not a terminal, so it must be refused with a reason of its own.
  ConnectThroughDialog(true, QStringLiteral("/dev/null"));
  QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 2, 2000);
  // back() is the message from the second attempt. The first stays at index 0.
  QCOMPARE(details_.back(), QStringLiteral("/dev/null: not a terminal, so not a serial port"));
}

// Each QTemporaryDir is removed when it goes out of scope at the end of the test.
void RealUseTest::sameFoldersFromAnyWorkingDirectory() {
  QTemporaryDir home;
  QTemporaryDir firstStart;
  QTemporaryDir secondStart;
  // The HOME value is saved so it can be restored. While it is changed, all standard folders
  // resolve inside the temporary home.
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  const QString startedIn = QDir::currentPath();

  // Changing the working directory between the two lookups shows that the folders depend only on
  // HOME.
  QVERIFY(QDir::setCurrent(firstStart.path()));
  const UserFolders first = UserFolders::Standard();
  {
    CKorvexLinkApp app;
    app.Start(first);
  }
  PasswordFile lock(first.PasswordFilePath().toStdString(), PasswordSettings{});
  // kCreated: no password file existed yet, so the first load creates one.
  QCOMPARE(lock.LoadPassword(), PasswordLoadResult::kCreated);
  QVERIFY(lock.SetPassword("4711"));

  QVERIFY(QDir::setCurrent(secondStart.path()));
  const UserFolders second = UserFolders::Standard();
  // The working directory and HOME are restored before any check, because a failing QCOMPARE
  // returns at once and would otherwise leave them changed for later tests.
  QDir::setCurrent(startedIn);
  qputenv("HOME", savedHome);

  QCOMPARE(second.ProgramFolder(), first.ProgramFolder());
  QCOMPARE(second.PasswordFilePath(), first.PasswordFilePath());
  // The program folder lies under the temporary home's Documents/KorvexLink.
  QVERIFY(first.ProgramFolder().startsWith(home.path() + QStringLiteral("/Documents/KorvexLink")));
  QVERIFY(QFileInfo(first.ProgramFolder()).isDir());
  // Nothing may be written into the directory the application was started from.
  QVERIFY(!QFileInfo::exists(QDir(firstStart.path()).filePath(QStringLiteral("MusicFile"))));
  QVERIFY(!QFileInfo::exists(QDir(firstStart.path()).filePath(QStringLiteral("sn.dia"))));
  PasswordFile again(second.PasswordFilePath().toStdString(), PasswordSettings{});
  // kLoaded: the second lookup finds the file written through the first, with the password set
  // there.
  QCOMPARE(again.LoadPassword(), PasswordLoadResult::kLoaded);
  QVERIFY(again.Matches("4711"));
}

// Test programs run with a home of their own: what a test remembers never reaches the settings
// of the user running it, nor those of another test run at the same time.
void RealUseTest::settingsAndFoldersAreTheTestsOwn() {
  // getpwuid reads the account's home from the password database, which does not depend on the
  // HOME variable.
  const passwd* user = getpwuid(getuid());
  QVERIFY(user != nullptr);
  // The trailing slash keeps the prefix checks below from matching a sibling folder, such as
  // /tmp/home2 when the home is /tmp/home.
  const QString ownHome = QDir::homePath() + QLatin1Char('/');
  // QDir::homePath follows HOME, so this holds only when the test runner has set HOME to a folder
  // other than the account's own.
  QVERIFY2(QDir::homePath() != QDir(QFile::decodeName(user->pw_dir)).absolutePath(),
           qPrintable(QDir::homePath()));
  const QSettings remembered(QString::fromLatin1(CKorvexLinkApp::kSettingsKey),
                             QStringLiteral("KorvexLink"));
  QVERIFY2(remembered.fileName().startsWith(ownHome), qPrintable(remembered.fileName()));
  const UserFolders folders = UserFolders::Standard();
  QVERIFY2(folders.ProgramFolder().startsWith(ownHome), qPrintable(folders.ProgramFolder()));
  QVERIFY2(folders.PasswordFilePath().startsWith(ownHome), qPrintable(folders.PasswordFilePath()));
}

QTEST_MAIN(RealUseTest)
#include "RealUseTest.moc"
