// Extraction of a 100 MB solid LZMA2 install archive beside the system's 7z
// program on one thread. Each extraction runs in a child process, so that
// both report their own peak resident memory; the time is the child's wall
// time.
//
// This round (default preset, load 20-30 on a shared 15-core machine, four
// repetitions of each in one run): ours 3.18 s (3.11-3.46), 7zz x -mmt1
// 1.89 s (1.80-1.93): 1.68x; peak resident memory 108.9 MB against 37.6 MB
// (2.9x). Where our time goes (one run timed inside the reader, not kept):
// decoding the solid block into its mapped temporary file 1.84 s (62%, the
// decoder of lzma-dev's LzmaDec.c in C plus the first touch of 100 MB of
// mapped pages), flushing each finished file's buffers to disk 0.92 s (31%,
// about 6 ms for each of the 150 files; the per-file flush stays, the peer
// does none), copying the entries out of the block 0.18 s, CRC-32 0.01 s
// (folded since this round), creating and mapping the outputs 0.03 s. The
// memory is the block's temporary mapping: all 100 MB of it are resident
// while it is decoded and copied from; the peer streams through its 16 MiB
// dictionary. Within 1.1x would need the block decoded straight into the
// outputs (entry by entry, the dictionary kept) and the flushes overlapped
// with decoding; neither was done this round.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/lzma_util.h"

extern char** environ;

namespace {

constexpr size_t kTotalBytes = 100u << 20;

// A payload like an installed program's: text, tables and code-like bytes
// that compress well, with a share of incompressible data.
void WritePayload(const base::FilePath& root) {
  std::mt19937 rng(7);
  size_t written = 0;
  for (int file = 0; written < kTotalBytes; ++file) {
    std::string data;
    const size_t size = 1u << (16 + file % 6);
    data.reserve(size);
    const int kind = file % 4;
    while (data.size() < size) {
      if (kind == 0) {
        data += "entry " + std::to_string(rng() % 100000) + " of table " +
                std::to_string(file) + ": value " + std::to_string(rng() % 977) + "\n";
      } else if (kind == 1 || kind == 2) {
        const uint32_t word = rng();
        data.push_back(static_cast<char>(word % 7 == 0 ? 0xE8 : word % 64));
        if (word % 11 == 0) data.append(std::string(4 + word % 12, static_cast<char>(word >> 8)));
      } else {
        data.push_back(static_cast<char>(rng()));
      }
    }
    data.resize(size);
    CHECK(base::WriteFile(root.Append("f" + std::to_string(file) + ".bin"), data));
    written += size;
  }
}

struct Fixture {
  base::ScopedTempDir dir;
  base::FilePath archive;
  std::string seven_zip;
};

Fixture* GetFixture() {
  static Fixture* fixture = [] {
    auto* f = new Fixture;
    CHECK(f->dir.CreateUniqueTempDir());
    const base::FilePath payload = f->dir.GetPath().Append("payload");
    CHECK(base::CreateDirectory(payload));
    WritePayload(payload);
    for (const char* candidate : {"/usr/bin/7zz", "/usr/bin/7z"}) {
      if (base::PathExists(base::FilePath(candidate))) {
        f->seven_zip = candidate;
        break;
      }
    }
    CHECK(!f->seven_zip.empty()) << "the 7z program (Debian package 7zip) is missing";
    f->archive = f->dir.GetPath().Append("payload.7z");
    const std::string command = "cd '" + payload.value() + "' && '" + f->seven_zip +
                                "' a -bd -y -m0=LZMA2 -ms=on -mmt=on '" + f->archive.value() +
                                "' . >/dev/null";
    CHECK_EQ(0, system(command.c_str()));
    return f;
  }();
  return fixture;
}

// Waits for `pid` and reports its time and peak memory.
void Finish(benchmark::State& state, pid_t pid, std::chrono::steady_clock::time_point start) {
  int status = 0;
  struct rusage usage = {};
  CHECK_EQ(pid, wait4(pid, &status, 0, &usage));
  const auto end = std::chrono::steady_clock::now();
  CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExtractInstallArchive(benchmark::State& state) {
  Fixture* f = GetFixture();
  for (auto _ : state) {
    const base::FilePath out = f->dir.GetPath().Append("ours");
    CHECK(base::DeletePathRecursively(out));
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      _exit(installer::ExtractInstallArchive(f->archive, out, nullptr) ==
                    installer::UNPACK_NO_ERROR
                ? 0
                : 1);
    }
    Finish(state, pid, start);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}
BENCHMARK(BM_ExtractInstallArchive)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SevenZipExtract(benchmark::State& state) {
  Fixture* f = GetFixture();
  for (auto _ : state) {
    const base::FilePath out = f->dir.GetPath().Append("peer");
    CHECK(base::DeletePathRecursively(out));
    const std::string out_switch = "-o" + out.value();
    const char* argv[] = {f->seven_zip.c_str(), "x", "-bd", "-y", "-mmt1", out_switch.c_str(),
                          f->archive.value().c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    CHECK_EQ(0, posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv),
                            environ));
    posix_spawn_file_actions_destroy(&actions);
    Finish(state, pid, start);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}
BENCHMARK(BM_SevenZipExtract)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
