/*
 * Keeps one group number per input and per output and answers which channels share a group.
 * Out-of-range channels read as -1, or as an empty list, and writes to them are dropped.
 */
#include "model/LinkGroups.h"

#include <span>

namespace korvex {
namespace {

bool InRange(int i, std::size_t count) {
  return i >= 0 && static_cast<std::size_t>(i) < count;
}

// With output groups {0, 0, 2, 0, ...}, channel 0 gives {1, 3}; a channel outside the array gives
// an empty list.
std::vector<int> Others(std::span<const int> groups, int channel) {
  std::vector<int> result;
  if (!InRange(channel, groups.size())) {
    return result;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (static_cast<int>(i) != channel && groups[i] == groups[static_cast<std::size_t>(channel)]) {
      result.push_back(static_cast<int>(i));
    }
  }
  return result;
}

// The group does not have to be the channel's own; a channel index outside the array excludes
// nothing, so every member of the group can match.
int FirstOther(std::span<const int> groups, int channel, int group) {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (static_cast<int>(i) != channel && groups[i] == group) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

// With group equal to index, no two channels share a group, so none are linked.
void LinkGroups::Reset() {
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    inputs_[i] = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs_[i] = static_cast<int>(i);
  }
}

int LinkGroups::InputGroup(int input) const {
  return InRange(input, inputs_.size()) ? inputs_[static_cast<std::size_t>(input)] : -1;
}

int LinkGroups::OutputGroup(int output) const {
  return InRange(output, outputs_.size()) ? outputs_[static_cast<std::size_t>(output)] : -1;
}

void LinkGroups::SetInputGroup(int input, int group) {
  if (InRange(input, inputs_.size())) {
    inputs_[static_cast<std::size_t>(input)] = group;
  }
}

void LinkGroups::SetOutputGroup(int output, int group) {
  if (InRange(output, outputs_.size())) {
    outputs_[static_cast<std::size_t>(output)] = group;
  }
}

std::vector<int> LinkGroups::LinkedInputs(int input) const {
  return Others(inputs_, input);
}

std::vector<int> LinkGroups::LinkedOutputs(int output) const {
  return Others(outputs_, output);
}

int LinkGroups::FirstOtherInputInGroup(int input, int group) const {
  return FirstOther(inputs_, input, group);
}

int LinkGroups::FirstOtherOutputInGroup(int output, int group) const {
  return FirstOther(outputs_, output, group);
}

// Group 2 gives "Link C"; any group outside 0..3 gives an empty string.
std::string LinkGroups::InputGroupName(int group) {
  if (!InRange(group, kInputs)) {
    return {};
  }
  return std::string("Link ") + static_cast<char>('A' + group);
}

// Group 0 gives "Link 1" and group 7 gives "Link 8"; outside 0..7 the result is empty.
std::string LinkGroups::OutputGroupName(int group) {
  if (!InRange(group, kOutputs)) {
    return {};
  }
  return "Link " + std::to_string(group + 1);
}

}  // namespace korvex
