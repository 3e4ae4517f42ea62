/*
 * Drives a DeviceSession against a simulated processor in the same process and checks what the
 * session queues, sends and keeps. Open builds the session and the device, attaches a
 * RecordingListener and connects. Step then runs one Tick and feeds back every reply the device
 * produced, so each test advances the link one tick at a time with no clock. Requests are compared
 * by five header fields read from fixed frame offsets, along with each SendData's progress,
 * last-of-read and last-of-write flags. Later tests turn on write verification, or set device
 * faults so that writes are acknowledged but not applied.
 */
#include "session/DeviceSession.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "InProcessDevice.h"
#include "base/FileAccess.h"
#include "model/BankFile.h"
#include "model/Payload.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using testing::InProcessDevice;

// The defaulted equality lets whole vectors of headers be compared in one EXPECT_EQ and printed on
// mismatch.
struct Header {
  int command;
  int slot;
  int block;
  int index;
  int parameter;
  bool operator==(const Header&) const = default;
};

// Takes bytes 1, 3, 4, 5 and 6, so frames that differ only in byte 2 or in their payload compare
// equal. The frame must hold at least seven bytes; the length is not checked.
Header HeaderOf(std::span<const std::uint8_t> frame) {
  return {frame[1], frame[3], frame[4], frame[5], frame[6]};
}

// Keeps every callback in arrival order, so tests can check both the values and how many times
// each one fired.
struct RecordingListener : SessionListener {
  void OnLinkChanged(bool linked) override { links.push_back(linked); }
  void OnConfigurationChanged(int code) override { configurations.push_back(code); }
  void OnMessage(const std::string& text) override { messages.push_back(text); }
  void OnProgramImageStored(int slot) override { storedSlots.push_back(slot); }
  void OnWriteVerified() override { ++verified; }
  int verified = 0;
  std::vector<bool> links;
  std::vector<int> configurations;
  std::vector<std::string> messages;
  std::vector<int> storedSlots;
};

// Fills the whole field with spaces, then copies the name over its start. The name must fit in the
// field.
void SetName(std::span<std::uint8_t> field, const std::string& name) {
  std::fill(field.begin(), field.end(), ' ');
  std::copy(name.begin(), name.end(), field.begin());
}

class SessionTest : public ::testing::Test {
 protected:
  // The listener is attached before ConnectTransport so that the first link report is recorded;
  // the read-back test expects links to be exactly {true}.
  void Open(ScreenModel model, SimDeviceState state = {}) {
    session = std::make_unique<DeviceSession>(model);
    device = std::make_unique<InProcessDevice>(std::move(state));
    session->SetListener(&listener);
    ASSERT_TRUE(session->ConnectTransport(*device, 1));
  }

  // One link-timer tick, then whatever the device answered.
  void Step() {
    // The tick comes first because SendFrame answers at once. A request sent during this tick
    // therefore has its reply delivered within the same Step.
    session->Tick();
    device->Deliver(session->Engine());
  }

  // Ticks until only meter polls are left; fails the test when that takes too long.
  void RunUntilIdle(int maxTicks = 2000) {
    for (int tick = 0; tick < maxTicks; ++tick) {
      // The queue is checked before stepping, so an idle session costs no tick. maxTicks bounds
      // runs against a device that never answers.
      if (session->OutstandingRequests() == 0) {
        return;
      }
      Step();
    }
    FAIL() << "still " << session->OutstandingRequests() << " requests outstanding";
  }

  // Takes a snapshot of the headers of every request still queued, front to back by QueueAt index.
  std::vector<Header> QueuedHeaders() const {
    std::vector<Header> headers;
    for (int i = 0; i < session->Engine().QueueCount(); ++i) {
      headers.push_back(HeaderOf(session->Engine().QueueAt(i).Data()));
    }
    return headers;
  }

  RecordingListener listener;
  std::unique_ptr<DeviceSession> session;
  std::unique_ptr<InProcessDevice> device;
};

