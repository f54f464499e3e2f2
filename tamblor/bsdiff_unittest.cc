/*
 * Checks the patch format from both sides: patches from CreateBsdiffPatch are compared stream by
 * stream and applied back, and patches built by other means go to the apply side with an exact
 * status expected. Split and Join take a patch apart and rebuild it with fresh stream lengths, so
 * a test can damage one stream and leave the framing valid. HandPatch builds on Join, while
 * MinimalCreator writes its bytes without the library's sinks. Random test data comes from fixed
 * seeds. The last tests run the path-based call in a temporary folder and look at what is left on
 * disk.
 */
#include "tamblor/bsdiff.h"

#include <string.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace tamblor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(const ByteSink& sink) {
  return Bytes(sink.data(), sink.data() + sink.length());
}

Bytes Create(const Bytes& source, const Bytes& target) {
  ByteSink patch;
  EXPECT_EQ(kPatchOk, CreateBsdiffPatch(ByteSource(source.data(), source.size()),
                                        ByteSource(target.data(), target.size()), &patch));
  return Contents(patch);
}

// The target is filled in on failure too, which lets tests bound how much output a refused patch
// produced.
PatchStatus Apply(const Bytes& source, const Bytes& patch, Bytes* target) {
  ByteSink sink;
  const PatchStatus status = ApplyBsdiffPatch(ByteSource(source.data(), source.size()),
                                              ByteSource(patch.data(), patch.size()), &sink);
  *target = Contents(sink);
  return status;
}

// The same seed gives the same bytes, so a test can call this twice to get a source and an
// identical base for its edits.
Bytes Random(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes)
    b = static_cast<uint8_t>(rng());
  return bytes;
}

// Inserts, deletes and changes a few stretches, and moves one block.
Bytes Edit(Bytes bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  // A deletion may empty the buffer, and rng() % 0 would be undefined, so the loop stops there.
  for (int k = 0; k < 20 && !bytes.empty(); ++k) {
    const size_t at = rng() % bytes.size();
    switch (rng() % 3) {
      case 0: {
        const Bytes insert = Random(1 + rng() % 200, rng());
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), insert.begin(), insert.end());
        break;
      }
      case 1:
        bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at),
                    bytes.begin() + static_cast<ptrdiff_t>(std::min(bytes.size(), at + rng() % 300)));
        break;
      default:
        // Adds 1 to 3 to bytes spaced 1 to 8 apart within a 64-byte window, so each one visited
        // does change, wrapping at 256.
        for (size_t i = at; i < std::min(bytes.size(), at + 64); i += 1 + rng() % 8)
          bytes[i] = static_cast<uint8_t>(bytes[i] + 1 + rng() % 3);
    }
  }
  // Swaps the first two blocks of 10000 bytes, which puts later source data first in the target.
  // Shorter buffers are left in order: 10000 bytes grow to at most 10000 + 20 * 200 = 14000 and
  // are never rotated.
  if (bytes.size() > 20000)
    std::rotate(bytes.begin(), bytes.begin() + 10000, bytes.begin() + 20000);
  return bytes;
}

// A patch's streams, as the apply side sees them.
struct Streams {
  std::vector<Bytes> streams;
  // The raw bytes before the stream set: tag, source length, source checksum and target length.
  Bytes header;
};

Streams Split(const Bytes& patch) {
  Streams out;
  ByteSource source(patch.data(), patch.size());
  PatchHeader header;
  EXPECT_EQ(kPatchOk, ReadBsdiffHeader(&source, &header));
  out.header.assign(patch.data(), source.current());
  ByteSourceSet set;
  EXPECT_TRUE(set.Init(source));
  for (size_t i = 0; i < set.count(); ++i) {
    ByteSource* s = set.stream(i);
    out.streams.emplace_back(s->current(), s->end());
  }
  return out;
}

// Undoes Split. The set is written anew from the streams given, so the count and lengths fit the
// contents, while the header goes in unchecked and may be wrong on purpose.
Bytes Join(const Streams& parts) {
  ByteSinkSet set;
  EXPECT_TRUE(set.SetStreamCount(parts.streams.size()));
  for (size_t i = 0; i < parts.streams.size(); ++i)
    EXPECT_TRUE(set.stream(i)->Write(parts.streams[i].data(), parts.streams[i].size()));
  ByteSink sink;
  EXPECT_TRUE(sink.Write(parts.header.data(), parts.header.size()));
  EXPECT_TRUE(set.WriteTo(&sink));
  return Contents(sink);
}

