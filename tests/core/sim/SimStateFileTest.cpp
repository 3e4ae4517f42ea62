/*
 * Checks the simulator's device-state file: turning a SimDeviceState into JSON text and back,
 * saving it to a path and loading it again, and refusing bad input with a non-empty error. Edited
 * builds a state that differs from the default in many fields, so a round trip that dropped any
 * one of them would no longer compare equal. The refusal test starts from valid JSON made by
 * ToJson and spoils exactly one thing per case, so each case tests a single rule.
 */
#include "SimStateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace korvex {
namespace {

// Writes to both ends of the program list (0 and 29) and to high indexes in the live channel
// arrays, so indexing mistakes near the edges break the equality.
SimDeviceState Edited() {
  SimDeviceState state;
  state.configuration = configuration::k2x6;
  state.inputMode = 3;
  state.generatorMode = 2;
  state.generatorFrequency = 440;
  state.backlight = 1;
  state.temperature = 37;
  // Leading and trailing spaces, an empty string and a tilde must all come back exactly as
  // written.
  state.interfaceTexts = {"  Front of house    ", "B", "", "~ok~"};
  state.infoTexts[2] = "info";
  state.shortText = "v1.02";
  state.live.name = "Concert";
  state.live.inputs[3][70] = 0xFF;
  state.live.outputs[7][79] = 0x80;
  state.programs[0].name = "First";
  state.programs[29].name = "Last one here!";
  // Fills a whole output array, so every byte of it passes through the encoding.
  state.programs[29].outputs[0].fill(0xA5);
  return state;
}

TEST(SimStateFile, JsonRoundTripKeepsEveryField) {
  const SimDeviceState state = Edited();
  std::string error;
  const auto back = SimStateFile::FromJson(SimStateFile::ToJson(state), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(*back == state);
  // Stops the test from passing vacuously: if Edited matched the default, the round trip would
  // prove nothing.
  EXPECT_FALSE(SimDeviceState{} == state);
}

TEST(SimStateFile, SavedFileLoadsBackAndReplacesTheOldOne) {
  const TempFolder dir;
  const std::string path = (dir / "state.json").string();
  std::string error;
  ASSERT_TRUE(SimStateFile::Save(SimDeviceState{}, path, error)) << error;
  // The second save goes to the same path, so the load must see the newer contents and not the
  // first file.
  ASSERT_TRUE(SimStateFile::Save(Edited(), path, error)) << error;
  const auto loaded = SimStateFile::Load(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_TRUE(*loaded == Edited());
  // After Save returns, no ".tmp" file may be left next to the target.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SimStateFile, InvalidStatesAreRefusedWithAReason) {
  const auto good = nlohmann::json::parse(SimStateFile::ToJson(Edited()));
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
  };
  const std::vector<Case> cases = {
      {"other format", [](auto& j) { j["format"] = "something"; }},
      {"configuration 0x30", [](auto& j) { j["configuration"] = 0x30; }},
      {"temperature 300", [](auto& j) { j["temperature"] = 300; }},
      {"short payload", [](auto& j) { j["live"]["inputs"][0] = "00"; }},
      {"not hex",
       [](auto& j) {
         // Puts 'G' at position 5 and keeps the length, so only the hex check can reject it.
         std::string s = j["live"]["outputs"][1];
         s[5] = 'G';
         j["live"]["outputs"][1] = s;
       }},
      {"29 programs", [](auto& j) { j["programs"].erase(0); }},
      {"long name", [](auto& j) { j["programs"][3]["name"] = "fifteen letters"; }},
      {"control character", [](auto& j) { j["interfaceTexts"][0] = "a\tb"; }},
      {"missing texts", [](auto& j) { j.erase("infoTexts"); }},
      {"text is a number", [](auto& j) { j["shortText"] = 5; }},
  };
  for (const Case& c : cases) {
    // Each case starts again from a fresh copy, so the spoils never pile up.
    nlohmann::json spoiled = good;
    c.spoil(spoiled);
    std::string error;
    EXPECT_FALSE(SimStateFile::FromJson(spoiled.dump(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(SimStateFile::FromJson("{ not json", error));
  EXPECT_FALSE(SimStateFile::Load("/nonexistent/korvex/state.json", error));
  // A failed load must name the path it tried in its error text.
  EXPECT_NE(error.find("/nonexistent/korvex/state.json"), std::string::npos);
}

}  // namespace
}  // namespace korvex
