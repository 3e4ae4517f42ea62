/*
 * Exercises SimSession directly, with no sockets: Rig feeds wire bytes to Receive and collects the
 * segments TakeDue reports as ready at a time the test sets by hand. The session shares the Rig's
 * device, mutex, log and counters, so a test can check replies, device state and log lines side by
 * side. Each test sets SimFaults to drop, corrupt, ignore, split, delay or pace replies, or to add
 * a greeting or a configuration report, and traces the effect over a counted series of requests.
 * TakeDue removes what it returns, so later calls yield only bytes that became due since.
 */
#include "SimSession.h"

#include <gtest/gtest.h>

#include <string>

#include "SimTestSupport.h"

namespace korvex {
namespace {

using simtest::ParseReply;
using simtest::ReadFrame;
using simtest::Wire;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// A session over a fresh device with a fixed clock that the test moves.
struct Rig {
  // session is declared last, so the device, mutex, log and counters given to its constructor are
  // already built when it is made.
  explicit Rig(SimFaults faults = {}, bool network = true)
      : session(device, mutex, faults, log, counters, network) {}

  void Send(const Bytes& frame) { session.Receive(Wire(frame), now); }
  // Returns and removes every segment due at now. Calling it again at the same time gives only
  // what was not yet due.
  std::vector<Bytes> Due() { return session.TakeDue(now); }
  Bytes DueBytes() {
    Bytes all;
    for (const Bytes& segment : Due()) {
      all.insert(all.end(), segment.begin(), segment.end());
    }
    return all;
  }

