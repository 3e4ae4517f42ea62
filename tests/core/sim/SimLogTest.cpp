/*
 * Checks that a SimLog with room for three lines keeps only the newest three, each written as a
 * tag and uppercase hex bytes, and that it can filter them by tag.
 */
#include "SimLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace korvex {
namespace {

TEST(SimLog, KeepsTheMostRecentLinesInHex) {
  SimLog log(3);
  for (std::uint8_t b : {0x01, 0x02, 0xAB, 0xFF}) {
    // Even bytes are tagged rx and odd ones tx. The first line, tx B1 01, is pushed out when the
    // fourth line arrives.
    log.Add(b % 2 == 0 ? "rx" : "tx", std::array<std::uint8_t, 2>{0xB1, b});
  }
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"rx B1 02", "tx B1 AB", "tx B1 FF"}));
  EXPECT_EQ(log.Lines("tx"), (std::vector<std::string>{"tx B1 AB", "tx B1 FF"}));
  EXPECT_EQ(log.Count(), 3u);
}

}  // namespace
}  // namespace korvex
