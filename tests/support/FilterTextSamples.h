// Filter texts as Room EQ Wizard and Equalizer APO write them, shared by the tests that import
// them into a channel.
#pragma once

namespace korvex::test {

// Equalizer APO: a comment, a preamp, and four filters of which one is switched off; a
// low shelf with its slope and a band given by its width in octaves.
inline constexpr const char* kApoText =
    "# left speaker\n"
    "Preamp: -6 dB\n"
    "Filter 1: ON PK Fc 63 Hz Gain -5.0 dB Q 4\n"
    "Filter 2: OFF PK Fc 90 Hz Gain -2.0 dB Q 4\n"
    "Filter 3: ON LS 12dB Fc 80 Hz Gain 3.0 dB\n"
    "Filter 4: ON PK Fc 1000 Hz Gain 2.5 dB BW Oct 1\n";

}  // namespace korvex::test
