// Input and output channel records: linked edits, names, copies, texts, curves and archive form.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "filters/Filter.h"
#include "filters/PlotMap.h"
#include "model/Audio_Data.h"
#include "model/ChannelRecordBytes.h"
#include "model/LinkGroups.h"

namespace korvex {
namespace {

// Builds a data set with its link groups attached, then groups input 1 with input 0 and output 4
// with output 2, using zero-based indices. The tests below depend on exactly these two pairs.
struct Linked {
  LinkGroups groups;
  CAudio_Data data;
  Linked() {
    data.SetLinkGroups(&groups);
    groups.SetInputGroup(1, 0);   // B joins A
    groups.SetOutputGroup(4, 2);  // output 5 joins output 3
  }
};

// For each of three edits on input 0, the linked input 1 must end up with all three level values.
// Both records must be marked as changed, input 2 must not be. The partner's level line y stays as
// it was.
TEST(ChannelLinks, InputLevelEditsCopyPolarityDelayAndGain) {
  struct Case {
    const char* what;
    void (*edit)(CAudio_InData&);
  };
  const std::vector<Case> cases = {
      {"gain", [](CAudio_InData& a) { a.SetGain(250); }},
      {"polarity", [](CAudio_InData& a) { a.SetPolarity(1); }},
      {"delay", [](CAudio_InData& a) { a.SetDelay(960); }},
  };
  for (const Case& c : cases) {
    // The groups are reset and a's values are set before the link is restored. This keeps the
    // setup edits from reaching b, so only c.edit runs while the two are linked.
    Linked w;
    w.groups.Reset();
    CAudio_InData& a = w.data.GetInput(0);
    CAudio_InData& b = w.data.GetInput(1);
    a.SetPolarity(1);
    a.SetDelay(960);
    a.SetGain(250);
    const int bCurveY = b.GetLevelLineY();
    w.groups.SetInputGroup(1, 0);
    // With the marks cleared here, the change flags checked below can come only from c.edit.
    w.data.ClearAllMarks();
    c.edit(a);
    // One edit copies all three level values, not only the one that changed. That is why polarity
    // and delay are expected on b even in the gain case.
    EXPECT_EQ(b.GetPolarity(), 1) << c.what;
    EXPECT_EQ(b.GetDelay(), 960) << c.what;
    EXPECT_EQ(b.GetGain(), 250) << c.what;
    EXPECT_EQ(b.GetLevelsChanged(), 1) << c.what;
    EXPECT_EQ(a.GetLevelsChanged(), 1) << c.what;
    EXPECT_EQ(b.GetLevelLineY(), bCurveY) << "the linked curve is not recomputed";
    EXPECT_EQ(w.data.GetInput(2).GetLevelsChanged(), 0) << c.what;
  }
}

// Gate edits travel from input 1 to its group partner input 0. An edit carries the gate threshold
// and gate disable together, so input 1's unchanged disable value (120 in a fresh record) arrives
// with the threshold. It raises the gate flag but not the levels flag.
TEST(ChannelLinks, GateEditsCopyBothGateValues) {
  Linked w;
  w.data.GetInput(1).SetGateThreshold(50);
  EXPECT_EQ(w.data.GetInput(0).GetGateThreshold(), 50);
  EXPECT_EQ(w.data.GetInput(0).GetGateDisable(), 120);
  w.data.GetInput(1).SetGateDisable(0);
  EXPECT_EQ(w.data.GetInput(0).GetGateDisable(), 0);
  EXPECT_EQ(w.data.GetInput(0).GetGateChanged(), 1);
  EXPECT_EQ(w.data.GetInput(0).GetLevelsChanged(), 0);
}

// On state, name and output source belong to each record alone. Editing them on one group member
// leaves the partner at its defaults, including the name "Box_B" and source 1, and raises no
// levels flag on it.
TEST(ChannelLinks, OnSourceAndNameAreNeverLinked) {
  Linked w;
  w.data.GetInput(0).SetOn(1);
  w.data.GetInput(0).SetName("Lead");
  w.data.GetOutput(2).SetOn(1);
  w.data.GetOutput(2).SetSource(0x0C);
  EXPECT_EQ(w.data.GetInput(1).GetOn(), 0);
  EXPECT_EQ(w.data.GetInput(1).GetName(), "Box_B");
  EXPECT_EQ(w.data.GetInput(1).GetLevelsChanged(), 0);
  EXPECT_EQ(w.data.GetOutput(4).GetOn(), 0);
  EXPECT_EQ(w.data.GetOutput(4).GetSource(), 1);
  EXPECT_EQ(w.data.GetOutput(4).GetLevelsChanged(), 0);
}

// The threshold 222 set on output 4 is pushed back onto output 3 through the link. The later
// attack edit on output 3 then carries all seven limiter values, 222 among them, to output 5.
// Output 4 is not in the group, so its limiter flag stays clear.
TEST(ChannelLinks, OutputLimiterEditCopiesAllSevenValues) {
  Linked w;
  CAudio_OutData& o3 = w.data.GetOutput(2);
  CAudio_OutData& o5 = w.data.GetOutput(4);
  o3.SetThreshold(111);
  o3.SetRelease(1);
  o3.SetClipLimit(60);
  o3.SetRatio(3);
  o3.SetCompressor(1);
  o3.SetAutoTime(1);
  o5.SetThreshold(222);  // copied back onto output 3 as well
  // From here on, only the attack edit can raise the limiter flags checked below.
  w.data.ClearAllMarks();
  o3.SetAttack(7);
  EXPECT_EQ(o5.GetAttack(), 7);
  EXPECT_EQ(o5.GetThreshold(), 222);
  EXPECT_EQ(o5.GetRelease(), 1);
  EXPECT_EQ(o5.GetClipLimit(), 60);
  EXPECT_EQ(o5.GetRatio(), 3);
  EXPECT_EQ(o5.GetCompressor(), 1);
  EXPECT_EQ(o5.GetAutoTime(), 1);
  EXPECT_EQ(o3.GetLimiterChanged(), 1);
  EXPECT_EQ(o5.GetLimiterChanged(), 1);
  EXPECT_EQ(w.data.GetOutput(3).GetLimiterChanged(), 0);
  // Output gain is linked too, and it also flows from output 5 back to output 3.
  o5.SetGain(300);
  EXPECT_EQ(o3.GetGain(), 300);
}

// A data set with no groups attached links nothing, so input 1 keeps the fresh gain 400. Filling a
// groups object does nothing until SetLinkGroups hands it over. After that, an edit on input 0
// reaches input 3.
TEST(ChannelLinks, DataSetWithoutGroupsLinksNothing) {
  CAudio_Data readBack;
  LinkGroups everyoneTogether;
  for (int i = 0; i < 4; ++i) {
    everyoneTogether.SetInputGroup(i, 0);
  }
  readBack.GetInput(0).SetGain(10);
  EXPECT_EQ(readBack.GetInput(1).GetGain(), 400);
  readBack.SetLinkGroups(&everyoneTogether);
  readBack.GetInput(0).SetGain(10);
  EXPECT_EQ(readBack.GetInput(3).GetGain(), 10);
}

// Names are cut to eight characters. Percent signs are shown as typed, not read as format
// directives. An empty name stays empty, and every SetName raises the name flag, even with empty
// text.
TEST(ChannelRecord, NamesKeepEightCharactersAndShowLiterally) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ABCDEFGHIJ", "ABCDEFGH"}, {"50%dB", "50%dB"}, {"%s%n%d", "%s%n%d"}, {"", ""}};
  for (const auto& [typed, shown] : cases) {
    CAudio_Data data;
    data.GetOutput(2).SetName(typed);
    data.GetInput(0).SetName(typed);
    EXPECT_EQ(data.GetOutput(2).NameText(), shown);
    EXPECT_EQ(data.GetInput(0).NameText(), shown);
    EXPECT_EQ(data.GetOutput(2).GetNameChanged(), 1);
  }
}

// CopySettingsFrom copies processing values, including filters, but not the name, the on state or
// an output's source. CopyFrom copies those as well but keeps the target's own index.
TEST(ChannelRecord, CopySettingsLeavesNameAndOn) {
  CAudio_Data data;
  CAudio_InData& a = data.GetInput(0);
  a.SetName("Src");
  a.SetOn(1);
  a.SetGain(99);
  a.SetGateThreshold(12);
  a.GetFilter(5).SetFrequency(777);
  CAudio_InData& b = data.GetInput(1);
  data.ClearAllMarks();
  b.CopySettingsFrom(a);
  EXPECT_EQ(b.GetName(), "Box_B");
  EXPECT_EQ(b.GetOn(), 0);
  EXPECT_EQ(b.GetGain(), 99);
  EXPECT_EQ(b.GetGateThreshold(), 12);
  EXPECT_EQ(b.GetFilter(5).GetFrequency(), 777);
  // The settings copy raises no change mark on the target.
  EXPECT_FALSE(data.AnyMarked());
  b.CopyFrom(a);
  EXPECT_EQ(b.GetName(), "Src");
  EXPECT_EQ(b.GetOn(), 1);
  EXPECT_EQ(b.GetIndex(), 1);

  CAudio_OutData& o = data.GetOutput(0);
  o.SetName("O");
  o.SetOn(1);
  o.SetSource(8);
  o.SetRatio(4);
  CAudio_OutData& p = data.GetOutput(1);
  p.CopySettingsFrom(o);
  EXPECT_EQ(p.GetSource(), 1);
  EXPECT_EQ(p.GetOn(), 0);
  EXPECT_EQ(p.GetRatio(), 4);
  p.CopyFrom(o);
  EXPECT_EQ(p.GetSource(), 8);
  EXPECT_EQ(p.GetName(), "O");
}

// The list-style texts of both record kinds. Input delay code 9601 reads 100.0208ms while output
// code 9616 reads 100.0064ms, so the two record kinds do not share one delay scale.
TEST(ChannelRecord, ListTexts) {
  CAudio_Data data;
  CAudio_InData& in = data.GetInput(0);
  in.SetGain(400);
  in.SetDelay(9601);
  EXPECT_EQ(in.LevelText(), "0.0dB");
  EXPECT_EQ(in.DelayText(), "100.0208ms");
  EXPECT_EQ(in.GateText(), "Disable");
  in.SetGateDisable(0);
  in.SetGateThreshold(130);
  EXPECT_EQ(in.GateText(), "10.0dBu");
  EXPECT_EQ(in.OnText(), "Mute");
  EXPECT_EQ(in.PolarityText(), "Pol+");

  struct DelayCase {
    int code;
    const char* text;
  };
  for (const DelayCase c : {DelayCase{9616, "100.0064ms"}, DelayCase{52800, "1007ms"},
                            DelayCase{0, "0.0000ms"}, DelayCase{100, "1.0400ms"}}) {
    data.GetOutput(0).SetDelay(c.code);
    EXPECT_EQ(data.GetOutput(0).DelayText(), c.text);
  }
  CAudio_OutData& out = data.GetOutput(1);
  // Source 0x05 is expected to read On for inputs 0 and 2 and Off for input 1.
  out.SetSource(0x05);
  out.SetRatio(7);
  out.SetPolarity(1);
  EXPECT_EQ(out.SourceText(0), "On");
  EXPECT_EQ(out.SourceText(1), "Off");
  EXPECT_EQ(out.SourceText(2), "On");
  EXPECT_EQ(out.ThresholdText(), "20.0dBu");
  EXPECT_EQ(out.AttackText(), "50ms");
  EXPECT_EQ(out.ReleaseText(), "16X");
  EXPECT_EQ(out.ClipLimitText(), "4.0dB");
  EXPECT_EQ(out.RatioText(), "1:maximum");
  EXPECT_EQ(out.ControlText(), "Manual");
  EXPECT_EQ(out.ModeText(), "Limit");
  EXPECT_EQ(out.PolarityText(), "Pol-");
  // Changing the model type changes the text of records that already exist: level code 400 reads
  // 0.0dB before the switch and 4.0dB after it.
  ASSERT_TRUE(data.SetModelType(0));
  EXPECT_EQ(data.GetInput(0).LevelText(), "4.0dB");
}

// Curve y values grow downward. A flat record's curve lies on its level line. A high-pass bends
// only an output curve, by more than 20 pixels at point 0. Gain code 600 puts the level line at
// +20 dB, and at +24 dB once the model type is 0 and the curve has been recomputed.
TEST(ChannelRecord, CurvesFollowLevelAndCrossovers) {
  CAudio_Data data;
  const PlotRect plot{0, 0, 600, 300};
  data.SetPlotRect(plot);
  CAudio_InData& in = data.GetInput(0);
  EXPECT_EQ(in.GetLevelLineY(), YOf(0.0, 300) + kPlotTop);  // code 400 is 0 dB on the 4x8
  EXPECT_EQ(in.GetCurve()[0].x, XOf(19.7, 600) + kPlotLeft);
  EXPECT_EQ(in.GetCurve()[120].y, in.GetLevelLineY());  // flat bands: the level line itself

  // A high-pass at 1 kHz pulls the low end of an output curve down, not of an input curve.
  in.GetHighPass().SetFrequency(1000);
  in.RecomputeCurve();
  EXPECT_EQ(in.GetCurve()[0].y, in.GetCurve()[120].y);
  CAudio_OutData& out = data.GetOutput(0);
  out.GetHighPass().SetFrequency(1000);
  out.RecomputeCurve();
  EXPECT_GT(out.GetCurve()[0].y, out.GetCurve()[240].y + 20);

  in.SetGain(600);  // +20 dB
  EXPECT_EQ(in.GetLevelLineY(), YOf(20.0, 300) + kPlotTop);
  ASSERT_TRUE(data.SetModelType(0));
  in.RecomputeCurve();
  EXPECT_EQ(in.GetLevelLineY(), YOf(24.0, 300) + kPlotTop);
}

// A record head in the archive form of the file-format notes, written field by field.
struct Head {
  // Bytes in the order the builder calls were made, so the chained calls below read in archive
  // order.
  std::vector<std::uint8_t> bytes;
  Head& Byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  // Writes the least significant byte first, so 0x010203 becomes 03 02 01 00.
  Head& Int32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }
  // Writes one length byte, then the characters with no terminator, so "Sub" becomes 03 'S' 'u'
  // 'b'.
  Head& Name(std::string_view text) {
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
};

// The record's archive bytes as written, or after a read into a fresh record.
template <typename Record>
std::vector<std::uint8_t> ArchiveBytes(const Record& record, bool readBack) {
  ArchiveWriter writer;
  record.Serialize(writer);
  const std::vector<std::uint8_t> bytes = writer.TakeBytes();
  if (!readBack) {
    return bytes;
  }
  // On read-back, the bytes are loaded into a fresh record that must use up the reader exactly,
  // and that record is written again. A match then checks Load and Serialize together.
  Record again;
  ArchiveReader reader(bytes);
  EXPECT_TRUE(again.Load(reader));
  EXPECT_TRUE(reader.AtEnd());
  return ArchiveBytes(again, false);
}

// Each record is checked as written and after a load-and-rewrite. Its size must equal the head
// plus 44 bytes per filter, and its head must match byte for byte. The input head is 24 bytes (5
// for "Kick" plus 19), so the input total is 24 + 10 * 44 = 464.
TEST(ChannelRecord, ArchiveFormKeepsTheDocumentedFieldOrder) {
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>(bool reload)> store;
    std::vector<std::uint8_t> head;
    int filters;
  };
  const auto input = [](bool reload) {
    CAudio_InData in;
    in.SetName("Kick");
    in.SetOn(1);
    in.SetPolarity(1);
    in.SetDelay(0x010203);
    in.SetGain(0x0A0B);
    in.SetReportedA(0x11);
    in.SetReportedB(0x12EE);  // kept to its low byte
    in.SetGateThreshold(0x22);
    in.SetGateDisable(0x33);
    in.SetIndex(2);
    return ArchiveBytes(in, reload);
  };
  const auto output = [](bool reload) {
    CAudio_OutData out;
    out.SetName("Sub");
    out.SetNameParam(0x44);
    out.SetOn(1);
    out.SetGain(0x0102);
    out.SetPolarity(1);
    out.SetSource(0x0A);
    out.SetDelay(0x0506);
    out.SetThreshold(0x0708);
    out.SetAttack(0x55);
    out.SetRelease(0x66);
    out.SetClipLimit(0x77);
    out.SetRatio(3);
    out.SetCompressor(1);
    out.SetAutoTime(1);
    out.SetIndex(5);
    return ArchiveBytes(out, reload);
  };
  // name, on, polarity, delay, level, reportedA, reportedB, gate threshold, gate disable,
  // levels parameter number (8), index
  const Head inputHead = Head{}
                             .Name("Kick")
                             .Byte(1)
                             .Byte(1)
                             .Int32(0x010203)
                             .Int32(0x0A0B)
                             .Byte(0x11)
                             .Int32(0xEE)
                             .Byte(0x22)
                             .Byte(0x33)
                             .Byte(8)
                             .Byte(2);
  // name, reserved, name parameter number, on, level, polarity, source, delay, levels
  // parameter number (6), reserved, threshold, attack, release, clip limit, ratio, compressor,
  // automatic, limiter parameter number (8), index
  const Head outputHead = Head{}
                              .Name("Sub")
                              .Int32(0)
                              .Byte(0x44)
                              .Byte(1)
                              .Int32(0x0102)
                              .Byte(1)
                              .Byte(0x0A)
                              .Int32(0x0506)
                              .Byte(6)
                              .Int32(0)
                              .Int32(0x0708)
                              .Byte(0x55)
                              .Byte(0x66)
                              .Int32(0x77)
                              .Int32(3)
                              .Int32(1)
                              .Int32(1)
                              .Byte(8)
                              .Byte(5);
  // The input head expects reportedB as four bytes holding only 0xEE, the low byte of the 0x12EE
  // that was set.
  const std::vector<Case> cases = {{"input", input, inputHead.bytes, 10},
                                   {"output", output, outputHead.bytes, 8}};
  for (const Case& c : cases) {
    for (const bool reload : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (reload ? " read back" : " as written"));
      const std::vector<std::uint8_t> bytes = c.store(reload);
      ASSERT_EQ(bytes.size(), c.head.size() + static_cast<std::size_t>(c.filters) * 44u);
      EXPECT_EQ(std::vector<std::uint8_t>(
                    bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.head.size())),
                c.head);
    }
  }

  // A reportedB value read from a file keeps its low byte only, as SetReportedB does.
  const CAudio_InData blank;
  std::vector<std::uint8_t> bytes = ArchiveBytes(blank, false);
  // With an empty name, reportedB starts at offset 12. Writing EE 12 there stores 0x12EE
  // little-endian, which Load must cut down to 0xEE.
  const std::size_t reportedB = 1 + 1 + 1 + 4 + 4 + 1;  // empty name, on, polarity, delay, level, A
  bytes[reportedB] = 0xEE;
  bytes[reportedB + 1] = 0x12;
  CAudio_InData loaded;
  ArchiveReader reader(bytes);
  ASSERT_TRUE(loaded.Load(reader));
  EXPECT_EQ(loaded.GetReportedB(), 0xEE);
}

