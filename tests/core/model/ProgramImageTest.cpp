/*
 * Checks the default values of every input and output block of a ProgramImage. It also checks that
 * CopyImage and ResetImage transfer and restore whole images, names included.
 */
#include "model/ProgramImage.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(ProgramImage, DefaultInputBlock) {
  const ProgramImage image;
  for (const InputBlock& in : image.inputs) {
    EXPECT_EQ(in.on, 1);
    EXPECT_EQ(in.polarity, 1);
    EXPECT_EQ(in.delay, 0);
    EXPECT_EQ(in.level, 400);
    EXPECT_EQ(in.reportedA, 0);
    EXPECT_EQ(in.reportedB, 0);
    EXPECT_EQ(in.highPass, (CrossoverEntry{0, 0, 0}));
    EXPECT_EQ(in.lowPass, (CrossoverEntry{0, 0, 0}));
    EXPECT_EQ(in.gateThreshold, 0);
    EXPECT_EQ(in.gateDisable, 0);
    EXPECT_TRUE(in.name.empty());
    for (const BandEntry& band : in.bands) {
      // Each default band has frequency 1000 and gain index 300, with the other three fields zero.
      EXPECT_EQ(band, (BandEntry{1000, 300, 0, 0, 0}));
    }
  }
  EXPECT_TRUE(image.name.empty());
}

TEST(ProgramImage, DefaultOutputBlock) {
  const ProgramImage image;
  for (const OutputBlock& out : image.outputs) {
    EXPECT_EQ(out.on, 1);
    EXPECT_EQ(out.polarity, 1);
    EXPECT_EQ(out.level, 400);
    EXPECT_EQ(out.source, 1);
    EXPECT_EQ(out.spare, 0);
    EXPECT_EQ(out.highPass, (CrossoverEntry{10, 2, 0}));
    EXPECT_EQ(out.lowPass, (CrossoverEntry{30000, 2, 0}));
    EXPECT_EQ(out.threshold, 80);
    EXPECT_EQ(out.attack, 0);
    EXPECT_EQ(out.release, 0);
    // Only the last of the six output bands is checked here.
    EXPECT_EQ(out.bands[5], (BandEntry{1000, 300, 0, 0, 0}));
  }
}

// The source differs from the defaults in the image name, an input band, an input name, a negative
// threshold and the spare byte. Equality after the copy therefore shows each of those was carried
// over.
TEST(ProgramImage, CopyImageCopiesBlocksAndNameAndResetRestoresDefault) {
  ProgramImage source;
  source.name = "Hall";
  source.inputs[3].bands[7].frequency = 17219;
  source.inputs[2].name = "Vox";
  source.outputs[7].threshold = -5;
  source.outputs[0].spare = 9;
  ProgramImage destination;
  CopyImage(destination, source);
  EXPECT_EQ(destination, source);
  ResetImage(destination);
  EXPECT_EQ(destination, ProgramImage{});
  // The source still differs after the reset, so the reset changed only the destination.
  EXPECT_NE(destination, source);
}

}  // namespace
}  // namespace korvex
