/*
 * Checks that FrameAssembler reports a frame only after a 0x5B lead-in byte, decodes its header
 * and payload, and drops a frame whose check or end byte is wrong, then hunts for the next
 * lead-in. Each Feed call takes one chunk and may return a frame whose chunkUsed says how many
 * bytes of that chunk the frame took. A reported frame stays stored until Reset, so a later Feed
 * returns it again. The tests also pin the buffer limits: a length byte announcing more than has
 * arrived keeps the assembler waiting, and the stored count never exceeds kBufferSize.
 */
#include "link/FrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/Frame.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Built without the lead-in, so each test prepends 0x5B itself. An empty payload makes it 11
// bytes.
const Bytes kAckFrame = BuildFrame({command::kAck, 1, 0, block::kSystem, 2, 0, 0}, {});

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) {
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

// Feeds the chunks in order and returns how many frames were reported.
int FramesFound(FrameAssembler& assembler, const std::vector<Bytes>& chunks) {
  // Counts chunks that produced a frame, not frames. Every case below ends on the chunk that
  // completes its frame, so a stored frame is never counted twice.
  int found = 0;
  for (const Bytes& chunk : chunks) {
    if (assembler.Feed(chunk)) {
      ++found;
    }
  }
  return found;
}

struct SyncCase {
  const char* name;
  std::vector<Bytes> chunks;
  int frames;
};

class FrameAssemblerSyncTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(FrameAssemblerSyncTest, FindsFramesOnlyBehindTheLeadIn) {
  FrameAssembler assembler;
  EXPECT_EQ(FramesFound(assembler, GetParam().chunks), GetParam().frames);
}

// Sync state carries across Feed calls, so a lead-in at the end of one chunk still counts for the
// start byte in the next. A 0x00 between lead-in and start byte loses sync. A repeated lead-in
// does not.
INSTANTIATE_TEST_SUITE_P(
    Streams, FrameAssemblerSyncTest,
    ::testing::Values(SyncCase{"DoubleLeadIn", {Concat({{0x5B, 0x5B}, kAckFrame})}, 1},
                      SyncCase{"ZeroBetweenLeadInAndStart", {Concat({{0x5B, 0x00}, kAckFrame})}, 0},
                      SyncCase{"NoLeadIn", {kAckFrame}, 0},
                      SyncCase{
                          "NoiseThenFrame", {Concat({{0x01, 0xB1, 0x77, 0x5B}, kAckFrame})}, 1},
                      SyncCase{"LeadInEndsOneChunkStartBeginsNext", {{0x13, 0x5B}, kAckFrame}, 1},
                      SyncCase{"ByteAtATime",
                               [] {
                                 // The lead-in arrives alone, then the frame follows one byte per
                                 // chunk. The frame only completes on the last chunk.
                                 std::vector<Bytes> chunks{{0x5B}};
                                 for (std::uint8_t b : kAckFrame) {
                                   chunks.push_back({b});
                                 }
                                 return chunks;
                               }(),
                               1},
                      SyncCase{"EmptyChunk", {{}}, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The decoded fields follow BuildFrame's header order. payloadLength is the frame's length byte,
// here 3.
TEST(FrameAssembler, DecodesHeaderAndPayload) {
  const Bytes payload = {9, 8, 7};
  const Bytes frame = BuildFrame({command::kDataReply, 1, 12, block::kOutput, 6, 119, 0}, payload);
  FrameAssembler assembler;
  const auto received = assembler.Feed(Concat({{0x5B}, frame}));
  ASSERT_TRUE(received);
  EXPECT_EQ(received->command, command::kDataReply);
  EXPECT_EQ(received->slot, 12);
  EXPECT_EQ(received->block, block::kOutput);
  EXPECT_EQ(received->index, 6);
  EXPECT_EQ(received->parameter, 119);
  EXPECT_EQ(received->payloadLength, 3);
  EXPECT_EQ(Bytes(received->payload.begin(), received->payload.end()), payload);
}

TEST(FrameAssembler, WrongCheckOrEndByteDropsTheFrameAndHunts) {
  // Corrupts the end byte (last) and then the check byte (second to last). XOR with 0xFF always
  // changes the byte.
  for (const std::size_t corrupt : {kAckFrame.size() - 1, kAckFrame.size() - 2}) {
    Bytes bad = kAckFrame;
    bad[corrupt] ^= 0xFF;
    FrameAssembler assembler;
    EXPECT_FALSE(assembler.Feed(Concat({{0x5B}, bad})));
    EXPECT_FALSE(assembler.Synchronised());
    EXPECT_EQ(assembler.StoredCount(), 0);
    // Because the bad frame left no sync and nothing stored, a fresh lead-in and good frame are
    // found at once.
    EXPECT_TRUE(assembler.Feed(Concat({{0x5B}, kAckFrame})));
  }
}

TEST(FrameAssembler, ValidFrameStaysUntilResetAndTrailingBytesAreNotKept) {
  FrameAssembler assembler;
  const Bytes twoFrames = Concat({{0x5B}, kAckFrame, {0x5B}, kAckFrame});
  // Only the first frame is reported. The second copy behind it is not kept.
  EXPECT_TRUE(assembler.Feed(twoFrames));
  assembler.Reset();
  EXPECT_FALSE(assembler.Synchronised());
  EXPECT_EQ(assembler.StoredCount(), 0);
}

// How much of the last chunk a frame took tells its owner where the bytes behind it start.
struct ChunkUsedCase {
  const char* name;
  std::vector<Bytes> chunks;  // the frame completes in the last one
  // Includes the lead-in and any noise before it, but not bytes after the frame.
  std::size_t used;
};

void PrintTo(const ChunkUsedCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameAssemblerChunkUsedTest : public ::testing::TestWithParam<ChunkUsedCase> {};

TEST_P(FrameAssemblerChunkUsedTest, FrameTellsWhereItEndedInTheChunk) {
  FrameAssembler assembler;
  const std::vector<Bytes>& chunks = GetParam().chunks;
  for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
    ASSERT_FALSE(assembler.Feed(chunks[i]));
  }
  // Every earlier chunk must end without a frame, or the ASSERT above stops the test.
  const auto frame = assembler.Feed(chunks.back());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->command, command::kAck);
  // Worked values: FrameAlone is 1 lead-in + 11 frame bytes = 12. NoiseBeforeAndBytesBehind is 4
  // bytes before the start byte + 11 = 15, leaving the trailing 3 bytes unused.
  // EndsInTheSecondChunk takes the 7 remaining frame bytes and not the trailing lead-in.
  EXPECT_EQ(frame->chunkUsed, GetParam().used);
}

// kAckFrame is 11 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Chunks, FrameAssemblerChunkUsedTest,
    ::testing::Values(
        ChunkUsedCase{"FrameAlone", {Concat({{0x5B}, kAckFrame})}, 12},
        ChunkUsedCase{"NoiseBeforeAndBytesBehind",
                      {Concat({{0x00, 0x13, 0x5B, 0x5B}, kAckFrame, {0x5B, 0xB1, 0x51}})},
                      15},
        ChunkUsedCase{"EndsInTheSecondChunk",
                      {Concat({{0x5B}, Bytes(kAckFrame.begin(), kAckFrame.begin() + 4)}),
                       Concat({Bytes(kAckFrame.begin() + 4, kAckFrame.end()), {0x5B}})},
                      7},
        ChunkUsedCase{"BehindABrokenFrame",
                      [] {
                        // Flipping one bit of the check byte makes the first frame fail. The
                        // assembler resyncs on the second lead-in in the same chunk, so used = 12
                        // + 12 = 24.
                        Bytes broken = kAckFrame;
                        broken[broken.size() - 2] ^= 0x01;
                        return std::vector<Bytes>{Concat({{0x5B}, broken, {0x5B}, kAckFrame})};
                      }(),
                      24}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FrameAssembler, FrameLeftInTheBufferTookNothingOfALaterChunk) {
  // Command 0x54 is one this test expects to stay stored after it is reported.
  const Bytes unknown = BuildFrame({0x54, 1, 0, block::kSystem, 0, 0, 0}, {});
  FrameAssembler assembler;
  const auto first = assembler.Feed(Concat({{0x5B}, unknown}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->chunkUsed, 12u);
  // The still-stored 0x54 frame is returned again with chunkUsed 0. The new lead-in and ack in
  // this chunk are not taken.
  const auto again = assembler.Feed(Concat({{0x5B}, kAckFrame}));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->command, 0x54);
  EXPECT_EQ(again->chunkUsed, 0u);
}

TEST(FrameAssembler, LengthAnnouncingMoreThanArrivesWaitsForMoreBytes) {
  FrameAssembler assembler;
  // This is a lead-in, start byte, seven header fields and a length of 200. It is followed by only
  // 150 payload bytes, while a complete frame needs 9 + 200 + 2 = 211 bytes.
  const Bytes header = {0x5B, 0xB1, 0x53, 1, 0, 1, 0, 0, 0, 200};
  EXPECT_FALSE(assembler.Feed(header));
  EXPECT_FALSE(assembler.Feed(Bytes(150, 0x00)));
  EXPECT_TRUE(assembler.Synchronised());
  // The 9 bytes after the lead-in plus 150 payload bytes give 159 stored.
  EXPECT_EQ(assembler.StoredCount(), 159);
}

TEST(FrameAssembler, FrameLeftUnhandledKeepsTheBufferWithinItsSize) {
  // A frame the engine does not act on stays in the buffer; later bytes are appended only
  // while they fit.
  const Bytes unknown = BuildFrame({0x54, 1, 0, block::kSystem, 0, 0, 0}, Bytes(20, 1));
  FrameAssembler assembler;
  EXPECT_TRUE(assembler.Feed(Concat({{0x5B}, unknown})));
  // Feed still returns the stored frame, while appending stops once the buffer reaches
  // kBufferSize.
  EXPECT_TRUE(assembler.Feed(Bytes(1000, 0x00)));
  EXPECT_EQ(assembler.StoredCount(), FrameAssembler::kBufferSize);
  // Only Reset frees the buffer so a new frame can be found.
  assembler.Reset();
  EXPECT_TRUE(assembler.Feed(Concat({{0x5B}, kAckFrame})));
}

TEST(FrameAssembler, LargestFrameFitsTheBuffer) {
  // 255 is the largest payload BuildFrame accepts. With start, header, length, check and end
  // bytes, the frame is 266 bytes, and this test needs the assembler to hold all of them.
  const Bytes payload(255, 0x42);
  const Bytes frame = BuildFrame({command::kDataReply, 1, 0, block::kSystem, 0, 0, 0}, payload);
  FrameAssembler assembler;
  const auto received = assembler.Feed(Concat({{0x5B}, frame}));
  ASSERT_TRUE(received);
  EXPECT_EQ(received->payload.size(), 255u);
}

}  // namespace
}  // namespace korvex
