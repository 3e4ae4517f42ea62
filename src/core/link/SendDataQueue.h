// The engine's requests, head first. The queue owns its records.
#pragma once

#include <deque>
#include <memory>

#include "base/SendData.h"

namespace korvex {

class SendDataQueue {
 public:
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] bool Empty() const { return items_.empty(); }
  void Append(std::unique_ptr<SendData> request);
  // The record at `position`; the position must be below Count().
  [[nodiscard]] SendData& At(int position) const;
  void RemoveAt(int position);
  void RemoveAll() { items_.clear(); }

 private:
  std::deque<std::unique_ptr<SendData>> items_;
};

}  // namespace korvex
