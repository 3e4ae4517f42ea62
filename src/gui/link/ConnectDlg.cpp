#include "link/ConnectDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "net/NetworkSettings.h"

namespace korvex {

namespace {

constexpr const char* kNoPort = "NULL";

// Case-insensitive prefix search that starts at the third entry and wraps around.
int FindPrefix(const QStringList& items, const QString& prefix) {
  if (prefix.isEmpty()) {
    return -1;
  }
  const int n = static_cast<int>(items.size());
  for (int k = 0; k < n; ++k) {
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
    ports.clear();
  }
  return ports;
}

PortListChoice CConnectDlg::FillPortList(const std::vector<SerialPortEntry>& ports,
                                         const QString& storedName) {
  PortListChoice choice;
  for (const SerialPortEntry& port : ports) {
    if (!port.portName.empty()) {
      choice.items << QString::fromStdString(port.portName);
    }
  }
  if (choice.items.isEmpty()) {
    choice.items << QString::fromLatin1(kNoPort);
    choice.portName = choice.items.front();
    return choice;
  }
  int index = FindPrefix(choice.items, storedName);
  if (index < 0) {
    const auto usb = std::find_if(ports.begin(), ports.end(), [](const SerialPortEntry& port) {
      return port.usb != 0 && !port.portName.empty();
    });
    if (usb != ports.end()) {
      index = FindPrefix(choice.items, QString::fromStdString(usb->portName));
    }
  }
  choice.selected = std::max(index, 0);
  choice.portName = choice.items[choice.selected];
  return choice;
}

CConnectDlg::CConnectDlg(const std::vector<SerialPortEntry>& ports, const QString& portName,
                         const QString& address, QWidget* parent)
    : QDialog(parent), showMessage_([](QWidget* owner, const QString& text) {
        QMessageBox::warning(owner, owner->windowTitle(), text);
      }) {
  setWindowTitle(QStringLiteral("Connect"));
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("connectGrid"));
  const PortListChoice choice = FillPortList(ports, portName);
  result_.portName = choice.portName;
  result_.address = address.isEmpty() ? DefaultAddress() : address;
  BuildSerialPart(choice);
  BuildNetworkPart(result_.address);
  BuildVirtualPart();
}

void CConnectDlg::BuildSerialPart(const PortListChoice& ports) {
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(Heading(QStringLiteral("Com Connect"), this), 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Com Select:"), this), 1, 0);
  portBox_ = new QComboBox(this);
  portBox_->addItems(ports.items);
  portBox_->setCurrentIndex(ports.selected);
  grid->addWidget(portBox_, 1, 1, 1, 2);
  connect(portBox_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { result_.portName = text; });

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
  // Four dotted decimal numbers 0..255, as an address field accepts them.
  const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
  addressField_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^%1(\\.%1){3}$").arg(octet)), addressField_));
  grid->addWidget(addressField_, 5, 0, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("networkOk"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("networkCancel"));
  grid->addWidget(ok, 6, 1);
  grid->addWidget(cancel, 6, 2);
  connect(ok, &QPushButton::clicked, this, &CConnectDlg::AcceptNetwork);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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

void CConnectDlg::AcceptSerial() {
  if (result_.portName == QLatin1String(kNoPort)) {
    showMessage_(this, QStringLiteral("Unable to open COM-port!"));
    return;
  }
  result_.choice = ConnectChoice::Serial;
  accept();
}

void CConnectDlg::AcceptNetwork() {
  if (!NetworkShown()) {
    return;
  }
  if (!addressField_->hasAcceptableInput()) {
    showMessage_(this, QStringLiteral("Invalid network address!"));
    return;
  }
  result_.address = addressField_->text();
  result_.choice = ConnectChoice::Network;
  result_.deviceId = 1;
  accept();
}

void CConnectDlg::AcceptVirtual() {
  result_.choice = ConnectChoice::VirtualProcessor;
  result_.deviceId = 1;
  accept();
}

}  // namespace korvex