// Connecting queues 48 requests: 31 slot names, 5 system items, 4 inputs and 8 outputs. Only the
// names and channels carry progress marks. For example, request 36 (the first input) has position
// 32, the range is 44, and only request 47 (the last output) ends the read.
TEST_F(SessionTest, ConnectQueuesNamesSystemItemsThenChannelsWithProgressMarks) {
  Open(ScreenModel::k4x8);
  const Command& engine = session->Engine();
  ASSERT_EQ(engine.QueueCount(), 31 + 5 + 12);
  std::vector<Header> expected;
  for (int slot = 0; slot <= 30; ++slot) {
    expected.push_back({0xA2, slot, 3, 0, 0});
  }
  for (int item : {16, 1, 20, 22, 25}) {
    expected.push_back({0xA2, 0, 3, item, 0});
  }
  for (int i = 0; i < 4; ++i) {
    expected.push_back({0xA2, 0, 1, i, 119});
  }
  for (int i = 0; i < 8; ++i) {
    expected.push_back({0xA2, 0, 2, i, 119});
  }
  EXPECT_EQ(QueuedHeaders(), expected);
  for (int i = 0; i < engine.QueueCount(); ++i) {
    const SendData& request = engine.QueueAt(i);
    const bool marked = i <= 30 || i >= 36;
    EXPECT_EQ(request.CountsForProgress(), marked) << i;
    if (marked) {
      EXPECT_EQ(request.ProgressPosition(), i <= 30 ? i : i - 4) << i;
    }
    EXPECT_EQ(request.LastOfRead(), i == 47) << i;
  }
  EXPECT_EQ(session->ProgressRange(), 44);
  EXPECT_TRUE(session->State().busy);
}

TEST_F(SessionTest, BusyEndsWhenTheLastChannelReadIsSent) {
  Open(ScreenModel::k4x8);
  // Forty-seven sends leave the session busy. The Step that sends the 48th frame, the last output
  // read, clears busy before any reply to it matters.
  while (device->sent.size() < 47) {
    Step();
    ASSERT_TRUE(session->State().busy);
  }
  Step();
  EXPECT_EQ(HeaderOf(device->sent.back()), (Header{0xA2, 0, 2, 7, 119}));
  EXPECT_FALSE(session->State().busy);
}

// The device's live program differs from the defaults in name, output 2's name and input 0's on
// flag. Read-back must take all three and leave no field marked.
TEST_F(SessionTest, ReadBackReplacesTheDocumentAndClearsMarks) {
  SimDeviceState state;
  state.live.name = "Gig";
  SetName(std::span(state.live.outputs[2]).subspan(layout::kOutName, layout::kNameSize), "Sub");
  state.live.inputs[0][layout::kInOn] = 0;
  Open(ScreenModel::k4x8, state);
  session->Data().GetInput(3).SetGain(5);  // an edit made while connecting is not sent
  RunUntilIdle();
  EXPECT_EQ(session->Data().GetOutput(2).GetName(), "Sub");
  EXPECT_EQ(session->Data().GetInput(0).GetOn(), 0);
  EXPECT_FALSE(session->Data().AnyMarked());
  EXPECT_EQ(session->Title(), "Gig");
  EXPECT_EQ(session->ProgramNames()[0], "Gig");
  EXPECT_EQ(listener.links, (std::vector<bool>{true}));
}

// A 2x4 report on the 4x8 screen reduces the counts to 2 inputs and 4 outputs and marks the
// channels beyond them as absent. The pushed report repeats the same code, so the listener still
// holds a single configuration and the link stays up.
TEST_F(SessionTest, ConfigurationReportChangesTheFourByEightLayoutOnce) {
  SimDeviceState state;
  state.configuration = configuration::k2x4;
  Open(ScreenModel::k4x8, state);
  RunUntilIdle();
  EXPECT_EQ(session->ConfigurationCode(), 0x24);
  EXPECT_EQ(session->InputCount(), 2);
  EXPECT_EQ(session->OutputCount(), 4);
  EXPECT_EQ(session->Data().GetInput(2).GetPresent(), 0);
  EXPECT_EQ(session->Data().GetOutput(4).GetPresent(), 0);
  EXPECT_EQ(session->Data().GetOutput(3).GetPresent(), 1);
  device->Push(device->Device().ConfigurationReport(1));
  device->Deliver(session->Engine());
  EXPECT_EQ(listener.configurations, (std::vector<int>{0x24}));
  EXPECT_TRUE(session->Linked());
}

