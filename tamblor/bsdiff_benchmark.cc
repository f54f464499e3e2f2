// Patch creation and application, and suffix sorting growth.
//
// TAMBLOR_BENCH_OLD and TAMBLOR_BENCH_NEW name a source and target file to
// patch; without them a synthetic pair (random bytes with scattered edits)
// is used. TAMBLOR_BENCH_PATCH, when set, receives the created patch.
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

// Kinds: 0 random, 1 text, 2 periodic with breaks, 3 binary.
void BM_SuffixSort(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  Bytes text;
  switch (state.range(1)) {
    case 0:
      text = RandomBytes(size, 5);
      break;
    case 1:
      text = TextBytes(size);
      break;
    case 3:
      text = BinaryBytes(size, 7);
      break;
    default:
      text = TextBytes(size);
      for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<uint8_t>("abcab"[i % 5]);
      for (size_t i = 0; i < size; i += 1 << 16)
        text[i] = 'z';
  }
  PagedIntArray sa;
  sa.Allocate(size + 1);
  for (auto _ : state) {
    SuffixSort(text.data(), PagedIntCursor(&sa, 0), static_cast<int32_t>(size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SuffixSort)
    ->ArgsProduct({{1, 4, 16, 64}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace tamblor
