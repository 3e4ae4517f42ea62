// Linux realisation of the port list: the kernel's tty class in sysfs and the device nodes.
#include "Serial/SerialPortEnumerator.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <tuple>
#include <utility>

#include "Serial/Serial.h"
#include "Serial/SerialLink.h"

namespace korvex {

namespace fs = std::filesystem;

namespace {

// The error number is formatted into a message of at most 95 characters and thrown as
// SerialEnumerationError.
[[noreturn]] void Raise(const char* format, int error) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(error));
  throw SerialEnumerationError(text);
}

bool HasPrefixAndNumber(const std::string& name, const std::string& prefix) {
  // At least one character must follow the prefix, and all of them must be digits. So "ttyUSB" and
  // "ttyUSB0a" fail, while "ttyUSB0" passes.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsUsbTty(const std::string& name) {
  return HasPrefixAndNumber(name, "ttyUSB") || HasPrefixAndNumber(name, "ttyACM");
}

bool IsBuiltInTty(const std::string& name) {
  return HasPrefixAndNumber(name, "ttyS");
}

// ttyUSB2 before ttyUSB10: letters first, then the number by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Splits at the first digit. Comparing (letters, digit count, digits) puts shorter numbers
  // first, so ttyUSB2 < ttyUSB10. Different letters decide first, so ttyS1 < ttyUSB0.
  const auto split = [](const std::string& s) {
    const std::size_t digits = s.find_first_of("0123456789");
    const std::string head = s.substr(0, digits);
    const std::string tail = digits == std::string::npos ? "" : s.substr(digits);
    return std::make_tuple(head, tail.size(), tail);
  };
  return split(a) < split(b);
}

std::string ReadFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  // Strips trailing spaces and carriage returns. A file that cannot be opened gives empty text.
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) {
    line.pop_back();
  }
  return line;
}

// A USB device sits below a host controller's bus directory "usb<N>".
bool BelowUsbBus(const fs::path& device) {
  // Tests each path component: "usb1" matches, while "usb" and "usbmisc" do not.
  return std::any_of(device.begin(), device.end(), [](const fs::path& part) {
    const std::string text = part.string();
    return text.size() > 3 && text.compare(0, 3, "usb") == 0 &&
           std::isdigit(static_cast<unsigned char>(text[3])) != 0;
  });
}

// The product name of the USB device the interface belongs to: the nearest "product" file
// above the tty's device directory.
std::string UsbProduct(fs::path device, const fs::path& root) {
  // Walks up at most four levels from the tty's device directory and stops at the sysfs root.
  for (int level = 0; level < 4 && device.has_relative_path() && device != root; ++level) {
    std::error_code ec;
    if (fs::is_regular_file(device / "product", ec)) {
      return ReadFirstLine(device / "product");
    }
    device = device.parent_path();
  }
  return {};
}

void FinishEntry(SerialPortEntry& entry) {
  // An empty port name falls back to the friendly name. A missing description is the port name
  // without its trailing " (...)".
  if (entry.portName.empty()) {
    entry.portName = entry.friendlyName;
  }
  if (entry.description.empty()) {
    entry.description = SerialPortEnumerator::ShortDescription(entry.portName);
  }
}

// access() answers for this user (root may open anything); a device the user may not open is
// still listed, marked with the reason, so that the user learns what to change.
void MarkAccess(SerialPortEntry& entry) {
  // Only EACCES marks the entry. Success, or any other error such as a node that vanished, leaves
  // it accessible.
  if (::access(entry.devicePath.c_str(), R_OK | W_OK) == 0 || errno != EACCES) {
    return;
  }
  entry.accessible = false;
  entry.accessProblem = SerialLink::OpenErrorReason(entry.devicePath, SerialError::kAccessDenied);
}

}  // namespace

SerialPortEnumerator::SerialPortEnumerator(SerialPortSources sources)
    : sources_(std::move(sources)) {}

std::string SerialPortEnumerator::PortNameFromFriendlyName(const std::string& friendlyName) {
  // Takes the text between the first '(' and the next ')', so "USB Serial Port (ttyUSB0)" gives
  // "ttyUSB0". No such pair, or "()", gives empty text.
  const std::size_t open = friendlyName.find('(');
  if (open == std::string::npos) {
    return {};
  }
  const std::size_t close = friendlyName.find(')', open + 1);
  if (close == std::string::npos) {
    return {};
  }
  return friendlyName.substr(open + 1, close - open - 1);
}

std::string SerialPortEnumerator::ShortDescription(const std::string& name) {
  // Cuts at the first " (" only when the name ends with ')', so "Communications Port (ttyS0)"
  // gives "Communications Port".
  if (name.empty() || name.back() != ')') {
    return name;
  }
  const std::size_t cut = name.find(" (");
  return cut == std::string::npos ? name : name.substr(0, cut);
}