// Once the pushed report is handled, the link is down, the queue is empty and the mismatch flag is
// set. The second report adds no message, the code stays at the screen's 0x24, and reconnecting
// clears the mismatch.
TEST_F(SessionTest, SmallFamilyTreatsAnotherConfigurationAsADeviceError) {
  Open(ScreenModel::k2x4);  // the device says 0x48
  RunUntilIdle();
  device->Push(device->Device().ConfigurationReport(1));
  device->Deliver(session->Engine());
  EXPECT_FALSE(session->Linked());
  EXPECT_TRUE(session->DeviceMismatch());
  EXPECT_EQ(session->Engine().QueueCount(), 0);
  // A report arriving after the link ended says nothing more.
  device->Push(device->Device().ConfigurationReport(1));
  device->Deliver(session->Engine());
  EXPECT_EQ(listener.messages, (std::vector<std::string>{"    Device is error!    "}));
  EXPECT_EQ(session->ConfigurationCode(), 0x24);
  ASSERT_TRUE(session->ConnectTransport(*device, 1));
  EXPECT_FALSE(session->DeviceMismatch());
}

TEST_F(SessionTest, SilentDeviceEndsTheLinkWithTheGiveUpMessage) {
  Open(ScreenModel::k4x8);
  device->silent = true;
  // Steps 1 to 82 keep the link. Frames go out on steps 1 and 42, and the give-up comes 41 ticks
  // after the second send, on step 83.
  for (int step = 1; step < 83; ++step) {
    Step();
  }
  EXPECT_TRUE(session->Linked());
  Step();
  EXPECT_FALSE(session->Linked());
  EXPECT_EQ(listener.messages, (std::vector<std::string>{"Unable to Open COM-Port!"}));
  EXPECT_EQ(session->Engine().QueueCount(), 0);
  EXPECT_EQ(device->sent.size(), 2u);  // sent on steps 1 and 42
}

TEST_F(SessionTest, ReadAllProgramsFillsTheBankAndStoresTheFile) {
  SimDeviceState state;
  // state.programs is indexed from 0, so programs[4] is what BankSlot(5) and the decoded bank's
  // element 4 hold after the read.
  state.programs[4].name = "Five";
  state.programs[4].inputs[1][66] = (700 + 123) & 0xFF;  // level code 123 on the fine scale
  state.programs[4].inputs[1][67] = (700 + 123) >> 8;
  Open(ScreenModel::k4x8, state);
  RunUntilIdle();
  const TempFolder folder;
  const auto bankPath = folder / "session-backup.add";
  // Emptying the queue first means the counts below cover only the bank read: 12 channel reads for
  // each of 30 slots, with only the final one ending the read.
  session->Engine().ClearQueue();
  ASSERT_TRUE(session->ReadAllPrograms(bankPath));
  EXPECT_EQ(session->Engine().QueueCount(), 30 * 12);
  EXPECT_TRUE(session->Engine().QueueAt(30 * 12 - 1).LastOfRead());
  EXPECT_FALSE(session->Engine().QueueAt(30 * 12 - 2).LastOfRead());
  RunUntilIdle(5000);
  // The listener gets one stored notification per slot; the bank file at bankPath is written as
  // well.
  EXPECT_EQ(listener.storedSlots.size(), 30u);
  EXPECT_EQ(session->Document().BankSlot(5).name, "Five");
  EXPECT_EQ(session->Document().BankSlot(5).inputs[1].level, 123);
  const auto bytes = ReadWholeFile(bankPath);
  ASSERT_TRUE(bytes);
  const auto bank = BankFile::Decode(*bytes);
  ASSERT_TRUE(bank);
  EXPECT_EQ((*bank)[4], session->Document().BankSlot(5));
}

// Each slot gets 13 writes in a fixed order: name, outputs 0 to 7, then inputs 0 to 3. Only the
// 390th request ends the transfer. BankSlot(7) reaches the device's programs[6].
TEST_F(SessionTest, WriteAllProgramsSendsNameOutputsInputsPerSlot) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  session->Document().BankSlot(7).name = "Seven";
  session->Engine().ClearQueue();
  ASSERT_TRUE(session->WriteAllPrograms());
  const auto headers = QueuedHeaders();
  ASSERT_EQ(headers.size(), 30u * 13u);
  for (int slot = 1; slot <= 30; ++slot) {
    const std::size_t first = static_cast<std::size_t>(slot - 1) * 13;
    EXPECT_EQ(headers[first], (Header{0xA1, slot, 3, 0, 0}));
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(headers[first + 1 + static_cast<std::size_t>(i)], (Header{0xA1, slot, 2, i, 0}));
    }
    for (int i = 0; i < 4; ++i) {
      const auto at = first + 9 + static_cast<std::size_t>(i);
      EXPECT_EQ(headers[at], (Header{0xA1, slot, 1, i, 0}));
      // Only the very last request of the batch ends the transfer.
      EXPECT_EQ(session->Engine().QueueAt(static_cast<int>(at)).LastOfWrite(),
                at + 1 == headers.size());
    }
  }
  RunUntilIdle(5000);
  EXPECT_EQ(device->Device().State().programs[6].name, "Seven");
}