Bytes Varints(std::initializer_list<uint32_t> values) {
  ByteSink sink;
  for (uint32_t v : values)
    EXPECT_TRUE(sink.WriteVarint32(v));
  return Contents(sink);
}

Bytes Signed(std::initializer_list<int32_t> values) {
  ByteSink sink;
  for (int32_t v : values)
    EXPECT_TRUE(sink.WriteVarint32Signed(v));
  return Contents(sink);
}

// A patch written by hand: the header for |source| and |target_length|, and
// the streams as given (those not given are empty).
Bytes HandPatch(const Bytes& source, uint32_t target_length, std::vector<Bytes> streams) {
  Streams parts;
  ByteSink header;
  EXPECT_TRUE(header.Write(reinterpret_cast<const uint8_t*>(kPatchTag), 8));
  EXPECT_TRUE(header.WriteVarint32(static_cast<uint32_t>(source.size())));
  EXPECT_TRUE(header.WriteVarint32(Crc32(source.data(), source.size())));
  EXPECT_TRUE(header.WriteVarint32(target_length));
  parts.header = Contents(header);
  // Pads to the ten streams that the creator writes, so a table row may stop after its last
  // interesting stream.
  streams.resize(10);
  parts.streams = streams;
  return Join(parts);
}

// A creator of the plainest patches the format allows, written from the
// layout alone: one triple per block of the target, copying the source bytes
// at the same offset (where there are any) with their differences, the rest
// as extra bytes; ten streams, 6 to 9 empty.
class MinimalCreator {
 public:
  // With a 1500-byte source, a 2500-byte target and blocks of 1000, the copy and extra counts are
  // 1000 and 0, 500 and 500, 0 and 500. |block| must not be 0, or the loop would not advance.
  static Bytes Create(const Bytes& source, const Bytes& target, size_t block) {
    Bytes streams[10];
    // Carried across blocks, because the skip stream counts zeros over the whole target and not
    // per triple.
    uint32_t pending = 0;
    for (size_t at = 0; at < target.size(); at += block) {
      const size_t length = std::min(block, target.size() - at);
      const size_t copy = at < source.size() ? std::min(length, source.size() - at) : 0;
      for (size_t i = 0; i < copy; ++i) {
        const uint8_t d = static_cast<uint8_t>(target[at + i] - source[at + i]);
        if (d == 0) {
          ++pending;
          continue;
        }
        Put(pending, &streams[3]);
        streams[4].push_back(d);
        pending = 0;
      }
      streams[5].insert(streams[5].end(), target.begin() + static_cast<ptrdiff_t>(at + copy),
                        target.begin() + static_cast<ptrdiff_t>(at + length));
      Put(static_cast<uint32_t>(copy), &streams[0]);
      Put(static_cast<uint32_t>(length - copy), &streams[1]);
      Put(0, &streams[2]);  // zigzag 0: the next block starts where this copy ends
    }
    // The closing count is written for an empty target too; a patch with an empty stream 3 is
    // refused.
    Put(pending, &streams[3]);

    // Spelled out byte by byte, so that a framing mistake shared by the library's writer and
    // reader cannot cancel out here.
    Bytes patch = {'Q', 'B', 'S', 'D', 'I', 'F', '4', '2'};
    Put(static_cast<uint32_t>(source.size()), &patch);
    Put(Crc32(source.data(), source.size()), &patch);
    Put(static_cast<uint32_t>(target.size()), &patch);
    Put(20090218, &patch);
    Put(10, &patch);
    for (const Bytes& stream : streams)
      Put(static_cast<uint32_t>(stream.size()), &patch);
    for (const Bytes& stream : streams)
      patch.insert(patch.end(), stream.begin(), stream.end());
    return patch;
  }

 private:
  static void Put(uint32_t value, Bytes* out) {
    // Seven bits per byte, lowest first, with the top bit set on all but the last: 300 becomes AC
    // 02. The cast drops the bits above the low eight.
    for (; value >= 0x80; value >>= 7)
      out->push_back(static_cast<uint8_t>(value | 0x80));
    out->push_back(static_cast<uint8_t>(value));
  }
};

