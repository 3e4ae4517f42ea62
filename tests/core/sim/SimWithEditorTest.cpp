// The virtual processor against the editor's own request builders and read-back decoder: what
// the change scan sends is what the next whole-channel read decodes to.
#include <gtest/gtest.h>

#include "SimDevice.h"
#include "SimTestSupport.h"
#include "link/ReadBackDecoder.h"
#include "model/Audio_Data.h"

namespace korvex {
namespace {

constexpr int kFine = 3;

// Sends every marked change through the device until the scan falls back to the meter poll.
int SendChanges(CAudio_Data& editor, SimDevice& device) {
  int writes = 0;
  // The cap of 100 requests makes a scan that never falls back fail the test instead of looping
  // forever.
  for (int guard = 0; guard < 100; ++guard) {
    const auto request = editor.NextRequest();
    const auto frame = request->Data();
    const SimOutcome outcome = device.Handle(SimRequest::FromFrame(frame));
    EXPECT_TRUE(outcome.answered) << outcome.reason;
    // Byte 1 of a frame is its command. The first read the scan sends marks the end of the pending
    // changes, and it must be the level-meter read (item in byte 5), not a leftover change.
    if (frame[1] == command::kRead) {
      EXPECT_EQ(frame[5], item::kLevels);
      return writes;
    }
    // Every write before that read must be answered with an acknowledgement.
    EXPECT_EQ(outcome.reply[1], command::kAck);
    ++writes;
  }
  ADD_FAILURE() << "the change scan never ran dry";
  return writes;
}

std::vector<std::uint8_t> ReadBack(const CAudio_Data& editor, SimDevice& device, int slot,
                                   int block, int index) {
  // The reply's payload is cut out by PayloadOf: its length is in byte 8 and the data starts at
  // byte 9.
  const auto request = editor.ReadChannel(slot, block, index, 119);
  const SimOutcome outcome = device.Handle(SimRequest::FromFrame(request->Data()));
  EXPECT_TRUE(outcome.answered) << outcome.reason;
  return simtest::PayloadOf(outcome.reply);
}

// Sets many fields on input 1, sends them through the scan, then reads the whole channel back and
// checks each field.
TEST(SimWithEditor, InputChangesSentByTheScanComeBackInTheChannelRead) {
  CAudio_Data editor;
  SimDevice device;
  CAudio_InData& in = editor.GetInput(1);
  in.SetGain(250);
  in.SetPolarity(1);
  in.SetDelay(96);
  in.SetGateThreshold(90);
  in.SetGateDisable(0);
  in.SetName("Vox");
  in.GetFilter(3).SetFrequency(1500);
  in.GetFilter(3).SetGainIndex(420);
  in.GetFilter(3).SetBandwidthIndex(40);
  in.GetHighPass().SetFrequency(80);
  in.GetHighPass().SetSlope(2);
  in.GetLowPass().SetFrequency(9000);
  in.GetLowPass().SetSlope(3);
  // At least five writes means the changes went out as several requests.
  EXPECT_GE(SendChanges(editor, device), 5);

  // Slot 0 is the live program and block 1 holds inputs. The output test reads block 2 instead.
  const auto block = ReadBackDecoder::DecodeInput(ReadBack(editor, device, 0, 1, 1), kFine);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->level, 250);
  EXPECT_EQ(block->polarity, 1);
  EXPECT_EQ(block->delay, 96);
  EXPECT_EQ(block->gateThreshold, 90);
  EXPECT_EQ(block->gateDisable, 0);
  EXPECT_EQ(block->name, "Vox");
  EXPECT_EQ(block->bands[3].frequency, 1500);
  EXPECT_EQ(block->bands[3].gainIndex, 420);
  // The value set through SetBandwidthIndex comes back in the decoder's step field.
  EXPECT_EQ(block->bands[3].step, 40);
  EXPECT_EQ(block->highPass.frequency, 80);
  EXPECT_EQ(block->highPass.slope, 2);
  EXPECT_EQ(block->lowPass.frequency, 9000);
  EXPECT_EQ(block->lowPass.slope, 3);
}

TEST(SimWithEditor, OutputChangesSentByTheScanComeBackInTheChannelRead) {
  CAudio_Data editor;
  SimDevice device;
  CAudio_OutData& out = editor.GetOutput(4);
  out.SetSource(5);
  out.SetGain(520);
  out.SetOn(0);
  out.SetThreshold(300);
  out.SetAttack(30);
  out.SetRelease(2);
  out.SetClipLimit(10);
  out.SetRatio(3);
  out.SetCompressor(1);
  out.SetName("Sub");
  out.GetFilter(2).SetFrequency(250);
  out.GetHighPass().SetFrequency(120);
  // This high-pass filter is given a characteristic instead of a slope, and the read-back checks
  // that field.
  out.GetHighPass().SetCharacteristic(1);
  out.GetLowPass().SetFrequency(9000);
  out.GetLowPass().SetSlope(2);
  EXPECT_GE(SendChanges(editor, device), 5);

  const auto block = ReadBackDecoder::DecodeOutput(ReadBack(editor, device, 0, 2, 4), kFine);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->source, 5);
  EXPECT_EQ(block->level, 520);
  EXPECT_EQ(block->on, 0);
  EXPECT_EQ(block->threshold, 300);
  EXPECT_EQ(block->attack, 30);
  EXPECT_EQ(block->release, 2);
  EXPECT_EQ(block->clipLimit, 10);
  EXPECT_EQ(block->ratio, 3);
  EXPECT_EQ(block->compressor, 1);
  EXPECT_EQ(block->name, "Sub");
  EXPECT_EQ(block->bands[2].frequency, 250);
  EXPECT_EQ(block->highPass.frequency, 120);
  EXPECT_EQ(block->highPass.characteristic, 1);
  EXPECT_EQ(block->lowPass.frequency, 9000);
  EXPECT_EQ(block->lowPass.slope, 2);
}

// Writes go to stored slot 9 as whole-channel writes, not through the change scan, and must read
// back unchanged.
TEST(SimWithEditor, WholeChannelWritesToAStoredProgramReadBackUnchanged) {
  CAudio_Data editor;
  SimDevice device;
  editor.GetOutput(6).SetDelay(4800);
  editor.GetOutput(6).GetFilter(5).SetGainIndex(150);
  editor.GetInput(2).SetGain(460);
  editor.SetProgramName("Show");
  // The program name goes first, then output 6, then input 2; each must be answered.
  for (const auto& request : {editor.BuildProgramName(9), editor.BuildOutputChannel(9, 6),
                              editor.BuildInputChannel(9, 2)}) {
    ASSERT_TRUE(device.Handle(SimRequest::FromFrame(request->Data())).answered);
  }
  const auto out = ReadBackDecoder::DecodeOutput(ReadBack(editor, device, 9, 2, 6), kFine);
  const auto in = ReadBackDecoder::DecodeInput(ReadBack(editor, device, 9, 1, 2), kFine);
  ASSERT_TRUE(out && in);
  EXPECT_EQ(out->delay, 4800);
  EXPECT_EQ(out->bands[5].gainIndex, 150);
  EXPECT_EQ(in->level, 460);
  // Slot 9 lands in programs[8], so stored slots count from 1.
  EXPECT_EQ(device.State().programs[8].name, "Show");
  // Writing to a stored program must leave the live program at its factory default.
  EXPECT_EQ(device.State().live, SimProgram::Default("Factory"));
}

}  // namespace
}  // namespace korvex
