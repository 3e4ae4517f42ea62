// Walks the shape of an archive file - its strings and fixed-size records - without building
// anything, and says whether the bytes are whole, end early (and where), carry more than the
// shape, or are plainly something else. Loaders use it to refuse a file cheaply; the failure
// messages use it to tell a truncated file from a foreign one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "base/ArchiveReader.h"

namespace korvex {

struct LayoutCheck {
  enum class Outcome {
    kWhole,      // exactly the shape
    kTruncated,  // the bytes end inside the shape
    kTrailing,   // the shape ends before the bytes do
    kForeign,    // the size is wrong and a string is longer than any such file holds
  };
  Outcome outcome = Outcome::kWhole;
  std::size_t size = 0;     // bytes present
  std::size_t needed = 0;   // bytes the shape needs (at least, unless `neededExact`)
  bool neededExact = true;  // false when strings after the end could not be measured
};

class LayoutWalker {
 public:
  explicit LayoutWalker(std::span<const std::uint8_t> bytes)
      : reader_(bytes), size_(bytes.size()) {}

  // A string; one longer than `maxLength` counts against the bytes when the size is wrong too.
  void String(std::size_t maxLength = std::numeric_limits<std::size_t>::max());
  void Fixed(std::size_t count);

  [[nodiscard]] LayoutCheck Result() const;

 private:
  void RanOut(std::size_t neededAtLeast);

  ArchiveReader reader_;
  std::size_t size_;
  std::size_t needed_ = 0;
  bool ranOut_ = false;
  bool exact_ = true;
  bool foreign_ = false;
};

}  // namespace korvex
