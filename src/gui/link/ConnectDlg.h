// The "Connect" dialog: the user picks a serial port (one of the listed ones or any device path
// typed in), a network address ADDRESS[:PORT] of the wireless module, or the virtual processor.
// It only returns the choice; the screen opens the link. What cannot be used is refused with a
// message and stays in its field as typed.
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
  // `detail` names what was refused and why.
  using DetailedMessageFunction =
      std::function<void(QWidget* parent, const QString& text, const QString& detail)>;

  // An empty `address` shows the wireless module's factory address. `address` is shown as
  // given (e.g. "127.0.0.1:42591").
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
  // How refusals are shown; a message box with the detail unless replaced (tests replace it).
  void SetMessageFunction(MessageFunction show);
  void SetDetailedMessageFunction(DetailedMessageFunction show) { showMessage_ = std::move(show); }
  // The start of the tooltip of a listed port this user may not open (the item also carries a
  // warning icon); the reason follows.
  static constexpr const char* kNoAccessTip = "You may not open this port: ";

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
  void BuildSerialPart(const PortListChoice& ports, const std::vector<SerialPortEntry>& entries);
  void Refuse(const QString& text, const QString& detail);
  void BuildNetworkPart(const QString& address);
  void BuildVirtualPart();

  ConnectSettings result_;
  QComboBox* portBox_ = nullptr;
  QComboBox* idBox_ = nullptr;
  QLineEdit* addressField_ = nullptr;
  std::vector<QWidget*> networkPart_;
  DetailedMessageFunction showMessage_;
};

}  // namespace korvex
