/*
 * Tests SerialLink and the CSerial port classes on real pseudo-terminals. The fixture opens the
 * link on a fresh pty in SetUp and routes listener-thread messages into a MessageInbox. Each test
 * then pushes bytes through the pty master and reads them through the link, or the other way
 * round. Separate tests cover how port names map to paths, refused opens, the errors a closed port
 * reports and the Setup checks.
 */
#include "Serial/SerialLink.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "MessageInbox.h"
#include "PtyDevice.h"
#include "base/Frame.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts the entries in /proc/self/task, one for each thread of this process, so a joined listener
// thread shows up as a drop of one.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device_.Ready());
    ASSERT_EQ(link_.Open(device_.Path(), inbox_.Destination()), SerialOpenResult::kOpened);
  }

  test::PtyDevice device_;
  test::MessageInbox inbox_;
  // Declared last so it is destroyed first: closing the link stops the listener before the inbox
  // it reports to, and the pty, go away.
  SerialLink link_;
};

TEST_F(SerialLinkTest, OpensRaw57600EightNoneOneWithoutFlowControl) {
  termios tio{};
  ASSERT_EQ(::tcgetattr(device_.Master(), &tio), 0);
  // The slave was configured by the link, and its termios settings are read back here through the
  // master descriptor.
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B57600));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | INPCK | ICRNL), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);

  CSerialWnd& port = link_.Port();
  EXPECT_EQ(port.GetBaudrate(), 57600);
  EXPECT_EQ(port.GetDataBits(), 8);
  EXPECT_EQ(port.GetParity(), Parity::kNone);
  EXPECT_EQ(port.GetStopBits(), StopBits::kOne);
  EXPECT_EQ(port.GetHandshaking(), Handshake::kOff);
  EXPECT_EQ(port.GetEventMask(), serial_event::kAll);
}

TEST_F(SerialLinkTest, SendsPreambleAndFrameExactly) {
  // Bytes that a cooked terminal would translate (CR, LF, XON, XOFF) must pass untouched.
  const Bytes payload = {0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF, 0x7F, 0x03};
  const Bytes frame = BuildFrame({command::kWrite, 1, 0, block::kInput, 2, 7, 0}, payload);
  ASSERT_TRUE(link_.SendFrame(frame));

  // Every frame goes out behind three 0x5B bytes, so the device must see those three bytes first
  // and then the frame unchanged.
  Bytes expected = {0x5B, 0x5B, 0x5B};
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(device_.Receive(expected.size()), expected);
}

TEST_F(SerialLinkTest, DeviceBytesRaiseOneReceiveMessageUntilRead) {
  const Bytes reply = BuildFrame({command::kAck, 1, 0, block::kInput, 0, 0, 0}, Bytes{0});
  ASSERT_TRUE(device_.Send(reply));

  const auto message = inbox_.Next();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->message, CSerialWnd::kDefaultComMsg);
  EXPECT_NE(message->wParam & serial_event::kReceive, 0u);
  // The upper 16 bits of wParam carry fault flags. Zero means a plain receive event with no fault.
  EXPECT_EQ(message->wParam >> 16, 0u);
  // Until the owner reads, the listener stays quiet however long the bytes wait.
  EXPECT_EQ(inbox_.Count(), 0u);

  const auto received = link_.ReadReceived();
  EXPECT_EQ(Bytes(received.begin(), received.end()), reply);
}

