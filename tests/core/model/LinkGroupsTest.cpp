/*
 * Checks the link-group table, which keeps one group number for each input and each output,
 * numbered separately. A channel's partners are the other channels of its side that hold the same
 * group number. Out-of-range channels are ignored when set and report -1 or no partners when read.
 * Reset puts every channel back in its own group.
 */
#include "model/LinkGroups.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

using Ints = std::vector<int>;

TEST(LinkGroups, StartsWithEveryChannelInItsOwnGroup) {
  const LinkGroups groups;
  for (int i = 0; i < LinkGroups::kInputs; ++i) {
    EXPECT_EQ(groups.InputGroup(i), i);
    EXPECT_FALSE(groups.InputShared(i));
  }
  for (int i = 0; i < LinkGroups::kOutputs; ++i) {
    EXPECT_EQ(groups.OutputGroup(i), i);
    EXPECT_FALSE(groups.OutputShared(i));
  }
}

TEST(LinkGroups, SharedGroupsAndReset) {
  LinkGroups groups;
  groups.SetOutputGroup(2, 4);  // output 3 joins output 5
  groups.SetOutputGroup(7, 4);
  groups.SetInputGroup(1, 0);
  // Partners come in ascending order and leave out the channel asked about: output index 4 gives
  // {2, 7}, index 2 gives {4, 7}.
  EXPECT_EQ(groups.LinkedOutputs(4), (Ints{2, 7}));
  EXPECT_EQ(groups.LinkedOutputs(2), (Ints{4, 7}));
  EXPECT_EQ(groups.LinkedOutputs(3), Ints{});
  EXPECT_EQ(groups.LinkedInputs(0), Ints{1});
  EXPECT_TRUE(groups.InputShared(1));
  // Inputs and outputs are numbered separately.
  EXPECT_FALSE(groups.OutputShared(0));
  // The first argument is left out of the search: input 0 is skipped in group 2, whose only other
  // member is input 2, while input 2 alone in group 2 gives -1.
  EXPECT_EQ(groups.FirstOtherInputInGroup(1, 0), 0);
  EXPECT_EQ(groups.FirstOtherInputInGroup(0, 2), 2);
  EXPECT_EQ(groups.FirstOtherInputInGroup(2, 2), -1);
  groups.Reset();
  EXPECT_EQ(groups.OutputGroup(7), 7);
  EXPECT_FALSE(groups.InputShared(0));
}

TEST(LinkGroups, OutOfRangeChannelsAreIgnored) {
  LinkGroups groups;
  groups.SetInputGroup(4, 0);
  groups.SetOutputGroup(-1, 0);
  // Input index 4 lies past the four inputs, so its set is ignored and its group reads as -1.
  EXPECT_EQ(groups.InputGroup(4), -1);
  EXPECT_EQ(groups.LinkedInputs(9), Ints{});
  EXPECT_FALSE(groups.InputShared(0));
}

TEST(LinkGroups, GroupNames) {
  const std::vector<std::pair<int, std::string>> inputs = {{0, "Link A"}, {3, "Link D"}, {4, ""}};
  for (const auto& [g, name] : inputs) {
    // Input groups are named by letter and output groups by number, and a group past the last
    // gives an empty name.
    EXPECT_EQ(LinkGroups::InputGroupName(g), name);
  }
  const std::vector<std::pair<int, std::string>> outputs = {{0, "Link 1"}, {7, "Link 8"}, {8, ""}};
  for (const auto& [g, name] : outputs) {
    EXPECT_EQ(LinkGroups::OutputGroupName(g), name);
  }
}

}  // namespace
}  // namespace korvex
