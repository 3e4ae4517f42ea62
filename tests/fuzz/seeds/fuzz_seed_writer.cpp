// Writes the seed corpora and dictionaries of the fuzz targets with the project's own writers,
// so that they follow every change of a file or frame layout. Run by the build:
//   fuzz_seed_writer OUTPUT_FOLDER
// gives OUTPUT_FOLDER/TARGET/NAME (one input per file), OUTPUT_FOLDER/TARGET.seeds (the
// comma-separated list of those files, for libFuzzer's -seed_inputs=@FILE) and
// OUTPUT_FOLDER/DICTIONARY.dict.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SimDevice.h"
#include "SimStateFile.h"
#include "base/ArchiveWriter.h"
#include "base/Frame.h"
#include "base/SendData.h"
#include "model/BankFile.h"
#include "model/EqImport.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"
#include "programs/PasswordFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Collects every seed in per-target lists and writes dictionaries next to the target folders, all
// under one root. Add can be called in any order, but WriteLists has to come after the last Add
// for the lists to be complete.
class SeedFolder {
 public:
  explicit SeedFolder(fs::path root) : root_(std::move(root)) {}

  // Creates root/target if needed, writes the bytes over any file of the same name and records the
  // full path under target. Adding the same name twice rewrites the file but lists its path twice.
  void Add(const std::string& target, const std::string& name, std::span<const std::uint8_t> data) {
    const fs::path folder = root_ / target;
    fs::create_directories(folder);
    const fs::path file = folder / name;
    WriteFile(file, data);
    // The list keeps the order of the Add calls, and the .seeds file uses that order.
    lists_[target].push_back(file.string());
  }