// Program files are measured with the size of a record after its name before they are read, so
// that size must be what a record writes and what the file format gives: 19 bytes and ten
// filters for an input, 45 bytes and eight filters for an output, 44 bytes a filter.
TEST(ChannelRecord, ArchiveSizeAfterTheNameIsWhatARecordWrites) {
  // Removes the name's length byte and characters, leaving only the bytes the size constants
  // describe. For "Kick" that removes 5.
  const auto writtenAfterName = [](auto& record, const std::string& name) {
    record.SetName(name);
    return ArchiveBytes(record, false).size() - (1 + name.size());  // length byte and text
  };
  CAudio_InData input;
  CAudio_OutData output;
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t written;
    std::size_t documented;
  };
  // Each constant must equal both the measured byte count and the documented sum: 19 + 440 = 459
  // for an input, 45 + 352 = 397 for an output.
  const std::vector<Case> cases = {
      {"input", kInputRecordBytesAfterName, writtenAfterName(input, "Kick"), 19 + 10 * 44},
      {"output", kOutputRecordBytesAfterName, writtenAfterName(output, "Sub"), 45 + 8 * 44},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.size, c.written) << c.what;
    EXPECT_EQ(c.size, c.documented) << c.what;
  }
}

}  // namespace
}  // namespace korvex
