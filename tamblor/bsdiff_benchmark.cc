// Patch creation and application, and suffix sorting growth.
//
// TAMBLOR_BENCH_OLD and TAMBLOR_BENCH_NEW name a source and target file to
// patch; without them a synthetic pair (random bytes with scattered edits)
// is used. TAMBLOR_BENCH_PATCH, when set, receives the created patch.
// TAMBLOR_BENCH_BINARY names the real binary of the suffix sort's kind 6
// (else a large system library, repeated to the size).
//
// Figures of this round, default preset, on a shared 15-core machine under
// load 20-44 (other builds), runs alternating where two are compared:
//
// CRC-32, 8 MiB: 11.0 GB/s folded with carry-less multiply against 1.85 GB/s
// for the eight-table loop it replaced (BM_Crc32 / BM_Crc32Tables, same run,
// twice): 5.9x.
//
// Apply in memory (BM_ApplyPatch, the 8 MiB synthetic pair): 353-397 MB/s,
// from 249-259 MB/s with the table CRC (two alternating runs each). Short
// of 1 GB/s, and not for the CRC: a target above 5 MiB is a file block of
// the heap-or-file allocator, a mapped temporary file, and the first touch
// of its 8 MiB of new pages is most of the time. Measured apart (a C
// program, 20 rounds): an 8 MiB shared mapping of a file in /tmp (ext4)
// costs 17.1 ms to touch and 3.3 ms to release; in /dev/shm 11.5 and 2.1 ms;
// new heap pages 8.6 ms; populating the mapping ahead (MAP_POPULATE,
// MADV_POPULATE_WRITE) or preallocating the file saves nothing. With the
// heap limit raised so that the target stays on the heap (an experiment,
// not kept), apply runs at 2.99 GB/s, the freed block's pages being reused.
//
// Longest-match search carrying the common prefixes of its bounds (a step
// compares only bytes after the shorter of the two, 64 bytes a step with
// AVX2), against the search that compared every suffix from its first byte
// with memcmp; patches identical byte for byte (cmp) on a 110 MB compiler
// library pair (two releases) and on two 8 MB sanitizer runtimes. Creation
// on the 110 MB pair, one run each, alternating with xdelta3 -9 (under
// /usr/bin/time -v, load 20-30): before 196.7 s wall (151.2 s CPU), now
// 142.5 s (135.4 s CPU): 0.72 wall, 0.90 CPU; xdelta3 -9 beside them 80.6 s
// and 60.2 s wall (62.7 and 58.0 s user), so creation is still 2.3-2.4x
// xdelta3 (target 1.3x not met: the suffix sort and the scan's one search
// per target byte outside matches remain). Peak memory 735 MB against
// 254 MB. On the 8 MB pair, whose matches are shorter, it is no gain: 5.1-5.3
// s CPU a creation against 4.7-5.1 s before (two alternating runs each, same
// load). The skip alone spares only 11-15% of the bytes
// compared there: the step's first 16 bytes are compared whatever the
// bounds tell, or each step's load waits for the last step's comparison
// (which made a first version 1.6x slower).
//
// Suffix sort against a reference sorter written here (textbook SA-IS, the
// order checked entry for entry up to 16 MiB), time ours / reference, one
// run each at load 20-30:
//
//   kind             1 MiB   4 MiB   16 MiB   64 MiB
//   random           0.38    0.14    0.15     0.08
//   long repeats     0.36    0.40    0.29     0.22
//   all zeros        0.29    0.16    0.37     0.14
//   real binary      0.45    0.34    0.24     0.20
//
// (Long repeats: a random 256 KiB block over and over, a byte changed per
// MiB; the real binary: the start of a 117 MB compiler library.) The sort
// leads the reference on every input, so it was left as it is.
//
// Suffix sort against the sort of commit 063801e, both built with the
// default preset. Each case of old and new started together on two pinned
// cores of a shared, loaded 15-core machine (load 16-20), median (and range)
// of old CPU time / new CPU time, five pairs at 16 MiB and two at 64 MiB,
// before periodic groups were ordered at once (figures since below):
//
//   kind       16 MiB              64 MiB
//   random     4.02 (3.84-4.14)    3.95 (3.75-4.15)
//   text       3.62 (3.35-3.64)    3.24 (3.23-3.25)
//   periodic   2.23 (1.98-2.46)    2.50 (2.44-2.57)
//   binary     2.61 (2.36-2.88)    4.18 (3.78-4.57)
//
//   patch creation (8 MiB pair, two pairs): 3.98 (3.63-4.32)
//
// Wall-time ratios of the same runs differ by at most 0.1, except periodic
// at 64 MiB (2.12). Hashes of the whole suffix arrays of the four kinds at
// 4, 16 and 64 MiB match the old sort's. Peak memory is unchanged: text plus
// 4n and about 3.5 MiB of process (331.6 MB against 331.5 MB for random
// input at 64 MiB).
//
// Against the sort before the last changes (same conditions, three pairs
// at 16 MiB): random 1.43, binary 1.13, periodic 1.08, text 0.98. Random
// input gained most from the short keys of the B* substrings, placed beside
// them in bucket order while the text is read in order: its buckets are
// small, and sorting them had read positions and text at random. Binary
// input's largest buckets are sorted first with all of the free middle,
// then the others on short keys.
//
// Periodic input's rank sort spent two thirds of its time on groups whose
// keys stayed equal at each deeper offset, round after round: the members
// of each lie one period of the whole text apart. Such a group, when the
// ranks repeat at that period from its first member through the one before
// its last, is now ordered at once (ascending or descending by position, as
// the ranks where the repeat ends tell), from stretches of repeating ranks
// found by one scan per period, kept in fixed arrays. Against the sort
// before it (pinned pairs as above, load 8, three at 16 MiB): periodic 1.88
// (1.85-1.92); the others unchanged within noise, callgrind counting 0.5%
// more instructions for text and 0.4% for binary input at 4 MiB (46% fewer
// for periodic). Against the sort of 063801e, load 8, five pairs at 16 MiB:
// random 3.86 (3.42-3.97), text 3.04 (2.98-3.50), periodic 3.54
// (2.84-3.96), binary 2.68 (2.47-3.35); periodic at 64 MiB 3.84
// (3.81-3.87, two pairs). Hashes of the whole suffix arrays of the four
// kinds at 4 and 16 MiB, and of periodic input at 64 MiB, match the old
// sort's; peak memory is unchanged (86.9 MB at 16 MiB).
//
// The induction passes waited on text bytes they read at random for every
// entry, also for those whose preceding suffix the pass does not induce.
// Each entry written now tells by its sign the type of the suffix before
// it, read while that suffix's bytes are at hand, so a pass reads the text
// only for the entries it induces from. Against the sort before it (pinned
// pairs started together, both core orders, load 2-2.5, ten pairs at 16
// MiB): binary 1.13 (0.92-1.19), random 1.00 (0.88-1.28); callgrind counts
// 1.4% fewer instructions for binary and 0.4% fewer for random input at 4
// MiB. Against the sort of 063801e (same conditions, load 1.5-2.5, five or
// eight pairs at 16 MiB): binary 2.72 (2.47-2.91), random 3.55
// (2.92-4.23), text 3.29 (2.87-3.33), periodic 3.81 (3.68-3.82); binary
// at 64 MiB 3.59 (3.54-3.63, two pairs). Under load 7 (other builds) binary
// at 16 MiB was 2.40 (2.10-2.69, seven pairs). Hashes of the whole suffix
// arrays of the four kinds at 4 and 16 MiB match the sort's before; memory
// is unchanged (no new storage).
//
// Tried before for periodic input and dropped: stopping the deepening after
// keys that stay equal, passing over offsets that this round's links tell,
// fetching the links of sixteen groups together and a smaller or larger
// budget (more rounds, or no change). The induction passes wait on the text
// bytes they read at random; handling the induced entry without a branch
// and fetching the scattered destinations of the rank and position writes
// ahead made them slower.

