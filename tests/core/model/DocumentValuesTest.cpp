#include "model/DocumentValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/ArchiveWriter.h"
#include "base/Frame.h"
#include "model/KorvexLinkDoc.h"

namespace korvex {
namespace {

using Frame = std::vector<std::uint8_t>;

// The writes the change scan hands out until only the meter poll is left.
std::vector<Frame> DrainWrites(CAudio_Data& data) {
  std::vector<Frame> writes;
  for (int i = 0; i < 500; ++i) {
    const auto request = data.NextRequest();
    const std::span<const std::uint8_t> bytes = request->Data();
    if (bytes[1] != command::kWrite) {
      break;
    }
    writes.emplace_back(bytes.begin(), bytes.end());
  }
  return writes;
}

// Block, channel and parameter of each write: which parameter it carries.
std::vector<Frame> Addresses(const std::vector<Frame>& writes) {
  std::vector<Frame> addresses;
  for (const Frame& frame : writes) {
    addresses.emplace_back(frame.begin() + 4, frame.begin() + 7);
  }
  return addresses;
}

Frame ProgramBytes(const CKorvexLinkDoc& doc) {
  ArchiveWriter writer;
  doc.Serialize(writer);
  return writer.Bytes();
}

struct EditCase {
  const char* name;
  std::function<void(CKorvexLinkDoc&)> setup;  // links or values set before the edit
  std::function<void(CKorvexLinkDoc&)> edit;
  std::size_t writes;  // parameters the edit changes, one write each
  const char* description;
};

void NoSetup(CKorvexLinkDoc&) {}

// Inputs A and B share a group; outputs 2, 3 and 4 (indexes 1..3) share another.
void LinkAbAnd234(CKorvexLinkDoc& doc) {
  doc.Links().SetInputGroup(1, 0);
  doc.Links().SetOutputGroup(2, 1);
  doc.Links().SetOutputGroup(3, 1);
}

const std::vector<EditCase>& EditCases() {
  static const std::vector<EditCase> cases = {
      {"InputLevel", NoSetup, [](CKorvexLinkDoc& d) { d.Data().GetInput(0).SetGain(250); }, 1,
       "CHA level"},
      {"LinkedInputLevel", LinkAbAnd234,
       [](CKorvexLinkDoc& d) { d.Data().GetInput(0).SetGain(250); }, 2, "CHA, CHB level"},
      {"OutputMute", NoSetup, [](CKorvexLinkDoc& d) { d.Data().GetOutput(4).SetOn(1); }, 1,
       "CH5 mute"},
      {"LinkedOutputPolarity", LinkAbAnd234,
       [](CKorvexLinkDoc& d) { d.Data().GetOutput(2).SetPolarity(1); }, 3,
       "CH2, CH3, CH4 polarity"},
      {"OutputDelay", NoSetup, [](CKorvexLinkDoc& d) { d.Data().GetOutput(7).SetDelay(1234); }, 1,
       "CH8 delay"},
      {"Routing", NoSetup, [](CKorvexLinkDoc& d) { d.Data().GetOutput(1).SetSource(0x5); }, 1,
       "CH2 routing"},
      {"Name", NoSetup, [](CKorvexLinkDoc& d) { d.Data().GetInput(2).SetName("Sub L"); }, 1,
       "CHC name"},
      {"LinkedGate", LinkAbAnd234,
       [](CKorvexLinkDoc& d) { d.Data().GetInput(1).SetGateThreshold(40); }, 2,
       "CHA, CHB noise gate"},
      {"Limiter", NoSetup,
       [](CKorvexLinkDoc& d) {
         d.Data().GetOutput(0).SetThreshold(300);
         d.Data().GetOutput(0).SetRatio(3);
       },
       1, "CH1 limiter"},
      {"EqBandDrag", NoSetup,
       [](CKorvexLinkDoc& d) {
         CFilter& band = d.Data().GetInput(3).GetFilter(2);
         band.SetFrequency(1500);
         band.SetGain(-4.5);
         band.SetFlat(0);
         band.SetBandwidth(0.35);
       },
       1, "CHD EQ band 3"},
      // A 0 dB band that is not marked flat, made flat: undo must bring back the unflat band,
      // which SetFlat alone cannot do.
      {"FlatBandAtZeroDb",
       [](CKorvexLinkDoc& d) {
         CFilter& band = d.Data().GetOutput(5).GetFilter(0);
         band.SetGain(3.0);
         band.SetFlat(0);
         band.SetGain(0.0);
       },
       [](CKorvexLinkDoc& d) { d.Data().GetOutput(5).GetFilter(0).SetFlat(1); }, 1,
       "CH6 EQ band 1"},
      // The change scan sends an output's crossover once for the high-pass mark and once for the
      // low-pass mark.
      {"Crossover", NoSetup,
       [](CKorvexLinkDoc& d) {
         d.Data().GetOutput(3).GetHighPass().SetFrequency(120);
         d.Data().GetOutput(3).GetLowPass().SetFrequency(8000);
       },
       2, "CH4 settings"},
      {"ChannelCopy",
       [](CKorvexLinkDoc& d) {
         d.Data().GetOutput(0).SetGain(300);
         d.Data().GetOutput(0).GetFilter(1).SetGain(6.0);
         d.Data().GetOutput(0).GetFilter(1).SetFlat(0);
       },
       [](CKorvexLinkDoc& d) {
         d.Data().GetOutput(6).CopyFrom(d.Data().GetOutput(0));
         d.Data().GetOutput(6).SetLevelsChanged(1);
         d.Data().GetOutput(6).GetFilter(1).SetChanged(1);
         d.Data().GetOutput(6).SetNameChanged(1);
       },
       3, "CH7 settings"},
      {"ProgramName", NoSetup, [](CKorvexLinkDoc& d) { d.Data().SetProgramName("Hall"); }, 0,
       "program name"},
  };
  return cases;
}

class DocumentValuesEdit : public ::testing::TestWithParam<EditCase> {};

// An edit, its undo and its redo: the document comes back exactly (the bytes a program file would
// hold), each direction sends one write per parameter the edit changed, and redo sends what the
// edit sent.
TEST_P(DocumentValuesEdit, UndoAndRedoRestoreExactlyWithOneWritePerChangedParameter) {
  const EditCase& c = GetParam();
  CKorvexLinkDoc doc;
  c.setup(doc);
  doc.Data().ClearAllMarks();
  const DocumentValues before = DocumentValues::Capture(doc);
  const Frame beforeBytes = ProgramBytes(doc);

  c.edit(doc);
  const std::vector<Frame> edited = DrainWrites(doc.Data());
  const DocumentValues after = DocumentValues::Capture(doc);
  const Frame afterBytes = ProgramBytes(doc);
  ASSERT_NE(before, after);
  EXPECT_EQ(DescribeChange(before, after), c.description);

  before.RestoreInto(doc);
  EXPECT_EQ(DocumentValues::Capture(doc), before);
  EXPECT_EQ(ProgramBytes(doc), beforeBytes);
  const std::vector<Frame> undone = DrainWrites(doc.Data());
  EXPECT_EQ(undone.size(), c.writes);
  EXPECT_EQ(Addresses(undone), Addresses(edited));

  after.RestoreInto(doc);
  EXPECT_EQ(ProgramBytes(doc), afterBytes);
  EXPECT_EQ(DrainWrites(doc.Data()), edited);

  before.RestoreInto(doc);
  EXPECT_EQ(DrainWrites(doc.Data()), undone);
}

INSTANTIATE_TEST_SUITE_P(Edits, DocumentValuesEdit, ::testing::ValuesIn(EditCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DocumentValues, RestoringTheSameValuesSendsNothing) {
  CKorvexLinkDoc doc;
  doc.Data().GetOutput(2).SetGain(321);
  doc.Data().ClearAllMarks();
  DocumentValues::Capture(doc).RestoreInto(doc);
  EXPECT_FALSE(doc.Data().AnyMarked());
}

// Undoing a link-group choice: the groups come back before the values, so restoring the channel
// that had joined the group does not copy its old values onto its former partner.
TEST(DocumentValues, UndoingALinkGroupChoiceLeavesTheFormerPartnerAlone) {
  CKorvexLinkDoc doc;
  CAudio_Data& data = doc.Data();
  data.GetOutput(0).SetGain(200);
  data.GetOutput(1).SetGain(500);
  data.ClearAllMarks();
  const DocumentValues before = DocumentValues::Capture(doc);
  // The choice as the session makes it: the channel takes its new partner's settings.
  data.GetOutput(1).CopySettingsFrom(data.GetOutput(0));
  doc.Links().SetOutputGroup(1, 0);
  const DocumentValues after = DocumentValues::Capture(doc);
  EXPECT_EQ(DescribeChange(before, after), "CH2 link group");

  before.RestoreInto(doc);
  EXPECT_EQ(data.GetOutput(0).GetGain(), 200);
  EXPECT_EQ(data.GetOutput(1).GetGain(), 500);
  EXPECT_FALSE(doc.Links().OutputShared(1));
  const std::vector<Frame> undone = DrainWrites(data);
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(undone[0][5], 1);  // output 2's levels only
  EXPECT_EQ(undone[0][6], data.GetOutput(1).GetLevelsParam());

  // Redo links again: output 2's setter also copies to output 1, which holds those values
  // already and is not written again.
  after.RestoreInto(doc);
  EXPECT_TRUE(doc.Links().OutputShared(1));
  EXPECT_EQ(data.GetOutput(1).GetGain(), 200);
  const std::vector<Frame> redone = DrainWrites(data);
  ASSERT_EQ(redone.size(), 1u);
  EXPECT_EQ(redone[0][5], 1);
}

// A change not yet sent when the user undoes something else is still sent.
TEST(DocumentValues, MarksPendingBeforeARestoreStay) {
  CKorvexLinkDoc doc;
  CAudio_Data& data = doc.Data();
  const DocumentValues before = DocumentValues::Capture(doc);
  data.GetOutput(4).SetGain(100);
  data.GetInput(1).SetDelay(77);  // marked, not sent yet, and not part of either capture's change
  data.GetInput(1).GetFilter(2).SetFrequency(500);
  DocumentValues expected = before;
  expected.inputs[1] = DocumentValues::Capture(doc).inputs[1];
  expected.RestoreInto(doc);
  EXPECT_EQ(data.GetOutput(4).GetGain(), before.outputs[4].gain);
  EXPECT_EQ(data.GetInput(1).GetLevelsChanged(), 1);
  EXPECT_EQ(data.GetInput(1).GetFilter(2).GetChanged(), 1);
  EXPECT_EQ(DrainWrites(data).size(), 3u);  // input B's levels and band, output 5's levels
}

TEST(DocumentValues, LinkListsAreRestored) {
  CKorvexLinkDoc doc;
  const DocumentValues before = DocumentValues::Capture(doc);
  doc.LinkList().SetLinked(false, 0, true);
  doc.LinkList().SetLinked(false, 1, true);
  const DocumentValues after = DocumentValues::Capture(doc);
  EXPECT_EQ(DescribeChange(before, after), "CHA, CHB link");
  before.RestoreInto(doc);
  EXPECT_FALSE(doc.LinkList().Linked(false, 0));
  after.RestoreInto(doc);
  EXPECT_TRUE(doc.LinkList().Linked(false, 1));
}

// The curve follows a restored filter, as it follows the edit.
TEST(DocumentValues, RestoringAFilterRecomputesTheChannelCurve) {
  CKorvexLinkDoc doc;
  doc.Data().SetPlotRect({0, 0, 400, 200});
  const DocumentValues before = DocumentValues::Capture(doc);
  const auto flatCurve = doc.Data().GetInput(0).GetCurve();
  CFilter& band = doc.Data().GetInput(0).GetFilter(0);
  band.SetFrequency(1000);
  band.SetGain(12.0);
  band.SetFlat(0);
  band.SetBandwidth(1.0);
  doc.Data().GetInput(0).RecomputeCurve();
  const auto boostedCurve = doc.Data().GetInput(0).GetCurve();
  ASSERT_NE(flatCurve, boostedCurve);
  const DocumentValues after = DocumentValues::Capture(doc);
  before.RestoreInto(doc);
  EXPECT_EQ(doc.Data().GetInput(0).GetCurve(), flatCurve);
  after.RestoreInto(doc);
  EXPECT_EQ(doc.Data().GetInput(0).GetCurve(), boostedCurve);
}

struct DescribeCase {
  std::function<void(CKorvexLinkDoc&)> edit;
  const char* text;
};

TEST(DocumentValues, DescriptionNamesTheChannelsAndWhatChanged) {
  const std::vector<DescribeCase> cases = {
      {[](CKorvexLinkDoc&) {}, ""},
      {[](CKorvexLinkDoc& d) { d.Data().GetInput(0).GetHighPass().SetFrequency(80); },
       "CHA high-pass"},
      {[](CKorvexLinkDoc& d) { d.Data().GetOutput(0).GetLowPass().SetFrequency(8000); },
       "CH1 low-pass"},
      {[](CKorvexLinkDoc& d) {
         d.Data().GetInput(1).GetFilter(0).SetFrequency(60);
         d.Data().GetInput(1).GetFilter(5).SetGain(-3.0);
       },
       "CHB EQ bands"},
      {[](CKorvexLinkDoc& d) {
         d.Data().GetInput(1).GetFilter(0).SetFrequency(60);
         d.Data().GetInput(1).SetGain(300);
       },
       "CHB settings"},
      {[](CKorvexLinkDoc& d) {
         for (int i = 0; i < 5; ++i) {
           d.Data().GetOutput(i).SetOn(1);
         }
       },
       "mute of 5 channels"},
      {[](CKorvexLinkDoc& d) {
         d.Data().GetInput(0).SetOn(1);
         d.Data().GetOutput(0).SetDelay(9);
       },
       "CHA, CH1 settings"},
      {[](CKorvexLinkDoc& d) {
         for (int i = 0; i < 4; ++i) {
           d.Data().GetOutput(i).SetDelay(9);
           d.Data().GetOutput(i).SetOn(1);
         }
       },
       "settings of 4 channels"},
  };
  for (const DescribeCase& c : cases) {
    CKorvexLinkDoc doc;
    const DocumentValues before = DocumentValues::Capture(doc);
    c.edit(doc);
    EXPECT_EQ(DescribeChange(before, DocumentValues::Capture(doc)), c.text);
  }
}

}  // namespace
}  // namespace korvex
