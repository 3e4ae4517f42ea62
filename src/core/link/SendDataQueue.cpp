/*
 * Keeps the queued requests in order, refuses null records and throws on positions outside the
 * queue.
 */
#include "link/SendDataQueue.h"

#include <stdexcept>

namespace korvex {

void SendDataQueue::Append(std::unique_ptr<SendData> request) {
  if (!request) {
    throw std::invalid_argument("null request appended to the queue");
  }
  items_.push_back(std::move(request));
}

// A negative position becomes a huge index after the cast, so deque::at throws std::out_of_range
// for it too.
SendData& SendDataQueue::At(int position) const {
  return *items_.at(static_cast<std::size_t>(position));
}

void SendDataQueue::RemoveAt(int position) {
  if (position < 0 || position >= Count()) {
    throw std::out_of_range("queue position out of range");
  }
  items_.erase(items_.begin() + position);
}

}  // namespace korvex