#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"
#include "tamblor/bsdiff.h"
#include "tamblor/suffix_array.h"

namespace tamblor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes)
    b = static_cast<uint8_t>(rng());
  return bytes;
}

Bytes TextBytes(size_t size) {
  std::mt19937 rng(3);
  static const char* kWords[] = {"patch ", "source ", "target ", "suffix ", "array ",
                                 "sort ",  "stream ", "copy ",   "extra ",  "seek\n"};
  Bytes bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    const char* word = kWords[rng() % 10];
    bytes.insert(bytes.end(), word, word + strlen(word));
  }
  bytes.resize(size);
  return bytes;
}

Bytes Edited(Bytes bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < bytes.size() / 4096; ++i) {
    const size_t at = rng() % bytes.size();
    bytes[at] = static_cast<uint8_t>(bytes[at] + 1);
    if (i % 16 == 0) {
      const Bytes insert = RandomBytes(64, static_cast<uint32_t>(i));
      bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), insert.begin(), insert.end());
    }
  }
  return bytes;
}

const std::pair<Bytes, Bytes>& Pair() {
  static const std::pair<Bytes, Bytes>* pair = [] {
    auto* p = new std::pair<Bytes, Bytes>();
    const char* old_path = getenv("TAMBLOR_BENCH_OLD");
    const char* new_path = getenv("TAMBLOR_BENCH_NEW");
    if (old_path && new_path) {
      std::string a;
      std::string b;
      base::ReadFileToString(base::FilePath(old_path), &a);
      base::ReadFileToString(base::FilePath(new_path), &b);
      p->first.assign(a.begin(), a.end());
      p->second.assign(b.begin(), b.end());
    } else {
      p->first = RandomBytes(8 << 20, 1);
      p->second = Edited(p->first, 2);
    }
    return p;
  }();
  return *pair;
}