TEST_F(SerialLinkTest, LongInputIsReadInPiecesOfAtMostThreeHundredBytes) {
  // 420 bytes are more than one read of kReadSize, so at least two receive messages and reads are
  // needed. The byte pattern from i*7 makes a dropped or reordered piece show up as a mismatch.
  Bytes sent(420);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    sent[i] = static_cast<std::uint8_t>(i * 7);
  }
  ASSERT_TRUE(device_.Send(sent));

  Bytes collected;
  // Ten rounds bound the loop in case messages stop arriving before all 420 bytes are collected.
  for (int round = 0; round < 10 && collected.size() < sent.size(); ++round) {
    const auto message = inbox_.Next();
    ASSERT_TRUE(message.has_value()) << "after " << collected.size() << " bytes";
    ASSERT_NE(message->wParam & serial_event::kReceive, 0u);
    const auto piece = link_.ReadReceived();
    EXPECT_LE(piece.size(), SerialLink::kReadSize);
    collected.insert(collected.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(collected, sent);
}

TEST_F(SerialLinkTest, ReadWithNothingWaitingReturnsNothingAndTimeout) {
  EXPECT_TRUE(link_.ReadReceived().empty());
  // An empty read leaves kTimeout as the last error, which tells "nothing waiting" apart from a
  // real failure.
  EXPECT_EQ(link_.Port().GetLastError(), SerialError::kTimeout);
}

TEST_F(SerialLinkTest, PurgeDropsWaitingInput) {
  ASSERT_TRUE(device_.Send(Bytes{1, 2, 3, 4}));
  // Waiting for the receive message proves the four bytes reached the port's input before Purge
  // discards them.
  ASSERT_TRUE(inbox_.Next().has_value());
  link_.Purge();
  EXPECT_TRUE(link_.ReadReceived().empty());
}

TEST_F(SerialLinkTest, SecondOpenOfTheSamePortIsRefusedAndLeavesTheFirstWorking) {
  CSerial other;
  // A separate object opening the same path gets kAlreadyOpen, so a port is held by one opener at
  // a time.
  EXPECT_EQ(other.Open(device_.Path()), SerialError::kAlreadyOpen);
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(other.GetLastError(), SerialError::kAlreadyOpen);

  // Opening an object that is open already fails without touching its port.
  EXPECT_EQ(link_.Port().Open(device_.Path(), false), SerialError::kAlreadyOpen);
  EXPECT_TRUE(link_.IsOpen());
  ASSERT_TRUE(link_.SendFrame(Bytes{0xB1}));
  EXPECT_EQ(device_.Receive(4), (Bytes{0x5B, 0x5B, 0x5B, 0xB1}));

  // Once closed, the port can be taken by someone else.
  ASSERT_TRUE(link_.Close());
  EXPECT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
}

TEST_F(SerialLinkTest, CloseStopsTheListenerAndASecondCloseReportsNotOpen) {
  // Sampled while the listener runs. Exactly one thread fewer after Close shows the listener
  // thread was joined.
  const int withListener = ThreadCount();
  EXPECT_TRUE(link_.Port().IsListening());
  ASSERT_TRUE(link_.Close());
  EXPECT_FALSE(link_.Port().IsListening());
  EXPECT_EQ(ThreadCount(), withListener - 1);

  EXPECT_FALSE(link_.Close());
  EXPECT_EQ(link_.Port().GetLastError(), SerialError::kNotOpen);
  EXPECT_FALSE(link_.SendFrame(Bytes{0xB1}));
  EXPECT_EQ(link_.Port().GetLastError(), SerialError::kNotOpen);
}

TEST_F(SerialLinkTest, DeviceGoingAwayIsReportedOnceAsAHangUp) {
  device_.CloseMaster();
  const auto message = inbox_.Next();
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->wParam & serial_event::kError, 0u);
  // The hang-up arrives as a fault flag in the upper bits. The empty inbox after Close shows it
  // was reported only once.
  EXPECT_NE((message->wParam >> 16) & serial_fault::kHangUp, 0u);
  EXPECT_TRUE(link_.Close());
  EXPECT_EQ(inbox_.Count(), 0u);
}

TEST_F(SerialLinkTest, ReopeningClosesTheOpenPortFirst) {
  test::PtyDevice second;
  ASSERT_TRUE(second.Ready());
  // Opening the already-open link on a second pty must release the first one, which the next Open
  // by another object proves.
  ASSERT_EQ(link_.Open(second.Path(), inbox_.Destination()), SerialOpenResult::kOpened);
  // The first port is free again.
  CSerial other;
  EXPECT_EQ(other.Open(device_.Path()), SerialError::kSuccess);
}

