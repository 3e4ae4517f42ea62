/*
 * Retry numbers for each link kind. The 4x8 serial link takes the struct's defaults: resend at
 * tick 40, give up after 80, mark pending and purge, with the slow pause.
 */
#include "link/SendPolicy.h"

namespace korvex {

SendPolicy SendPolicy::Serial4x8() {
  return {};
}

SendPolicy SendPolicy::Network4x8() {
  return {20, 40, ResendMode::SendNowAndReset, true, "Unable to Open NetWork!"};
}

SendPolicy SendPolicy::SerialSmall() {
  return {20, 40, ResendMode::SendNow, false, "Unable to Open COM-Port"};
}

SendPolicy SendPolicy::Serial2x6() {
  return {0, 10, ResendMode::SendNow, false, "Unable to Open COM-Port"};
}

}  // namespace korvex