TEST(TamblorCrcTest, IsTheComplementOfTheStandardCrc) {
  const char kCheck[] = "123456789";
  // The usual CRC-32 of these nine digits is CBF43926, and inverting its bits gives 340BC6D9. For
  // no bytes the usual value is 0, hence all ones.
  EXPECT_EQ(0x340BC6D9u, Crc32(reinterpret_cast<const uint8_t*>(kCheck), 9));
  EXPECT_EQ(0xFFFFFFFFu, Crc32(nullptr, 0));
}

// The 31 bytes are 8 of tag, 1 of source length, 5 of checksum, 1 of target length, 4 and 1 for
// the number 20090218 and the stream count, 10 stream lengths and the single pending count in
// stream 3.
TEST(TamblorCreateTest, EmptySourceAndTargetGiveThe31BytePatch) {
  const Bytes expected = {'Q',  'B',  'S',  'D',  'I',  'F', '4', '2', 0x00, 0xFF, 0xFF,
                          0xFF, 0xFF, 0x0F, 0x00, 0xEA, 0x9A, 0xCA, 0x09, 0x0A, 0x00, 0x00,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes patch = Create({}, {});
  EXPECT_EQ(expected, patch);
  Bytes target;
  EXPECT_EQ(kPatchOk, Apply({}, patch, &target));
  EXPECT_TRUE(target.empty());
}

TEST(TamblorCreateTest, StreamsOfSimplePairs) {
  Bytes ascending(100);
  for (size_t i = 0; i < ascending.size(); ++i)
    ascending[i] = static_cast<uint8_t>(i);
  Bytes one_changed = ascending;
  // The changed byte does not split the copy. Both sides of it match at the old alignment, and 99
  // matches in 100 bytes score 98, so there is one triple with skips of 50 and 49 around the
  // difference 150.
  one_changed[50] = 200;
  const Bytes target_bytes = {'h', 'e', 'l', 'l', 'o'};
  struct {
    const char* description;
    Bytes source;
    Bytes target;
    std::vector<Bytes> streams;  // 0 to 5
  } cases[] = {
      {"equal", ascending, ascending, {{100}, {0}, Signed({-100}), {100}, {}, {}}},
      {"empty target", ascending, {}, {{}, {}, {}, {0}, {}, {}}},
      {"empty source", {}, target_bytes, {{0}, {5}, {0}, {0}, {}, target_bytes}},
      {"one byte changed",
       ascending,
       one_changed,
       {{100}, {0}, Signed({-100}), {50, 49}, {static_cast<uint8_t>(200 - 50)}, {}}},
      {"single bytes", {'a'}, {'b'}, {{0}, {1}, {0}, {0}, {}, {'b'}}},
  };
  // For the pair of single bytes, one mismatch scores -1, below the empty extension's 0, so the
  // byte goes out as extra data and not as a difference.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const Bytes patch = Create(c.source, c.target);
    const Streams parts = Split(patch);
    ASSERT_EQ(10u, parts.streams.size());
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(c.streams[i], parts.streams[i]) << "stream " << i;
    EXPECT_EQ(c.target.empty() ? Bytes() : Varints({Crc32(c.target.data(), c.target.size())}),
              parts.streams[6]);
    for (size_t i = 7; i < 10; ++i)
      EXPECT_TRUE(parts.streams[i].empty());
    Bytes target;
    EXPECT_EQ(kPatchOk, Apply(c.source, patch, &target));
    EXPECT_EQ(c.target, target);
  }
}

