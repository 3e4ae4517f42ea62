/*
 * Parses a filter-list text line by line into peaking and shelf filters, a preamp gain, skipped
 * lines and per-line refusals. Run splits the text at newlines, trims each line and routes it:
 * Filter lines go to ReadFilter, which checks ON/OFF and the type and hands the tokens to a
 * FilterLineReader for the slope and key/value pairs; Preamp lines go to ReadPreamp; headers and
 * notes are passed over, and anything else is refused with a reason. Header flags carry across
 * lines, so line order matters, and refusals past kMaxRefusals are only counted and summed up by
 * Finish.
 */
#include "filters/EqTextReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace korvex {

namespace {

constexpr std::string_view kSpaces = " \t\r\v\f";
// Limits checked in Missing; values outside them refuse the line, while values inside but beyond a
// band's range are clamped later by the band mapper.
constexpr double kLowestFc = 1.0;
constexpr double kHighestFc = 100000.0;
constexpr double kLargestGain = 60.0;
constexpr double kLowestQ = 0.01;
constexpr double kHighestQ = 1000.0;
constexpr double kLowestOctaves = 0.001;
constexpr double kWidestOctaves = 20.0;
constexpr double kSteepestSlope = 48.0;

// Lowers ASCII letters only, without the locale; every other byte compares as it is.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// An empty or all-space text gives an empty view; otherwise both ends lose every kSpaces
// character.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Splits on runs of kSpaces; the min turns npos after the last token into the text's end. An empty
// or all-space text gives no tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(kSpaces, at)) != std::string_view::npos) {
    const auto end = std::min(text.find_first_of(kSpaces, at), text.size());
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A token as it may be quoted in a message: at most 40 characters, control and non-ASCII bytes
// shown as '?'.
std::string Quoted(std::string_view token) {
  // Example: a 50-character token keeps its first 40 characters and is closed with ...'.
  constexpr std::size_t kLongest = 40;
  std::string text = "'";
  for (const char c : token.substr(0, kLongest)) {
    text += c >= ' ' && c <= '~' ? c : '?';
  }
  return text + (token.size() > kLongest ? "...'" : "'");
}

// "63", "63.0", "+3", "6.3e1" and the decimal comma "63,5"; nothing for anything else, for
// infinities and for NaN.
std::optional<double> Number(std::string_view token) {
  // A comma becomes the decimal point only when it is the sole comma and there is no dot, so
  // "1,000.5" and "1,2,3" stay as they are and from_chars refuses them. One leading '+' is skipped
  // because from_chars does not take it; a '-' after it is refused, while a plain leading '-'
  // reads as negative. An empty token gives nothing, as first == last.
  std::string text(token);
  if (text.find(',') != std::string::npos && text.find('.') == std::string::npos &&
      text.find(',') == text.rfind(',')) {
    text[text.find(',')] = '.';
  }
  std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  if (start < text.size() && text[start] == '-' && start == 1) {
    return std::nullopt;  // "+-3"
  }
  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error != std::errc() || end != last || first == last || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A value token split into its number and a unit written straight after it ("1000Hz").
struct ValueToken {
  std::string_view number;
  std::string_view unit;
};

// Takes the longest prefix of number characters. An 'e' or 'E' counts only when it is not first
// and a digit or sign follows, so "1e3Hz" splits into "1e3" and "Hz", while "3e" splits into "3"
// and "e".
ValueToken SplitValue(std::string_view token) {
  std::size_t end = 0;
  while (end < token.size()) {
    const char c = token[end];
    const bool exponent =
        (c == 'e' || c == 'E') && end > 0 && end + 1 < token.size() &&
        (IsDigit(token[end + 1]) || token[end + 1] == '-' || token[end + 1] == '+');
    if (!IsDigit(c) && c != '.' && c != ',' && c != '+' && c != '-' && !exponent) {
      break;
    }
    ++end;
  }
  return {token.substr(0, end), token.substr(end)};
}

struct TypeName {
  std::string_view name;
  std::optional<EqTextKind> kind;
  std::string_view cannot;  // what the processor cannot do, for the types it lacks
};

// Types with a kind are read; the others only carry the wording used to refuse them. FindType
// matches whole tokens without regard to case.
constexpr std::array<TypeName, 16> kTypes = {{
    {"PK", EqTextKind::kPeaking, {}},
    {"PEQ", EqTextKind::kPeaking, {}},
    {"LS", EqTextKind::kLowShelf, {}},
    {"LSC", EqTextKind::kLowShelf, {}},
    {"HS", EqTextKind::kHighShelf, {}},
    {"HSC", EqTextKind::kHighShelf, {}},
    {"LP", std::nullopt, "a low-pass"},
    {"LPQ", std::nullopt, "a low-pass"},
    {"LP1", std::nullopt, "a first-order low-pass"},
    {"HP", std::nullopt, "a high-pass"},
    {"HPQ", std::nullopt, "a high-pass"},
    {"HP1", std::nullopt, "a first-order high-pass"},
    {"BP", std::nullopt, "a band-pass"},
    {"NO", std::nullopt, "a notch"},
    {"AP", std::nullopt, "an all-pass"},
    {"MODAL", std::nullopt, "a modal filter"},
}};

const TypeName* FindType(std::string_view token) {
  for (const TypeName& type : kTypes) {
    if (EqualsNoCase(type.name, token)) {
      return &type;
    }
  }
  return nullptr;
}

// The lines of one filter after "Filter N:", read token by token.
class FilterLineReader {
 public:
  FilterLineReader(std::vector<std::string_view> tokens, int line, int number)
      : tokens_(std::move(tokens)) {
    filter_.line = line;
    filter_.number = number;
  }

  // The filter, or the reason the line is refused in `why`.
  std::optional<EqTextFilter> Read(const TypeName& type, std::string& why) {
    filter_.kind = *type.kind;
    at_ = 2;
    const bool shelf = filter_.kind != EqTextKind::kPeaking;
    if (shelf && !ReadSlope(why)) {
      return std::nullopt;
    }
    while (at_ < tokens_.size() && why.empty()) {
      ReadPair(why);
    }
    if (why.empty()) {
      why = Missing(shelf);
    }
    if (!why.empty()) {
      return std::nullopt;
    }
    return filter_;
  }

 private:
  // "6dB", "12 dB" right after a shelf's type.
  bool ReadSlope(std::string& why) {
    // No slope when the tokens end or the next one is Fc. Example: "LS 6dB Fc 100 Hz Gain 3 dB"
    // reads a 6 dB slope.
    if (at_ >= tokens_.size() || EqualsNoCase(tokens_[at_], "Fc")) {
      return true;
    }
    const ValueToken value = SplitValue(tokens_[at_]);
    const auto slope = Number(value.number);
    if (!slope) {
      // A non-number such as "Q" is then read by ReadPair as a key.
      return true;  // not a slope; the pairs below name what is wrong
    }
    std::string_view unit = value.unit;
    // A separate "dB" token after a bare number is taken as the unit, so "12 dB" and "12dB" read
    // the same; a bare "12" is accepted as well.
    if (unit.empty() && at_ + 1 < tokens_.size() && EqualsNoCase(tokens_[at_ + 1], "dB")) {
      unit = tokens_[++at_];
    }
    ++at_;
    // tokens_[at_ - 1] is the token that holds the wrong unit, joined to the number.
    if (!EqualsNoCase(unit, "dB") && !unit.empty()) {
      why = "the shelf slope " + Quoted(tokens_[at_ - 1]) + " is not in dB";
      return false;
    }
    if (*slope < 1.0 || *slope > kSteepestSlope) {
      why = "the shelf slope must be 1 to 48 dB per octave";
      return false;
    }
    filter_.slopeDb = slope;
    return true;
  }

  // The key is consumed first. For BW an "Oct" right after the key is skipped, so both "BW Oct
  // 1.0" and "BW 1.0 Oct" are read.
  void ReadPair(std::string& why) {
    const std::string_view key = tokens_[at_++];
    if (EqualsNoCase(key, "Fc")) {
      Store(frequency_, "Fc", {"Hz", "kHz"}, why);
    } else if (EqualsNoCase(key, "Gain")) {
      Store(gain_, "Gain", {"dB", {}}, why);
    } else if (EqualsNoCase(key, "Q")) {
      Store(q_, "Q", {}, why);
    } else if (EqualsNoCase(key, "BW")) {
      if (at_ < tokens_.size() && EqualsNoCase(tokens_[at_], "Oct")) {
        ++at_;
      }
      Store(octaves_, "BW", {"Oct", {}}, why);
    } else {
      why = "unexpected " + Quoted(key);
    }
  }

  // Reads the number after `key` with one of `units` (written after it, joined or apart).
  void Store(std::optional<double>& slot, std::string_view key,
             std::array<std::string_view, 2> units, std::string& why) {
    // A key given twice refuses the line instead of keeping either value.
    if (slot) {
      why = std::string(key) + " is given twice";
      return;
    }
    if (at_ >= tokens_.size()) {
      why = std::string(key) + " has no value";
      return;
    }
    const std::string_view token = tokens_[at_++];
    const ValueToken value = SplitValue(token);
    const auto number = Number(value.number);
    if (!number) {
      why = std::string(key) + " needs a number, not " + Quoted(token);
      return;
    }
    std::string_view unit = value.unit;
    const auto known = [&](std::string_view u) {
      return !u.empty() && (EqualsNoCase(u, units[0]) || EqualsNoCase(u, units[1]));
    };
    // A next token that is not one of the units is left for the next ReadPair. For Q both units
    // are empty, so Q takes no unit at all, joined or apart.
    if (unit.empty() && at_ < tokens_.size() && known(tokens_[at_])) {
      unit = tokens_[at_++];
    }
    if (!unit.empty() && !known(unit)) {
      why = std::string(key) + " has the unknown unit " + Quoted(unit);
      return;
    }
    // Example: "Fc 1.5 kHz" stores 1500.
    slot = EqualsNoCase(unit, "kHz") ? *number * 1000.0 : *number;
  }

  // Checks run in a fixed order and the first one that fails is the reason; the filter's fields
  // are filled only when all pass, and an empty string means success.
  std::string Missing(bool shelf) {
    if (!frequency_) {
      return "Fc (the frequency) is missing";
    }
    if (!gain_) {
      return "Gain is missing";
    }
    // Values no room correction uses are refused rather than taken to a band's limits.
    if (*frequency_ < kLowestFc || *frequency_ > kHighestFc) {
      return "Fc must be 1 Hz to 100 kHz";
    }
    if (std::abs(*gain_) > kLargestGain) {
      return "Gain must be -60 dB to +60 dB";
    }
    if (q_ && (*q_ < kLowestQ || *q_ > kHighestQ)) {
      return "Q must be 0.01 to 1000";
    }
    if (octaves_ && (*octaves_ < kLowestOctaves || *octaves_ > kWidestOctaves)) {
      return "the bandwidth must be 0.001 to 20 octaves";
    }
    if (q_ && octaves_) {
      return "both a Q and a bandwidth are given";
    }
    if (shelf && octaves_) {
      return "a shelf takes a Q or a slope, not a bandwidth";
    }
    // A shelf with neither a slope nor a Q is accepted.
    if (shelf && q_ && filter_.slopeDb) {
      return "both a slope and a Q are given for the shelf";
    }
    // A peaking filter needs its width; a shelf may give only frequency and gain.
    if (!shelf && !q_ && !octaves_) {
      return "Q (or BW Oct) is missing";
    }
    filter_.frequency = *frequency_;
    filter_.gain = *gain_;
    filter_.q = q_;
    filter_.octaves = octaves_;
    return {};
  }

  std::vector<std::string_view> tokens_;
  std::size_t at_ = 0;
  EqTextFilter filter_;
  std::optional<double> frequency_;
  std::optional<double> gain_;
  std::optional<double> q_;
  std::optional<double> octaves_;
};

class TextReader {
 public:
  EqTextRead Run(std::string_view text) {
    if (text.size() > EqTextReader::kMaxTextSize) {
      Refuse(0, "the text is larger than 1 MiB; it is not a filter list");
      return Finish();
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    int number = 0;
    while (!text.empty()) {
      const auto end = text.find('\n');
      ReadLine(++number, Trim(text.substr(0, end)));
      // When the last line has no newline, end is npos and the whole rest is dropped, which ends
      // the loop.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (result_.filters.empty() && refused_ == 0) {
      Refuse(0, "no filter that is switched on was found");
    }
    return Finish();
  }

 private:
  // A Filter line ends a Notes section; a Preamp line is read anywhere. IsHeader is called before
  // inNotes_ is tested, since it may itself switch inNotes_ on or off.
  void ReadLine(int line, std::string_view text) {
    if (text.empty() || text[0] == '#') {
      return;
    }
    if (const auto body = FilterBody(text)) {
      inNotes_ = false;
      ReadFilter(line, body->second, body->first);
    } else if (StartsNoCase(text, "Preamp:")) {
      ReadPreamp(line, text.substr(7));
    } else if (!IsHeader(text) && !inNotes_) {
      RefuseUnknown(line, text);
    }
  }

  // "Filter:", "Filter 3:", "Filter  12:" give the filter number (0 when none) and the rest.
  static std::optional<std::pair<int, std::string_view>> FilterBody(std::string_view text) {
    // The number is optional; an unreadable or negative one counts as 0 and leaves the rest for
    // the colon test. Example: "Filter:" gives number 0, while "Filtering:" and "Filter -1:" fail
    // there as no colon follows.
    if (!StartsNoCase(text, "Filter")) {
      return std::nullopt;
    }
    std::string_view rest = text.substr(6);
    rest.remove_prefix(std::min(rest.find_first_not_of(kSpaces), rest.size()));
    int number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error == std::errc() && number >= 0) {
      rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
      rest.remove_prefix(std::min(rest.find_first_not_of(kSpaces), rest.size()));
    } else {
      number = 0;
    }
    if (rest.empty() || rest[0] != ':') {
      return std::nullopt;
    }
    return std::pair{number, rest.substr(1)};
  }

  // A line recognised as a measurement header turns on the rule at the end, which then passes
  // every line up to the first Filter line.
  bool IsHeader(std::string_view text) {
    if (EqualsNoCase(text, "Filter Settings file") || StartsNoCase(text, "Room EQ")) {
      measurementHeader_ = true;
      return true;
    }
    if (StartsNoCase(text, "Notes:")) {
      inNotes_ = true;
      return true;
    }
    if (StartsNoCase(text, "Equaliser:") || StartsNoCase(text, "Equalizer:")) {
      inNotes_ = false;
      return true;
    }
    if (StartsNoCase(text, "Dated:")) {
      return true;
    }
    // Room EQ Wizard's header names the measurement and its date in lines of their own; from
    // its first line to the first filter, every line belongs to it.
    return measurementHeader_ && !filterSeen_;
  }

  // filterSeen_ is set before any check, so even a refused Filter line ends the measurement
  // header. OFF and None lines go to skipped rather than refusals, so they do not count toward
  // kMaxRefusals.
  void ReadFilter(int line, std::string_view body, int number) {
    filterSeen_ = true;
    auto tokens = Tokens(body);
    const std::string name = number > 0 ? "filter " + std::to_string(number) : "the filter";
    if (tokens.empty() || (!EqualsNoCase(tokens[0], "ON") && !EqualsNoCase(tokens[0], "OFF"))) {
      Refuse(line, "expected ON or OFF after \"Filter" +
                       (number > 0 ? " " + std::to_string(number) : std::string()) + ":\"" +
                       (tokens.empty() ? std::string() : ", not " + Quoted(tokens[0])));
      return;
    }
    if (EqualsNoCase(tokens[0], "OFF")) {
      result_.skipped.push_back({line, name + " is off"});
      return;
    }
    if (tokens.size() < 2) {
      Refuse(line, "the filter type is missing");
      return;
    }
    if (EqualsNoCase(tokens[1], "None")) {
      if (tokens.size() > 2) {
        Refuse(line, "unexpected " + Quoted(tokens[2]) + " after None");
      } else {
        result_.skipped.push_back({line, name + " is empty (None)"});
      }
      return;
    }
    const TypeName* type = FindType(tokens[1]);
    if (type == nullptr) {
      Refuse(line, "unknown filter type " + Quoted(tokens[1]));
      return;
    }
    if (!type->kind) {
      // The prefix test covers LPQ, LP1, HPQ and HP1 as well, giving all of them the hint toward
      // the crossover filters.
      const bool crossover = type->name.starts_with("LP") || type->name.starts_with("HP");
      Refuse(line, "the processor's EQ bands cannot do " + std::string(type->cannot) + " (" +
                       std::string(type->name) + ")" +
                       (crossover ? "; set it with the channel's crossover filters" : ""));
      return;
    }
    std::string why;
    FilterLineReader reader(std::move(tokens), line, number);
    if (auto filter = reader.Read(*type, why)) {
      result_.filters.push_back(*filter);
    } else {
      Refuse(line, why);
    }
  }

  // Accepts exactly "N", "N dB" or "NdB". A second Preamp line is refused and the first value
  // kept, with the first line's number given in the reason.
  void ReadPreamp(int line, std::string_view body) {
    const auto tokens = Tokens(body);
    const ValueToken value = SplitValue(tokens.empty() ? std::string_view() : tokens[0]);
    const auto gain = Number(value.number);
    const bool unitOk =
        (value.unit.empty() &&
         (tokens.size() == 1 || (tokens.size() == 2 && EqualsNoCase(tokens[1], "dB")))) ||
        (EqualsNoCase(value.unit, "dB") && tokens.size() == 1);
    if (!gain || !unitOk) {
      Refuse(line, "Preamp needs one value in dB, as in \"Preamp: -6 dB\"");
    } else if (result_.preamp) {
      Refuse(line,
             "a second Preamp line (the first is line " + std::to_string(result_.preampLine) + ")");
    } else {
      result_.preamp = gain;
      result_.preampLine = line;
    }
  }

  void RefuseUnknown(int line, std::string_view text) {
    const auto colon = text.find(':');
    const std::string_view word = text.substr(0, colon);
    // A first word with no spaces before a colon is taken as a command name. Example: "Delay: 3
    // ms" gives the command message, "hello world" the general one.
    const bool command = colon != std::string_view::npos && colon > 0 &&
                         word.find_first_of(kSpaces) == std::string_view::npos;
    if (command && EqualsNoCase(word, "Channel")) {
      Refuse(line,
             "\"Channel:\" picks other channels for the lines below it; a channel's EQ is "
             "imported from a text holding that channel's filters only");
    } else if (command) {
      Refuse(line, Quoted(std::string(word) + ":") +
                       " lines are not imported; only Filter and Preamp lines are");
    } else {
      Refuse(line, "not a filter line, a known header or a comment: " + Quoted(text));
    }
  }

  void Refuse(int line, std::string why) {
    // refused_ counts every refusal, while only the first kMaxRefusals are kept.
    if (++refused_ <= EqTextReader::kMaxRefusals) {
      result_.refusals.push_back({line, std::move(why)});
    }
  }

  EqTextRead Finish() {
    if (refused_ > EqTextReader::kMaxRefusals) {
      result_.refusals.push_back(
          {0, std::to_string(refused_ - EqTextReader::kMaxRefusals) + " more lines refused"});
    }
    return std::move(result_);
  }

  EqTextRead result_;
  std::size_t refused_ = 0;
  bool measurementHeader_ = false;
  bool filterSeen_ = false;
  bool inNotes_ = false;
};

}  // namespace

EqTextRead EqTextReader::Read(std::string_view text) {
  // A fresh TextReader per call, so no header or refusal state carries from one text to the next.
  return TextReader().Run(text);
}

std::string NoteText(const EqTextNote& note) {
  return note.line > 0 ? "line " + std::to_string(note.line) + ": " + note.text : note.text;
}

}  // namespace korvex
