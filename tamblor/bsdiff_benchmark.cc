// Patch creation and application, and suffix sorting growth.
//
// TAMBLOR_BENCH_OLD and TAMBLOR_BENCH_NEW name a source and target file to
// patch; without them a synthetic pair (random bytes with scattered edits)
// is used. TAMBLOR_BENCH_PATCH, when set, receives the created patch.
//
// Suffix sort against the sort of commit 063801e, both built with the
// default preset. Each case of old and new started together on two pinned
// cores of a shared, loaded 15-core machine (load 11-25), five pairs,
// median (and range) of old time / new time:
//
//   kind       16 MiB              64 MiB
//   random     2.86 (1.91-8.65)    2.34 (1.77-9.55)
//   text       3.80 (2.88-9.85)    3.08 (2.71-3.39)
//   periodic   1.90 (1.54-5.11)    2.40 (2.00-2.69)
//   binary     2.49 (1.75-6.48)    2.81 (2.52-6.02)
//   patch creation (8 MiB pair, CPU time, two pairs): 2.55-2.72
//
// The same on a quiet machine (load 1-2; the second 16 MiB pair and the
// 64 MiB pair at load 2-8), two pairs at 16 MiB and one at 64 MiB:
//
//   kind       16 MiB       64 MiB
//   random     2.07-2.29    2.91
//   text       2.69-2.93    3.56
//   periodic   2.20-2.53    2.68
//   binary     2.29-2.74    3.06
//
// Instructions at 4 MiB (callgrind), old / new: periodic 8.25G / 3.43G,
// binary 1.63G / 0.97G. Peak memory is unchanged: text plus 4n and about
// 3 MiB of process.
//
// Buckets of more than a block (binary input's largest holds near a third of
// its B* suffixes) are presorted on gathered seven-byte keys, so their time
// is now in the gathering and the induction passes, which wait on scattered
// memory. Periodic input spends most of what is left in the first doubling
// round, whose budget goes on groups whose keys stay all equal at each
// deeper offset; later rounds tell such groups' keys from the links of the
// round before.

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