// A source of 262143 bytes needs 2^18 suffix entries and one of 262144 needs one more, so the two
// rows stand on both sides of the boundary.
TEST(TamblorCreateTest, RoundTripsRandomAndEditedPairs) {
  struct {
    const char* description;
    Bytes source;
    Bytes target;
  } cases[] = {
      {"random pair", Random(5000, 1), Random(7000, 2)},
      {"edited", Random(60000, 3), Edit(Random(60000, 3), 4)},
      // Beyond one page of suffixes.
      {"edited past one page", Random(300000, 5), Edit(Random(300000, 5), 6)},
      // Exactly 2^18 suffixes, so the array has 2^18 + 1 entries.
      {"page boundary", Random(262144, 7), Edit(Random(262144, 7), 8)},
      {"page boundary minus one", Random(262143, 9), Edit(Random(262143, 9), 10)},
      {"repetitive", Bytes(100000, 'a'), Bytes(100003, 'a')},
      {"text", [] {
         std::string s;
         for (int i = 0; i < 3000; ++i)
           s += "line " + std::to_string(i * 7) + " of the old file\n";
         return Bytes(s.begin(), s.end());
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 3000; ++i)
           s += (i % 97 ? "line " : "LINE ") + std::to_string(i * 7) + " of the new file\n";
         return Bytes(s.begin(), s.end());
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const Bytes patch = Create(c.source, c.target);
    Bytes target;
    ASSERT_EQ(kPatchOk, Apply(c.source, patch, &target));
    EXPECT_TRUE(target == c.target);
  }
}

// The rows use a four-byte source, so the numbers can be followed by hand: skips {0, 3} around one
// stored byte cover 0 + 1 + 3 = 4 copied bytes. Counts below 128 are their own one-byte varints,
// so rows can write {4} directly.
TEST(TamblorApplyTest, HandWrittenPatches) {
  const Bytes source = {10, 20, 30, 40};
  const Bytes abc = {'a', 'b', 'c'};
  const Bytes abc_crc = Varints({Crc32(abc.data(), abc.size())});
  const Bytes copy4 = {10, 20, 30, 40};
  const uint32_t copy4_crc_value = Crc32(copy4.data(), copy4.size());
  const Bytes copy4_crc = Varints({copy4_crc_value});
  struct {
    const char* description;
    // An upper bound on the output and not its exact size: 5 with a four-byte copy passes, 3 does
    // not.
    uint32_t target_length;
    std::vector<Bytes> streams;  // 0 to 5
    Bytes crc;                   // stream 6
    PatchStatus status;
  } cases[] = {
      {"no triples", 0, {{}, {}, {}, {0}}, {}, kPatchOk},
      // The declared length does not make an empty target wrong.
      {"no triples, a length declared", 1000, {{}, {}, {}, {0}}, {}, kPatchOk},
      {"no triples, no pending count", 0, {}, {}, kPatchMalformed},
      // Source and target equal: one triple that copies everything and seeks
      // back to the start, with no checksum stream.
      {"copy all", 4, {{4}, {0}, Signed({-4}), {4}}, {}, kPatchOk},
      {"copy all, checksum", 4, {{4}, {0}, Signed({-4}), {4}}, copy4_crc, kPatchOk},
      {"copy one too many", 5, {{5}, {0}, Signed({0}), {5}}, {}, kPatchMalformed},
      {"seek onto the end", 4, {{4}, {0}, Signed({0}), {4}}, copy4_crc, kPatchOk},
      {"seek past the end", 4, {{4}, {0}, Signed({1}), {4}}, {}, kPatchMalformed},
      {"seek before the start", 4, {{4}, {0}, Signed({-5}), {4}}, {}, kPatchMalformed},
      {"extra bytes", 3, {{0}, {3}, Signed({0}), {0}, {}, abc}, abc_crc, kPatchOk},
      {"extra longer than stream", 4, {{0}, {4}, Signed({0}), {0}, {}, abc}, {},
       kPatchMalformed},
      {"left-over extra byte", 2, {{0}, {2}, Signed({0}), {0}, {}, abc}, {}, kPatchMalformed},
      {"left-over diff skip", 4, {{4}, {0}, Signed({0}), {4, 0}}, {}, kPatchMalformed},
      {"left-over diff byte", 4, {{4}, {0}, Signed({0}), {4}, {1}}, {}, kPatchMalformed},
      {"missing extra count", 4, {{4}, {}, Signed({0}), {4}}, {}, kPatchMalformed},
      {"missing diff byte", 4, {{4}, {0}, Signed({0}), {0}}, {}, kPatchMalformed},
      {"zero difference byte stored", 4, {{4}, {0}, Signed({0}), {0, 3}, {0}}, copy4_crc,
       kPatchOk},
      {"target shorter than declared", 5, {{4}, {0}, Signed({0}), {4}}, copy4_crc, kPatchOk},
      {"target longer than declared", 3, {{4}, {0}, Signed({0}), {4}}, {}, kPatchMalformed},
      {"wrong target checksum", 4, {{4}, {0}, Signed({0}), {4}}, Varints({copy4_crc_value ^ 1}),
       kPatchMalformed},
      // Only a stream 6 of exactly one varint is taken for a checksum.
      {"stream 6 of two varints", 4, {{4}, {0}, Signed({0}), {4}},
       Varints({copy4_crc_value ^ 1, 0}), kPatchOk},
      {"stream 6 cut short", 4, {{4}, {0}, Signed({0}), {4}}, {0x80}, kPatchOk},
      {"target above the limit", 0x80000000u, {{4}, {0}, Signed({0}), {4}}, {}, kPatchMalformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    std::vector<Bytes> streams = c.streams;
    // Rows list at most six streams; padding to six puts the checksum at index 6.
    streams.resize(6);
    streams.push_back(c.crc);
    const Bytes patch = HandPatch(source, c.target_length, streams);
    Bytes target;
    EXPECT_EQ(c.status, Apply(source, patch, &target));
    // Never more than the declared length is produced.
    EXPECT_LE(target.size(), c.target_length);
    // Picks the rows whose first triple copies the whole source. The status is tested first
    // because one refused row has no streams at all, so streams[0] would not exist.
    if (c.status == kPatchOk && !c.streams[0].empty() && c.streams[0][0] == 4) {
      EXPECT_EQ(copy4, target);
    }
  }
}

TEST(TamblorApplyTest, AppliesPatchesOfOtherCreators) {
  const Bytes base = Random(50000, 31);
  const Bytes edited = Edit(base, 32);
  Bytes longer = base;
  longer.insert(longer.end(), edited.begin(), edited.end());
  struct {
    const char* description;
    Bytes source;
    Bytes target;
  } cases[] = {
      {"equal", base, base},
      {"edited", base, edited},
      {"longer target", base, longer},
      {"empty source", {}, edited},
      {"empty target", base, {}},
  };
  for (const auto& c : cases) {
    // Blocks of 1000 give many triples; 2^20 exceeds the longest target here, so a non-empty
    // target takes a single one.
    for (size_t block : {size_t{1000}, size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << c.description << ", blocks of " << block);
      Bytes target;
      ASSERT_EQ(kPatchOk, Apply(c.source, MinimalCreator::Create(c.source, c.target, block),
                                &target));
      EXPECT_TRUE(target == c.target);
    }
  }

  // This creator's own patch with its checksum stream emptied, or with only
  // the six streams that carry the target.
  const Bytes patch = Create(base, edited);
  for (size_t count : {size_t{10}, size_t{6}}) {
    SCOPED_TRACE(testing::Message() << count << " streams");
    Streams parts = Split(patch);
    // With ten streams the checksum stream is present but empty; with six it is gone altogether.
    // In both cases there is no target checksum to compare.
    parts.streams[6].clear();
    parts.streams.resize(count);
    Bytes target;
    ASSERT_EQ(kPatchOk, Apply(base, Join(parts), &target));
    EXPECT_TRUE(target == edited);
  }
}

// In these rows a damaged frame or header encoding gives a read error, contents that do not fit
// give malformed, and kPatchCrcMismatch marks a source whose length fits but whose bytes differ.
TEST(TamblorApplyTest, DamagedPatchesGiveExactStatuses) {
  const Bytes source = Random(20000, 11);
  const Bytes target_bytes = Edit(source, 12);
  const Bytes patch = Create(source, target_bytes);
  const Streams parts = Split(patch);

  // Works on a copy of the parts, so the rows stay independent. The overlong varint ends in 1F,
  // but a fifth byte has room for only the last four bits of a 32-bit value.
  auto with_header = [&](Bytes header) {
    Streams p = parts;
    p.header = std::move(header);
    return Join(p);
  };
  Bytes wrong_tag = patch;
  wrong_tag[0] = 'X';
  Bytes truncated_wrong_tag(wrong_tag.begin(), wrong_tag.begin() + 6);
  Bytes appended = patch;
  appended.push_back(0);
  Bytes fewer_streams;
  {
    Streams p = parts;
    // Streams 0 to 5 carry the target, so five are too few, while the test above accepts six.
    p.streams.resize(5);
    fewer_streams = Join(p);
  }
  struct {
    const char* description;
    Bytes patch;
    Bytes source;
    PatchStatus status;
  } cases[] = {
      {"intact", patch, source, kPatchOk},
      {"wrong tag", wrong_tag, source, kPatchMalformed},
      {"truncated header with a wrong tag", truncated_wrong_tag, source, kPatchReadError},
      {"empty patch", {}, source, kPatchReadError},
      {"byte appended", appended, source, kPatchReadError},
      {"byte cut", Bytes(patch.begin(), patch.end() - 1), source, kPatchReadError},
      {"five streams", fewer_streams, source, kPatchReadError},
      {"overlong header varint",
       with_header({'Q', 'B', 'S', 'D', 'I', 'F', '4', '2', 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}), source,
       kPatchReadError},
      {"source one byte short", patch, Bytes(source.begin(), source.end() - 1), kPatchMalformed},
      {"source changed", patch,
       [&] {
         Bytes s = source;
         // Flipping a bit keeps the length, so the length check passes and the checksum has to
         // catch it.
         s[100] ^= 1;
         return s;
       }(),
       kPatchCrcMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    Bytes target;
    EXPECT_EQ(c.status, Apply(c.source, c.patch, &target));
  }

  // Any changed byte of the difference or extra streams is found.
  for (size_t stream : {size_t{4}, size_t{5}}) {
    // Guards the positions below: size() - 1 on an empty stream would wrap round.
    ASSERT_FALSE(parts.streams[stream].empty());
    for (size_t at : {size_t{0}, parts.streams[stream].size() / 2, parts.streams[stream].size() - 1}) {
      SCOPED_TRACE(testing::Message() << "stream " << stream << " byte " << at);
      Streams p = parts;
      // A change within one byte always alters a CRC-32, so the target checksum catches it.
      p.streams[stream][at] ^= 0x20;
      Bytes target;
      EXPECT_EQ(kPatchMalformed, Apply(source, Join(p), &target));
    }
  }
}

// Keeps the bytes in memory beside the files, so tests can check the output and also that the
// inputs are unchanged.
class TamblorApplyPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    source_ = Random(10000, 21);
    target_ = Edit(source_, 22);
    patch_ = Create(source_, target_);
    ASSERT_TRUE(base::WriteFile(Path("source"), source_));
    ASSERT_TRUE(base::WriteFile(Path("patch"), patch_));
  }

  base::FilePath Path(const char* name) const {
    return dir_.GetPath().AppendASCII(name);
  }
  static Bytes Read(const base::FilePath& path) {
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(path, &contents)) << path.value();
    return Bytes(contents.begin(), contents.end());
  }
  // The names in the folder, so that a left-over temporary file shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    base::FileEnumerator files(dir_.GetPath(), false,
                               base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath p = files.Next(); !p.empty(); p = files.Next())
      names.push_back(p.BaseName().AsUTF8Unsafe());
    std::sort(names.begin(), names.end());
    return names;
  }

  base::ScopedTempDir dir_;
  Bytes source_;
  Bytes target_;
  Bytes patch_;
};

