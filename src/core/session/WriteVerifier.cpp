/*
 * Implements the write check. Begin resets it for a scope, Expect records each queued slot's
 * expected parameter list, and Compare diffs a read-back against that list and removes the slot.
 * Results accumulate in read-back order until the last expected slot has been compared.
 */
#include "session/WriteVerifier.h"

#include <array>

#include "link/ReadBackDecoder.h"
#include "model/Audio_Data.h"
#include "model/ChannelPayload.h"
#include "model/Payload.h"

namespace korvex {

namespace {

// A name reply carries the first eight bytes of the name field, read as printable text.
constexpr std::size_t kNameReplyLength = 8;

// The zero-filled eight-byte field stands in for a name reply. The name is put into it, read back
// as printable text and trimmed on the right, so it compares in the form a reply yields.
std::string NameAsRead(const std::string& name) {
  std::array<std::uint8_t, kNameReplyLength> field{};
  PutLeftText(field, name);
  return TrimRight(PrintableText(field));
}

}  // namespace

// Zero when nothing has been compared yet, so an empty result also counts as matching.
std::size_t WriteVerification::DifferenceCount() const {
  std::size_t count = 0;
  for (const auto& program : programs) {
    count += program.differences.size();
  }
  return count;
}

// Must come before Expect and Compare, which both list parameters with the stored scope.
void WriteVerifier::Begin(const ProgramScope& scope) {
  scope_ = scope;
  expected_.clear();
  result_ = {};
}

// Slot 0 is decoded as the live settings and any other slot as stored. Expecting a slot twice
// replaces its earlier list.
void WriteVerifier::Expect(int slot, const CAudio_Data& written) {
  CAudio_Data expected;
  ExpectedReadBack(written, slot != 0, expected);
  expected_[slot] = ListProgramParameters(expected, scope_);
}

// A slot that was never expected, or was already compared, adds nothing and returns false. For
// example, with slots 1 and 2 expected, Compare(1) returns false and Compare(2) returns true.
bool WriteVerifier::Compare(int slot, const CAudio_Data& readBack) {
  const auto found = expected_.find(slot);
  if (found == expected_.end()) {
    return false;
  }
  result_.programs.push_back(
      {slot, DiffParameterLists(found->second, ListProgramParameters(readBack, scope_))});
  expected_.erase(found);
  return expected_.empty();
}

void WriteVerifier::ExpectedReadBack(const CAudio_Data& written, bool stored,
                                     CAudio_Data& expected) {
  // The model type is set before decoding so the payloads are read with the written data's value
  // scale.
  if (expected.GetModelType() != written.GetModelType()) {
    expected.SetModelType(written.GetModelType());
  }
  ProgramImage image;
  ReadBackDecoder decoder(expected, image);
  for (int i = 0; i < written.GetInputCount(); ++i) {
    (void)decoder.DecodeInputChannel(stored, i, WholeInputPayload(written.GetInput(i)));
  }
  for (int i = 0; i < written.GetOutputCount(); ++i) {
    (void)decoder.DecodeOutputChannel(stored, i, WholeOutputPayload(written.GetOutput(i)));
  }
  // For a stored slot the decoded program image is loaded into `expected`.
  if (stored) {
    expected.LoadFromImage(image);
  }
  // The name is set last, so it is always the reply form of the written name.
  expected.SetProgramName(NameAsRead(written.GetProgramName()));
}

}  // namespace korvex
