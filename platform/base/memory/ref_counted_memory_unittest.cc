#include "base/memory/ref_counted_memory.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

std::vector<unsigned char> Bytes(const scoped_refptr<RefCountedMemory>& m) {
  return std::vector<unsigned char>(m->begin(), m->end());
}

TEST(RefCountedMemoryTest, EachKindExposesItsBytes) {
  static const char kStatic[] = "abc";
  std::vector<unsigned char> vec = {'a', 'b', 'c'};
  std::string str = "abc";
  scoped_refptr<RefCountedMemory> kinds[] = {
      MakeRefCounted<RefCountedStaticMemory>(kStatic, 3),
      MakeRefCounted<RefCountedBytes>(vec),
      MakeRefCounted<RefCountedBytes>(vec.data(), vec.size()),
      RefCountedBytes::TakeVector(&vec),
      MakeRefCounted<RefCountedString>(str),
      RefCountedString::TakeString(&str),
  };
  EXPECT_TRUE(vec.empty());
  EXPECT_TRUE(str.empty());
  for (const auto& memory : kinds) {
    EXPECT_EQ(3u, memory->size());
    EXPECT_EQ(std::vector<unsigned char>({'a', 'b', 'c'}), Bytes(memory));
    EXPECT_EQ(3u, memory->as_span().size());
    EXPECT_TRUE(memory->Equals(kinds[0]));
  }
  EXPECT_EQ('b', kinds[4]->front_as<char>()[1]);
}

TEST(RefCountedMemoryTest, EmptyAndInequality) {
  scoped_refptr<RefCountedMemory> empties[] = {
      MakeRefCounted<RefCountedStaticMemory>(),
      MakeRefCounted<RefCountedStaticMemory>(nullptr, 0),
      MakeRefCounted<RefCountedBytes>(),
      MakeRefCounted<RefCountedString>(),
  };
  for (const auto& memory : empties) {
    EXPECT_EQ(0u, memory->size());
    EXPECT_EQ(memory->begin(), memory->end());
    EXPECT_TRUE(memory->Equals(empties[0]));
  }
  auto zeros = MakeRefCounted<RefCountedBytes>(size_t{4});
  EXPECT_EQ(std::vector<unsigned char>(4, 0), zeros->data());
  EXPECT_FALSE(zeros->Equals(MakeRefCounted<RefCountedString>(std::string("\0\0\0\1", 4))));
  EXPECT_TRUE(zeros->Equals(MakeRefCounted<RefCountedString>(std::string(4, '\0'))));
  EXPECT_FALSE(zeros->Equals(nullptr));
}

TEST(RefCountedMemoryDeathTest, NullDataWithLengthFails) {
  EXPECT_DEATH(MakeRefCounted<RefCountedStaticMemory>(nullptr, 4), "null data");
  EXPECT_DEATH(MakeRefCounted<RefCountedBytes>(nullptr, 4), "null data");
}

}  // namespace
}  // namespace base
