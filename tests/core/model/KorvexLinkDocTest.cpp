/*
 * Checks the document that holds the working data, a bank of program slots and the link groups its
 * data follows. Bank slots are addressed from 1, so slot s is bank position s - 1, and slots 0 and
 * 31 throw. Edits made through the document's data copy to channels in the same group, and its
 * program file holds only the data set.
 */
#include "model/KorvexLinkDoc.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"

namespace korvex {
namespace {

TEST(KorvexLinkDoc, StartsWithDefaultBankAndOwnGroups) {
  CKorvexLinkDoc doc;
  // A new document's bank slots and working image all equal a default ProgramImage.
  for (int slot = 1; slot <= kProgramSlots; ++slot) {
    EXPECT_EQ(doc.BankSlot(slot), ProgramImage{});
  }
  EXPECT_EQ(doc.WorkingImage(), ProgramImage{});
  EXPECT_EQ(doc.Data().GetLinkGroups(), &doc.Links());
  EXPECT_FALSE(doc.Links().InputShared(0));
  EXPECT_THROW((void)doc.BankSlot(0), std::out_of_range);
  EXPECT_THROW((void)doc.BankSlot(31), std::out_of_range);
}

TEST(KorvexLinkDoc, SlotSIsBankPositionSMinusOne) {
  CKorvexLinkDoc doc;
  doc.BankSlot(30).name = "Last";
  doc.BankSlot(1).name = "First";
  EXPECT_EQ(doc.ProgramBank()[29].name, "Last");
  EXPECT_EQ(doc.ProgramBank()[0].name, "First");
}

// Resetting the groups does not undo values already copied: output 8 keeps the 480 it took from
// output 1, and the later 0 on output 1 no longer reaches it.
TEST(KorvexLinkDoc, EditsFollowTheDocumentsLinkGroups) {
  CKorvexLinkDoc doc;
  doc.Links().SetOutputGroup(7, 0);
  doc.Data().GetOutput(0).SetDelay(480);
  EXPECT_EQ(doc.Data().GetOutput(7).GetDelay(), 480);
  doc.Links().Reset();
  doc.Data().GetOutput(0).SetDelay(0);
  EXPECT_EQ(doc.Data().GetOutput(7).GetDelay(), 480);
}

TEST(KorvexLinkDoc, ProgramFileHoldsTheDataSetOnly) {
  CKorvexLinkDoc source;
  source.Data().SetProgramName("Doc");
  source.BankSlot(3).name = "not stored";
  ArchiveWriter writer;
  source.Serialize(writer);
  ArchiveWriter dataOnly;
  source.Data().Serialize(dataOnly);
  // The document writes exactly the data set's bytes, so the name given to bank slot 3 is not
  // stored and comes back empty after loading.
  EXPECT_EQ(writer.Bytes(), dataOnly.Bytes());
  CKorvexLinkDoc target;
  ArchiveReader reader(writer.Bytes());
  ASSERT_TRUE(target.Load(reader));
  EXPECT_EQ(target.Data().GetProgramName(), "Doc");
  EXPECT_EQ(target.BankSlot(3).name, "");
}

}  // namespace
}  // namespace korvex
