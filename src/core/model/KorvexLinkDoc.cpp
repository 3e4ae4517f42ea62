#include "model/KorvexLinkDoc.h"

#include <stdexcept>

namespace korvex {

CKorvexLinkDoc::CKorvexLinkDoc() {
  data_.SetLinkGroups(&links_);
}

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

}  // namespace korvex