  void AddText(const std::string& target, const std::string& name, std::string_view text) {
    // Views the characters of text as bytes without copying, so a text seed holds exactly those
    // bytes and no terminator.
    Add(target, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

  // One list per target, written last so that stale seeds of an earlier run are not listed.
  void WriteLists() const {
    // std::map orders targets by name, so the .seeds files are written in name order. A target
    // that never had an Add gets no list file.
    for (const auto& [target, files] : lists_) {
      std::string list;
      for (const auto& file : files) {
        // Joins the paths with commas and adds none at the end: paths a and b give "a,b".
        list += (list.empty() ? "" : ",") + file;
      }
      WriteText(root_ / (target + ".seeds"), list);
    }
  }

  // Writes one quoted entry per line and escapes every byte, printable or not, as \xHH in
  // upper-case hex. An entry of the bytes 0x0A and 0xFF becomes "\x0A\xFF", and an empty entry
  // becomes "".
  void WriteDictionary(const std::string& name, const std::vector<Bytes>& entries) const {
    std::string text;
    for (const auto& entry : entries) {
      text += '"';
      for (const std::uint8_t byte : entry) {
        // Four characters of \xHH plus the terminating NUL, so snprintf never cuts the text short.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        text += escaped;
      }
      text += "\"\n";
    }
    WriteText(root_ / (name + ".dict"), text);
  }

  static void WriteFile(const fs::path& file, std::span<const std::uint8_t> data) {
    // trunc drops any earlier content; binary mode keeps the bytes unchanged on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // One check after the write covers both steps: a file that could not be opened leaves the
    // stream failed, so the write is skipped and this throws as well.
    if (!out) {
      throw std::runtime_error("cannot write " + file.string());
    }
  }

  static void WriteText(const fs::path& file, std::string_view text) {
    WriteFile(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  // Maps a target name to the paths of its seeds, in the order they were added.
  fs::path root_;
  std::map<std::string, std::vector<std::string>> lists_;
};

// A program that differs from the default in every kind of field the archive holds.
void MakeRich(korvex::CAudio_Data& data) {
  data.SetProgramName("Rich program");
  // Each channel's values come from its index, so channels differ from each other as well as from
  // the default. Input 2 gets the name "In 3", gain 12, delay 200, polarity 0 and gate 6.
  for (int i = 0; i < data.GetInputCount(); ++i) {
    auto& input = data.GetInput(i);
    input.SetName("In " + std::to_string(i + 1));
    input.SetGain(10 + i);
    input.SetDelay(100 * i);
    input.SetPolarity(static_cast<std::uint8_t>(i % 2));
    input.SetGateThreshold(static_cast<std::uint8_t>(3 * i));
  }
  // Output 5 gets gain 15, delay 250, on 1, source 1 << 1 = 2, threshold 5, attack 5 and release
  // 6. The source cycles through 1, 2, 4 and 8.
  for (int i = 0; i < data.GetOutputCount(); ++i) {
    auto& output = data.GetOutput(i);
    output.SetName("Out " + std::to_string(i + 1));
    output.SetGain(20 - i);
    output.SetDelay(50 * i);
    output.SetOn(static_cast<std::uint8_t>(i % 2));
    output.SetSource(static_cast<std::uint8_t>(1u << (i % 4)));
    output.SetThreshold(i);
    output.SetAttack(static_cast<std::uint8_t>(i));
    output.SetRelease(static_cast<std::uint8_t>(i + 1));
  }
}

// scratch must already exist, because the hashed password file is written there and then read
// back.
void WriteFileSeeds(SeedFolder& seeds, const fs::path& scratch) {
  korvex::CKorvexLinkDoc plain;
  korvex::CKorvexLinkDoc rich;
  MakeRich(rich.Data());
  // The default document and the rich document each give one program file, which is stored
  // unchanged for both targets that read program files.
  for (const auto& [document, name] : {std::pair{&plain, "default"}, std::pair{&rich, "rich"}}) {
    const auto program = korvex::DocumentFiles::EncodeProgram(*document);
    seeds.Add("program_file", std::string(name) + ".prg", program);
    seeds.Add("data_set_load", std::string(name) + ".prg", program);
  }

  korvex::ProgramImage image;
  // Every slot starts as the reset image, so default.bank is a bank with nothing changed.
  korvex::ResetImage(image);
  korvex::ProgramBank bank;
  bank.fill(image);
  seeds.Add("bank_file", "default.bank", korvex::BankFile::Encode(bank));
  // Names each slot, plus one input and one output chosen by the slot index modulo the channel
  // count. With four inputs, the slot at index 5 names input 1.
  for (std::size_t slot = 0; slot < bank.size(); ++slot) {
    bank[slot].name = "Slot " + std::to_string(slot + 1);
    bank[slot].inputs[slot % bank[slot].inputs.size()].name = "Input";
    bank[slot].outputs[slot % bank[slot].outputs.size()].name = "Output";
  }
  seeds.Add("bank_file", "named.bank", korvex::BankFile::Encode(bank));
  // One image written on its own, taken from the named bank's first slot.
  korvex::ArchiveWriter single;
  korvex::BankFile::WriteImage(single, bank[0]);
  seeds.Add("bank_file", "single.image", single.Bytes());

  // The plain form comes straight from EncodeFile. The hashed form only comes from SetPassword
  // writing a real file, so it is read back from scratch below.
  seeds.Add("password_file", "legacy-plain.dia", korvex::PasswordFile::EncodeFile("1234"));
  // The same cost as the fuzz target's, so that checking the seed stays fast.
  korvex::PasswordSettings settings;
  settings.hashOpsLimit = 1;
  settings.hashMemLimit = 8192;
  const fs::path passwordPath = scratch / "sn.dia";
  korvex::PasswordFile password(passwordPath, settings);
  // A false return leaves no file to read back, so seed writing stops here.
  if (!password.SetPassword("1234")) {
    throw std::runtime_error("cannot write " + passwordPath.string());
  }
  std::ifstream in(passwordPath, std::ios::binary);
  // Reads the whole file as raw bytes through stream buffer iterators.
  const Bytes hashed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  seeds.Add("password_file", "hashed.dia", hashed);
}

// One client request: a name that becomes the seed file name, the seven header fields and the
// payload to frame.
struct Request {
  std::string name;
  korvex::FrameHeader header;
  Bytes payload;
};

// Builds the request list from data, so the write requests carry that data's channel and name
// encodings. WriteFrameSeeds sends the requests to one device in this order.
std::vector<Request> Requests(const korvex::CAudio_Data& data) {
  using namespace korvex;
  // Every read request carries eight zero bytes as its payload.
  const Bytes readPayload(8, 0);
  // Keeps a built frame's bytes from index 9 up to, but not including, the last two. The
  // program-name request below takes the same span as its payload.
  const auto channelPayload = [](const std::unique_ptr<SendData>& frame) {
    const auto bytes = frame->Data();
    return Bytes(bytes.begin() + 9, bytes.end() - 2);
  };
  std::vector<Request> requests;
  // One read of the system block per listed item, and each seed is named after the item's number.
  for (const int item : {item::kProgramName, item::kInputMode, item::kLevels, item::kProgramCount,
                         item::kInterfaceTexts, item::kInfoTexts, item::kShortText,
                         item::kBacklight, item::kTemperature, item::kConfiguration}) {
    requests.push_back(
        {"read-system-" + std::to_string(item),
         {command::kRead, 1, 0, block::kSystem, static_cast<std::uint8_t>(item), 0, 0},
         readPayload});
  }
  requests.push_back(
      {"read-input", {command::kRead, 1, 0, block::kInput, 0, kWholeChannel, 0}, readPayload});
  requests.push_back(
      {"read-output", {command::kRead, 1, 0, block::kOutput, 0, kWholeChannel, 0}, readPayload});
  // Write payloads come from BuildInputChannel and BuildOutputChannel on the rich data, with the
  // same index as the header.
  requests.push_back({"write-input",
                      {command::kWrite, 1, 0, block::kInput, 1, kWholeChannel, 0},
                      channelPayload(data.BuildInputChannel(0, 1))});
  requests.push_back({"write-output",
                      {command::kWrite, 1, 0, block::kOutput, 2, kWholeChannel, 0},
                      channelPayload(data.BuildOutputChannel(0, 2))});
  // The header is not written out by hand. Bytes 1 to 7 of the built frame become the seven header
  // fields and bytes 9 to size-2 become the payload, so this request follows the builder's layout.
  const auto nameFrame = data.BuildProgramName(3);
  const auto name = nameFrame->Data();
  requests.push_back({"write-program-name",
                      {name[1], name[2], name[3], name[4], name[5], name[6], name[7]},
                      {name.begin() + 9, name.end() - 2}});
  return requests;
}

// engine_receive reads a control byte before every chunk: length (control & 0x7F) * 2 + 1,
// and a tick of the engine after the chunk when bit 7 is set.
void AppendChunked(Bytes& input, std::span<const std::uint8_t> stream) {
  // Cuts the stream into chunks of at most 255 bytes, each of odd length so a control byte can
  // state it. 300 bytes give 255 (control 0xFF) and 45 (0x96); 4 bytes give 3 (0x81) and 1 (0x80).
  while (!stream.empty()) {
    std::size_t length = std::min<std::size_t>(stream.size(), 255);
    if (length % 2 == 0) {
      --length;
    }
    // (length - 1) / 2 reverses the reader's formula, and bit 7 asks for an engine tick after
    // every chunk.
    input.push_back(static_cast<std::uint8_t>(0x80u | ((length - 1) / 2)));
    input.insert(input.end(), stream.begin(), stream.begin() + static_cast<long>(length));
    stream = stream.subspan(length);
  }
}

// sim_requests reads five fault bytes, then per request: kind (bit 0 frame, bit 1 write), slot,
// block, index, parameter, payload length and payload.
void AppendScripted(Bytes& script, const Request& request) {
  const auto& header = request.header;
  // Kind 3 sets bits 0 and 1 (a write frame) and kind 1 sets only bit 0 (a read frame). No
  // raw-byte chunk is scripted here.
  script.push_back(header.command == korvex::command::kWrite ? 3 : 1);
  // Pushes the fields in the reader's order, with the payload length in one byte ahead of the
  // payload.
  script.insert(script.end(), {header.slot, header.block, header.index, header.parameter,
                               static_cast<std::uint8_t>(request.payload.size())});
  script.insert(script.end(), request.payload.begin(), request.payload.end());
}

// Sends every request to one simulated device in order, so later replies see the state that
// earlier writes left. Each reply and each request is written alone and also appended to a
// combined seed.
void WriteFrameSeeds(SeedFolder& seeds) {
  korvex::CAudio_Data data;
  MakeRich(data);
  korvex::SimDevice device;
  const auto requests = Requests(data);
  Bytes allReplies;
  // Five zero bytes come first, which sim_requests reads as 0 for each fault option.
  Bytes script(5, 0);
  for (const auto& request : requests) {
    const auto frame = korvex::BuildFrame(request.header, request.payload);
    const auto outcome = device.Handle(korvex::SimRequest::FromFrame(frame));
    // A request the device leaves unanswered has no reply to seed, so writing stops with the
    // device's reason.
    if (!outcome.answered) {
      throw std::runtime_error("the virtual processor ignored " + request.name + ": " +
                               outcome.reason);
    }
    Bytes reply;
    AppendChunked(reply, outcome.reply);
    seeds.Add("engine_receive", "reply-" + request.name, reply);
    AppendChunked(allReplies, outcome.reply);
    // Each single-request seed gets its own five fault bytes, so it reads as a complete script.
    Bytes single(5, 0);
    AppendScripted(single, request);
    seeds.Add("sim_requests", request.name, single);
    AppendScripted(script, request);
  }
  seeds.Add("engine_receive", "all-replies", allReplies);
  seeds.Add("sim_requests", "all-requests", script);

  // Each read-back seed is one tag byte followed by that channel's payload, cut from the built
  // frame as in Requests. The tag is 0x80 or-ed with the index for an input and 0x40 or-ed with
  // the index for an output.
  for (int index = 0; index < data.GetInputCount(); ++index) {
    const auto frame = data.BuildInputChannel(0, index);
    Bytes input{static_cast<std::uint8_t>(0x80 | index)};
    input.insert(input.end(), frame->Data().begin() + 9, frame->Data().end() - 2);
    seeds.Add("read_back_decoder", "input-" + std::to_string(index), input);
  }
  for (int index = 0; index < data.GetOutputCount(); ++index) {
    const auto frame = data.BuildOutputChannel(0, index);
    Bytes output{static_cast<std::uint8_t>(0x40 | index)};
    output.insert(output.end(), frame->Data().begin() + 9, frame->Data().end() - 2);
    seeds.Add("read_back_decoder", "output-" + std::to_string(index), output);
  }

  // written.json relies on the request loop above having run on device first.
  seeds.AddText("sim_state_file", "default.json",
                korvex::SimStateFile::ToJson(korvex::SimDeviceState{}));
  seeds.AddText("sim_state_file", "written.json", korvex::SimStateFile::ToJson(device.State()));
}

// Filter texts of both measurement programs as the export writes them, and the header lines,
// comments, preamp and empty filters of the texts those programs write themselves. The
// dictionary holds every word of those texts.
void WriteEqTextSeeds(SeedFolder& seeds) {
  using namespace korvex;
  CAudio_Data data;
  // Input 0's bands get varied type, slope, gain and bandwidth. Band 1 gets type 1, slope 1, gain
  // index 60 and bandwidth index 30; band 3 gets type 0, slope 1, gain index 140 and bandwidth
  // index 90.
  MakeRich(data);
  CEQ& chain = data.GetInput(0).GetEQ();
  for (int b = 0; b < chain.BandCount(); ++b) {
    chain.GetAt(b).SetType(b % 3);
    chain.GetAt(b).SetSlope(b % 2);
    chain.GetAt(b).SetGainIndex(40 * b + 20);
    chain.GetAt(b).SetBandwidthIndex(30 * b);
  }
  std::string words;
  // Each text becomes a seed and also feeds the word list for the dictionary.
  const auto add = [&](const std::string& name, const std::string& text) {
    seeds.AddText("eq_text", name, text);
    words += text + "\n";
  };
  add("export.rew", EqImport::Export(data, {true, 0}, EqTextFormat::kRoomEqWizard));
  add("export.apo", EqImport::Export(data, {true, 0}, EqTextFormat::kEqualizerApo));
  add("header.rew",
      "Filter Settings file\n\nRoom EQ V5.20\nDated: 13-Dec-2026 10:12:45\n\nNotes:seat 1\n"
      "Equaliser: Generic\n13-Dec-2026 10:12:45\n"
      "Filter  1: ON  HSC 12dB Fc   8000 Hz  Gain  -2.0 dB\n"
      "Filter  2: OFF PK       Fc   500 Hz  Gain   1.0 dB  Q  1.00\nFilter  3: ON  None\n");
  add("preamp.apo",
      "# comment\nPreamp: -6 dB\nFilter: ON LSC 6 dB Fc 100 Hz Gain 4,5 dB\n"
      "Filter 2: ON PK Fc 1 kHz Gain -3 dB BW Oct 1.0\n");
  // Seeds read without a refused line; what the reader refuses on purpose (a shelf with both a
  // slope and a Q, a "Channel:" line) is only in the dictionary.
  words += "Q Channel: L\n";

  // Splits on spaces and newlines only, so "Gain  -2.0 dB" gives Gain, -2.0 and dB, and runs of
  // separators give no empty words. The set drops repeats and sorts the words.
  std::set<std::string> unique;
  std::size_t at = 0;
  while ((at = words.find_first_not_of(" \n", at)) != std::string::npos) {
    // find_first_of returns npos after the last word, and min turns that into the end of the text.
    const std::size_t end = std::min(words.find_first_of(" \n", at), words.size());
    unique.insert(words.substr(at, end - at));
    at = end;
  }
  std::vector<Bytes> dictionary;
  for (const auto& word : unique) {
    dictionary.emplace_back(word.begin(), word.end());
  }
  seeds.WriteDictionary("eqtext", dictionary);
}

// Returns what ArchiveWriter puts in front of a string of length characters. It writes that many
// 'x' and then drops them from the end, so for length 0 the whole output is the prefix.
Bytes StringPrefix(std::size_t length) {
  korvex::ArchiveWriter writer;
  writer.WriteString(std::string(length, 'x'));
  return {writer.Bytes().begin(), writer.Bytes().end() - static_cast<long>(length)};
}

void WriteDictionaries(SeedFolder& seeds) {
  using namespace korvex;
  std::vector<Bytes> frame{{kStartByte},
                           {kEndByte},
                           Bytes(kPreambleLength, kPreambleByte),
                           {command::kWrite},
                           {command::kRead},
                           {command::kAck},
                           {command::kAckAlt},
                           {command::kDataReply},
                           {kWholeChannel},
                           {kEndByte, kPreambleByte}};
  // Frame starts up to the block byte for the two reply commands, in the same shape as the request
  // headers in Requests: start, command, 1, 0, block.
  for (const auto command : {command::kAck, command::kDataReply}) {
    frame.push_back({kStartByte, command, 1, 0, block::kSystem});
  }
  seeds.WriteDictionary("frames", frame);

  std::vector<Bytes> archive;
  // One prefix per listed length, taken from the writer so the dictionary follows its encoding.
  for (const std::size_t length : {0u, 1u, 6u, 20u, 254u, 255u, 65533u, 65534u}) {
    archive.push_back(StringPrefix(length));
  }
  archive.push_back({0xFF, 0xFE, 0xFF});  // the wide-string marker the reader must refuse
  archive.emplace_back(kPasswordHashPrefix.begin(), kPasswordHashPrefix.end());
  seeds.WriteDictionary("archive", archive);

  // The state file's keys, taken from what the writer produces.
  std::set<std::string> keys;
  // A lambda cannot name itself, so it is passed itself as self in order to recurse. The keys of
  // every nested object are collected, array elements are walked for objects inside them, and
  // plain values are left out.
  const auto collect = [&keys](const auto& self, const nlohmann::json& value) -> void {
    if (value.is_object()) {
      for (const auto& [key, member] : value.items()) {
        // Quoted as they appear in JSON text, so the key name becomes the entry "name" with its
        // quotes.
        keys.insert('"' + key + '"');
        self(self, member);
      }
    } else if (value.is_array()) {
      for (const auto& member : value) {
        self(self, member);
      }
    }
  };
  // Keys come from the default state only, so a key the writer leaves out of that state does not
  // reach the dictionary.
  collect(collect, nlohmann::json::parse(SimStateFile::ToJson(SimDeviceState{})));
  std::vector<Bytes> json;
  for (const auto& key : keys) {
    json.emplace_back(key.begin(), key.end());
  }
  seeds.WriteDictionary("state", json);
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 after any exception, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const fs::path root(argv[1]);
    // Clears the whole output folder first, so no seed from an earlier run remains.
    fs::remove_all(root);
    fs::create_directories(root / "scratch");
    SeedFolder seeds(root);
    // WriteFileSeeds needs scratch, WriteLists must follow every seed writer, and scratch is
    // removed only after all of them succeed.
    WriteFileSeeds(seeds, root / "scratch");
    WriteFrameSeeds(seeds);
    WriteDictionaries(seeds);
    WriteEqTextSeeds(seeds);
    seeds.WriteLists();
    fs::remove_all(root / "scratch");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz_seed_writer: %s\n", error.what());
    return 1;
  }
  return 0;
}
