/*
 * Checks the per-side link flags: the first argument picks the side (true for outputs), and each
 * channel on a side is either linked or not. A channel's peers are the other linked channels of
 * the same side, in ascending order, and there are none unless the channel is linked itself.
 * Channels outside a side's range are never linked, and Reset clears both sides. Each document
 * keeps its own link records, so its edits reach only its own channels.
 */
#include "model/LinkLists.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/KorvexLinkDoc.h"

namespace korvex {
namespace {

TEST(LinkLists, NothingIsLinkedInANewDocument) {
  CKorvexLinkDoc document;
  for (int i = 0; i < LinkLists::kInputs; ++i) {
    EXPECT_FALSE(document.LinkList().Linked(false, i)) << i;
  }
  for (int o = 0; o < LinkLists::kOutputs; ++o) {
    EXPECT_FALSE(document.LinkList().Linked(true, o)) << o;
  }
}

TEST(LinkLists, PeersAreTheOtherLinkedChannelsOfTheSameSide) {
  LinkLists lists;
  lists.SetLinked(true, 1, true);
  lists.SetLinked(true, 4, true);
  lists.SetLinked(true, 5, true);
  lists.SetLinked(false, 0, true);
  EXPECT_EQ(lists.LinkedPeers(true, 4), (std::vector<int>{1, 5}));
  // Output 0 has no peers because its own flag is clear, and input 0 has none because no other
  // input is linked.
  EXPECT_EQ(lists.LinkedPeers(true, 0), std::vector<int>{});   // not linked itself
  EXPECT_EQ(lists.LinkedPeers(false, 0), std::vector<int>{});  // alone on its side
  // Clearing output 5 leaves outputs 1 and 4 linked to each other only.
  lists.SetLinked(true, 5, false);
  EXPECT_EQ(lists.LinkedPeers(true, 1), (std::vector<int>{4}));
  lists.Reset();
  EXPECT_FALSE(lists.Linked(true, 1));
  EXPECT_FALSE(lists.Linked(false, 0));
}

TEST(LinkLists, ChannelsOutsideTheSideAreNeverLinked) {
  LinkLists lists;
  for (const auto& [isOutput, channel] :
       {std::pair{false, -1}, std::pair{false, 4}, std::pair{true, 8}, std::pair{true, -3}}) {
    // Inputs run 0..3 and outputs 0..7; a set outside those is ignored, so the flag stays clear
    // and there are no peers.
    lists.SetLinked(isOutput, channel, true);
    EXPECT_FALSE(lists.Linked(isOutput, channel)) << isOutput << " " << channel;
    EXPECT_TRUE(lists.LinkedPeers(isOutput, channel).empty());
  }
}

// Each screen's document links only its own records: an edit never reaches the records of
// another screen's document, even after that document is gone.
TEST(DocumentLinks, EditsStayInsideTheirDocument) {
  // The first document lives on the heap so it can be destroyed while the second is still in use.
  auto first = std::make_unique<CKorvexLinkDoc>();
  CKorvexLinkDoc second;
  first->Links().SetInputGroup(1, 0);
  first->Data().GetInput(0).SetGain(77);
  EXPECT_EQ(first->Data().GetInput(1).GetGain(), 77);

  const int before = first->Data().GetInput(1).GetGain();
  second.Data().GetInput(0).SetGain(123);
  EXPECT_NE(second.Data().GetInput(1).GetGain(), 123);  // not linked in this document
  EXPECT_EQ(first->Data().GetInput(0).GetGain(), 77);
  EXPECT_EQ(first->Data().GetInput(1).GetGain(), before);

  // After the first document is gone, linking in the second still copies input A's gain to input
  // B.
  first.reset();
  second.Links().SetInputGroup(1, 0);
  second.Data().GetInput(0).SetGain(55);
  EXPECT_EQ(second.Data().GetInput(1).GetGain(), 55);
}

}  // namespace
}  // namespace korvex