// On the 2x4 screen a live write sends the name, then both inputs with the levels parameter, then
// the four outputs, then both inputs whole. The document's input on flag stays 1, and the device
// also ends with input 0 on.
TEST_F(SessionTest, TwoByFourLiveWriteMutesInputsWhileOutputsGoOut) {
  Open(ScreenModel::k2x4);
  RunUntilIdle(5000);
  session->Engine().ClearQueue();
  session->SendWholeDevice(0);
  const auto headers = QueuedHeaders();
  const int levels = session->Data().GetInput(0).GetLevelsParam();
  const std::vector<Header> expected = {
      {0xA1, 0, 3, 0, 0}, {0xA1, 0, 1, 0, levels}, {0xA1, 0, 1, 1, levels},
      {0xA1, 0, 2, 0, 0}, {0xA1, 0, 2, 1, 0},      {0xA1, 0, 2, 2, 0},
      {0xA1, 0, 2, 3, 0}, {0xA1, 0, 1, 0, 0},      {0xA1, 0, 1, 1, 0}};
  EXPECT_EQ(headers, expected);
  EXPECT_EQ(session->Data().GetInput(0).GetOn(), 1);
  RunUntilIdle(5000);
  EXPECT_EQ(device->Device().State().live.inputs[0][layout::kInOn], 1);
}

// With no link, a copy moves the gain. On the 4x8 screen the target keeps its own name (Box_B) and
// on flag; on the 2x4 screen both are copied from the source.
TEST_F(SessionTest, CopyKeepsNameAndMuteOnTheFourByEightOnly) {
  for (ScreenModel model : {ScreenModel::k4x8, ScreenModel::k2x4}) {
    DeviceSession unlinked(model);
    CAudio_InData& from = unlinked.Data().GetInput(0);
    from.SetName("Kick");
    from.SetOn(0);
    unlinked.Data().GetInput(1).SetOn(1);
    from.SetGain(123);
    unlinked.CopyChannel(0, 1, false);
    const CAudio_InData& to = unlinked.Data().GetInput(1);
    const bool keeps = model == ScreenModel::k4x8;
    EXPECT_EQ(to.GetGain(), 123);
    EXPECT_EQ(to.GetName(), keeps ? "Box_B" : "Kick");
    EXPECT_EQ(to.GetOn(), keeps ? 1 : 0);
    EXPECT_EQ(unlinked.Engine().QueueCount(), 0);  // nothing is sent without a link
  }
}

// Only two writes are queued: output 2 from the copy, and input 0 from joining group 1. Joining a
// group with no other member queues nothing.
TEST_F(SessionTest, CopyAndLinkGroupsWriteTheTargetWhileLinked) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  session->Engine().ClearQueue();
  session->CopyChannel(2, 2, true);
  session->SelectLinkGroup(false, 0, 1);  // input 1 is in group 1: A copies B and links
  session->SelectLinkGroup(true, 5, 5);   // nobody else in group 5: nothing to copy
  EXPECT_EQ(QueuedHeaders(), (std::vector<Header>{{0xA1, 0, 2, 2, 0}, {0xA1, 0, 1, 0, 0}}));
  EXPECT_EQ(session->Document().Links().InputGroup(0), 1);
}

// Recall without a link fails with the link message. A blank name is refused. A stored name loses
// its leading spaces and is cut to eight characters: "  Stage Left" becomes "Stage Le", and it
// lands in device programs[3]. Delete clears the name and resets the current program to 0.
TEST_F(SessionTest, ProgramDialogRules) {
  DeviceSession unlinked(ScreenModel::k4x8);
  unlinked.SetListener(&listener);
  EXPECT_FALSE(unlinked.RecallProgram(3));
  EXPECT_EQ(unlinked.LastMessage(), "       Please Link!       ");
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  EXPECT_FALSE(session->StoreProgram(4, "   "));
  EXPECT_EQ(session->LastMessage(), "Program Name is not empty!");
  ASSERT_TRUE(session->StoreProgram(4, "  Stage Left"));
  EXPECT_EQ(session->ProgramNames()[4], "Stage Le");
  EXPECT_EQ(session->CurrentUserProgram(), 4);
  RunUntilIdle();
  EXPECT_EQ(device->Device().State().programs[3].name.substr(0, 8), "Stage Le");
  ASSERT_TRUE(session->DeleteProgram(4));
  EXPECT_EQ(session->CurrentUserProgram(), 0);
  EXPECT_EQ(session->ProgramNames()[4], "");
  RunUntilIdle();
}

