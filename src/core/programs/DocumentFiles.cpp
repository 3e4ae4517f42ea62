/*
 * Reads and writes a document's program and bank files. Decoding runs in stages: a cheap layout
 * walk over string and fixed-record sizes, then a full parse into a throwaway object, and only
 * when that parse uses up every byte (and, for programs, each channel index equals its position)
 * does the document's own Load or LoadBank run on a fresh reader. Saves serialise to a byte vector
 * and hand it to an atomic file write; loads read the whole file first.
 */
#include "programs/DocumentFiles.h"

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/FileAccess.h"
#include "model/BankFile.h"
#include "model/ChannelRecordBytes.h"

namespace korvex {
namespace {

// Channel indexes address the processor's channels in every request; a file is only taken
// when each record carries its own position, as every saved program does.
bool IndexesInPlace(const CAudio_Data& data) {
  for (int i = 0; i < data.GetInputCount(); ++i) {
    if (data.GetInput(i).GetIndex() != i) {
      return false;
    }
  }
  for (int i = 0; i < data.GetOutputCount(); ++i) {
    if (data.GetOutput(i).GetIndex() != i) {
      return false;
    }
  }
  return true;
}

// Truncated, trailing and foreign layouts are all refused; only an exact fit passes.
bool HasProgramLayout(std::span<const std::uint8_t> bytes) {
  return DocumentFiles::CheckProgramLayout(bytes).outcome == LayoutCheck::Outcome::kWhole;
}

bool IsWholeProgram(std::span<const std::uint8_t> bytes) {
  if (!HasProgramLayout(bytes)) {
    return false;
  }
  ArchiveReader reader(bytes);
  CAudio_Data scratch;
  // Load must succeed and end exactly at the last byte, so bytes after a valid program refuse the
  // file.
  return scratch.Load(reader) && reader.AtEnd() && IndexesInPlace(scratch);
}

bool IsWholeBank(std::span<const std::uint8_t> bytes) {
  if (!BankFile::HasLayout(bytes)) {
    return false;
  }
  ArchiveReader reader(bytes);
  CKorvexLinkDoc::Bank scratch{};
  // Slots are read in order, and the first image that fails stops the check before the document is
  // touched.
  for (ProgramImage& image : scratch) {
    if (!BankFile::ReadImage(reader, image)) {
      return false;
    }
  }
  return reader.AtEnd();
}

}  // namespace

LayoutCheck DocumentFiles::CheckProgramLayout(std::span<const std::uint8_t> bytes) {
  LayoutWalker walker(bytes);
  // The walk follows the file's order: the program name, then for each input and then each output
  // a name followed by a fixed run of record bytes.
  walker.String();
  for (int i = 0; i < CAudio_Data::kInputs; ++i) {
    walker.String(CAudio_InData::kNameLength);
    walker.Fixed(kInputRecordBytesAfterName);
  }
  for (int i = 0; i < CAudio_Data::kOutputs; ++i) {
    walker.String(CAudio_OutData::kNameLength);
    walker.Fixed(kOutputRecordBytesAfterName);
  }
  return walker.Result();
}

std::vector<std::uint8_t> DocumentFiles::EncodeProgram(const CKorvexLinkDoc& document) {
  ArchiveWriter writer;
  document.Serialize(writer);
  return writer.TakeBytes();
}

bool DocumentFiles::DecodeProgram(CKorvexLinkDoc& document, std::span<const std::uint8_t> bytes) {
  if (!IsWholeProgram(bytes)) {
    return false;
  }
  ArchiveReader reader(bytes);
  return document.Load(reader);
}

bool DocumentFiles::SaveProgram(const CKorvexLinkDoc& document, const std::filesystem::path& path) {
  return WriteFileAtomically(path, EncodeProgram(document));
}

bool DocumentFiles::LoadProgram(CKorvexLinkDoc& document, const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes && DecodeProgram(document, *bytes);
}

std::vector<std::uint8_t> DocumentFiles::EncodeBank(CKorvexLinkDoc& document) {
  ArchiveWriter writer;
  document.SerializeBank(writer);
  return writer.TakeBytes();
}

bool DocumentFiles::DecodeBank(CKorvexLinkDoc& document, std::span<const std::uint8_t> bytes) {
  if (!IsWholeBank(bytes)) {
    return false;
  }
  ArchiveReader reader(bytes);
  return document.LoadBank(reader);
}

bool DocumentFiles::SaveBank(CKorvexLinkDoc& document, const std::filesystem::path& path) {
  return WriteFileAtomically(path, EncodeBank(document));
}

bool DocumentFiles::LoadBank(CKorvexLinkDoc& document, const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes && DecodeBank(document, *bytes);
}

}  // namespace korvex
