// What the serial link says when a port cannot be opened or its device goes away, on real
// pseudo-terminals and device nodes the test makes itself.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "MessageInbox.h"
#include "PtyDevice.h"
#include "Serial/SerialLink.h"
#include "Serial/SerialPortEnumerator.h"
#include "core/link/EngineFakes.h"
#include "link/Command.h"
#include "session/DeviceSession.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs `probe` as an unprivileged user and returns the text it produced. Root opens any device
// node whatever its mode, so a refused open can only be seen by dropping root: the child
// process gives up its groups and takes the uid/gid of "nobody" before probing. A test run by
// an ordinary user probes in a child as well, without changing anything.
std::string AsUnprivilegedUser(const std::function<std::string()>& probe) {
  std::array<int, 2> pipeFds{};
  if (::pipe(pipeFds.data()) != 0) {
    return "pipe failed";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(3);
    }
    const std::string text = probe();
    (void)!::write(pipeFds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string text;
  std::array<char, 512> buffer{};
  for (ssize_t got = 0; (got = ::read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "probe could not drop privileges";
  }
  return text;
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : "";
}

// How the port list shows `path`, a port the user added: "accessible" or the access problem.
std::string ListedAs(const std::string& path) {
  const TempFolder sys;
  std::filesystem::create_directories(sys / "class" / "tty");
  SerialPortSources sources;
  sources.sysRoot = sys.path();
  sources.userPorts = {path};
  std::vector<SerialPortEntry> ports;
  std::string shown = "not listed";
  try {
    SerialPortEnumerator(sources).EnumeratePorts(ports, false);
  } catch (const SerialEnumerationError& error) {
    shown = error.what();
  }
  for (const auto& port : ports) {
    if (port.devicePath == path) {
      shown = port.accessible ? std::string("accessible") : port.accessProblem;
    }
  }
  return shown;
}

std::string OpenFailure(const std::string& path) {
  SerialLink link;
  test::MessageInbox inbox;
  if (link.Open(path, inbox.Destination()) == SerialOpenResult::kOpened) {
    return "opened";
  }
  return link.Failure();
}

// --- Opening --------------------------------------------------------------------------------

struct OpenCase {
  const char* name;
  std::function<std::string(const std::string& ptyPath)> path;
  const char* reason;
};

class SerialOpenFailure : public ::testing::TestWithParam<OpenCase> {};

TEST_P(SerialOpenFailure, NamesTheDeviceAndTheReason) {
  test::PtyDevice device;
  ASSERT_TRUE(device.Ready());
  CSerial holder;  // holds the pty for the "in use" case only
  if (std::string(GetParam().name) == "held") {
    ASSERT_EQ(holder.Open(device.Path()), SerialError::kSuccess);
  }
  const std::string path = GetParam().path(device.Path());
  const std::string failure = OpenFailure(path);
  EXPECT_TRUE(failure.starts_with(path + ": ")) << failure;
  EXPECT_TRUE(Contains(failure, GetParam().reason)) << failure;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialOpenFailure,
    ::testing::Values(
        OpenCase{"missing", [](const std::string&) { return std::string("/dev/ttyKorvexGone"); },
                 "no such device"},
        OpenCase{"notATerminal", [](const std::string&) { return std::string("/dev/null"); },
                 "not a terminal"},
        OpenCase{"held", [](const std::string& pty) { return pty; }, "in use by another program"},
        OpenCase{"relative", [](const std::string&) { return std::string("../ttyS0"); },
                 "not a serial device"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Permission denied names the group that owns the node, read from the node itself.
TEST(SerialOpenPermission, RefusedAccessNamesTheOwningGroupForModes000And660) {
  for (const mode_t mode : {mode_t{0000}, mode_t{0660}}) {
    test::PtyDevice device;
    ASSERT_TRUE(device.Ready());
    ASSERT_EQ(::chmod(device.Path().c_str(), mode), 0);
    struct stat node {};
    ASSERT_EQ(::stat(device.Path().c_str(), &node), 0);
    const std::string group = GroupName(node.st_gid);
    ASSERT_FALSE(group.empty());

    const std::string failure = AsUnprivilegedUser([&] { return OpenFailure(device.Path()); });
    EXPECT_TRUE(failure.starts_with(device.Path() + ": permission denied")) << failure;
    EXPECT_TRUE(Contains(failure, "join the group '" + group + "'")) << failure;
    EXPECT_TRUE(Contains(failure, "log in again")) << failure;

    // The port list still offers the device, marked with the same reason.
    const std::string listed = AsUnprivilegedUser([&] { return ListedAs(device.Path()); });
    EXPECT_TRUE(listed.starts_with("permission denied: join the group '" + group + "'")) << listed;
  }
}

TEST(SerialOpenPermission, AnAccessibleDeviceIsNotMarked) {
  test::PtyDevice device;
  ASSERT_TRUE(device.Ready());
  ASSERT_EQ(::chmod(device.Path().c_str(), 0666), 0);
  EXPECT_EQ(AsUnprivilegedUser([&] { return ListedAs(device.Path()); }), "accessible");
}

// --- A device that goes away ----------------------------------------------------------------

class DeviceGoneTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.Ready()); }

  test::PtyDevice device_;
  test::MessageInbox inbox_;
};

TEST_F(DeviceGoneTest, TheListenerReportsTheHangUpOnceAndReadsSayWhy) {
  SerialLink link;
  ASSERT_EQ(link.Open(device_.Path(), inbox_.Destination()), SerialOpenResult::kOpened);
  device_.CloseMaster();
  const auto message = inbox_.Next();
  ASSERT_TRUE(message.has_value());
  EXPECT_NE((message->wParam >> 16) & serial_fault::kHangUp, 0u);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(link.ReadReceived().empty());
  // A hung-up device answers at once; it must not be polled until the read limit runs out.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(SerialLink::kReadTimeoutMs));
  EXPECT_TRUE(link.DeviceGone());
  EXPECT_EQ(link.Failure(), device_.Path() + ": the device went away (unplugged or closed)");
  EXPECT_FALSE(link.SendFrame(std::vector<std::uint8_t>{0xB1, 0xAA}));
}

TEST_F(DeviceGoneTest, TheEngineEndsTheLinkAtOnceThroughTheGiveUpPath) {
  LinkState linkState;
  InputModes modes;
  testing::RecordingListener listener;
  Command engine(linkState, modes);
  engine.SetPolicy(SendPolicy::Serial4x8());
  ASSERT_TRUE(engine.OpenSerial(device_.Path(), &listener, inbox_.Destination()));
  engine.Enqueue(testing::Request(testing::MeterPollFrame()));
  engine.Tick();
  device_.CloseMaster();
  const auto message = inbox_.Next();
  ASSERT_TRUE(message.has_value());
  engine.OnSerialEvent(message->wParam);

  EXPECT_EQ(listener.giveUps, std::vector<std::string>{"Unable to Open COM-Port!"});
  ASSERT_EQ(listener.giveUpReasons.size(), 1u);
  EXPECT_TRUE(Contains(listener.giveUpReasons[0], device_.Path() + ": the device went away"));
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(DeviceGoneTest, ASendToAVanishedDeviceEndsTheLinkToo) {
  LinkState linkState;
  InputModes modes;
  testing::RecordingListener listener;
  Command engine(linkState, modes);
  ASSERT_TRUE(engine.OpenSerial(device_.Path(), &listener, [](const SerialMessage&) {}));
  device_.CloseMaster();
  engine.Enqueue(testing::Request(testing::MeterPollFrame()));
  engine.Tick();
  EXPECT_EQ(listener.giveUps.size(), 1u);
  EXPECT_EQ(engine.QueueCount(), 0);
}

TEST_F(DeviceGoneTest, TheSessionUnlinksReleasesThePortAndGivesTheReason) {
  DeviceSession session(ScreenModel::k4x8);
  ASSERT_TRUE(session.ConnectSerial(device_.Path(), 1, inbox_.Destination()));
  session.Tick();
  device_.CloseMaster();
  for (int round = 0; round < 5 && session.Linked(); ++round) {
    const auto message = inbox_.Next();
    ASSERT_TRUE(message.has_value());
    session.OnSerialEvent(message->wParam);
  }
  EXPECT_FALSE(session.Linked());
  EXPECT_EQ(session.LastMessage(), "Unable to Open COM-Port!");
  EXPECT_EQ(session.LastMessageDetail(),
            device_.Path() + ": the device went away (unplugged or closed)");
  EXPECT_FALSE(session.Engine().CloseSerial());  // the port is closed, its listener joined
}

}  // namespace
}  // namespace korvex