TEST(SerialLinkPaths, PortNamesMapToDevicePathsAndUnsafeNamesAreRefused) {
  struct Case {
    const char* name;
    const char* path;
  };
  // Bare names become /dev/<name> and paths already under /dev pass unchanged. Names that contain
  // a slash without being a /dev path, and ".", ".." and the empty name, map to "", meaning
  // refused.
  const Case cases[] = {
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"ttyS1", "/dev/ttyS1"},
      {"/dev/pts/7", "/dev/pts/7"},
      {"../etc/passwd", ""},
      {"pts/3", ""},
      {"..", ""},
      {".", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialLink::DevicePathFor(c.name), c.path) << c.name;
  }
}

TEST(SerialLinkPaths, OnlyTerminalsAreOpened) {
  const TempFolder folder;
  const auto file = folder / "korvex-not-a-port";
  std::ofstream(file) << "x";
  SerialLink link;
  // An ordinary file fails with kNotSupported and a missing path with kFileNotFound, and both
  // results say kOpenFailed.
  EXPECT_EQ(link.Open(file.string(), {}), SerialOpenResult::kOpenFailed);
  EXPECT_EQ(link.Port().GetLastError(), SerialError::kNotSupported);
  EXPECT_EQ(link.Open("/dev/korvex-missing-port", {}), SerialOpenResult::kOpenFailed);
  EXPECT_EQ(link.Port().GetLastError(), SerialError::kFileNotFound);
}

TEST(SerialPort, OperationsOnAClosedPortReportNotOpen) {
  // Never opened, so every call below must report kNotOpen and leave kNotOpen as the last error.
  CSerialEx port;
  std::size_t count = 0;
  std::uint8_t byte = 0;
  EXPECT_EQ(port.Close(), SerialError::kNotOpen);
  EXPECT_EQ(port.Setup(57600, 8, Parity::kNone, StopBits::kOne), SerialError::kNotOpen);
  EXPECT_EQ(port.SetupHandshaking(Handshake::kOff), SerialError::kNotOpen);
  EXPECT_EQ(port.SetMask(serial_event::kAll), SerialError::kNotOpen);
  EXPECT_EQ(port.Purge(), SerialError::kNotOpen);
  EXPECT_EQ(port.Read(std::span(&byte, 1), count, 10), SerialError::kNotOpen);
  EXPECT_EQ(port.Write(std::span(&byte, 1), count, 10), SerialError::kNotOpen);
  EXPECT_EQ(port.StartListener(), SerialError::kNotOpen);
  EXPECT_EQ(port.GetLastError(), SerialError::kNotOpen);
}

TEST(SerialPort, SetupRefusesWhatTheLineCannotDo) {
  test::PtyDevice device;
  ASSERT_TRUE(device.Ready());
  CSerial port;
  ASSERT_EQ(port.Open(device.Path()), SerialError::kSuccess);
  // 57601 is not a standard rate, and 9 data bits and one and a half stop bits are refused as
  // well.
  EXPECT_EQ(port.Setup(57601, 8, Parity::kNone, StopBits::kOne), SerialError::kInvalidParameter);
  EXPECT_EQ(port.Setup(9600, 9, Parity::kNone, StopBits::kOne), SerialError::kInvalidParameter);
  EXPECT_EQ(port.Setup(9600, 8, Parity::kNone, StopBits::kOnePointFive),
            SerialError::kInvalidParameter);
  // A pseudo-terminal always keeps 8 bits without parity, so only rate and stop bits show here.
  EXPECT_EQ(port.Setup(9600, 8, Parity::kNone, StopBits::kTwo), SerialError::kSuccess);
  EXPECT_EQ(port.GetBaudrate(), 9600);
  EXPECT_EQ(port.GetStopBits(), StopBits::kTwo);
  EXPECT_EQ(port.Close(), SerialError::kSuccess);
}

}  // namespace
}  // namespace korvex