// --- Device settings ------------------------------------------------------------------------

struct Answer {
  int calls = 0;
  bool answered = false;
  // The handler captures this, so the Answer must outlive the request that holds it. It counts
  // calls and keeps the last result.
  SendData::AnswerHandler Handler() {
    return [this](bool result) {
      ++calls;
      answered = result;
    };
  }
};

// The handler runs only when the reply arrives: no calls right after queuing, one call after the
// queue drains.
TEST_F(SessionTest, SystemItemWriteReportsTheProcessorsAnswer) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  session->Data().SetInterfaceText(0, "Front of house");
  Answer answer;
  ASSERT_TRUE(session->SendSystemItem(16, answer.Handler()));
  EXPECT_EQ(answer.calls, 0);  // queued, not yet answered
  RunUntilIdle();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_TRUE(answer.answered);
  // Interface texts travel centred in 20-character fields.
  EXPECT_EQ(device->Device().State().interfaceTexts[0], "   Front of house   ");
}

// After the device goes silent, Disconnect calls the pending handler once with false. A send while
// unlinked is refused and never calls its handler.
TEST_F(SessionTest, SystemItemWriteDroppedUnansweredSaysSo) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  device->silent = true;
  Answer answer;
  ASSERT_TRUE(session->SendSystemItem(20, answer.Handler()));
  Step();
  session->Disconnect();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.answered);

  Answer unlinked;
  EXPECT_FALSE(session->SendSystemItem(20, unlinked.Handler()));
  EXPECT_EQ(unlinked.calls, 0);
}

// One row per mode and typed frequency, with the frequency and write count expected afterwards.
struct GeneratorCase {
  const char* label;
  bool linked;
  int mode;
  int typedFrequency;
  int storedFrequency;  // afterwards, in the data set
  int writes;           // generator writes that reached the processor
};

class GeneratorTest : public SessionTest, public ::testing::WithParamInterface<GeneratorCase> {};

// A write is counted when a sent frame has the item-1 header and carries the mode in byte 9. Its
// frequency is little-endian in bytes 10 and 11. For example, a typed 50000 is sent and stored as
// 20000.
TEST_P(GeneratorTest, ApplyStoresModeAndTakesTheFrequencyOnlyForALinkedTone) {
  const GeneratorCase& c = GetParam();
  SimDeviceState state;
  state.configuration = configuration::k2x6;
  Open(ScreenModel::k2x6, state);
  RunUntilIdle();
  if (!c.linked) {
    session->Disconnect();
  }
  device->sent.clear();
  session->ApplyGenerator(c.mode, c.typedFrequency);
  RunUntilIdle();
  EXPECT_EQ(session->Data().GetGenMode(), c.mode);
  EXPECT_EQ(session->Data().GetGenFrequency(), c.storedFrequency);
  int writes = 0;
  for (const auto& frame : device->sent) {
    if (HeaderOf(frame) == Header{0xA1, 0, 3, 1, 0} && frame[9] == c.mode) {
      ++writes;
      EXPECT_EQ(frame[10] | (frame[11] << 8), c.storedFrequency);
    }
  }
  EXPECT_EQ(writes, c.writes);
  if (c.writes > 0) {
    EXPECT_EQ(device->Device().State().generatorMode, c.mode);
    EXPECT_EQ(device->Device().State().generatorFrequency, c.storedFrequency);
  }
}

