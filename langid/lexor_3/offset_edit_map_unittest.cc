/*
 * Pins the byte encoding of edit runs and the offset mapping built on it. Edits go in through
 * Copy, Insert and Delete, a flush or finish call turns pending ones into code bytes, and the
 * tests then compare those bytes as hex or query offsets in both directions. Compose is checked
 * against chaining its two inputs by hand.
 */
#include "langid/lexor_3/offset_edit_map.h"

#include <string>

#include <gtest/gtest.h>

namespace ostrel_lang_id {
namespace {

std::string Hex(const std::string& codes) {
  // The unsigned loop variable keeps codes from 0x80 up from being sign-extended, which would
  // overflow the two digits that buf has room for.
  std::string out;
  char buf[4];
  for (unsigned char c : codes) {
    snprintf(buf, sizeof(buf), "%02X ", c);
    out += buf;
  }
  return out;
}

TEST(OffsetEditMapTest, EncodesRunsAndLongLengths) {
  std::string codes;
  OffsetEditMap::AppendOpByte(&codes, OffsetEditMap::kCopyOp, 5);
  OffsetEditMap::AppendOpByte(&codes, OffsetEditMap::kInsertOp, 70);
  OffsetEditMap::AppendOpByte(&codes, OffsetEditMap::kDeleteOp, 4096);
  OffsetEditMap::AppendOpByte(&codes, OffsetEditMap::kCopyOp, 100);
  // The op sits in the top two bits and six length bits below; higher length digits come first as
  // prefix bytes, so 70 = 1 * 64 + 6 gives 01 86.
  EXPECT_EQ(Hex(codes), "45 01 86 01 00 C0 01 64 ");
}

TEST(OffsetEditMapTest, MapsBothWaysAroundAnInsert) {
  OffsetEditMap map;
  map.Copy(3);
  map.Insert(1);
  map.Copy(2);
  map.Finish();
  // Finish lengthens the last copy from 2 to 3, so the sizes become 6 and 7.
  EXPECT_EQ(Hex(map.codes()), "43 81 43 ");
  EXPECT_EQ(map.ToSource(3), 3);
  EXPECT_EQ(map.ToSource(4), 3);
  EXPECT_EQ(map.ToSource(5), 4);
  EXPECT_EQ(map.ToSource(0), 0);  // Walking back left again.
  EXPECT_EQ(map.ToEdited(3), 4);
  EXPECT_EQ(map.ToSource(-5), 0);
  EXPECT_EQ(map.ToSource(10), 10 - 7 + 6);
  EXPECT_EQ(map.ToEdited(20), 20 - 6 + 7);
}

TEST(OffsetEditMapTest, OneByteReplacementsBecomeCopiesThatMerge) {
  OffsetEditMap map;
  map.Delete(1);
  map.Insert(1);
  map.Flush();
  EXPECT_EQ(Hex(map.codes()), "41 ");
  map.Clear();
  map.Insert(1);
  map.Delete(1);
  map.Flush();
  EXPECT_EQ(Hex(map.codes()), "41 ");

  map.Clear();
  map.Copy(3);
  map.Delete(1);
  map.Insert(1);
  // 3 + 1 + 59 = 63, the longest run that fits one byte.
  map.Copy(59);
  map.Flush();
  EXPECT_EQ(Hex(map.codes()), "7F ");
  map.Copy(1);
  map.Flush();
  EXPECT_EQ(Hex(map.codes()), "7F 41 ");
}

TEST(OffsetEditMapTest, EmptyMapGetsClosingCopy) {
  OffsetEditMap map;
  map.FinishPending();
  EXPECT_EQ(Hex(map.codes()), "41 ");
  EXPECT_EQ(map.ToSource(0), 0);
}

TEST(OffsetEditMapTest, DeletedBytesMapToTheirEnd) {
  OffsetEditMap map;
  map.Delete(4);
  map.Copy(2);
  map.Finish();
  EXPECT_EQ(map.ToSource(0), 4);
  EXPECT_EQ(map.ToSource(1), 5);
  EXPECT_EQ(map.ToEdited(2), 0);
  EXPECT_EQ(map.ToEdited(5), 1);
}

TEST(OffsetEditMapTest, ComposeChainsTwoEdits) {
  // earlier: "abcd" -> "aXbcd" (insert at 1); later: "aXbcd" -> "aXd" (delete 2).
  OffsetEditMap earlier, later, result;
  earlier.Copy(1);
  earlier.Insert(1);
  earlier.Copy(3);
  later.Copy(2);
  later.Delete(2);
  later.Copy(1);
  // Both inputs still hold a pending last edit here.
  OffsetEditMap::Compose(&later, &earlier, &result);
  for (int s : {0, 1, 3}) EXPECT_EQ(result.ToEdited(s), later.ToEdited(earlier.ToEdited(s))) << s;
  EXPECT_EQ(result.ToSource(2), 3);
}

}  // namespace
}  // namespace ostrel_lang_id