  SimDevice device;
  std::mutex mutex;
  SimLog log;
  SimCounters counters;
  // A fixed start time. Tests add milliseconds to it to make delayed or paced bytes come due.
  SimClock::time_point now = SimClock::time_point(std::chrono::seconds(1000));
  SimSession session;
};

const Bytes kTemperatureRead = ReadFrame(0, 3, 22, 0);  // reply: 12 bytes
// 15 = 3 preamble bytes + the 12-byte reply.
constexpr std::size_t kTemperatureReplyOnWire = 3 + 12;

TEST(SimSession, AnswersARequestWithPreambleAndReply) {
  Rig rig;
  rig.Send(ReadFrame(0, 2, 3, 119));
  const auto segments = rig.Due();
  ASSERT_EQ(segments.size(), 1u);
  // The reply segment opens with three preamble bytes before the frame that ParseReply reads.
  EXPECT_EQ(Bytes(segments[0].begin(), segments[0].begin() + 3), Bytes(3, kPreambleByte));
  const auto reply = ParseReply(segments[0]);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->command, command::kDataReply);
  EXPECT_EQ(reply->block, 2);
  EXPECT_EQ(reply->index, 3);
  EXPECT_EQ(reply->payload.size(), 80u);
  EXPECT_EQ(rig.log.Lines("rx").size(), 1u);
  EXPECT_EQ(rig.log.Lines("tx").size(), 1u);
  // The tx line is the hex of the reply frame as sent, starting at B1 and holding block 02 and
  // index 03.
  EXPECT_TRUE(rig.log.Lines("tx")[0].starts_with("tx B1 53 01 00 02 03 77 00 50 "));
}

TEST(SimSession, FindsRequestsSplitAcrossChunksBehindNoiseAndBackToBack) {
  Rig rig;
  Bytes stream = {0x00, 0xB1, 0x5B, 0x17};  // noise, including a start byte without preamble
  for (int item : {20, 22, 25}) {
    const Bytes wire = Wire(ReadFrame(0, 3, item, 0));
    stream.insert(stream.end(), wire.begin(), wire.end());
  }
  // The stream goes in 5-byte slices, so frames straddle calls and the session must keep partial
  // bytes from one Receive to the next.
  for (std::size_t at = 0; at < stream.size(); at += 5) {
    rig.session.Receive(std::span(stream).subspan(at, std::min<std::size_t>(5, stream.size() - at)),
                        rig.now);
  }
  const auto segments = rig.Due();
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(ParseReply(segments[0])->index, 20);
  EXPECT_EQ(ParseReply(segments[1])->index, 22);
  // The reply for item 25 carries the fresh device's configuration, 0x48.
  EXPECT_EQ(ParseReply(segments[2])->payload, Bytes{0x48});
}

TEST(SimSession, DropAndCorruptFaultsHitTheChosenReplies) {
  struct Case {
    const char* what;
    SimFaults faults;
    std::vector<int> lost;       // replies (1-based) that never arrive intact
    std::vector<int> corrupted;  // of those, the ones sent with a wrong check byte
  };
  SimFaults silent;
  silent.silent = true;
  SimFaults dropFirst;
  dropFirst.dropFirst = 2;
  SimFaults dropEvery;
  dropEvery.dropEvery = 3;
  SimFaults corrupt;
  corrupt.corruptEvery = 2;
  // Silent loses all six replies, while drop every 3 loses the 3rd and 6th. Corrupt every 2 sends
  // the 2nd, 4th and 6th with a bad check byte, so they arrive but ParseReply rejects them.
  for (const Case& c :
       {Case{"none", {}, {}, {}}, Case{"silent", silent, {1, 2, 3, 4, 5, 6}, {}},
        Case{"drop first 2", dropFirst, {1, 2}, {}}, Case{"drop every 3", dropEvery, {3, 6}, {}},
        Case{"corrupt every 2", corrupt, {2, 4, 6}, {2, 4, 6}}}) {
    Rig rig(c.faults);
    for (int n = 1; n <= 6; ++n) {
      rig.Send(kTemperatureRead);
      const Bytes wire = rig.DueBytes();
      const bool lost = std::find(c.lost.begin(), c.lost.end(), n) != c.lost.end();
      const bool corrupted =
          std::find(c.corrupted.begin(), c.corrupted.end(), n) != c.corrupted.end();
      EXPECT_EQ(ParseReply(wire).has_value(), !lost) << c.what << " reply " << n;
      // A dropped reply puts nothing on the wire, while a corrupted one still sends all 15 bytes.
      EXPECT_EQ(wire.size(), lost && !corrupted ? 0u : kTemperatureReplyOnWire)
          << c.what << " reply " << n;
    }
    // Only drops are logged as drop, so the count is lost minus corrupted. For corrupt every 2,
    // that is 3 - 3 = 0.
    EXPECT_EQ(rig.log.Lines("drop").size(), c.lost.size() - c.corrupted.size()) << c.what;
    // Replies counts all six, whether dropped, corrupted or delivered.
    EXPECT_EQ(rig.session.Replies(), 6) << c.what;
  }
}

TEST(SimSession, DroppedRepliesStillApplyTheWrite) {
  SimFaults faults;
  faults.silent = true;
  Rig rig(faults);
  rig.Send(simtest::Frame(command::kWrite, 0, 3, 22, 0, {33}));
  // Nothing is sent, yet the write still sets the temperature to 33.
  EXPECT_TRUE(rig.Due().empty());
  EXPECT_EQ(rig.device.State().temperature, 33);
}

TEST(SimSession, IgnoredWritesAreAcknowledgedButNotApplied) {
  struct Case {
    const char* what;
    SimFaults faults;
    std::vector<int> applied;  // temperatures the device holds after each of four writes
  };
  SimFaults everySecond;
  everySecond.ignoreWriteEvery = 2;
  SimFaults output3;
  output3.ignoreBlock = 2;
  output3.ignoreIndex = 2;
  SimFaults inputA;  // system writes go to block 3, not to input A
  inputA.ignoreBlock = 1;
  inputA.ignoreIndex = 0;
  // Every second ignores writes 2 and 4, so the device holds 31, 31, 33, 33. The other two cases
  // name block 2 index 2 and block 1 index 0, while these writes go to block 3 item 22, so all
  // four apply.
  for (const Case& c : {Case{"every second", everySecond, {31, 31, 33, 33}},
                        Case{"another channel", output3, {31, 32, 33, 34}},
                        Case{"input A", inputA, {31, 32, 33, 34}}}) {
    Rig rig(c.faults);
    for (int n = 1; n <= 4; ++n) {
      rig.Send(simtest::Frame(command::kWrite, 0, 3, 22, 0, {static_cast<std::uint8_t>(30 + n)}));
      const auto reply = ParseReply(rig.DueBytes());
      ASSERT_TRUE(reply) << c.what << " write " << n;
      // An ignored write is still acknowledged.
      EXPECT_EQ(reply->command, command::kAck) << c.what << " write " << n;
      EXPECT_EQ(rig.device.State().temperature, c.applied[static_cast<std::size_t>(n - 1)])
          << c.what << " write " << n;
    }
  }
  // A whole-channel write to the named channel leaves it as it was; reads are never counted.
  Rig rig(output3);
  const SimProgram before = rig.device.State().live;
  rig.Send(ReadFrame(0, 2, 2, 119));
  Bytes payload(80, 0x11);
  // The write to block 2 index 2 is ignored, while the one to index 1 stores all 80 bytes of 0x11.
  rig.Send(simtest::Frame(command::kWrite, 0, 2, 2, 0, payload));
  rig.Send(simtest::Frame(command::kWrite, 0, 2, 1, 0, payload));
  EXPECT_EQ(rig.device.State().live.outputs[2], before.outputs[2]);
  OutputPayload written;
  written.fill(0x11);
  EXPECT_EQ(rig.device.State().live.outputs[1], written);
  // There is one ignore line, because the earlier read of the same channel is neither counted nor
  // ignored.
  EXPECT_EQ(rig.log.Lines("ignore").size(), 1u);
  EXPECT_EQ(rig.Due().size(), 3u);  // the read's reply and both acknowledgements
}

TEST(SimSession, ChunkedRepliesComeInPiecesOfTheChosenSize) {
  SimFaults faults;
  faults.chunkSize = 4;
  Rig rig(faults);
  rig.Send(kTemperatureRead);
  const auto segments = rig.Due();
  ASSERT_EQ(segments.size(), 4u);  // 15 bytes: 4 + 4 + 4 + 3
  EXPECT_EQ(segments[3].size(), 3u);
  Bytes joined;
  for (const Bytes& s : segments) {
    EXPECT_LE(s.size(), 4u);
    joined.insert(joined.end(), s.begin(), s.end());
  }
  // 25 is the fresh device's temperature, intact after the 15 bytes are joined again.
  EXPECT_EQ(ParseReply(joined)->payload, Bytes{25});
}

TEST(SimSession, SlowRepliesAreDueAfterTheDelay) {
  SimFaults faults;
  faults.delayMs = 250;
  Rig rig(faults);
  const auto start = rig.now;
  rig.Send(kTemperatureRead);
  // NextDue gives the moment the delayed reply becomes ready: the send time plus 250 ms.
  EXPECT_EQ(rig.session.NextDue(), start + milliseconds(250));
  rig.now = start + milliseconds(249);
  // At 249 ms nothing is due, and at exactly 250 ms all 15 bytes are.
  EXPECT_TRUE(rig.Due().empty());
  rig.now = start + milliseconds(250);
  EXPECT_EQ(rig.DueBytes().size(), kTemperatureReplyOnWire);
}

TEST(SimSession, PacedRepliesLeaveByteByByteAtTheBaudRate) {
  SimFaults faults;
  faults.baud = 1200;  // 120 bytes a second: 8.33 ms a byte
  Rig rig(faults);
  const auto start = rig.now;
  rig.Send(kTemperatureRead);
  // The first byte is due at 8.33 ms, so nothing is out at 8 ms and one single-byte segment is out
  // at 9 ms.
  rig.now = start + milliseconds(8);
  EXPECT_TRUE(rig.Due().empty());
  rig.now = start + milliseconds(9);
  EXPECT_EQ(rig.Due().size(), 1u);
  rig.now = start + milliseconds(124);  // 14 bytes take 116.7 ms, 15 take 125 ms
  // Bytes 2 to 14 become due by 124 ms, as 13 one-byte segments.
  EXPECT_EQ(rig.Due().size(), 13u);
  rig.now = start + milliseconds(125);
  EXPECT_EQ(rig.Due().size(), 1u);
  // Once all 15 bytes are out, NextDue has nothing to report.
  EXPECT_FALSE(rig.session.NextDue());
}

TEST(SimSession, GreetingGoesOnlyToNetworkClientsBeforeAnyReply) {
  SimFaults faults;
  faults.greeting = "MODULE READY\r\n";
  // true marks a network session; the pty Rig below passes false.
  Rig tcp(faults, true);
  tcp.session.Open(tcp.now);
  const auto greeting = tcp.Due();
  ASSERT_EQ(greeting.size(), 1u);
  EXPECT_EQ(std::string(greeting[0].begin(), greeting[0].end()), "MODULE READY\r\n");

  Rig pty(faults, false);
  pty.session.Open(pty.now);
  // A non-network session gets no greeting on Open.
  EXPECT_TRUE(pty.Due().empty());
}

TEST(SimSession, CloseAfterNRequestsAnswersNAndThenGoesQuiet) {
  SimFaults faults;
  faults.closeAfter = 2;
  for (const bool network : {true, false}) {
    Rig rig(faults, network);
    rig.Send(kTemperatureRead);
    EXPECT_FALSE(rig.session.WantsClose());
    rig.Send(kTemperatureRead);
    EXPECT_FALSE(rig.session.WantsClose()) << "the second reply is still to be written";
    // Both replies come out. Only once the second has been taken does a network session ask to
    // close; a pty session never does.
    EXPECT_EQ(rig.Due().size(), 2u);
    EXPECT_EQ(rig.session.WantsClose(), network);
    // A third request past the limit gets no reply and is not counted by Requests.
    rig.Send(kTemperatureRead);
    EXPECT_TRUE(rig.Due().empty());
    EXPECT_EQ(rig.session.Requests(), 2);
  }
}

TEST(SimSession, UnsolicitedConfigurationReportOnConnectOrAfterAReply) {
  SimFaults onConnect;
  onConnect.reportConfigAfter = 0;
  Rig first(onConnect);
  // With reportConfigAfter 0, the report is queued as soon as Open is called.
  first.session.Open(first.now);
  const auto report = ParseReply(first.DueBytes());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->command, command::kDataReply);
  EXPECT_EQ(report->index, item::kConfiguration);
  EXPECT_EQ(report->payload, Bytes{0x48});

  SimFaults afterTwo;
  afterTwo.reportConfigAfter = 2;
  Rig second(afterTwo);
  second.session.Open(second.now);
  // With 2, Open queues nothing. The first reply comes alone, and the report follows right behind
  // the second.
  EXPECT_TRUE(second.Due().empty());
  second.Send(kTemperatureRead);
  EXPECT_EQ(second.Due().size(), 1u);
  second.Send(kTemperatureRead);
  const auto segments = second.Due();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(ParseReply(segments[0])->index, 22);
  EXPECT_EQ(ParseReply(segments[1])->index, item::kConfiguration);
}

}  // namespace
}  // namespace korvex