// The label of each row becomes its test name through the name generator.
INSTANTIATE_TEST_SUITE_P(
    Modes, GeneratorTest,
    ::testing::Values(GeneratorCase{"PinkNoiseKeepsStoredFrequency", true, 1, 5000, 1000, 1},
                      GeneratorCase{"ToneAboveRangeIsClamped", true, 2, 50000, 20000, 1},
                      GeneratorCase{"ToneBelowRangeIsClamped", true, 2, 5, 20, 1},
                      GeneratorCase{"UnlinkedToneStoresOnlyTheMode", false, 2, 440, 1000, 0},
                      GeneratorCase{"NormalIsWrittenToo", true, 0, 440, 1000, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// "Subwoofer1" is cut to "Subwoofe". Over ten steps exactly one block-2 write and no block-1 write
// reach the device, and the device holds the cut name.
TEST_F(SessionTest, RenameKeepsEightCharactersAndSendsOneNameWrite) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  device->sent.clear();
  session->RenameChannel(true, 2, "Subwoofer1");
  EXPECT_EQ(session->Data().GetOutput(2).GetName(), "Subwoofe");
  for (int tick = 0; tick < 10; ++tick) {
    Step();
  }
  int writes = 0;
  for (const auto& frame : device->sent) {
    const Header header = HeaderOf(frame);
    writes += header.command == 0xA1 && header.block == 2 ? 1 : 0;
    EXPECT_FALSE(header.command == 0xA1 && header.block == 1) << "no input write expected";
  }
  EXPECT_EQ(writes, 1);
  const auto& name = device->Device().State().live.outputs[2];
  EXPECT_EQ(std::string(name.begin() + layout::kOutName,
                        name.begin() + layout::kOutName + layout::kNameSize),
            "Subwoofe");
}

}  // namespace

// Slots 0, 31 and -1 are refused by recall, store and delete alike. Nothing is queued and no name
// changes.
TEST_F(SessionTest, ProgramOperationsRefuseSlotsOutsideOneToThirty) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  session->Engine().ClearQueue();
  const auto names = session->ProgramNames();
  for (int slot : {0, 31, -1}) {
    EXPECT_FALSE(session->RecallProgram(slot)) << slot;
    EXPECT_FALSE(session->StoreProgram(slot, "Name")) << slot;
    EXPECT_FALSE(session->DeleteProgram(slot)) << slot;
  }
  EXPECT_EQ(session->OutstandingRequests(), 0);
  EXPECT_EQ(session->ProgramNames(), names);
}

// Without a link, a copy that changes something reports kChangedInEditor, and repeating it reports
// kUnchanged. With a link the copy is queued even when the target already matches.
TEST_F(SessionTest, CopyOutcomeSaysWhatTheCopyReached) {
  DeviceSession unlinked(ScreenModel::k4x8);
  unlinked.Data().GetOutput(0).SetGain(40);
  EXPECT_EQ(unlinked.CopyChannel(0, 1, true), CopyOutcome::kChangedInEditor);
  EXPECT_EQ(unlinked.CopyChannel(0, 1, true), CopyOutcome::kUnchanged);  // already equal
  EXPECT_EQ(unlinked.CopyChannel(2, 2, false), CopyOutcome::kUnchanged);
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  EXPECT_EQ(session->CopyChannel(2, 2, false), CopyOutcome::kQueued);  // written even if equal
  EXPECT_EQ(session->OutstandingRequests(), 1);
}

// IsModified compares against the last loaded, saved or read-back state, not against the edit
// history, so restoring the gain clears it. Saving sets the path and takes the file name as the
// document name. Reading the file drops the unsaved polarity.
TEST_F(SessionTest, ModifiedUntilLoadedSavedOrReadBack) {
  const TempFolder folder;
  const auto path = folder / "session-modified.dia1";
  DeviceSession doc(ScreenModel::k4x8);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.DocumentName(), doc.Data().GetProgramName());
  const int gain = doc.Data().GetInput(2).GetGain();
  doc.Data().GetInput(2).SetGain(gain + 3);
  EXPECT_TRUE(doc.IsModified());
  doc.Data().GetInput(2).SetGain(gain);  // back to what it was: nothing to save
  EXPECT_FALSE(doc.IsModified());
  doc.Data().SetProgramName("Renamed");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.SaveProgramFile(path));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.DocumentPath(), path);
  EXPECT_EQ(doc.DocumentName(), "session-modified.dia1");
  doc.Data().GetOutput(5).SetPolarity(1);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.ReadProgramFile(path));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Data().GetOutput(5).GetPolarity(), 0);

  // Reading back makes the processor's program the unchanged state; it has no file.
  SimDeviceState state;
  state.live.name = "Live";
  Open(ScreenModel::k4x8, state);
  session->Data().GetInput(0).SetGain(7);
  RunUntilIdle();
  EXPECT_FALSE(session->IsModified());
  EXPECT_TRUE(session->DocumentPath().empty());
  EXPECT_EQ(session->DocumentName(), "Live");
}

