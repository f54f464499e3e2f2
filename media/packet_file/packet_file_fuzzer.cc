// Reads arbitrary bytes as the packet index of a 1 MiB media file. An index
// that is read must hold what the reader promises (streams before their
// packets, every packet inside the file, no shared bytes, rising decode
// times); one that is not must say where and why.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "media/packet_file/packet_file.h"

namespace {

constexpr uint64_t kMediaSize = uint64_t{1} << 20;

void CheckIndex(const media::PacketIndex& index) {
  CHECK_GE(index.duration_us, 0);
  std::vector<std::optional<int64_t>> last_dts(index.streams.size());
  std::vector<const media::PacketIndex::Packet*> by_offset;
  for (const media::PacketIndex::Packet& p : index.packets) {
    CHECK_LT(p.stream, index.streams.size());
    CHECK_LE(p.offset, kMediaSize);
    CHECK_LE(p.size, kMediaSize - p.offset);
    CHECK_GE(p.duration_us, 0);
    if (last_dts[p.stream]) {
      CHECK_GT(p.dts_us, *last_dts[p.stream]);
    }
    last_dts[p.stream] = p.dts_us;
    if (p.size)
      by_offset.push_back(&p);
  }
  std::sort(by_offset.begin(), by_offset.end(),
            [](const auto* a, const auto* b) { return a->offset < b->offset; });
  for (size_t i = 1; i < by_offset.size(); ++i)
    CHECK_GE(by_offset[i]->offset, by_offset[i - 1]->offset + by_offset[i - 1]->size);
  for (const media::PacketIndex::Stream& s : index.streams) {
    CHECK(s.codec == "vp9" || s.codec == "h264" || s.codec == "opus" || s.codec == "aac");
    CHECK_GE(s.width_or_rate, 1);
    CHECK_GE(s.height_or_channels, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto index = media::ParsePacketIndex(text, kMediaSize, "fuzz.index");
  if (index.has_value()) {
    CheckIndex(index.value());
    return 0;
  }
  const media::PacketFileError& error = index.error();
  CHECK_EQ(error.file, "fuzz.index");
  CHECK(!error.reason.empty());
  CHECK_GE(error.line, 0);
  const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
  CHECK_LE(error.line, lines);
  return 0;
}