TEST_F(TamblorApplyPathsTest, WritesTheTargetAndReplacesAnOldOne) {
  ASSERT_EQ(kPatchOk, ApplyBsdiffPatchPaths(Path("source"), Path("patch"), Path("target")));
  EXPECT_TRUE(Read(Path("target")) == target_);
  // An existing target is replaced whole, not overwritten in front.
  ASSERT_TRUE(base::WriteFile(Path("target"), Random(50000, 3)));
  ASSERT_EQ(kPatchOk, ApplyBsdiffPatchPaths(Path("source"), Path("patch"), Path("target")));
  // The old file had 50000 bytes and target_ has at most 14000, so a tail left by overwriting in
  // place would show.
  EXPECT_TRUE(Read(Path("target")) == target_);
  EXPECT_EQ((std::vector<std::string>{"patch", "source", "target"}), Names());
}

TEST_F(TamblorApplyPathsTest, FailureKeepsAnExistingTargetAndLeavesNoNewOne) {
  const Bytes old_target = Random(3000, 4);
  Bytes bad_patch = patch_;
  // Streams 7 to 9 are empty, so the patch ends in the target checksum and this flip normally
  // lands in it. The top bit is untouched, so the varint keeps its length.
  bad_patch[bad_patch.size() - 3] ^= 1;
  ASSERT_TRUE(base::WriteFile(Path("bad"), bad_patch));
  ASSERT_TRUE(base::WriteFile(Path("target"), old_target));
  EXPECT_EQ(kPatchMalformed, ApplyBsdiffPatchPaths(Path("source"), Path("bad"), Path("target")));
  EXPECT_TRUE(Read(Path("target")) == old_target);

  EXPECT_EQ(kPatchReadError,
            ApplyBsdiffPatchPaths(Path("missing"), Path("patch"), Path("new")));
  EXPECT_EQ(kPatchMalformed, ApplyBsdiffPatchPaths(Path("source"), Path("bad"), Path("new")));
  // Neither failure may leave a file called new or a temporary one behind.
  EXPECT_EQ((std::vector<std::string>{"bad", "patch", "source", "target"}), Names());
}

