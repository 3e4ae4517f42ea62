/*
 * Builds the connect dialog's serial, network and virtual-processor parts in one grid and checks
 * the user's pick before accepting. The constructor works out the port list with FillPortList,
 * seeds result_ with that port name and the address, then builds the parts in grid rows 0–3, 4–6
 * and 7–8. While the dialog is open, result_.portName follows the port box text. Each Accept slot
 * checks its own input: on failure it calls Refuse, which goes through showMessage_; on success it
 * sets result_.choice and accepts. HideNetwork and NetworkShown use networkPart_, which only
 * BuildNetworkPart fills, so they need the constructor to have run.
 */
#include "link/ConnectDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "Serial/SerialLink.h"
#include "base/FailureReason.h"
#include "net/NetworkAddress.h"
#include "net/NetworkSettings.h"

namespace korvex {

namespace {

// The only entry offered when no named port exists; AcceptSerial refuses it like an empty field.
constexpr const char* kNoPort = "NULL";

// Case-insensitive prefix search that starts at the third entry and wraps around.
int FindPrefix(const QStringList& items, const QString& prefix) {
  // An empty stored name matches nothing, so the caller falls back to the USB port or row 0.
  if (prefix.isEmpty()) {
    return -1;
  }
  const int n = static_cast<int>(items.size());
  for (int k = 0; k < n; ++k) {
    // With four items the order is 2, 3, 0, 1. With no items the loop never runs, so there is no
    // modulo by zero.
    const int index = (2 + k) % n;
    if (items[index].startsWith(prefix, Qt::CaseInsensitive)) {
      return index;
    }
  }
  return -1;
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

QString CConnectDlg::DefaultAddress() {
  return QString::fromStdString(NetworkSettings{}.address);
}

std::vector<SerialPortEntry> CConnectDlg::ListPorts(const SerialPortEnumerator& enumerator) {
  std::vector<SerialPortEntry> ports;
  try {
    enumerator.EnumeratePorts(ports, false);
  } catch (const SerialEnumerationError&) {
    // Entries filled in before the failure are dropped, so the dialog offers no ports rather than
    // a partial list.
    ports.clear();
  }
  return ports;
}

PortListChoice CConnectDlg::FillPortList(const std::vector<SerialPortEntry>& ports,
                                         const QString& storedName) {
  PortListChoice choice;
  for (const SerialPortEntry& port : ports) {
    // Unnamed entries are skipped and take no row.
    if (!port.portName.empty()) {
      choice.items << QString::fromStdString(port.portName);
    }
  }
  // Here `selected` stays 0 and the port name is the placeholder.
  if (choice.items.isEmpty()) {
    choice.items << QString::fromLatin1(kNoPort);
    choice.portName = choice.items.front();
    return choice;
  }
  int index = FindPrefix(choice.items, storedName);
  if (index < 0) {
    // Fallback when the stored name matches no row: the first USB port in enumeration order that
    // has a name.
    const auto usb = std::find_if(ports.begin(), ports.end(), [](const SerialPortEntry& port) {
      return port.usb != 0 && !port.portName.empty();
    });
    if (usb != ports.end()) {
      index = FindPrefix(choice.items, QString::fromStdString(usb->portName));
    }
  }
  // With no match at all, row 0 is chosen; for the list {A, B, C} that is A.
  choice.selected = std::max(index, 0);
  choice.portName = choice.items[choice.selected];
  return choice;
}

CConnectDlg::CConnectDlg(const std::vector<SerialPortEntry>& ports, const QString& portName,
                         const QString& address, QWidget* parent)
    : QDialog(parent), showMessage_([](QWidget* owner, const QString& text, const QString& detail) {
        // The default refusal: a warning box captioned with this dialog's title, showing the
        // detail as informative text.
        QMessageBox box(QMessageBox::Warning, owner->windowTitle(), text, QMessageBox::Ok, owner);
        box.setInformativeText(detail);
        box.exec();
      }) {
  // The grid must exist before the Build* calls, which fetch it through layout() and cast it to
  // QGridLayout.
  setWindowTitle(QStringLiteral("Connect"));
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("connectGrid"));
  const PortListChoice choice = FillPortList(ports, portName);
  result_.portName = choice.portName;
  // result_.address must be set before BuildNetworkPart, which shows it in the field.
  result_.address = address.isEmpty() ? DefaultAddress() : address;
  BuildSerialPart(choice, ports);
  BuildNetworkPart(result_.address);
  BuildVirtualPart();
}

void CConnectDlg::SetMessageFunction(MessageFunction show) {
  // Adapts a two-argument function to the detailed signature by dropping the detail.
  showMessage_ = [show = std::move(show)](QWidget* owner, const QString& text, const QString&) {
    show(owner, text);
  };
}

void CConnectDlg::BuildSerialPart(const PortListChoice& ports,
                                  const std::vector<SerialPortEntry>& entries) {
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(Heading(QStringLiteral("Com Connect"), this), 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Com Select:"), this), 1, 0);
  portBox_ = new QComboBox(this);
  portBox_->setObjectName(QStringLiteral("portBox"));
  // Any device path may be typed besides the listed ports (a pseudo-terminal, a by-id link).
  portBox_->setEditable(true);
  portBox_->setInsertPolicy(QComboBox::NoInsert);
  portBox_->addItems(ports.items);
  for (const SerialPortEntry& entry : entries) {
    const int row = portBox_->findText(QString::fromStdString(entry.portName));
    // findText matches the exact port name, so only listed ports that cannot be opened get the
    // icon and the tooltip with the reason.
    if (row >= 0 && !entry.accessible) {
      portBox_->setItemIcon(row, style()->standardIcon(QStyle::SP_MessageBoxWarning));
      portBox_->setItemData(row, kNoAccessTip + QString::fromStdString(entry.accessProblem),
                            Qt::ToolTipRole);
    }
  }
  portBox_->setCurrentIndex(ports.selected);
  grid->addWidget(portBox_, 1, 1, 1, 2);
  // Connected after the items are added and the row is selected, so building the list does not
  // overwrite result_.portName set by the constructor.
  connect(portBox_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { result_.portName = text.trimmed(); });

  // The device id is always 1; the chooser exists but stays hidden.
  auto* idLabel = new QLabel(QStringLiteral("Device_id:"), this);
  idBox_ = new QComboBox(this);
  for (int id = 1; id <= kMaxDeviceId; ++id) {
    idBox_->addItem(QString::number(id));
  }
  idBox_->setCurrentIndex(0);
  connect(idBox_, &QComboBox::currentIndexChanged, this,
          [this](int index) { result_.deviceId = index + 1; });
  grid->addWidget(idLabel, 2, 0);
  grid->addWidget(idBox_, 2, 1, 1, 2);
  idLabel->hide();
  idBox_->hide();

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("serialOk"));
  // Enter in the dialog triggers AcceptSerial.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("serialCancel"));
  grid->addWidget(ok, 3, 1);
  grid->addWidget(cancel, 3, 2);
  connect(ok, &QPushButton::clicked, this, &CConnectDlg::AcceptSerial);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CConnectDlg::BuildNetworkPart(const QString& address) {
  auto* grid = static_cast<QGridLayout*>(layout());
  QLabel* heading = Heading(QStringLiteral("NetWork"), this);
  grid->addWidget(heading, 4, 0, 1, 3);
  addressField_ = new QLineEdit(address, this);
  addressField_->setObjectName(QStringLiteral("IPAddress1"));
  addressField_->setPlaceholderText(QStringLiteral("ADDRESS[:PORT]"));
  addressField_->setToolTip(
      QStringLiteral("IPv4 address or host name of the wireless module, optionally with :PORT "
                     "(default %1)")
          .arg(NetworkSettings{}.port));
  grid->addWidget(addressField_, 5, 0, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("networkOk"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("networkCancel"));
  grid->addWidget(ok, 6, 1);
  grid->addWidget(cancel, 6, 2);
  connect(ok, &QPushButton::clicked, this, &CConnectDlg::AcceptNetwork);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The heading must come first: NetworkShown checks only the first entry.
  networkPart_ = {heading, addressField_, ok, cancel};
}

void CConnectDlg::HideNetwork() {
  for (QWidget* widget : networkPart_) {
    widget->hide();
  }
}

void CConnectDlg::BuildVirtualPart() {
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(Heading(QStringLiteral("Virtual processor"), this), 7, 0, 1, 3);
  auto* start = new QPushButton(QStringLiteral("OK"), this);
  start->setObjectName(QStringLiteral("virtualOk"));
  start->setToolTip(QStringLiteral("Start a virtual processor on this computer and connect to it"));
  grid->addWidget(start, 8, 1);
  connect(start, &QPushButton::clicked, this, &CConnectDlg::AcceptVirtual);
}

void CConnectDlg::Refuse(const QString& text, const QString& detail) {
  showMessage_(this, text, detail);
}

void CConnectDlg::AcceptSerial() {
  const QString typed = portBox_->currentText().trimmed();
  // Refuses an empty field and the "NULL" placeholder before any device path is looked up.
  if (typed.isEmpty() || typed == QLatin1String(kNoPort)) {
    Refuse(QStringLiteral("Unable to open COM-port!"),
           QStringLiteral("No serial port was found; type the device path of the port."));
    return;
  }
  // An empty device path means the typed name cannot be used as a serial device.
  if (SerialLink::DevicePathFor(typed.toStdString()).empty()) {
    Refuse(QStringLiteral("Unable to open COM-port!"),
           QString::fromStdString(
               FailureReason::Describe(typed.toStdString(), FailureCause::kNotADevicePath)));
    return;
  }
  // Stores the trimmed text that was checked, whatever the box last reported.
  result_.portName = typed;
  result_.choice = ConnectChoice::Serial;
  accept();
}

void CConnectDlg::AcceptNetwork() {
  // Does nothing while the network part is hidden, even if the slot is invoked directly.
  if (!NetworkShown()) {
    return;
  }
  const QString typed = addressField_->text().trimmed();
  // A missing :PORT is accepted and means the default port. The text is stored as typed, not in
  // its parsed form.
  if (!NetworkAddress::Parse(typed.toStdString(), NetworkSettings{}.port)) {
    Refuse(QStringLiteral("Invalid network address!"),
           QString::fromStdString(
               FailureReason::Describe(typed.toStdString(), FailureCause::kBadAddress)));
    return;
  }
  result_.address = typed;
  result_.choice = ConnectChoice::Network;
  // Network and virtual links always use device id 1, whatever the hidden chooser holds.
  result_.deviceId = 1;
  accept();
}

void CConnectDlg::AcceptVirtual() {
  result_.choice = ConnectChoice::VirtualProcessor;
  result_.deviceId = 1;
  accept();
}

}  // namespace korvex
