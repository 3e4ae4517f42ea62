// The "Connect" dialog: the user picks a serial port, a network address of the wireless module
// or the virtual processor. It only returns the choice; the screen opens the link.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Serial/SerialPortEnumerator.h"

class QComboBox;
class QLineEdit;

namespace korvex {

enum class ConnectChoice { Serial, Network, VirtualProcessor };

struct ConnectSettings {
  ConnectChoice choice = ConnectChoice::Serial;
  QString portName;
  int deviceId = 1;
  QString address;
};

// The port list as shown: its entries, the selected row and the port name that results.
struct PortListChoice {
  QStringList items;
  int selected = 0;
  QString portName;
};

class CConnectDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxDeviceId = 250;

  using MessageFunction = std::function<void(QWidget* parent, const QString& text)>;

  // An empty `address` shows the wireless module's factory address.
  CConnectDlg(const std::vector<SerialPortEntry>& ports, const QString& portName,
              const QString& address, QWidget* parent = nullptr);
  [[nodiscard]] static QString DefaultAddress();

  // Valid once the dialog was accepted.
  [[nodiscard]] ConnectSettings Result() const { return result_; }

  [[nodiscard]] static PortListChoice FillPortList(const std::vector<SerialPortEntry>& ports,
                                                   const QString& storedName);
  // The ports to offer, without the open check; a failing enumeration offers none.
  [[nodiscard]] static std::vector<SerialPortEntry> ListPorts(
      const SerialPortEnumerator& enumerator);
  // How refusals are shown; a message box unless replaced (tests replace it).
  void SetMessageFunction(MessageFunction show) { showMessage_ = std::move(show); }

  // Screens that link over serial only offer no network link.
  void HideNetwork();
  [[nodiscard]] bool NetworkShown() const { return !networkPart_.front()->isHidden(); }

  [[nodiscard]] QComboBox* PortBox() const { return portBox_; }
  [[nodiscard]] QLineEdit* AddressField() const { return addressField_; }

 public slots:
  void AcceptSerial();
  void AcceptNetwork();
  void AcceptVirtual();

 private:
  void BuildSerialPart(const PortListChoice& ports);
  void BuildNetworkPart(const QString& address);
  void BuildVirtualPart();

  ConnectSettings result_;
  QComboBox* portBox_ = nullptr;
  QComboBox* idBox_ = nullptr;
  QLineEdit* addressField_ = nullptr;
  std::vector<QWidget*> networkPart_;
  MessageFunction showMessage_;
};

}  // namespace korvex
