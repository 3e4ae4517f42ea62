// One request on its way to the processor: the frame bytes plus the bookkeeping of the engine
// tick (sent yet, ticks waited) and of bulk transfers (progress position, last marks). A caller
// that must know whether the processor took the request attaches an answer handler: it is called
// once, with true when the processor answered, or with false when the request is dropped
// unanswered (link closed, processor gave up). It runs inside the engine's bookkeeping, so it
// must not touch the engine or its queue; a view hands the result on to its own event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace korvex {

class SendData {
 public:
  SendData() = default;
  explicit SendData(std::vector<std::uint8_t> frame) : data_(std::move(frame)) {}
  using AnswerHandler = std::function<void(bool answered)>;

  virtual ~SendData() { Settle(false); }
  SendData(const SendData&) = delete;
  SendData& operator=(const SendData&) = delete;

  [[nodiscard]] std::span<const std::uint8_t> Data() const { return data_; }
  [[nodiscard]] int Length() const { return static_cast<int>(data_.size()); }
  void SetData(std::vector<std::uint8_t> frame) { data_ = std::move(frame); }

  [[nodiscard]] int TickCount() const { return tickCount_; }
  void SetTickCount(int count) { tickCount_ = count; }
  [[nodiscard]] bool Pending() const { return pending_; }
  void SetPending(bool pending) { pending_ = pending; }
  [[nodiscard]] bool CountsForProgress() const { return countsForProgress_; }
  void SetCountsForProgress(bool counts) { countsForProgress_ = counts; }
  [[nodiscard]] int ProgressPosition() const { return progressPosition_; }
  void SetProgressPosition(int position) { progressPosition_ = position; }
  [[nodiscard]] bool LastOfRead() const { return lastOfRead_; }
  void SetLastOfRead(bool last) { lastOfRead_ = last; }
  [[nodiscard]] bool LastOfWrite() const { return lastOfWrite_; }
  void SetLastOfWrite(bool last) { lastOfWrite_ = last; }
  [[nodiscard]] bool Slow() const { return slow_; }
  void SetSlow(bool slow) { slow_ = slow; }

  // Marks the record as one step of a bulk transfer shown on the progress bar.
  void MarkProgress(int position) {
    countsForProgress_ = true;
    progressPosition_ = position;
  }
  [[nodiscard]] bool EndsBulkTransfer() const {
    return countsForProgress_ && (lastOfRead_ || lastOfWrite_);
  }

  void SetAnswerHandler(AnswerHandler handler) { answerHandler_ = std::move(handler); }
  // The processor answered this request (called by the engine as it completes the request).
  void Answered() { Settle(true); }

 private:
  std::vector<std::uint8_t> data_;
  int tickCount_ = 0;
  bool pending_ = true;
  bool countsForProgress_ = false;
  int progressPosition_ = 0;
  bool lastOfRead_ = false;
  bool lastOfWrite_ = false;
  bool slow_ = false;
  AnswerHandler answerHandler_;

  void Settle(bool answered) {
    if (answerHandler_) {
      auto handler = std::exchange(answerHandler_, nullptr);
      handler(answered);
    }
  }
};

}  // namespace korvex
