/*
 * Drives file reads and saves through a device session for each screen model. A short or absent
 * program file, a program offered as a bank, and saves into a missing folder must each set that
 * screen's own message. Each of them must also leave the program and bank as they were. Files
 * written by the document helpers and loaded through a session must save back identically.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ImageFixtures.h"
#include "base/FileAccess.h"
#include "model/BankFile.h"
#include "programs/DocumentFiles.h"
#include "session/DeviceSession.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteRaw(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

struct ScreenCase {
  ScreenModel model;
  const char* programRead;
  const char* bankRead;
  const char* programWrite;
  const char* bankWrite;
};

// The texts each screen shows, identical to the ones FileProfile gives each model.
const ScreenCase kScreens[] = {
    {ScreenModel::k2x4, "  File read Error!  ", "  File read Error!  ", "MusicFile Write Error",
     "MusicFile Write Error"},
    {ScreenModel::k2x6, "File read Error", "File read Error", "MusicFile Write Error",
     "MusicFile Write Error"},
    {ScreenModel::k3x6, "File read Error", "File read Error", "MusicFile Write Error",
     "MusicFile Write Error"},
    {ScreenModel::k4x8, "  File read Error!  ", "File read Error!", "MusicFile Write Error!",
     "File Write Error!"},
};

TEST(SessionFiles, RefusedFilesReportTheScreensMessageAndChangeNothing) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.programRead);
    TempFolder folder;
    DeviceSession session(c.model);
    session.Data().SetProgramName("Mine");
    session.Document().BankSlot(2).name = "Slot2";
    const Bytes program = DocumentFiles::EncodeProgram(session.Document());
    const auto bank = session.Document().ProgramBank();

    // One byte short, which the program decoder refuses.
    Bytes shortProgram = program;
    shortProgram.pop_back();
    WriteRaw(folder / "short.prog", shortProgram);
    EXPECT_FALSE(session.ReadProgramFile(folder / "short.prog"));
    EXPECT_EQ(session.LastMessage(), c.programRead);
    EXPECT_FALSE(session.ReadProgramFile(folder / "absent.prog"));
    EXPECT_EQ(session.LastMessage(), c.programRead);
    // Neither refused read changed the program.
    EXPECT_EQ(DocumentFiles::EncodeProgram(session.Document()), program);

    // A valid program file offered as a bank is refused with the bank message, and the slots stay.
    WriteRaw(folder / "program-as-bank", program);
    EXPECT_FALSE(session.LoadBankFile(folder / "program-as-bank"));
    EXPECT_EQ(session.LastMessage(), c.bankRead);
    EXPECT_EQ(session.Document().ProgramBank(), bank);

    // Each failed save replaces the last message with that screen's write text.
    EXPECT_FALSE(session.SaveProgramFile(folder / "missing" / "p"));
    EXPECT_EQ(session.LastMessage(), c.programWrite);
    EXPECT_FALSE(session.SaveBankFile(folder / "missing" / "b"));
    EXPECT_EQ(session.LastMessage(), c.bankWrite);
  }
}

TEST(SessionFiles, LoadedFilesSaveBackIdentically) {
  TempFolder folder;
  CKorvexLinkDoc source;
  source.Data().SetProgramName(std::string(300, 'q'));
  source.Data().GetOutput(2).SetRatio(5);
  source.Data().GetInput(3).GetFilter(4).SetFrequency(3150);
  source.ProgramBank()[4] = DistinctImage(9);
  ASSERT_TRUE(DocumentFiles::SaveProgram(source, folder / "in.dia1"));
  ASSERT_TRUE(DocumentFiles::SaveBank(source, folder / "in.add"));

  DeviceSession session(ScreenModel::k4x8);
  ASSERT_TRUE(session.ReadProgramFile(folder / "in.dia1"));
  // The title becomes the file name without its folder.
  EXPECT_EQ(session.Title(), "in.dia1");
  ASSERT_TRUE(session.LoadBankFile(folder / "in.add"));
  ASSERT_TRUE(session.SaveProgramFile(folder / "out.dia1"));
  ASSERT_TRUE(session.SaveBankFile(folder / "out.add"));
  // Saving what was loaded reproduces both input files byte for byte.
  EXPECT_EQ(ReadWholeFile(folder / "out.dia1"), ReadWholeFile(folder / "in.dia1"));
  EXPECT_EQ(ReadWholeFile(folder / "out.add"), ReadWholeFile(folder / "in.add"));
}

}  // namespace
}  // namespace korvex
