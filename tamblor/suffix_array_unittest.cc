#include "tamblor/suffix_array.h"

#include <string.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tamblor {
namespace {

using Bytes = std::vector<uint8_t>;

// Offsets sorted by comparing the suffixes with memcmp, a shorter suffix
// first when one is a prefix of the other.
std::vector<int32_t> NaiveSuffixArray(const Bytes& text) {
  const int32_t n = static_cast<int32_t>(text.size());
  std::vector<int32_t> sa(text.size());
  std::iota(sa.begin(), sa.end(), 0);
  std::sort(sa.begin(), sa.end(), [&](int32_t a, int32_t b) {
    const size_t la = static_cast<size_t>(n - a);
    const size_t lb = static_cast<size_t>(n - b);
    const int r = memcmp(text.data() + a, text.data() + b, std::min(la, lb));
    return r != 0 ? r < 0 : la < lb;
  });
  return sa;
}

std::vector<int32_t> Sorted(const Bytes& text) {
  PagedIntArray array;
  EXPECT_TRUE(array.Allocate(text.size() + 1));
  const int32_t n = static_cast<int32_t>(text.size());
  EXPECT_EQ(0, SuffixSort(text.empty() ? reinterpret_cast<const uint8_t*>("") : text.data(),
                          PagedIntCursor(&array, 0), n));
  EXPECT_EQ(n, array[0]);
  std::vector<int32_t> sa(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    sa[i] = array[i + 1];
  return sa;
}

Bytes Random(size_t size, uint32_t seed, int alphabet) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes)
    b = static_cast<uint8_t>(rng() % static_cast<uint32_t>(alphabet));
  return bytes;
}

Bytes Text(size_t size) {
  static const char kWords[] =
      "the quick brown fox jumps over the lazy dog while the patch creator sorts its suffixes ";
  Bytes bytes;
  std::mt19937 rng(7);
  while (bytes.size() < size) {
    const size_t start = rng() % (sizeof(kWords) - 20);
    bytes.insert(bytes.end(), kWords + start, kWords + start + 5 + rng() % 12);
  }
  bytes.resize(size);
  return bytes;
}

Bytes Repeat(const std::string& unit, size_t size) {
  Bytes bytes;
  while (bytes.size() < size)
    bytes.insert(bytes.end(), unit.begin(), unit.end());
  bytes.resize(size);
  return bytes;
}

// Eighty copies of a random block over three letters, then part of it and
// |tail|.
Bytes RepeatedBlock(uint8_t tail) {
  const Bytes block = Random(613, 20, 3);
  Bytes b;
  for (int i = 0; i < 80; ++i)
    b.insert(b.end(), block.begin(), block.end());
  b.insert(b.end(), block.begin(), block.begin() + 300);
  b.push_back(tail);
  return b;
}