void BM_CreatePatch(benchmark::State& state) {
  const auto& [source, target] = Pair();
  size_t patch_size = 0;
  for (auto _ : state) {
    ByteSink patch;
    if (CreateBsdiffPatch(ByteSource(source.data(), source.size()),
                          ByteSource(target.data(), target.size()), &patch) != kPatchOk) {
      state.SkipWithError("create failed");
    }
    patch_size = patch.length();
  }
  state.counters["patch_bytes"] = static_cast<double>(patch_size);
  if (const char* out = getenv("TAMBLOR_BENCH_PATCH")) {
    ByteSink patch;
    CreateBsdiffPatch(ByteSource(source.data(), source.size()),
                      ByteSource(target.data(), target.size()), &patch);
    base::WriteFile(base::FilePath(out), base::span<const uint8_t>(patch.data(), patch.length()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * target.size()));
}
BENCHMARK(BM_CreatePatch)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ApplyPatch(benchmark::State& state) {
  const auto& [source, target] = Pair();
  ByteSink patch;
  CreateBsdiffPatch(ByteSource(source.data(), source.size()),
                    ByteSource(target.data(), target.size()), &patch);
  ByteSource patch_source;
  patch_source.InitFromSink(patch);
  for (auto _ : state) {
    ByteSink out;
    if (ApplyBsdiffPatch(ByteSource(source.data(), source.size()), patch_source, &out) != kPatchOk)
      state.SkipWithError("apply failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * target.size()));
}
BENCHMARK(BM_ApplyPatch)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
  const Bytes bytes = RandomBytes(static_cast<size_t>(state.range(0)), 9);
  for (auto _ : state)
    benchmark::DoNotOptimize(Crc32(bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32)->Arg(4 << 10)->Arg(8 << 20);

// The lookup tables alone, eight bytes a step: what the folding replaced.
void BM_Crc32Tables(benchmark::State& state) {
  const Bytes bytes = RandomBytes(static_cast<size_t>(state.range(0)), 9);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        seven_zip::internal::CrcUpdateWithTables(seven_zip::kCrcInitValue, bytes.data(), bytes.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32Tables)->Arg(4 << 10)->Arg(8 << 20);

// Binary-like bytes: little-endian records of small counters, offsets and
// zero padding, with some random words.
Bytes BinaryBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  uint32_t counter = 0;
  for (size_t i = 0; i < size; i += 16) {
    uint32_t words[4] = {counter++, static_cast<uint32_t>(i) & 0xFFFF0,
                         rng() % 8 == 0 ? static_cast<uint32_t>(rng()) : 0u, 0x8B48u};
    for (size_t k = 0; k < 16 && i + k < size; ++k)
      bytes[i + k] = static_cast<uint8_t>(words[k / 4] >> (8 * (k % 4)));
  }
  return bytes;
}

// A real binary's first |size| bytes (TAMBLOR_BENCH_BINARY, else a large
// system library), repeated when it is shorter; empty when there is none.
Bytes RealBinary(size_t size) {
  const char* path = getenv("TAMBLOR_BENCH_BINARY");
  std::string contents;
  if (!base::ReadFileToString(
          base::FilePath(path ? path : "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1"), &contents) ||
      contents.empty()) {
    return Bytes();
  }
  Bytes bytes(size);
  for (size_t i = 0; i < size; i += contents.size())
    memcpy(bytes.data() + i, contents.data(), std::min(contents.size(), size - i));
  return bytes;
}

// Kinds: 0 random, 1 text, 2 periodic with breaks, 3 binary-like, 4 long
// repeats (a random 256 KiB block over and over, one byte changed per MiB),
// 5 all zeros, 6 a real binary.
Bytes SortInput(size_t size, int64_t kind) {
  Bytes text;
  switch (kind) {
    case 0:
      return RandomBytes(size, 5);
    case 1:
      return TextBytes(size);
    case 3:
      return BinaryBytes(size, 7);
    case 4: {
      const Bytes block = RandomBytes(256 << 10, 11);
      text.resize(size);
      for (size_t i = 0; i < size; ++i)
        text[i] = block[i % block.size()];
      for (size_t i = 12345; i < size; i += 1 << 20)
        text[i] = static_cast<uint8_t>(text[i] + 1);
      return text;
    }
    case 5:
      return Bytes(size, 0);
    case 6:
      return RealBinary(size);
    default:
      text.resize(size);
      for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<uint8_t>("abcab"[i % 5]);
      for (size_t i = 0; i < size; i += 1 << 16)
        text[i] = 'z';
      return text;
  }
}

// The reference sorter: textbook induced sorting (SA-IS) over a text that
// ends in a unique smallest sentinel, recursing on the names of the LMS
// substrings. Plain and unoptimised; its order is checked against ours.
template <typename T>
void ReferenceSais(const T* s, int32_t* sa, int32_t n, int32_t k) {
  std::vector<uint8_t> stype(static_cast<size_t>(n));
  stype[n - 1] = 1;
  for (int32_t i = n - 2; i >= 0; --i)
    stype[i] = s[i] < s[i + 1] || (s[i] == s[i + 1] && stype[i + 1]);
  auto lms = [&](int32_t i) { return i > 0 && stype[i] && !stype[i - 1]; };
  std::vector<int32_t> bucket(static_cast<size_t>(k));
  auto buckets = [&](bool ends) {
    std::fill(bucket.begin(), bucket.end(), 0);
    for (int32_t i = 0; i < n; ++i)
      ++bucket[s[i]];
    int32_t sum = 0;
    for (int32_t c = 0; c < k; ++c) {
      sum += bucket[c];
      bucket[c] = ends ? sum : sum - bucket[c];
    }
  };
  auto induce = [&] {
    buckets(false);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = sa[i] - 1;
      if (sa[i] > 0 && !stype[j])
        sa[bucket[s[j]]++] = j;
    }
    buckets(true);
    for (int32_t i = n - 1; i >= 0; --i) {
      const int32_t j = sa[i] - 1;
      if (sa[i] > 0 && stype[j])
        sa[--bucket[s[j]]] = j;
    }
  };
  buckets(true);
  std::fill(sa, sa + n, -1);
  for (int32_t i = 1; i < n; ++i) {
    if (lms(i))
      sa[--bucket[s[i]]] = i;
  }
  induce();
  int32_t n1 = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (lms(sa[i]))
      sa[n1++] = sa[i];
  }
  std::fill(sa + n1, sa + n, -1);
  int32_t names = 0;
  int32_t previous = -1;
  for (int32_t i = 0; i < n1; ++i) {
    const int32_t position = sa[i];
    bool differs = false;
    for (int32_t d = 0; d < n; ++d) {
      if (previous == -1 || s[position + d] != s[previous + d] ||
          stype[position + d] != stype[previous + d]) {
        differs = true;
        break;
      }
      if (d > 0 && (lms(position + d) || lms(previous + d)))
        break;
    }
    if (differs) {
      ++names;
      previous = position;
    }
    sa[n1 + position / 2] = names - 1;
  }
  for (int32_t i = n - 1, j = n - 1; i >= n1; --i) {
    if (sa[i] >= 0)
      sa[j--] = sa[i];
  }
  int32_t* s1 = sa + n - n1;
  if (names < n1) {
    ReferenceSais(s1, sa, n1, names);
  } else {
    for (int32_t i = 0; i < n1; ++i)
      sa[s1[i]] = i;
  }
  buckets(true);
  for (int32_t i = 1, j = 0; i < n; ++i) {
    if (lms(i))
      s1[j++] = i;
  }
  for (int32_t i = 0; i < n1; ++i)
    sa[i] = s1[sa[i]];
  std::fill(sa + n1, sa + n, -1);
  for (int32_t i = n1 - 1; i >= 0; --i) {
    const int32_t j = sa[i];
    sa[i] = -1;
    sa[--bucket[s[j]]] = j;
  }
  induce();
}

// The suffixes of |text| in order (the sentinel's dropped).
std::vector<int32_t> ReferenceSuffixArray(const Bytes& text) {
  const int32_t n = static_cast<int32_t>(text.size()) + 1;
  std::vector<int32_t> s(static_cast<size_t>(n));
  for (size_t i = 0; i < text.size(); ++i)
    s[i] = text[i] + 1;
  s[text.size()] = 0;
  std::vector<int32_t> sa(static_cast<size_t>(n));
  ReferenceSais(s.data(), sa.data(), n, 257);
  sa.erase(sa.begin());
  return sa;
}

// The input of a sort benchmark (size in MiB, kind); empty, with the
// benchmark skipped, when there is none.
Bytes SortInputOf(benchmark::State& state) {
  Bytes text = SortInput(static_cast<size_t>(state.range(0)) << 20, state.range(1));
  if (text.empty())
    state.SkipWithError("no real binary to read");
  return text;
}

void BM_SuffixSort(benchmark::State& state) {
  const Bytes text = SortInputOf(state);
  if (text.empty())
    return;
  const size_t size = text.size();
  PagedIntArray sa;
  sa.Allocate(size + 1);
  for (auto _ : state) {
    SuffixSort(text.data(), PagedIntCursor(&sa, 0), static_cast<int32_t>(size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  if (size <= (16u << 20)) {
    const std::vector<int32_t> expected = ReferenceSuffixArray(text);
    for (size_t i = 0; i < size; ++i) {
      if (sa[i + 1] != expected[i]) {
        state.SkipWithError("order differs from the reference sorter");
        break;
      }
    }
  }
}
BENCHMARK(BM_SuffixSort)
    ->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReferenceSuffixSort(benchmark::State& state) {
  const Bytes text = SortInputOf(state);
  if (text.empty())
    return;
  const size_t size = text.size();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReferenceSuffixArray(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReferenceSuffixSort)
    ->ArgsProduct({{1, 4, 16, 64}, {0, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace tamblor
