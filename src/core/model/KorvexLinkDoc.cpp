/*
 * Builds the document so that its data set refers to its link groups, maps bank slots 1..30 to
 * positions, and moves the bank and single strings to and from archives.
 */
#include "model/KorvexLinkDoc.h"

#include <stdexcept>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "model/BankFile.h"

namespace korvex {

CKorvexLinkDoc::CKorvexLinkDoc() {
  // The data set keeps the address of links_; copying is deleted, so that address stays valid for
  // the document's lifetime.
  data_.SetLinkGroups(&links_);
}

// Slot 1 is bank_[0] and slot 30 is bank_[29].
ProgramImage& CKorvexLinkDoc::BankSlot(int slot) {
  if (slot < 1 || slot > kProgramSlots) {
    throw std::out_of_range("program slot outside 1..30");
  }
  return bank_[static_cast<std::size_t>(slot - 1)];
}

const ProgramImage& CKorvexLinkDoc::BankSlot(int slot) const {
  if (slot < 1 || slot > kProgramSlots) {
    throw std::out_of_range("program slot outside 1..30");
  }
  return bank_[static_cast<std::size_t>(slot - 1)];
}

void CKorvexLinkDoc::SerializeBank(ArchiveWriter& archive) {
  for (const ProgramImage& slot : bank_) {
    CopyImage(working_, slot);
    BankFile::WriteImage(archive, working_);
  }
}

// All thirty images are read into a fresh bank first, so a failed read returns false with bank_
// untouched.
bool CKorvexLinkDoc::LoadBank(ArchiveReader& archive) {
  Bank fresh{};
  for (ProgramImage& image : fresh) {
    if (!BankFile::ReadImage(archive, image)) {
      return false;
    }
  }
  for (std::size_t s = 0; s < bank_.size(); ++s) {
    CopyImage(working_, fresh[s]);
    CopyImage(bank_[s], working_);
  }
  return true;
}

void CKorvexLinkDoc::SerializeString(ArchiveWriter& archive, std::string_view text) {
  archive.WriteString(text);
}

// Nothing is returned when the archive reports failure after the read.
std::optional<std::string> CKorvexLinkDoc::LoadString(ArchiveReader& archive) {
  std::string text = archive.ReadString();
  if (!archive.ok()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace korvex
