// Lists the machine's serial ports for the connect dialog, from the kernel's tty class in sysfs:
//   - USB adapters (ttyUSB*, ttyACM*), described by the USB product name;
//   - built-in ports (ttyS*) that really exist: bound to a driver and of a known UART type;
//   - ports the user added by path (e.g. a pseudo-terminal), when the path exists.
// Each entry has a friendly name "<description> (<port name>)"; the port name and description
// are then taken back out of the friendly name, so names without parentheses are handled the
// same way wherever they come from. Failures throw SerialEnumerationError.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvex {

struct SerialPortEntry {
  std::string devicePath;
  std::string friendlyName;
  std::string portName;
  int usb = 0;
  std::string description;
  // False when this user may not open the device (read and write); `accessProblem` then says
  // why and how to get access, e.g. by joining the group that owns it.
  bool accessible = true;
  std::string accessProblem;
};

class SerialEnumerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SerialPortSources {
  std::filesystem::path sysRoot = "/sys";
  std::filesystem::path devRoot = "/dev";
  std::vector<std::string> userPorts;
};

class SerialPortEnumerator {
 public:
  explicit SerialPortEnumerator(SerialPortSources sources = {});

  // Fills `list` (emptied first). With `checkByOpening`, ports that cannot be opened are left out.
  void EnumeratePorts(std::vector<SerialPortEntry>& list, bool checkByOpening) const;

  // The text between the first "(" and the following ")", or empty.
  [[nodiscard]] static std::string PortNameFromFriendlyName(const std::string& friendlyName);
  // The text before " (" when the name ends with ")", else the whole name.
  [[nodiscard]] static std::string ShortDescription(const std::string& name);

 private:
  void AddKernelPorts(std::vector<SerialPortEntry>& list) const;
  void AddUserPorts(std::vector<SerialPortEntry>& list) const;
  [[nodiscard]] bool DescribeTty(const std::string& name, std::string& description, int& usb) const;

  SerialPortSources sources_;
};

}  // namespace korvex
