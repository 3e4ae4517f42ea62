// The data set: change-scan order, model-type pruning, device-wide settings, program files.
#include "model/Audio_Data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "filters/Filter.h"
#include "model/InputModes.h"

namespace korvex {
namespace {

// Frame bytes 4..6 (block, index, parameter) of the next request.
struct Target {
  int block;
  int index;
  int parameter;
  bool operator==(const Target&) const = default;
};

// Each call takes one pending request, so it consumes one mark or, with none left, returns a meter
// poll.
Target Next(CAudio_Data& data) {
  const auto request = data.NextRequest();
  const auto bytes = request->Data();
  return {bytes[4], bytes[5], bytes[6]};
}

// Block 3 is the system block byte seen in FrameTest's read frame.
const Target kMeterPoll{3, 2, 0};

TEST(ChangeScan, NothingMarkedPollsTheMetersEveryTime) {
  CAudio_Data data;
  EXPECT_FALSE(data.AnyMarked());
  for (int i = 0; i < 3; ++i) {
    const auto request = data.NextRequest();
    ASSERT_NE(request, nullptr);
    // 0xA2 at byte 1 is the read command, the same byte BuildFrame writes for command::kRead.
    EXPECT_EQ(request->Data()[1], 0xA2);
    EXPECT_EQ((Target{request->Data()[4], request->Data()[5], request->Data()[6]}), kMeterPoll);
  }
}

TEST(ChangeScan, OrderAndOneRequestPerMark) {
  struct Case {
    const char* what;
    void (*mark)(CAudio_Data&);
    std::vector<Target> expected;
  };
  const std::vector<Case> cases = {
      {"gate before band 3 of input A",
       [](CAudio_Data& d) {
         // The gate (parameter 10) goes out before band 3 although the band was edited first,
         // because the scan follows a fixed order, not edit time.
         d.GetInput(0).GetFilter(3).SetFrequency(500);
         d.GetInput(0).SetGateThreshold(90);
       },
       {{1, 0, 10}, {1, 0, 3}, kMeterPoll}},
      {"output 2 high-pass and low-pass each give a crossover write",
       [](CAudio_Data& d) {
         // Both crossover filters map to parameter 7, and each still yields its own write.
         d.GetOutput(2).GetLowPass().SetFrequency(9000);
         d.GetOutput(2).GetHighPass().SetFrequency(90);
       },
       {{2, 2, 7}, {2, 2, 7}, kMeterPoll}},
      {"name, levels, gate, filters of an input; inputs before outputs",
       [](CAudio_Data& d) {
         // Inputs are sent before outputs. Within input 3 the order is name 11, levels 8, gate 10,
         // then filter 9, whatever the edit order.
         d.GetOutput(0).SetName("Out");
         d.GetInput(3).GetHighPass().SetFrequency(40);
         d.GetInput(3).SetGateDisable(0);
         d.GetInput(3).SetDelay(5);
         d.GetInput(3).SetName("In");
         d.GetInput(1).GetFilter(7).SetGainIndex(310);
       },
       {{1, 1, 7}, {1, 3, 11}, {1, 3, 8}, {1, 3, 10}, {1, 3, 9}, {2, 0, 9}, kMeterPoll}},
      {"output: name, levels, bands, crossover, limiter",
       [](CAudio_Data& d) {
         // For output 6 the order is name 9, levels 6, bands 0 and 5, crossover 7, then limiter 8.
         // Output 7's on flag comes after as levels 6.
         d.GetOutput(6).SetRatio(3);
         d.GetOutput(6).GetLowPass().SetFrequency(500);
         d.GetOutput(6).GetFilter(5).SetFrequency(500);
         d.GetOutput(6).GetFilter(0).SetFrequency(500);
         d.GetOutput(6).SetSource(3);
         d.GetOutput(6).SetName("x");
         d.GetOutput(7).SetOn(1);
       },
       {{2, 6, 9}, {2, 6, 6}, {2, 6, 0}, {2, 6, 5}, {2, 6, 7}, {2, 6, 8}, {2, 7, 6}, kMeterPoll}},
  };
  for (const Case& c : cases) {
    CAudio_Data data;
    c.mark(data);
    std::vector<Target> got;
    // Takes exactly the expected count of requests. The final meter poll shows no marks were left
    // over.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      got.push_back(Next(data));
    }
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_FALSE(data.AnyMarked()) << c.what;
  }
}

TEST(ChangeScan, RepeatedEditsGoOutOnceWithTheLatestValue) {
  CAudio_Data data;
  for (int gain : {100, 200, 460}) {
    data.GetInput(0).SetGain(gain);
  }
  const auto request = data.NextRequest();
  // The gain word sits at payload bytes 2..3, little-endian, after the 9 header bytes. Only the
  // last value 460 goes out, encoded as 1160.
  EXPECT_EQ(request->Data()[9 + 2] | (request->Data()[9 + 3] << 8), 460 + 700);
  EXPECT_EQ(Next(data), kMeterPoll);
}

TEST(ChangeScan, ClearAllMarks) {
  CAudio_Data data;
  data.GetInput(2).SetName("A");
  data.GetOutput(5).SetThreshold(3);
  data.GetOutput(7).GetLowPass().SetFrequency(100);
  // Pending edits are dropped without a request being built for any of them.
  data.ClearAllMarks();
  EXPECT_FALSE(data.AnyMarked());
  EXPECT_EQ(Next(data), kMeterPoll);
}

TEST(AudioData, DefaultsNamesAndColours) {
  const CAudio_Data data;
  EXPECT_EQ(data.GetModelType(), 3);
  EXPECT_EQ(data.GetProgramName(), "NewProgram");
  EXPECT_EQ(data.GetGenFrequency(), 1000);
  EXPECT_EQ(data.GetTemperature(), 25);
  EXPECT_EQ(data.GetProgramCount(), 30);
  EXPECT_EQ(data.GetInput(1).GetName(), "Box_B");
  EXPECT_EQ(data.GetInput(3).GetColor(), (Rgb{34, 188, 211}));
  EXPECT_EQ(data.GetInput(0).GetCurveColor(), (Argb{220, 255, 0, 0}));
  EXPECT_EQ(data.GetOutput(7).GetName(), "Box_8");
  EXPECT_EQ(data.GetOutput(0).GetCurveColor(), (Argb{255, 6, 0, 144}));
  EXPECT_EQ(data.GetOutput(5).GetIndex(), 5);
  EXPECT_EQ(data.GetOutput(5).GetFilter(0).GetFrequency(), 53);
  EXPECT_EQ(data.GetInput(2).GetLowPass().GetBandNumber(), 9);
}

TEST(AudioData, SetGenFrequencyClamps) {
  // The frequency is clamped to 20..20000. 25000 becomes 20000 and 5 becomes 20.
  const std::vector<std::pair<int, int>> cases = {{25000, 20000}, {5, 20}, {440, 440}};
  for (const auto& [hz, stored] : cases) {
    CAudio_Data data;
    data.SetGenFrequency(hz);
    EXPECT_EQ(data.GetGenFrequency(), stored) << hz;
  }
}

TEST(AudioData, SetModelTypePrunesAbsentChannels) {
  struct Case {
    int type;
    int inputs;
    int outputs;
  };
  // Model 0 keeps 2 inputs and 4 outputs, model 2 keeps 3 and 6, and model 3 keeps 4 and 8.
  for (const Case c : {Case{0, 2, 4}, Case{2, 3, 6}, Case{3, 4, 8}}) {
    CAudio_Data data;
    ASSERT_TRUE(data.SetModelType(c.type));
    // Records 0..3 are inputs and 4..11 outputs. Each one holds show flags for all 4 inputs and 8
    // outputs.
    for (int r = 0; r < 12; ++r) {
      const bool isInput = r < 4;
      const int index = isInput ? r : r - 4;
      for (int i = 0; i < 4; ++i) {
        const int show =
            isInput ? data.GetInput(index).GetShowInput(i) : data.GetOutput(index).GetShowInput(i);
        EXPECT_EQ(show, i < c.inputs ? 1 : 0) << c.type;
      }
      for (int o = 0; o < 8; ++o) {
        const int show = isInput ? data.GetInput(index).GetShowOutput(o)
                                 : data.GetOutput(index).GetShowOutput(o);
        EXPECT_EQ(show, o < c.outputs ? 1 : 0) << c.type;
      }
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(data.GetInput(i).GetPresent(), i < c.inputs ? 1 : 0);
      EXPECT_EQ(data.GetInput(i).GetModelType(), c.type);
      EXPECT_EQ(data.GetInput(i).GetFilter(9).GetScaleMode(), c.type);
    }
    for (int o = 0; o < 8; ++o) {
      EXPECT_EQ(data.GetOutput(o).GetPresent(), o < c.outputs ? 1 : 0);
      EXPECT_EQ(data.GetOutput(o).GetFilter(3).GetScaleMode(), c.type);
    }
    // Pruned records stay and are never brought back.
    ASSERT_TRUE(data.SetModelType(3));
    // A present flag cleared by a smaller model stays cleared, while the record's name is kept.
    EXPECT_EQ(data.GetInput(3).GetPresent(), c.inputs == 4 ? 1 : 0);
    EXPECT_EQ(data.GetInput(3).GetName(), "Box_D");
  }
  CAudio_Data data;
  // Type 1 is refused and the model type stays at its default 3.
  EXPECT_FALSE(data.SetModelType(1));
  EXPECT_EQ(data.GetModelType(), 3);
}

void FillSample(CAudio_Data& data) {
  // A 300-character name is too long for a 1-byte length, so it forces the 16-bit length form.
  data.SetProgramName(std::string(300, 'p'));
  CAudio_InData& in = data.GetInput(2);
  in.SetName("Vocal%1");
  in.SetOn(1);
  in.SetPolarity(1);
  in.SetDelay(48000);
  in.SetGain(123);
  // 0x1FF is set, but after the round trip it reads 0xFF.
  in.SetReportedB(0x1FF);
  in.SetGateThreshold(33);
  in.SetGateDisable(0);
  in.GetFilter(4).SetGainIndex(411);
  in.GetFilter(4).SetBandwidthIndex(77);
  in.GetHighPass().SetFrequency(63);
  CAudio_OutData& out = data.GetOutput(6);
  out.SetName("Top");
  out.SetSource(0x0A);
  out.SetThreshold(321);
  out.SetAttack(9);
  out.SetRelease(2);
  out.SetClipLimit(77);
  out.SetRatio(5);
  out.SetCompressor(1);
  out.SetAutoTime(1);
  out.GetLowPass().SetSlope(3);
  out.GetFilter(1).SetType(2);
}

std::vector<std::uint8_t> Store(const CAudio_Data& data) {
  ArchiveWriter writer;
  data.Serialize(writer);
  return writer.TakeBytes();
}

TEST(AudioData, SerializationRoundTrip) {
  CAudio_Data original;
  FillSample(original);
  const auto bytes = Store(original);
  // Program name (0xFF, 16-bit length, 300 characters), the fixed part of every record, and
  // the names: "Box_A" x 3 + "Vocal%1", "Box_1" x 7 + "Top", each with a 1-byte length.
  const std::size_t names = 3 * 6 + 8 + 7 * 6 + 4;
  // 3 + 300 covers the program name. Each of 4 inputs adds 19 + 440 fixed bytes and each of 8
  // outputs adds 45 + 352. The names add 18 + 8 + 42 + 4 = 72 bytes.
  EXPECT_EQ(bytes.size(), 3u + 300u + 4u * (19u + 440u) + 8u * (45u + 352u) + names);
  CAudio_Data loaded;
  ArchiveReader reader(bytes);
  ASSERT_TRUE(loaded.Load(reader));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(loaded.AnyMarked());
  EXPECT_EQ(loaded.GetProgramName(), original.GetProgramName());
  // Storing the loaded set gives byte-identical output.
  EXPECT_EQ(Store(loaded), bytes);
  const CAudio_InData& in = loaded.GetInput(2);
  EXPECT_EQ(in.GetName(), "Vocal%1");
  EXPECT_EQ(in.GetDelay(), 48000);
  EXPECT_EQ(in.GetReportedB(), 0xFF);
  EXPECT_EQ(in.GetFilter(4).GetBandwidthIndex(), 77);
  EXPECT_EQ(loaded.GetOutput(6).GetAutoTime(), 1);
  EXPECT_EQ(loaded.GetOutput(6).GetLowPass().GetSlope(), 3);
}

TEST(AudioData, TruncatedProgramLeavesTheDataSetUnchanged) {
  CAudio_Data original;
  FillSample(original);
  auto bytes = Store(original);
  // Dropping the last 3 bytes makes the reader run out inside the final record.
  bytes.resize(bytes.size() - 3);
  CAudio_Data target;
  ArchiveReader reader(bytes);
  EXPECT_FALSE(target.Load(reader));
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(target.GetProgramName(), "NewProgram");
  EXPECT_EQ(target.GetInput(2).GetName(), "Box_C");
  // Load writes nothing on failure, so the whole target still stores like a default set.
  EXPECT_EQ(Store(target), Store(CAudio_Data()));
}

TEST(AudioData, CompleteProgramWithABadFilterLeavesTheDataSetUnchanged) {
  CAudio_Data original;
  original.SetProgramName("Bad");
  auto bytes = Store(original);
  // Last output's low-pass record: its type (int32) becomes a band type.
  const std::size_t lowPassType = bytes.size() - CFilter::kSerializedSize;
  // This checks that the offset really holds the low-pass type before it is overwritten.
  ASSERT_EQ(bytes[lowPassType], 4);
  bytes[lowPassType] = 0;
  CAudio_Data target;
  target.SetProgramName("Kept");
  ArchiveReader reader(bytes);
  EXPECT_FALSE(target.Load(reader));
  // The program is refused as a whole, so even the name, read before the bad filter, is not
  // applied.
  EXPECT_EQ(target.GetProgramName(), "Kept");
  // Restoring the default name makes the store comparison check only the other fields.
  target.SetProgramName("NewProgram");
  EXPECT_EQ(Store(target), Store(CAudio_Data()));
}

TEST(AudioData, LoadFromImageAndCopyFrom) {
  ProgramImage image;
  image.name = "Stored";
  image.inputs[1].delay = 52800;
  image.inputs[1].level = 460;
  image.inputs[1].name = "Kick";
  // The band entry is frequency, gain index, width step, slope and type.
  image.inputs[1].bands[2] = {250, 320, 40, 1, 1};
  image.outputs[4].threshold = 500;
  image.outputs[4].lowPass = {12000, 1, 2};
  image.outputs[4].autoTime = 1;
  CAudio_Data data;
  data.LoadFromImage(image);
  EXPECT_EQ(data.GetProgramName(), "Stored");
  EXPECT_EQ(data.GetInput(1).GetDelay(), 52800);
  EXPECT_EQ(data.GetInput(1).GetGain(), 460);
  EXPECT_EQ(data.GetInput(1).GetName(), "Kick");
  const CFilter& band = data.GetInput(1).GetFilter(2);
  EXPECT_EQ(band.GetFrequency(), 250);
  EXPECT_EQ(band.GetGainIndex(), 320);
  EXPECT_EQ(band.GetBandwidthIndex(), 40);
  EXPECT_EQ(band.GetType(), 1);
  EXPECT_EQ(data.GetOutput(4).GetLowPass().GetFrequency(), 12000);
  EXPECT_EQ(data.GetOutput(4).GetLowPass().GetSlope(), 2);
  EXPECT_EQ(data.GetOutput(4).GetAutoTime(), 1);

  CAudio_Data copy;
  copy.CopyFrom(data);
  EXPECT_EQ(copy.GetProgramName(), "Stored");
  EXPECT_EQ(copy.GetInput(1).GetName(), "Kick");
  EXPECT_EQ(copy.GetInput(1).GetDelay(), 52800);
  EXPECT_EQ(copy.GetInput(1).GetFilter(2).GetGainIndex(), 320);
  EXPECT_EQ(copy.GetOutput(4).GetLowPass().GetFrequency(), 12000);
  EXPECT_EQ(copy.GetOutput(4).GetAutoTime(), 1);
  EXPECT_TRUE(data.AnyMarked());  // the filter loaders mark the bands
  // CopyFrom copies values but not marks.
  EXPECT_FALSE(copy.AnyMarked());
}

TEST(AudioData, InputModeText) {
  InputModes modes;
  CAudio_Data data;
  EXPECT_EQ(data.InputModeText(0), "Analog");
  // Without InputModes every input reads "Analog". With digitalCD set, inputs 2 and 3 read
  // "Digital".
  data.SetInputModes(&modes);
  modes.digitalCD = true;
  const std::vector<std::string> expected = {"Analog", "Analog", "Digital", "Digital"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(data.InputModeText(i), expected[static_cast<std::size_t>(i)]);
  }
}

}  // namespace
}  // namespace korvex