void SerialPortEnumerator::EnumeratePorts(std::vector<SerialPortEntry>& list,
                                          bool checkByOpening) const {
  list.clear();
  utsname system{};
  if (::uname(&system) != 0) {
    Raise("Could not get OS version. (err=%lx)", errno);
  }
  AddKernelPorts(list);
  AddUserPorts(list);
  if (checkByOpening) {
    // Each device is opened with a temporary CSerial that its destructor closes. A port that is
    // busy, missing or refused is dropped rather than marked.
    std::erase_if(list, [](const SerialPortEntry& entry) {
      CSerial probe;
      return probe.Open(entry.devicePath) != SerialError::kSuccess;
    });
  }
  // Finishing and access marking run last, so user ports get them too.
  for (SerialPortEntry& entry : list) {
    FinishEntry(entry);
    MarkAccess(entry);
  }
}

void SerialPortEnumerator::AddKernelPorts(std::vector<SerialPortEntry>& list) const {
  const fs::path classDir = sources_.sysRoot / "class" / "tty";
  std::error_code ec;
  // A tty class directory that cannot be read throws instead of giving an empty list.
  fs::directory_iterator it(classDir, ec);
  if (ec) {
    Raise("SetupDiGetClassDevs failed. (err=%lx)", ec.value());
  }
  std::vector<std::string> names;
  // increment(ec) reports failures in ec instead of throwing. The checks inside and after the loop
  // raise them.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      Raise("SetupDiEnumDeviceInterfaces failed. (err=%lx)", ec.value());
    }
    const std::string name = it->path().filename().string();
    if (IsUsbTty(name) || IsBuiltInTty(name)) {
      names.push_back(name);
    }
  }
  if (ec) {
    Raise("SetupDiEnumDeviceInterfaces failed. (err=%lx)", ec.value());
  }
  // The names are sorted before entries are built, so kernel ports appear in natural order,
  // followed by user ports in their configured order.
  std::sort(names.begin(), names.end(), NaturalLess);
  for (const std::string& name : names) {
    SerialPortEntry entry;
    if (!DescribeTty(name, entry.description, entry.usb)) {
      continue;
    }
    entry.devicePath = (sources_.devRoot / name).string();
    // A sysfs entry with no node under devRoot is skipped.
    if (!fs::exists(entry.devicePath, ec)) {
      continue;
    }
    entry.friendlyName = entry.description + " (" + name + ")";
    // Parsed back from the friendly name, so it equals the tty name.
    entry.portName = PortNameFromFriendlyName(entry.friendlyName);
    if (!entry.portName.empty()) {
      list.push_back(std::move(entry));
    }
  }
}

bool SerialPortEnumerator::DescribeTty(const std::string& name, std::string& description,
                                       int& usb) const {
  const fs::path classEntry = sources_.sysRoot / "class" / "tty" / name;
  std::error_code ec;
  // Resolves the device link to its real sysfs directory, which BelowUsbBus() and UsbProduct()
  // walk. Only a missing link means "no port"; other errors throw.
  const fs::path device = fs::canonical(classEntry / "device", ec);
  if (ec) {
    // A tty without a device behind it (a virtual console, a vanished adapter) is no port.
    if (ec == std::errc::no_such_file_or_directory) {
      return false;
    }
    Raise("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)", ec.value());
  }
  if (IsBuiltInTty(name)) {
    // The kernel lists placeholder UARTs too; a real one is bound to a driver and has a type.
    const bool bound = fs::exists(device / "driver", ec);
    // A missing type file counts as known; a type of "0" marks a placeholder UART.
    const bool known =
        !fs::exists(classEntry / "type", ec) || ReadFirstLine(classEntry / "type") != "0";
    description = "Communications Port";
    usb = 0;
    return bound && known;
  }
  usb = BelowUsbBus(device) ? 1 : 0;
  // The root is made canonical too, so UsbProduct() can compare it with the canonical device path.
  description = UsbProduct(device, fs::canonical(sources_.sysRoot, ec));
  if (description.empty()) {
    description = HasPrefixAndNumber(name, "ttyACM") ? "USB Serial Device" : "USB Serial Port";
  }
  return true;
}

void SerialPortEnumerator::AddUserPorts(std::vector<SerialPortEntry>& list) const {
  for (const std::string& path : sources_.userPorts) {
    std::error_code ec;
    // A user port must be an absolute, existing path free of parentheses, since its name is parsed
    // back out of "User Port (path)". A path already listed as a kernel port is skipped.
    const bool usable = !path.empty() && path.front() == '/' &&
                        path.find_first_of("()") == std::string::npos && fs::exists(path, ec);
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const SerialPortEntry& e) { return e.devicePath == path; });
    if (!usable || listed) {
      continue;
    }
    SerialPortEntry entry;
    entry.devicePath = path;
    entry.description = "User Port";
    entry.friendlyName = entry.description + " (" + path + ")";
    // Gives the full path, since the friendly name wraps the path itself.
    entry.portName = PortNameFromFriendlyName(entry.friendlyName);
    list.push_back(std::move(entry));
  }
}

}  // namespace korvex