TEST_F(TamblorApplyPathsTest, RefusesATargetThatIsTheSourceOrThePatch) {
  // Needed for the sub/.. row: the path goes through a real folder and ends at the source under a
  // different spelling.
  ASSERT_TRUE(base::CreateDirectory(Path("sub")));
#if !defined(_WIN32)
  // A hard link is a second name for the same file, so comparing resolved paths would not notice
  // it.
  ASSERT_EQ(0, link(Path("source").value().c_str(), Path("source-link").value().c_str()));
  ASSERT_TRUE(base::CreateSymbolicLink(Path("patch"), Path("patch-symlink")));
#endif
  const struct {
    const char* source;
    const char* patch;
    base::FilePath target;
  } kCases[] = {
      {"source", "patch", Path("source")},
      {"source", "patch", Path("patch")},
      {"source", "patch", Path("sub").Append(FILE_PATH_LITERAL("..")).AppendASCII("source")},
#if !defined(_WIN32)
      {"source", "patch", Path("source-link")},
      {"source-link", "patch", Path("source")},
      {"source", "patch", Path("patch-symlink")},
#endif
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target.value());
    EXPECT_EQ(kPatchWriteError, ApplyBsdiffPatchPaths(Path(c.source), Path(c.patch), c.target));
    // Checked after each row, because the rows share these files and one overwritten input would
    // spoil the next.
    EXPECT_TRUE(Read(Path("source")) == source_);
    EXPECT_TRUE(Read(Path("patch")) == patch_);
  }
}

