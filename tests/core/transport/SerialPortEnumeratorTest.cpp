/*
 * Tests SerialPortEnumerator against a fake sysfs tree and /dev folder that FakeSystem builds in a
 * temporary directory, so the choice of ports, their names, USB flag and order can be checked
 * without hardware. Enumerate seeds the output with a stale entry, so each result also shows that
 * EnumeratePorts replaces the list rather than appending to it. User-added ports are checked with
 * real pseudo-terminals, and the two static friendly-name helpers are checked on a table.
 */
#include "Serial/SerialPortEnumerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PtyDevice.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

// A small sysfs and /dev in a temporary folder, built the way the kernel lays them out.
class FakeSystem {
 public:
  // Creates sys/class/tty and dev up front, so even a test that adds no ports has a tty class
  // directory to scan.
  FakeSystem() {
    fs::create_directories(Class());
    fs::create_directories(Dev());
  }

  [[nodiscard]] fs::path Sys() const { return root_ / "sys"; }
  [[nodiscard]] fs::path Dev() const { return root_ / "dev"; }
  [[nodiscard]] fs::path Class() const { return Sys() / "class" / "tty"; }

  // A tty whose device directory is `devicePath` below sys/devices.
  void AddTty(const std::string& name, const std::string& devicePath, bool withNode = true) {
    const fs::path device = Sys() / "devices" / devicePath;
    fs::create_directories(device);
    fs::create_directories(Class() / name);
    // The class entry's device symlink is how a tty is tied to its device directory. The product
    // file two levels above the USB ttys' device directories supplies their friendly name.
    fs::create_symlink(device, Class() / name / "device");
    if (withNode) {
      // With withNode false the tty exists in sysfs but has no /dev entry, and it must be left out
      // of the list, as ttyUSB3 is.
      std::ofstream(Dev() / name) << "";
    }
  }
  void Write(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
  }
  // Gives the device directory a driver link. Only ttyS0, bound and of type 4, is listed; ttyS1 is
  // bound but of type 0, and ttyS2 has no driver, so both are omitted.
  void Bind(const std::string& devicePath) const {
    fs::create_directories(Sys() / "bus" / "driver");
    fs::create_symlink(Sys() / "bus" / "driver", Sys() / "devices" / devicePath / "driver");
  }

 private:
  TempFolder root_;
};

std::vector<SerialPortEntry> Enumerate(const FakeSystem& system,
                                       std::vector<std::string> userPorts = {},
                                       bool check = false) {
  std::vector<SerialPortEntry> list = {
      SerialPortEntry{"stale", "stale", "stale", 0, "stale", true, ""}};
  SerialPortEnumerator({system.Sys(), system.Dev(), std::move(userPorts)})
      .EnumeratePorts(list, check);
  return list;
}

TEST(SerialPortEnumerator, ListsUsbAdaptersAndRealBuiltInPortsInNaturalOrder) {
  FakeSystem system;
  // ttyUSB10, ttyUSB2 and ttyUSB3 all sit below this one USB device, so the two listed ones share
  // its product name.
  const std::string usbDevice = "pci0000:00/0000:00:14.0/usb1/1-2";
  system.AddTty("ttyUSB10", usbDevice + "/1-2:1.1/ttyUSB10");
  system.AddTty("ttyUSB2", usbDevice + "/1-2:1.0/ttyUSB2");
  system.Write(system.Sys() / "devices" / usbDevice / "product", "FT232R USB UART");
  // ttyACM0 has no product file above it, so it gets the generic "USB Serial Device" name.
  system.AddTty("ttyACM0", "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0");
  system.AddTty("ttyS0", "pnp0/00:05");
  system.Bind("pnp0/00:05");
  system.Write(system.Class() / "ttyS0" / "type", "4");
  // Placeholder UARTs: bound but of unknown type, or not bound at all.
  system.AddTty("ttyS1", "platform/serial8250");
  system.Bind("platform/serial8250");
  system.Write(system.Class() / "ttyS1" / "type", "0");
  system.AddTty("ttyS2", "platform/unbound");
  // Not serial ports, or gone from /dev.
  fs::create_directories(system.Class() / "tty3");
  system.AddTty("ttyUSB3", usbDevice + "/1-2:1.2/ttyUSB3", false);

  const auto list = Enumerate(system);
  struct Expected {
    const char* port;
    const char* friendly;
    int usb;
    const char* description;
  };
  // Names are ordered by their digits as numbers, so ttyUSB2 comes before ttyUSB10.
  const Expected expected[] = {
      {"ttyACM0", "USB Serial Device (ttyACM0)", 1, "USB Serial Device"},
      {"ttyS0", "Communications Port (ttyS0)", 0, "Communications Port"},
      {"ttyUSB2", "FT232R USB UART (ttyUSB2)", 1, "FT232R USB UART"},
      {"ttyUSB10", "FT232R USB UART (ttyUSB10)", 1, "FT232R USB UART"},
  };
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].portName, expected[i].port);
    EXPECT_EQ(list[i].friendlyName, expected[i].friendly);
    EXPECT_EQ(list[i].usb, expected[i].usb);
    EXPECT_EQ(list[i].description, expected[i].description);
    EXPECT_EQ(list[i].devicePath, (system.Dev() / expected[i].port).string());
  }
}

