// The data of one open model screen's document: the data set the user edits and program files
// store, the link groups of its channels (4x8 screen) and its link lists (the other screens), the
// bank of thirty stored-program images (slot s at position s - 1) and the working image used while
// a bank is stored or loaded.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/Audio_Data.h"
#include "model/LinkGroups.h"
#include "model/LinkLists.h"
#include "model/ProgramImage.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;

class CKorvexLinkDoc {
 public:
  using Bank = std::array<ProgramImage, kProgramSlots>;

  // Every bank slot starts as the default program; every channel in its own link group.
  CKorvexLinkDoc();
  CKorvexLinkDoc(const CKorvexLinkDoc&) = delete;
  CKorvexLinkDoc& operator=(const CKorvexLinkDoc&) = delete;

  [[nodiscard]] CAudio_Data& Data() { return data_; }
  [[nodiscard]] const CAudio_Data& Data() const { return data_; }
  [[nodiscard]] LinkGroups& Links() { return links_; }
  [[nodiscard]] const LinkGroups& Links() const { return links_; }
  [[nodiscard]] LinkLists& LinkList() { return linkList_; }
  [[nodiscard]] const LinkLists& LinkList() const { return linkList_; }
  [[nodiscard]] Bank& ProgramBank() { return bank_; }
  [[nodiscard]] const Bank& ProgramBank() const { return bank_; }
  // Stored program `slot` (1..30); throws std::out_of_range for any other slot.
  [[nodiscard]] ProgramImage& BankSlot(int slot);
  [[nodiscard]] const ProgramImage& BankSlot(int slot) const;
  [[nodiscard]] ProgramImage& WorkingImage() { return working_; }

  // Program files hold the data set only.
  void Serialize(ArchiveWriter& archive) const { data_.Serialize(archive); }
  bool Load(ArchiveReader& archive) { return data_.Load(archive); }
  // Bank files hold the thirty slots in order, each passed through the working image, which
  // afterwards holds slot 30. Loading changes the slots only when all thirty images were read.
  void SerializeBank(ArchiveWriter& archive);
  bool LoadBank(ArchiveReader& archive);
  // The password file holds one string.
  static void SerializeString(ArchiveWriter& archive, std::string_view text);
  static std::optional<std::string> LoadString(ArchiveReader& archive);

 private:
  LinkGroups links_;
  LinkLists linkList_;
  CAudio_Data data_;
  Bank bank_{};
  ProgramImage working_{};
};

}  // namespace korvex