#if !defined(_WIN32)
TEST_F(TamblorApplyPathsTest, KeepsTheModeOfAReplacedTargetAndRefusesSpecialFiles) {
  ASSERT_TRUE(base::WriteFile(Path("target"), "old"));
  ASSERT_TRUE(base::SetPosixFilePermissions(Path("target"), 0750));
  ASSERT_EQ(kPatchOk, ApplyBsdiffPatchPaths(Path("source"), Path("patch"), Path("target")));
  int mode = 0;
  ASSERT_TRUE(base::GetPosixFilePermissions(Path("target"), &mode));
  EXPECT_EQ(0750, mode);

  // A pipe or device in the target's place is neither written nor removed.
  ASSERT_EQ(0, mkfifo(Path("fifo").value().c_str(), 0600));
  // A plain open of a pipe for writing waits for a reader, and there is none here, so the test
  // would hang if the refusal came after such an open.
  EXPECT_EQ(kPatchWriteError, ApplyBsdiffPatchPaths(Path("source"), Path("patch"), Path("fifo")));
  struct stat info;
  ASSERT_EQ(0, lstat(Path("fifo").value().c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  // Creating a device node needs root, so other users run the test without this part.
  if (geteuid() == 0) {
    ASSERT_EQ(0, mknod(Path("null").value().c_str(), S_IFCHR | 0666, makedev(1, 3)));
    EXPECT_EQ(kPatchWriteError,
              ApplyBsdiffPatchPaths(Path("source"), Path("patch"), Path("null")));
    ASSERT_EQ(0, lstat(Path("null").value().c_str(), &info));
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
}
#endif

}  // namespace
}  // namespace tamblor
