#include "base/LayoutWalker.h"

namespace korvex {

void LayoutWalker::String(std::size_t maxLength) {
  if (ranOut_) {
    needed_ += 1;  // at least the length byte of an empty string
    exact_ = false;
    return;
  }
  const std::size_t start = reader_.Position();
  const std::string text = reader_.ReadString();
  if (reader_.failed()) {
    RanOut(start + 1);
    exact_ = false;
    return;
  }
  if (text.size() > maxLength) {
    foreign_ = true;
  }
  needed_ = reader_.Position();
}

void LayoutWalker::Fixed(std::size_t count) {
  if (ranOut_) {
    needed_ += count;
    return;
  }
  const std::size_t start = reader_.Position();
  reader_.Skip(count);
  if (reader_.failed()) {
    RanOut(start + count);
    return;
  }
  needed_ = reader_.Position();
}

void LayoutWalker::RanOut(std::size_t neededAtLeast) {
  ranOut_ = true;
  needed_ = neededAtLeast;
}

LayoutCheck LayoutWalker::Result() const {
  LayoutCheck check;
  check.size = size_;
  check.needed = needed_;
  check.neededExact = exact_;
  // A long name alone does not make a file foreign (the loaders cut names to length); together
  // with a wrong size it tells random bytes from a truncated file.
  if (ranOut_ || needed_ != size_) {
    check.outcome =
        foreign_ ? LayoutCheck::Outcome::kForeign
                 : (ranOut_ ? LayoutCheck::Outcome::kTruncated : LayoutCheck::Outcome::kTrailing);
  }
  return check;
}

}  // namespace korvex
