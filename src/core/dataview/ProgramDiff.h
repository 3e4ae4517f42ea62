// Parameter-by-parameter comparison of two programs. Every parameter a program holds is listed
// with the channel it belongs to, the name the parameter list gives it and its text as the
// parameter list shows it; two programs differ where those texts differ. A parameter that does
// not apply (the bandwidth of a shelf, the slope of a bell) has an empty text, so changing a
// band's type also names the settings that come and go with it.
#pragma once

#include <string>
#include <vector>

namespace korvex {

class CAudio_Data;

// The program name belongs to this channel.
inline constexpr const char* kProgramChannel = "Program";

struct ProgramParameter {
  std::string channel;    // kProgramChannel, "CHA".."CHD" or "CH1".."CH8"
  std::string parameter;  // "Gain", "EQ3 Freq", "XSLope_LPF", ...
  std::string text;       // "-3.0dB", "1000Hz", ...
  // The stored code behind the text. A few texts round several codes to one (delays of a second
  // and more show whole milliseconds), so equal texts with different codes still differ.
  int code = 0;
};

struct ParameterDifference {
  std::string channel;
  std::string parameter;
  std::string textA;
  std::string textB;
  bool operator==(const ParameterDifference&) const = default;
};

// Which channels take part: the first `inputs` inputs and `outputs` outputs, and the program
// name when `withName`.
struct ProgramScope {
  int inputs = 4;
  int outputs = 8;
  bool withName = true;
};

// "CHA".."CHD" for input 0..3, "CH1".."CH8" for output 0..7.
[[nodiscard]] std::string ChannelLabel(bool isOutput, int channel);

// Every parameter of `data` in a fixed order: the program name, the inputs, the outputs.
[[nodiscard]] std::vector<ProgramParameter> ListProgramParameters(const CAudio_Data& data,
                                                                  const ProgramScope& scope = {});

// The parameters whose texts or codes differ, in list order; empty when the programs are equal.
// Where the texts are the same, each carries its code in brackets: "1007ms [52790]".
[[nodiscard]] std::vector<ParameterDifference> DiffPrograms(const CAudio_Data& a,
                                                            const CAudio_Data& b,
                                                            const ProgramScope& scope = {});

// The same over two lists from ListProgramParameters with the same scope.
[[nodiscard]] std::vector<ParameterDifference> DiffParameterLists(
    const std::vector<ProgramParameter>& a, const std::vector<ProgramParameter>& b);

}  // namespace korvex
