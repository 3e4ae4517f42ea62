// The connect dialog's port-list rules and result, and the transfer box's lifecycle.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/FontStatic.h"
#include "link/ConnectDlg.h"
#include "link/DisplayDlg.h"

using namespace korvex;

// Lets QTest keep the port vector as a data column.
Q_DECLARE_METATYPE(std::vector<korvex::SerialPortEntry>)

namespace {

// Builds entries with only a name and the USB flag; other fields keep their defaults.
std::vector<SerialPortEntry> Ports(std::initializer_list<std::pair<const char*, bool>> list) {
  std::vector<SerialPortEntry> ports;
  for (const auto& [name, usb] : list) {
    SerialPortEntry entry;
    entry.portName = name;
    entry.usb = usb ? 1 : 0;
    ports.push_back(entry);
  }
  return ports;
}

}  // namespace

class LinkDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void portList_data();
  void portList();
  void failingEnumerationOffersNullOnly();
  void serialOkReturnsChosenPort();
  void serialOkRefusesNullPort();
  void networkOkReturnsAddress();
  void networkOkRefusesMalformedAddress();
  void portsThisUserMayNotOpenAreMarked();
  void virtualProcessorChoice();
  void cancelButtonsReject_data();
  void cancelButtonsReject();

  void transferBoxBlinksUntilNotBusy();
  void transferBoxIgnoresCloseAndEscape();
  void transferBoxHideAtOnce();
};

void LinkDialogsTest::portList_data() {
  QTest::addColumn<std::vector<SerialPortEntry>>("ports");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<int>("selected");

  // Like Ports, but also fills a device path under /dev.
  auto P = [](const char* name, bool usb = false) {
    SerialPortEntry entry;
    entry.portName = name;
    entry.devicePath = std::string("/dev/") + name;
    entry.usb = usb ? 1 : 0;
    return entry;
  };
  // Rules the rows check: ports without a name are dropped, and with none left the list is the
  // single entry NULL. A stored name is searched as a case-insensitive prefix, starting at the
  // third entry and wrapping to the start, so COM1 finds COM10 before COM1. Without a match the
  // first USB port wins, else the first port.
  QTest::newRow("no ports gives NULL")
      << std::vector<SerialPortEntry>{} << QStringLiteral("ttyS0") << QStringList{"NULL"} << 0;
  QTest::newRow("only unnamed ports gives NULL")
      << std::vector<SerialPortEntry>{P("")} << QString() << QStringList{"NULL"} << 0;
  QTest::newRow("search starts at the third entry")
      << std::vector<SerialPortEntry>{P("COM1"), P("COM2"), P("COM10")} << QStringLiteral("COM1")
      << QStringList{"COM1", "COM2", "COM10"} << 2;
  // COM3 at index 2 does not match, so the search wraps to COM1 at index 0.
  QTest::newRow("search wraps around")
      << std::vector<SerialPortEntry>{P("COM1"), P("COM2"), P("COM3")} << QStringLiteral("COM1")
      << QStringList{"COM1", "COM2", "COM3"} << 0;
  // /DEV/TTYUSB matches /dev/ttyUSB0 despite the case, and /dev/ttyS0 not at all.
  QTest::newRow("case-insensitive prefix")
      << std::vector<SerialPortEntry>{P("/dev/ttyS0"), P("/dev/ttyUSB0", true)}
      << QStringLiteral("/DEV/TTYUSB") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << 1;
  QTest::newRow("unknown stored name prefers the first USB port")
      << std::vector<SerialPortEntry>{P("ttyS0"), P("ttyS1"), P("ttyUSB0", true),
                                      P("ttyUSB1", true)}
      << QStringLiteral("ttyACM9") << QStringList{"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1"} << 2;
  QTest::newRow("no stored name prefers the USB port")
      << std::vector<SerialPortEntry>{P("ttyS0"), P("ttyS1"), P("ttyS2"), P("ttyUSB0", true)}
      << QString() << QStringList{"ttyS0", "ttyS1", "ttyS2", "ttyUSB0"} << 3;
  // The unnamed entry is dropped, COM7 matches nothing and no port is USB, so index 0.
  QTest::newRow("no USB port selects the first")
      << std::vector<SerialPortEntry>{P("ttyS0"), P(""), P("ttyS1")} << QStringLiteral("COM7")
      << QStringList{"ttyS0", "ttyS1"} << 0;
}