// With the device silent, the link gives up within 200 steps, and that also clears busy and
// empties the queue.
TEST_F(SessionTest, GiveUpDuringATransferClearsBusy) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  ASSERT_TRUE(session->WriteAllPrograms());
  ASSERT_TRUE(session->State().busy);
  device->silent = true;
  for (int step = 0; step < 200 && session->Linked(); ++step) {
    Step();
  }
  EXPECT_FALSE(session->Linked());
  EXPECT_FALSE(session->State().busy);
  EXPECT_EQ(session->Engine().QueueCount(), 0);
}

}  // namespace korvex

namespace korvex {
namespace {

// Converts the field to printable text and trims spaces on the right, so a padded device name
// compares with a plain string.
std::string DeviceName(std::span<const std::uint8_t> field) {
  return TrimRight(PrintableText(field));
}

// One row per screen family, with the configuration code the device reports.
struct VerifiedWriteCase {
  ScreenModel model;
  std::uint8_t configuration;
  int liveReadParameter;  // whole-channel reads on the 4x8 screen, parameter 0 on the others
};

class VerifiedLiveWriteTest : public SessionTest,
                              public ::testing::WithParamInterface<VerifiedWriteCase> {};

// With verification on, the writes are followed by 1 + inputs + outputs reads in the same
// transfer; on the 4x8 screen that is 13. No request ends a write, and only the last read ends the
// read. The check finds no differences, notifies the listener once, and leaves the document's 620
// in place.
TEST_P(VerifiedLiveWriteTest, ReadsBackInTheSameTransferAndLeavesTheDocumentAlone) {
  SimDeviceState state;
  state.configuration = GetParam().configuration;
  Open(GetParam().model, state);
  RunUntilIdle(5000);
  const int inputs = session->Profile().inputs;
  const int outputs = session->Profile().outputs;
  session->Data().SetProgramName("Checked");
  session->Data().GetInput(1).GetFilter(2).SetGainIndex(250);
  // Above the threshold's range: the processor keeps the wire value, reading limits it to 500,
  // and the check expects it limited the same way.
  session->Data().GetOutput(1).SetThreshold(620);
  session->Engine().ClearQueue();
  session->SetVerifyWrites(true);
  session->SendWholeDevice(0);

  // The reads follow the writes in one transfer that only the last read ends.
  const auto headers = QueuedHeaders();
  const auto reads = static_cast<std::size_t>(1 + inputs + outputs);
  ASSERT_GT(headers.size(), reads);
  const std::size_t first = headers.size() - reads;
  EXPECT_EQ(headers[first], (Header{0xA2, 0, 3, 0, 0}));
  for (int i = 0; i < inputs; ++i) {
    EXPECT_EQ(headers[first + 1 + static_cast<std::size_t>(i)],
              (Header{0xA2, 0, 1, i, GetParam().liveReadParameter}));
  }
  EXPECT_EQ(headers.back(), (Header{0xA2, 0, 2, outputs - 1, GetParam().liveReadParameter}));
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const SendData& request = session->Engine().QueueAt(static_cast<int>(i));
    EXPECT_FALSE(request.LastOfWrite()) << i;
    EXPECT_EQ(request.LastOfRead(), i + 1 == headers.size()) << i;
  }
  EXPECT_TRUE(session->Verifying());

  RunUntilIdle(5000);
  EXPECT_FALSE(session->Verifying());
  ASSERT_TRUE(session->LastVerification());
  ASSERT_EQ(session->LastVerification()->programs.size(), 1U);
  EXPECT_EQ(session->LastVerification()->programs[0].slot, 0);
  EXPECT_EQ(session->LastVerification()->programs[0].differences,
            std::vector<ParameterDifference>{});
  EXPECT_EQ(listener.verified, 1);
  EXPECT_EQ(device->Device().State().live.name, "Checked");
  // The document keeps what the user has, not the limited value read back.
  EXPECT_EQ(session->Data().GetOutput(1).GetThreshold(), 620);
  EXPECT_EQ(session->Data().GetProgramName(), "Checked");
}

// Whole-channel reads use parameter 119 on the 4x8 screen and 0 on the other two, as
// liveReadParameter records.
INSTANTIATE_TEST_SUITE_P(Families, VerifiedLiveWriteTest,
                         ::testing::Values(VerifiedWriteCase{ScreenModel::k4x8, 0x48, 119},
                                           VerifiedWriteCase{ScreenModel::k2x4, 0x24, 0},
                                           VerifiedWriteCase{ScreenModel::k2x6, 0x26, 0}));

// Writes to output index 2 are acknowledged but dropped. Each difference lists the document's
// value first and the processor's second, for example Gain 2.0dB against 0.0dB. Live settings,
// bank slot 4 and the document keep their values.
TEST_F(SessionTest, VerifiedWriteToASlotNamesEachParameterTheProcessorKept) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  device->faults.ignoreBlock = 2;  // writes to CH3 are acknowledged and dropped
  device->faults.ignoreIndex = 2;
  const SimProgram liveBefore = device->Device().State().live;
  // The data set holds the processor's settings after connecting; change CH3 and CH4.
  session->Data().GetOutput(2).SetGain(420);
  session->Data().GetOutput(2).SetPolarity(1);
  session->Data().GetOutput(3).SetGain(380);
  session->Data().ClearAllMarks();  // as a loaded file: nothing goes to the live settings
  session->SetVerifyWrites(true);
  session->SendWholeDevice(4);
  RunUntilIdle(5000);

