// Recording fakes for driving the command engine without a device or a clock.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/ChangeScan.h"
#include "base/Frame.h"
#include "base/LinkTransport.h"
#include "link/CommandListener.h"
#include "link/ReplySink.h"

namespace korvex::testing {

using Bytes = std::vector<std::uint8_t>;

// The frame is a read of the system block's levels item with an 8-byte zero payload.
// FakeChangeScan hands it out whenever no edit is queued.
inline Bytes MeterPollFrame() {
  const Bytes zeros(8, 0);
  return BuildFrame({command::kRead, 1, 0, block::kSystem, item::kLevels, 0, 0}, zeros);
}

// Wraps a built frame in the SendData object a change scan returns. The vector is moved in.
inline std::unique_ptr<SendData> Request(Bytes frame) {
  return std::make_unique<SendData>(std::move(frame));
}

// A data reply or acknowledgement as the device puts it on the wire (with the 0x5B lead-in).
inline Bytes Reply(std::uint8_t code, std::uint8_t slot, std::uint8_t blk, std::uint8_t index,
                   std::uint8_t parameter, const Bytes& payload) {
  // Only one lead-in byte is put ahead of the frame, unlike WithPreamble's three. The assembler
  // needs just one.
  Bytes wire = {kPreambleByte};
  // BuildFrame does not add the lead-in. It writes start byte, header, length, payload, check and
  // end byte.
  const Bytes frame = BuildFrame({code, 1, slot, blk, index, parameter, 0}, payload);
  wire.insert(wire.end(), frame.begin(), frame.end());
  return wire;
}

inline Bytes Ack() {
  return Reply(command::kAck, 0, 0, 0, 0, {});
}

// Keeps a copy of every frame sent, one entry per call, and counts Purge calls. SendFrame always
// returns true, so the engine never sees a failed send.
struct FakeTransport : LinkTransport {
  bool SendFrame(std::span<const std::uint8_t> frame) override {
    sent.emplace_back(frame.begin(), frame.end());
    return true;
  }
  void Purge() override { ++purges; }
  std::vector<Bytes> sent;
  int purges = 0;
};

// Hands out queued edits first, then the meter poll, like the data set's change scan.
struct FakeChangeScan : ChangeScan {
  std::unique_ptr<SendData> NextRequest() override {
    // Counts meter polls as well as edits, so a test can tell how many requests the engine pulled.
    ++calls;
    // Edits go out first-in first-out, each once. After that every call returns a new meter poll.
    if (!edits.empty()) {
      Bytes next = edits.front();
      edits.pop_front();
      return Request(next);
    }
    return Request(MeterPollFrame());
  }
  std::deque<Bytes> edits;
  int calls = 0;
};

// events keeps completion callbacks in arrival order as short strings. giveUps and giveUpReasons
// grow together, so the same index pairs a message with its reason.
struct RecordingListener : CommandListener {
  void OnReadBackComplete() override { events.push_back("readback"); }
  void OnProgramImageComplete(int slot) override {
    events.push_back("image " + std::to_string(slot));
  }
  void OnSystemSettingsReceived() override { events.push_back("settings"); }
  void OnConfigurationReported(int code) override {
    events.push_back("config " + std::to_string(code));
  }
  void OnLevelsUpdated() override { events.push_back("levels"); }
  void OnProgress(int position) override { progress.push_back(position); }
  void OnGiveUp(const std::string& message, const std::string& reason) override {
    giveUps.push_back(message);
    giveUpReasons.push_back(reason);
  }
  std::vector<std::string> events;
  std::vector<int> progress;
  std::vector<std::string> giveUps;
  std::vector<std::string> giveUpReasons;
};

struct RecordingSink : ReplySink {
  void OnInputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) override {
    // Channels are tagged 1 for input and 2 for output by this sink. Only the payload's length is
    // kept.
    channels.push_back({1, toImage, index, static_cast<int>(payload.size())});
  }
  void OnOutputChannel(bool toImage, int index, std::span<const std::uint8_t> payload) override {
    channels.push_back({2, toImage, index, static_cast<int>(payload.size())});
  }
  void OnLiveProgramName(const std::string& name) override { liveName = name; }
  void OnSystemByte(int item, std::uint8_t value) override { bytes.push_back({item, value}); }
  void OnSystemTexts(int item, const std::array<std::string, 4>& values) override {
    textItem = item;
    texts = values;
  }
  void OnShortText(const std::string& text) override { shortText = text; }

  // block is the sink's own 1/2 tag, not a frame byte. The defaulted == lets tests compare whole
  // vectors of Channel.
  struct Channel {
    int block;
    bool toImage;
    int index;
    int length;
    bool operator==(const Channel&) const = default;
  };
  std::vector<Channel> channels;
  std::string liveName;
  // Each pair is item and value, with the byte widened to int.
  std::vector<std::pair<int, int>> bytes;
  // Stays -1 until OnSystemTexts is called.
  int textItem = -1;
  std::array<std::string, 4> texts;
  std::string shortText;
};

}  // namespace korvex::testing
