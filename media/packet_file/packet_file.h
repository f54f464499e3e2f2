#ifndef MEDIA_PACKET_FILE_PACKET_FILE_H_
#define MEDIA_PACKET_FILE_PACKET_FILE_H_

// The packet file: a media file and, beside it as <file>.index, the text
// index of its packets (written by media/base/test/data/make_playback_media.sh
// and media/gpu/test/data/make_decode_streams.sh). Not a container parser:
// the index says where each packet's payload lies in the file, and the
// file's own bytes are never interpreted. The index is lines of
// comma-separated fields:
//
//   #duration,<container duration in us>
//   #stream,<index>,<video|audio>,<codec>,<width|rate>,<height|channels>,<extradata hex>
//   <stream>,<pts us>,<dts us>,<duration us>,<offset>,<size>,<key 0|1>
//
// The first line is the #duration line, once; stream lines number the
// streams 0, 1, ... in order, each before the first packet of it; empty
// lines are skipped, and a line may end in "\r".
//
// Decisions (each failure is a PacketFileError naming the file, the line
// and the reason; nothing here aborts or throws):
//  - Numbers are decimal integers, the whole field (no sign on offsets,
//    sizes and the key, no spaces, no hex); timestamps take the whole
//    64-bit range, durations are not negative.
//  - A video stream is vp9 or h264, of 1 to 16384 pixels each way; an audio
//    stream is opus or aac at 1 to 384000 Hz with 1 or 2 channels (what the
//    decoder configurations made of them can say). Extradata is an even
//    count of hex digits.
//  - Every packet lies inside the media file; no two packets share a byte
//    (empty packets share none); each stream's decode timestamps rise
//    strictly from packet to packet.
//  - The index may be 64 MiB and the media file 1 GiB at most.
//
// Example:
//   base::expected<PacketFile, PacketFileError> file = ReadPacketFile(path);
//   if (!file.has_value())
//     return Fail(file.error().ToString());   // "x.ivf.index line 4: ..."
//   for (const PacketIndex::Packet& p : file->index.packets)
//     Use(file->Payload(p));

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/span.h"
#include "base/types/expected.h"

namespace media {

struct PacketIndex {
  enum class Type { kVideo, kAudio };
  struct Stream {
    Type type = Type::kVideo;
    std::string codec;
    // Width and height of a video stream; sample rate and channel count of
    // an audio stream.
    int width_or_rate = 0;
    int height_or_channels = 0;
    std::vector<uint8_t> extradata;
  };
  struct Packet {
    size_t stream = 0;
    int64_t pts_us = 0;
    int64_t dts_us = 0;
    int64_t duration_us = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    bool key = false;
    // Where the packet is in the index (1-based), for messages.
    int line = 0;
  };

  int64_t duration_us = 0;
  std::vector<Stream> streams;
  // In index order (interleaved over the streams).
  std::vector<Packet> packets;

  // The number of the first stream of `type`, if there is one.
  std::optional<size_t> FirstStreamOf(Type type) const;
};

struct PacketFileError {
  // The file the reason is about (the index, or the media file).
  std::string file;
  // The index line (1-based), or 0 when the reason is about no one line.
  int line = 0;
  std::string reason;

  // "<file> line <n>: <reason>", or "<file>: <reason>".
  std::string ToString() const;
  friend bool operator==(const PacketFileError&, const PacketFileError&) = default;
};

inline constexpr size_t kMaxPacketIndexBytes = size_t{64} << 20;
inline constexpr size_t kMaxPacketMediaBytes = size_t{1} << 30;

// Reads the index text `text` of a media file of `media_size` bytes;
// `index_name` names the index in errors.
base::expected<PacketIndex, PacketFileError> ParsePacketIndex(std::string_view text,
                                                              uint64_t media_size,
                                                              const std::string& index_name);

struct PacketFile {
  std::string path;
  std::vector<uint8_t> bytes;
  PacketIndex index;

  // The payload of `packet`, one of `index.packets`.
  base::span<const uint8_t> Payload(const PacketIndex::Packet& packet) const;
};

// Reads the media file at `path` (UTF-8) and its index at `path` + ".index".
base::expected<PacketFile, PacketFileError> ReadPacketFile(const std::string& path);

}  // namespace media

#endif  // MEDIA_PACKET_FILE_PACKET_FILE_H_