  ASSERT_TRUE(session->LastVerification());
  ASSERT_EQ(session->LastVerification()->programs.size(), 1U);
  const VerifiedProgram& program = session->LastVerification()->programs[0];
  EXPECT_EQ(program.slot, 4);
  const std::vector<ParameterDifference> expected = {{"CH3", "Gain", "2.0dB", "0.0dB"},
                                                     {"CH3", "Polarity", "Pol-", "Pol+"}};
  EXPECT_EQ(program.differences, expected);
  EXPECT_FALSE(session->LastVerification()->Matches());
  // Stored programs are read whole: nothing is recalled into the live settings, and neither
  // the bank nor the document takes what was read.
  EXPECT_EQ(device->Device().State().live, liveBefore);
  EXPECT_EQ(session->Document().BankSlot(4), ProgramImage{});
  EXPECT_EQ(session->Data().GetOutput(2).GetGain(), 420);
}

TEST_F(SessionTest, VerifiedBankWriteComparesAllThirtyPrograms) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  // Start from what the processor holds, then change two programs.
  const TempFolder folder;
  const auto bankPath = folder / "session-verify.add";
  ASSERT_TRUE(session->ReadAllPrograms(bankPath));
  RunUntilIdle(5000);
  session->Document().BankSlot(12).outputs[1].level = 430;
  session->Document().BankSlot(30).inputs[3].name = "Vox";
  // Per slot a name and twelve channel writes: the 390th write is CHD of program 30.
  device->faults.ignoreWriteEvery = 30 * 13;
  session->SetVerifyWrites(true);
  ASSERT_TRUE(session->WriteAllPrograms());
  RunUntilIdle(20000);

  ASSERT_TRUE(session->LastVerification());
  const WriteVerification& result = *session->LastVerification();
  ASSERT_EQ(result.programs.size(), 30U);
  // Slots 1 to 29 must match exactly. Program 30 differs only in input D's name, which the device
  // kept as it was.
  for (int slot = 1; slot <= 29; ++slot) {
    EXPECT_EQ(result.programs[static_cast<std::size_t>(slot - 1)].slot, slot);
    EXPECT_TRUE(result.programs[static_cast<std::size_t>(slot - 1)].differences.empty()) << slot;
  }
  const std::string kept = DeviceName(
      std::span(device->Device().State().programs[29].inputs[3]).subspan(layout::kInName, 8));
  ASSERT_NE(kept, "Vox");
  const std::vector<ParameterDifference> expected = {{"CHD", "Name", "Vox", kept}};
  EXPECT_EQ(result.programs[29].differences, expected);
  EXPECT_EQ(result.DifferenceCount(), 1U);
  // Slot 12's output level change was applied, in the same byte encoding the bank-read test uses
  // for levels.
  EXPECT_EQ(device->Device().State().programs[11].outputs[1][layout::kOutOn + 2],
            (700 + 430) & 0xFF);
  EXPECT_EQ(session->Document().BankSlot(30).inputs[3].name, "Vox");
}

TEST_F(SessionTest, ALinkLostDuringTheCheckLeavesNoResult) {
  Open(ScreenModel::k4x8);
  RunUntilIdle();
  session->SetVerifyWrites(true);
  session->SendWholeDevice(0);
  device->silent = true;
  // With the device silent mid-check, the link ends within 400 steps. Verification stops with no
  // result and no listener call.
  for (int step = 0; step < 400 && session->Linked(); ++step) {
    Step();
  }
  EXPECT_FALSE(session->Linked());
  EXPECT_FALSE(session->Verifying());
  EXPECT_FALSE(session->LastVerification());
  EXPECT_EQ(listener.verified, 0);
}

}  // namespace
}  // namespace korvex
