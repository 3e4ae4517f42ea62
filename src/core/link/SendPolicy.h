// How a link retries and gives up on a request the device does not answer. The model families
// and the two link kinds differ only in these numbers.
#pragma once

#include <string>

namespace korvex {

enum class ResendMode {
  // Mark the request pending again, purge the port and reset the receiver; the next send step
  // sends it (serial link of the 4x8 screen).
  MarkPendingAndPurge,
  // Send it again at once and reset the receiver (TCP link).
  SendNowAndReset,
  // Send it again at once, keeping the receiver's state (serial link of the small screens).
  SendNow,
};

struct SendPolicy {
  int resendAt = 40;     // tick count at which the request is resent; 0 = never
  int giveUpAfter = 80;  // give up when the tick count exceeds this
  ResendMode resendMode = ResendMode::MarkPendingAndPurge;
  bool slowPause = true;  // a slow request at the head pauses two ticks after each step
  std::string giveUpMessage = "Unable to Open COM-Port!";

  [[nodiscard]] static SendPolicy Serial4x8();
  [[nodiscard]] static SendPolicy Network4x8();
  // 2x4 and 3x6 screens.
  [[nodiscard]] static SendPolicy SerialSmall();
  // 2x6 screen: no resend, quick give-up.
  [[nodiscard]] static SendPolicy Serial2x6();
};

}  // namespace korvex