TEST(TamblorSuffixSortTest, EqualsNaiveSort) {
  struct {
    const char* description;
    Bytes text;
  } cases[] = {
      {"empty", {}},
      {"one byte", {42}},
      {"two ascending", {1, 2}},
      {"two descending", {2, 1}},
      {"two equal", {5, 5}},
      {"banana", Repeat("banana", 6)},
      {"mississippi", Repeat("mississippi", 11)},
      {"all equal", Bytes(1000, 'a')},
      {"descending run", [] {
         Bytes b(300);
         for (size_t i = 0; i < b.size(); ++i)
           b[i] = static_cast<uint8_t>(255 - i % 256);
         return b;
       }()},
      {"ascending bytes", [] {
         Bytes b(1000);
         for (size_t i = 0; i < b.size(); ++i)
           b[i] = static_cast<uint8_t>(i);
         return b;
       }()},
      {"byte 255 runs", Repeat(std::string("\xff\xff\x00\xff", 4), 2000)},
      {"period 2", Repeat("ab", 5001)},
      {"period 3 with tail", [] {
         Bytes b = Repeat("abc", 3000);
         b.push_back('a');
         return b;
       }()},
      {"nested repeats", Repeat("abaabaabab", 7777)},
      {"text", Text(50000)},
      {"binary", Random(70000, 1, 256)},
      {"small alphabet", Random(70000, 2, 2)},
      {"four letters", Random(100000, 3, 4)},
      {"repetitive blocks", [] {
         const Bytes block = Random(997, 4, 256);
         Bytes b;
         for (int i = 0; i < 60; ++i)
           b.insert(b.end(), block.begin(), block.end());
         b[b.size() / 2] ^= 1;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(NaiveSuffixArray(c.text), Sorted(c.text));
  }
}

// Beyond one page of entries, and around the page boundary of 2^18 entries.
TEST(TamblorSuffixSortTest, EqualsNaiveSortAcrossPages) {
  for (size_t size : {size_t{262143}, size_t{262144}, size_t{262145}, size_t{600000}}) {
    SCOPED_TRACE(size);
    Bytes text = Random(size, static_cast<uint32_t>(size), 256);
    // Long repeated stretches make the bisection and induction cross pages.
    std::copy(text.begin(), text.begin() + 100000, text.end() - 100000);
    EXPECT_EQ(NaiveSuffixArray(text), Sorted(text));
  }
  // Periodic with a break every 4,099 bytes, so the naive sort stays quick.
  Bytes periodic = Repeat("xyzzy", 300001);
  for (size_t i = 0; i < periodic.size(); i += 4099)
    periodic[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(NaiveSuffixArray(periodic), Sorted(periodic));
}

// Texts shaped to reach the inner paths of the substring and rank sorts.
TEST(TamblorSuffixSortTest, EqualsNaiveSortOnSortingPaths) {
  struct {
    const char* description;
    Bytes text;
  } cases[] = {
      // A B* suffix at every other byte leaves no work buffer, so buckets of
      // thousands of entries merge with a buffer of square-root size taken
      // from their end.
      {"alternating low and high bytes", [] {
         Bytes b = Random(120001, 11, 2);
         std::mt19937 rng(12);
         for (size_t i = 1; i < b.size(); i += 2)
           b[i] = static_cast<uint8_t>(2 + rng() % 2);
         return b;
       }()},
      // The same at a size where rank groups exceed what fits a fixed array
      // and no free entries are left to sort them beside the array.
      {"alternating low and high bytes, large rank groups", [] {
         Bytes b = Random(400001, 16, 2);
         std::mt19937 rng(17);
         for (size_t i = 1; i < b.size(); i += 2)
           b[i] = static_cast<uint8_t>(2 + rng() % 2);
         return b;
       }()},
      // Buckets of many blocks merged through the work buffer, with long
      // equal substrings.
      {"large buckets", [] {
         Bytes b = Random(400000, 13, 3);
         for (size_t i = 0; i < b.size(); i += 7)
           b[i] = 'q';
         return b;
       }()},
      // Tandem repeats of many periods and lengths between random stretches.
      {"mixed tandem repeats", [] {
         std::mt19937 rng(14);
         Bytes b;
         while (b.size() < 300000) {
           const Bytes unit = Random(1 + rng() % 40, rng(), 2 + static_cast<int>(rng() % 3));
           for (uint32_t r = 2 + rng() % 60; r > 0; --r)
             b.insert(b.end(), unit.begin(), unit.end());
           const Bytes noise = Random(rng() % 30, rng(), 256);
           b.insert(b.end(), noise.begin(), noise.end());
         }
         return b;
       }()},
      // Repeats nested within repeats.
      {"fibonacci word", [] {
         std::string a = "a";
         std::string b = "ab";
         while (b.size() < 30000) {
           std::string next = b + a;
           a = std::move(b);
           b = std::move(next);
         }
         return Bytes(b.begin(), b.end());
       }()},
      // The last B* substring equals others of its bucket and is a prefix of
      // longer ones.
      {"period 4 ending in a B* suffix", [] {
         Bytes b = Repeat("abca", 40000);
         b.push_back('a');
         b.push_back('b');
         b.push_back('a');
         return b;
       }()},
      // Few distinct substrings: large buckets merged over long stretches of
      // equal entries, and rank groups of tens of thousands of entries.
      {"few words in random order", [] {
         static const char* kWords[] = {"alpha ", "beta ", "gamma ", "delta\n"};
         std::mt19937 rng(15);
         Bytes b;
         while (b.size() < 300000) {
           const char* word = kWords[rng() % 4];
           b.insert(b.end(), word, word + strlen(word));
         }
         return b;
       }()},
      // Records of little-endian counters and zero padding: one large
      // bucket, presorted on gathered keys, with runs of equal keys that go
      // on and byte positions that all keys share.
      {"binary records", [] {
         std::mt19937 rng(18);
         Bytes b;
         for (uint32_t i = 0; b.size() < 300000; ++i) {
           const uint32_t words[4] = {i, (i * 16) & 0xFFFF0,
                                      rng() % 8 == 0 ? static_cast<uint32_t>(rng()) : 0u,
                                      i % 64 == 0 ? 0x8B48u | (i << 16) : 0x8B48u};
           for (int k = 0; k < 16; ++k)
             b.push_back(static_cast<uint8_t>(words[k / 4] >> (8 * (k % 4))));
         }
         return b;
       }()},
      // A period of five bytes broken every 256 bytes, so the text repeats
      // every 1,280: rank groups that keep one key over several rounds.
      {"periodic with breaks that shift its phase", [] {
         Bytes b = Repeat("abcab", 40000);
         for (size_t i = 0; i < b.size(); i += 256)
           b[i] = 'z';
         return b;
       }()},
      // Few B* suffixes (random bytes each repeated four times), so their
      // short keys fit beside them, and one bucket too large for the keys
      // that is presorted instead.
      {"short keys beside a large bucket", [] {
         const Bytes random = Random(150000, 19, 256);
         Bytes b;
         for (size_t i = 0; i < random.size(); ++i) {
           b.insert(b.end(), 4, random[i]);
           if (i % 10 == 0) {
             b.push_back(1);
             b.push_back(2);
             b.push_back(0);
           }
         }
         return b;
       }()},
      // Copies of a block ending in a smaller or a greater tail: groups
      // whose members lie a block apart, ordered one way or the other.
      {"repeated block, smaller tail", RepeatedBlock(0)},
      {"repeated block, greater tail", RepeatedBlock(9)},
      // Hundreds of blocks of one length and one pattern of types, each
      // repeated: more stretches of one period than are listed.
      {"many blocks repeated at one period", [] {
         const Bytes base = Random(60, 23, 3);
         Bytes b;
         for (int i = 0; i < 300; ++i) {
           Bytes block = base;
           for (auto& c : block)
             c = static_cast<uint8_t>('a' + c);
           const uint8_t labels[] = {'a', static_cast<uint8_t>('d' + i / 20), 'a',
                                     static_cast<uint8_t>('d' + i % 20), 'a'};
           block.insert(block.end(), labels, labels + 5);
           for (int r = 0; r < 4; ++r)
             b.insert(b.end(), block.begin(), block.end());
         }
         return b;
       }()},
      {"runs of one byte between breaks", [] {
         Bytes b = Repeat("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 200000);
         b[b.size() / 3] = 'c';
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(NaiveSuffixArray(c.text), Sorted(c.text));
  }
}

// Many short texts over tiny alphabets reach the rare orders of types and
// equal substrings.
TEST(TamblorSuffixSortTest, EqualsNaiveSortOnManySmallTexts) {
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = round % 4 == 3 ? 256 : 1 + round % 3;
    Bytes text = Random(rng() % 200, static_cast<uint32_t>(round), alphabet);
    if (round % 5 == 0 && text.size() > 10)
      std::copy(text.begin(), text.begin() + static_cast<ptrdiff_t>(text.size() / 2),
                text.begin() + static_cast<ptrdiff_t>(text.size() / 3));
    const std::vector<int32_t> expected = NaiveSuffixArray(text);
    if (expected != Sorted(text)) {
      ADD_FAILURE() << "round " << round << ": " << testing::PrintToString(text);
      break;
    }
  }
}

TEST(TamblorSuffixSortTest, RefusesBadArguments) {
  PagedIntArray array;
  ASSERT_TRUE(array.Allocate(4));
  const uint8_t text[] = {1, 2, 3};
  EXPECT_EQ(-1, DivSufSort(nullptr, PagedIntCursor(&array, 0), 3));
  EXPECT_EQ(-1, DivSufSort(text, PagedIntCursor(), 3));
  EXPECT_EQ(-1, DivSufSort(text, PagedIntCursor(&array, 0), -1));
}

TEST(TamblorSuffixSortTest, PagedArrayPages) {
  PagedIntArray array;
  ASSERT_TRUE(array.Allocate(262145));
  EXPECT_EQ(2u, array.page_count());
  array[262144] = 5;
  array[262143] = 4;
  EXPECT_EQ(5, array[262144]);
  EXPECT_EQ(4, array[262143]);
  ASSERT_TRUE(array.Allocate(262144));
  EXPECT_EQ(1u, array.page_count());
}

TEST(TamblorLongestMatchTest, FindsTheLongestPrefix) {
  const std::string source = "abracadabra";
  const Bytes text(source.begin(), source.end());
  PagedIntArray array;
  ASSERT_TRUE(array.Allocate(text.size() + 1));
  ASSERT_EQ(0, SuffixSort(text.data(), PagedIntCursor(&array, 0), static_cast<int32_t>(text.size())));
  struct {
    std::string key;
    int32_t length;
  } cases[] = {{"abra", 4}, {"cadabrax", 7}, {"bracadabra", 10}, {"zzz", 0}, {"a", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const MatchResult match =
        FindLongestMatch(array, text.data(), static_cast<int32_t>(text.size()),
                         reinterpret_cast<const uint8_t*>(c.key.data()),
                         static_cast<int32_t>(c.key.size()));
    EXPECT_EQ(c.length, match.length);
    EXPECT_EQ(0, memcmp(text.data() + match.position, c.key.data(),
                        static_cast<size_t>(match.length)));
  }
}

// The bisection with every suffix compared from its first byte.
MatchResult NaiveLongestMatch(const std::vector<int32_t>& sa,
                              const Bytes& source,
                              const uint8_t* key,
                              int32_t key_length) {
  const int32_t n = static_cast<int32_t>(source.size());
  auto common = [&](int32_t offset) {
    int32_t i = 0;
    while (i < n - offset && i < key_length && source[static_cast<size_t>(offset + i)] == key[i])
      ++i;
    return i;
  };
  int32_t lo = 0;
  int32_t hi = n;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t offset = sa[static_cast<size_t>(mid)];
    const int32_t limit = std::min(n - offset, key_length);
    const int r = memcmp(source.data() + offset, key, static_cast<size_t>(limit));
    if (r < 0 || (r == 0 && n - offset < key_length))
      lo = mid;
    else
      hi = mid;
  }
  const int32_t x = common(sa[static_cast<size_t>(lo)]);
  const int32_t y = common(sa[static_cast<size_t>(hi)]);
  if (x > y)
    return {sa[static_cast<size_t>(lo)], x};
  return {sa[static_cast<size_t>(hi)], y};
}

TEST(TamblorLongestMatchTest, DecidesAsTheFullComparisonDoes) {
  std::mt19937 rng(17);
  Bytes random(20000);
  for (auto& b : random)
    b = static_cast<uint8_t>(rng() % 4);
  Bytes periodic(20000);
  for (size_t i = 0; i < periodic.size(); ++i)
    periodic[i] = static_cast<uint8_t>("abcabcabd"[i % 9]);
  struct {
    const char* description;
    Bytes source;
  } cases[] = {
      {"few symbols", random},
      {"periodic", periodic},
      {"zeros", Bytes(5000, 0)},
      {"one byte", Bytes(1, 7)},
      {"two bytes", {3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const int32_t n = static_cast<int32_t>(c.source.size());
    PagedIntArray array;
    ASSERT_TRUE(array.Allocate(c.source.size() + 1));
    ASSERT_EQ(0, SuffixSort(c.source.data(), PagedIntCursor(&array, 0), n));
    std::vector<int32_t> sa(c.source.size() + 1);
    for (size_t i = 0; i < sa.size(); ++i)
      sa[i] = array[i];
    for (int k = 0; k < 2000; ++k) {
      // Pieces of the source, changed at some byte or run past its end, and
      // keys of bytes it lacks.
      Bytes key;
      const size_t at = rng() % c.source.size();
      const size_t length = rng() % 200;
      for (size_t i = 0; i < length; ++i)
        key.push_back(at + i < c.source.size() ? c.source[at + i] : static_cast<uint8_t>(rng() % 4));
      if (!key.empty() && k % 3 == 0)
        key[rng() % key.size()] ^= static_cast<uint8_t>(1 + rng() % 8);
      if (k % 50 == 0)
        key.assign(length, 0xFF);
      key.push_back(0);  // never read: keeps the data pointer valid for an empty key
      const int32_t key_length = static_cast<int32_t>(key.size()) - 1;
      const MatchResult expected = NaiveLongestMatch(sa, c.source, key.data(), key_length);
      const MatchResult match = FindLongestMatch(array, c.source.data(), n, key.data(), key_length);
      ASSERT_EQ(expected.position, match.position) << k;
      ASSERT_EQ(expected.length, match.length) << k;
    }
  }
}

}  // namespace
}  // namespace tamblor