void LinkDialogsTest::portList() {
  QFETCH(std::vector<SerialPortEntry>, ports);
  QFETCH(QString, stored);
  QFETCH(QStringList, items);
  QFETCH(int, selected);
  // The pure rule is checked first; a dialog built from the same inputs must then show the same
  // list, selection and port name.
  const PortListChoice choice = CConnectDlg::FillPortList(ports, stored);
  QCOMPARE(choice.items, items);
  QCOMPARE(choice.selected, selected);
  QCOMPARE(choice.portName, items[selected]);

  CConnectDlg dialog(ports, stored, QString());
  QCOMPARE(dialog.PortBox()->count(), items.size());
  QCOMPARE(dialog.PortBox()->currentIndex(), selected);
  QCOMPARE(dialog.Result().portName, items[selected]);
}

void LinkDialogsTest::failingEnumerationOffersNullOnly() {
  QTemporaryDir empty;  // no class/tty below it: the enumeration fails
  // Both roots point at the empty directory, so no real ports of the test machine are listed.
  SerialPortSources sources;
  sources.sysRoot = empty.path().toStdString();
  sources.devRoot = empty.path().toStdString();
  const std::vector<SerialPortEntry> ports = CConnectDlg::ListPorts(SerialPortEnumerator(sources));
  QVERIFY(ports.empty());
  // Even with a stored name the dialog falls back to the single NULL entry.
  CConnectDlg dialog(ports, QStringLiteral("ttyUSB0"), QString());
  QCOMPARE(dialog.PortBox()->count(), 1);
  QCOMPARE(dialog.PortBox()->currentText(), QStringLiteral("NULL"));
  QCOMPARE(dialog.Result().portName, QStringLiteral("NULL"));
}

void LinkDialogsTest::serialOkReturnsChosenPort() {
  CConnectDlg dialog(Ports({{"ttyS0", false}, {"ttyUSB0", true}}), QStringLiteral("ttyS0"),
                     QStringLiteral("192.168.1.20"));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Connect"));
  // Index 1 is ttyUSB0.
  dialog.PortBox()->setCurrentIndex(1);
  dialog.findChild<QPushButton*>(QStringLiteral("serialOk"))->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  const ConnectSettings result = dialog.Result();
  QCOMPARE(result.choice, ConnectChoice::Serial);
  QCOMPARE(result.portName, QStringLiteral("ttyUSB0"));
  QCOMPARE(result.deviceId, 1);
  QCOMPARE(result.address, QStringLiteral("192.168.1.20"));
}

void LinkDialogsTest::serialOkRefusesNullPort() {
  CConnectDlg dialog({}, QString(), QString());
  QStringList shown;
  // Messages are captured instead of shown, so the refusal can be checked without a modal box.
  dialog.SetMessageFunction([&shown](QWidget*, const QString& text) { shown << text; });
  dialog.show();
  dialog.findChild<QPushButton*>(QStringLiteral("serialOk"))->click();
  QCOMPARE(shown, QStringList{QStringLiteral("Unable to open COM-port!")});
  // The refusal keeps the dialog open, and its result code stays Rejected, QDialog's initial
  // value.
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void LinkDialogsTest::networkOkReturnsAddress() {
  CConnectDlg dialog(Ports({{"ttyS0", false}}), QString(), QString());
  // With no stored address the field offers 10.10.100.254.
  QCOMPARE(dialog.AddressField()->text(), QStringLiteral("10.10.100.254"));
  dialog.AddressField()->setText(QStringLiteral("192.168.4.1"));
  dialog.findChild<QPushButton*>(QStringLiteral("networkOk"))->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Result().choice, ConnectChoice::Network);
  QCOMPARE(dialog.Result().address, QStringLiteral("192.168.4.1"));
  QCOMPARE(dialog.Result().deviceId, 1);
}

void LinkDialogsTest::networkOkRefusesMalformedAddress() {
  CConnectDlg dialog({}, QString(), QStringLiteral("10.0.0.1"));
  QStringList shown;
  dialog.SetMessageFunction([&shown](QWidget*, const QString& text) { shown << text; });
  dialog.show();
  // A trailing dot with no last number must be refused.
  dialog.AddressField()->setText(QStringLiteral("10.0.0."));
  dialog.findChild<QPushButton*>(QStringLiteral("networkOk"))->click();
  QCOMPARE(shown.size(), 1);
  QVERIFY(dialog.isVisible());
  // The result keeps the constructor's address, not the refused text.
  QCOMPARE(dialog.Result().address, QStringLiteral("10.0.0.1"));
}

void LinkDialogsTest::portsThisUserMayNotOpenAreMarked() {
  std::vector<SerialPortEntry> ports = Ports({{"ttyS0", false}, {"ttyUSB0", true}});
  // Only the second port is marked unopenable, with the reason its tooltip must repeat.
  ports[1].accessible = false;
  ports[1].accessProblem = "permission denied: join the group 'dialout'";
  CConnectDlg dialog(ports, QString(), QString());
  QComboBox* box = dialog.PortBox();
  QVERIFY(box->itemIcon(0).isNull());
  QVERIFY(box->itemData(0, Qt::ToolTipRole).isNull());
  QVERIFY(!box->itemIcon(1).isNull());
  // The tooltip is a fixed lead-in followed by the port's accessProblem text.
  QCOMPARE(box->itemData(1, Qt::ToolTipRole).toString(),
           QStringLiteral("You may not open this port: permission denied: join the group "
                          "'dialout'"));
  QCOMPARE(box->itemText(1), QStringLiteral("ttyUSB0"));  // the port name itself is unchanged
}