TEST(SerialPortEnumerator, AddsExistingUserPortsOnce) {
  FakeSystem system;
  test::PtyDevice pty;
  ASSERT_TRUE(pty.Ready());
  // The duplicate pty path, the missing path, the relative path and the name with parentheses are
  // each dropped, which leaves a single entry named after its full path.
  const auto list = Enumerate(system, {pty.Path(), pty.Path(), "/dev/korvex-missing",
                                       "relative/port", (system.Dev() / "odd(name)").string()});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].devicePath, pty.Path());
  EXPECT_EQ(list[0].portName, pty.Path());
  EXPECT_EQ(list[0].friendlyName, "User Port (" + pty.Path() + ")");
  EXPECT_EQ(list[0].usb, 0);
}

TEST(SerialPortEnumerator, CheckByOpeningDropsPortsThatCannotBeOpened) {
  FakeSystem system;
  // The /dev node here is an ordinary file, so opening it as a terminal fails when the check is
  // on.
  system.AddTty("ttyUSB0", "pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");  // a plain file in /dev
  test::PtyDevice pty;
  ASSERT_TRUE(pty.Ready());
  // Without the check both ports are listed; with it, only the pseudo-terminal survives.
  EXPECT_EQ(Enumerate(system, {pty.Path()}, false).size(), 2u);
  const auto checked = Enumerate(system, {pty.Path()}, true);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].devicePath, pty.Path());
}

TEST(SerialPortEnumerator, MissingTtyClassRaisesTheEnumerationError) {
  SerialPortEnumerator enumerator({"/nonexistent-korvex-sys", "/dev", {}});
  std::vector<SerialPortEntry> list;
  try {
    enumerator.EnumeratePorts(list, false);
    FAIL() << "no error raised";
  } catch (const SerialEnumerationError& error) {
    EXPECT_STREQ(error.what(), "SetupDiGetClassDevs failed. (err=2)");
  }
  EXPECT_TRUE(list.empty());
}

TEST(SerialPortEnumerator, FriendlyNameRules) {
  struct Case {
    const char* friendly;
    const char* port;
    const char* shortened;
  };
  // The port is the text inside the first parentheses, and the short form is the text before them,
  // so "A (b) c (d)" gives "b" and "A". When nothing comes before the parentheses, or there is no
  // closing one, the text stays as it is.
  const Case cases[] = {
      {"FT232R USB UART (ttyUSB0)", "ttyUSB0", "FT232R USB UART"},
      {"Communications Port (COM1)", "COM1", "Communications Port"},
      {"No port here", "", "No port here"},
      {"Open (only", "", "Open (only"},
      {"A (b) c (d)", "b", "A"},
      {"(ttyS3)", "ttyS3", "(ttyS3)"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialPortEnumerator::PortNameFromFriendlyName(c.friendly), c.port) << c.friendly;
    EXPECT_EQ(SerialPortEnumerator::ShortDescription(c.friendly), c.shortened) << c.friendly;
  }
}

}  // namespace
}  // namespace korvex