void LinkDialogsTest::virtualProcessorChoice() {
  CConnectDlg dialog({}, QString(), QString());
  // The virtual choice is accepted even with no ports at all.
  dialog.findChild<QPushButton*>(QStringLiteral("virtualOk"))->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Result().choice, ConnectChoice::VirtualProcessor);
}

void LinkDialogsTest::cancelButtonsReject_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("serial") << QStringLiteral("serialCancel");
  QTest::newRow("network") << QStringLiteral("networkCancel");
}

// Either cancel button must hide the dialog with a Rejected result.
void LinkDialogsTest::cancelButtonsReject() {
  QFETCH(QString, button);
  CConnectDlg dialog(Ports({{"ttyS0", false}}), QString(), QString());
  dialog.show();
  dialog.findChild<QPushButton*>(button)->click();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void LinkDialogsTest::transferBoxBlinksUntilNotBusy() {
  QWidget mainWindow;
  mainWindow.setGeometry(50, 40, 800, 600);
  // The box is placed relative to the main window's frame, not to this child screen.
  QWidget* screen = new QWidget(&mainWindow);
  mainWindow.show();
  // Declared before the box, so it outlives the box whose predicate reads it by reference.
  bool busy = true;
  // The box polls this predicate to learn when the transfer is over.
  CDisplayDlg box(screen, [&busy] { return busy; });
  QVERIFY(!box.isVisible());

  // Showing places the box 300 px right of and 200 px below the frame's corner, disables the
  // screen but not the box, and starts blinking in dark blue.
  box.ShowTransfer(CDisplayDlg::kShow);
  QVERIFY(box.isVisible());
  QCOMPARE(box.pos(), mainWindow.frameGeometry().topLeft() + QPoint(300, 200));
  QVERIFY(!screen->isEnabled());
  QVERIFY(box.isEnabled());
  QVERIFY(box.Blinking());
  QCOMPARE(box.Label()->Text(), QStringLiteral("transmitting Data!"));
  QCOMPARE(box.Label()->TextColor(), CDisplayDlg::kDarkBlue);

  // Each Tick toggles the text colour: dark blue, red, dark blue.
  box.Tick();
  QCOMPARE(box.Label()->TextColor(), CDisplayDlg::kBlinkRed);
  box.Tick();
  QCOMPARE(box.Label()->TextColor(), CDisplayDlg::kDarkBlue);
  QVERIFY(box.isVisible());

  // The real 100 ms timer flips the colour as well.
  const QColor before = box.Label()->TextColor();
  // Waits up to 2 s for the box's own timer to flip the colour.
  QTRY_VERIFY_WITH_TIMEOUT(box.Label()->TextColor() != before, 2000);

  // Once the predicate turns false the box must hide itself, enable the screen again and stop
  // blinking.
  busy = false;
  QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 2000);
  QVERIFY(screen->isEnabled());
  QVERIFY(!box.Blinking());
}

void LinkDialogsTest::transferBoxIgnoresCloseAndEscape() {
  QWidget screen;
  // A predicate that stays true, so only ShowTransfer(kHide) can end the transfer.
  CDisplayDlg box(&screen, [] { return true; });
  box.ShowTransfer(CDisplayDlg::kShow);
  // close() returns false because the close is refused; Escape and Return must not dismiss the box
  // either.
  QVERIFY(!box.close());
  QTest::keyClick(&box, Qt::Key_Escape);
  QTest::keyClick(&box, Qt::Key_Return);
  QVERIFY(box.isVisible());
  QVERIFY(!screen.isEnabled());
  box.ShowTransfer(CDisplayDlg::kHide);
  QVERIFY(!box.isVisible());
  QVERIFY(screen.isEnabled());
}

void LinkDialogsTest::transferBoxHideAtOnce() {
  QWidget screen;
  CDisplayDlg box(&screen, [] { return true; });
  box.ShowTransfer(CDisplayDlg::kShow);
  // Hiding right after showing must stop the blinking at once.
  box.ShowTransfer(CDisplayDlg::kHide);
  QVERIFY(!box.Blinking());
  box.Tick();  // a late tick while hidden changes nothing
  QVERIFY(!box.isVisible());
  QVERIFY(screen.isEnabled());
}

QTEST_MAIN(LinkDialogsTest)
#include "LinkDialogsTest.moc"
