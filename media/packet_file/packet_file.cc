/*
 * Loads a media file with its text index and refuses the pair unless the index fits the file.
 * ReadPacketFile reads both files under their size limits and hands the text to ParsePacketIndex,
 * which feeds it line by line to an IndexReader. The reader checks each line against the state
 * left by earlier ones: the duration seen, the streams named so far and the last decode time of
 * each stream. Overlaps between packets are checked once the last line is in. The first failure
 * ends the work and comes back as a PacketFileError.
 */
#include "media/packet_file/packet_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"

namespace media {

namespace {

constexpr int kMaxVideoSide = 16384;
constexpr int kMaxSampleRate = 384000;

// The comma-separated fields of `line`, as views into it.
std::vector<std::string_view> Fields(std::string_view line) {
  // There is at least one field, even for an empty line, so callers may read element 0 without a
  // check. Empty fields are kept: "a,,b" gives three, and a trailing comma adds an empty last one,
  // which is how a stream line without extradata still has its 7 fields. The views are valid only
  // while the index text lives.
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos)
      return fields;
    line.remove_prefix(comma + 1);
  }
}

// The whole of `text` as a decimal integer of T, or nothing.
template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() == '+')
    return std::nullopt;
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  // A value too large for T sets ec, and trailing characters leave ptr short of the end, so "12x"
  // is refused rather than read as 12. A minus sign is accepted for signed T only.
  if (r.ec != std::errc() || r.ptr != end)
    return std::nullopt;
  return value;
}

// Empty text gives an empty vector, not a failure, so extradata may be left out.
std::optional<std::vector<uint8_t>> Hex(std::string_view text) {
  if (text.size() % 2)
    return std::nullopt;
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* first = text.data() + 2 * i;
    const std::from_chars_result r = std::from_chars(first, first + 2, bytes[i], 16);
    // The pointer check matters as well as the error code: for "4g" the parse succeeds with 4 but
    // stops after one digit.
    if (r.ec != std::errc() || r.ptr != first + 2)
      return std::nullopt;
  }
  return bytes;
}

// Makes a field fit for a one-line message: at most 40 characters are shown, and bytes outside
// printable ASCII become '?'.
std::string Quoted(std::string_view field) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (const char c : field.substr(0, kShown))
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (field.size() > kShown)
    out += "...";
  return out + "\"";
}

// Reads the index line by line; each Read* gives the reason a line is not
// taken, or nothing.
class IndexReader {
 public:
  explicit IndexReader(uint64_t media_size) : media_size_(media_size) {}

  std::optional<std::string> ReadLine(std::string_view line, int number) {
    const std::vector<std::string_view> f = Fields(line);
    // Until the duration has been read, any other line is refused, so streams and packets can't
    // come before it.
    if (!have_duration_) {
      if (f[0] != "#duration")
        return "not the #duration,<us> line that starts an index";
      return ReadDuration(f);
    }
    if (f[0] == "#duration")
      return "a second #duration line";
    if (f[0] == "#stream")
      return ReadStream(f);
    if (!f[0].empty() && f[0].front() == '#')
      return "an unknown header " + Quoted(f[0]);
    return ReadPacket(f, number);
  }

  // Why the packets, once all read, cannot be taken: two that share bytes.
  std::optional<PacketFileError> CheckOverlaps(const std::string& index_name) const {
    // Empty packets are left out since they hold no bytes to share. The pointers go into
    // index_.packets, which must not grow while they are in use.
    std::vector<const PacketIndex::Packet*> by_offset;
    for (const PacketIndex::Packet& p : index_.packets) {
      if (p.size)
        by_offset.push_back(&p);
    }
    std::sort(by_offset.begin(), by_offset.end(), [](const auto* a, const auto* b) {
      return a->offset != b->offset ? a->offset < b->offset : a->line < b->line;
    });
    // Comparing neighbours is enough: if a packet reaches into any later one, it also reaches into
    // the next, whose offset is no greater. With 10 bytes at 0, a packet at 8 overlaps and one at
    // 10 does not. The sum can't overflow, because ReadPacket has bounded each packet by the media
    // size.
    for (size_t i = 1; i < by_offset.size(); ++i) {
      const PacketIndex::Packet* before = by_offset[i - 1];
      const PacketIndex::Packet* after = by_offset[i];
      if (after->offset < before->offset + before->size) {
        // Order by offset may differ from order in the index, so the two are put back in line
        // order and the error is placed at the later line.
        const auto [first, second] = std::minmax(before, after, [](const auto* a, const auto* b) {
          return a->line < b->line;
        });
        return PacketFileError{index_name, second->line,
                               "its packet shares bytes with the packet of line " +
                                   std::to_string(first->line)};
      }
    }
    return std::nullopt;
  }

  bool have_duration() const { return have_duration_; }
  PacketIndex& index() { return index_; }

 private:
  std::optional<std::string> ReadDuration(const std::vector<std::string_view>& f) {
    const std::optional<int64_t> us = f.size() == 2 ? Number<int64_t>(f[1]) : std::nullopt;
    if (!us)
      return "not #duration,<us>";
    if (*us < 0)
      return "a negative duration";
    index_.duration_us = *us;
    have_duration_ = true;
    return std::nullopt;
  }

  std::optional<std::string> ReadStream(const std::vector<std::string_view>& f) {
    if (f.size() != 7)
      return "not #stream,index,type,codec,width_or_rate,height_or_channels,extradata";
    const std::optional<size_t> number = Number<size_t>(f[1]);
    if (!number)
      return "a stream number " + Quoted(f[1]);
    // Numbers must run on without gaps or repeats, since a stream's number is also its position in
    // the vector.
    if (*number != index_.streams.size()) {
      return "stream " + std::string(f[1]) + " where stream " +
             std::to_string(index_.streams.size()) + " comes next";
    }
    PacketIndex::Stream stream;
    if (f[2] == "video") {
      stream.type = PacketIndex::Type::kVideo;
      if (f[3] != "vp9" && f[3] != "h264")
        return "a video stream of " + Quoted(f[3]) + " (vp9 or h264)";
    } else if (f[2] == "audio") {
      stream.type = PacketIndex::Type::kAudio;
      if (f[3] != "opus" && f[3] != "aac")
        return "an audio stream of " + Quoted(f[3]) + " (opus or aac)";
    } else {
      return "a stream of type " + Quoted(f[2]) + " (video or audio)";
    }
    stream.codec = std::string(f[3]);
    const std::optional<int> a = Number<int>(f[4]);
    const std::optional<int> b = Number<int>(f[5]);
    if (!a || !b)
      return "not the numbers of a stream: " + Quoted(f[4]) + ", " + Quoted(f[5]);
    if (stream.type == PacketIndex::Type::kVideo &&
        (*a < 1 || *b < 1 || *a > kMaxVideoSide || *b > kMaxVideoSide)) {
      return "a video of " + std::to_string(*a) + "x" + std::to_string(*b) + " (1 to " +
             std::to_string(kMaxVideoSide) + " each way)";
    }
    if (stream.type == PacketIndex::Type::kAudio &&
        (*a < 1 || *a > kMaxSampleRate || *b < 1 || *b > 2)) {
      return "audio of " + std::to_string(*a) + " Hz and " + std::to_string(*b) +
             " channels (1 to " + std::to_string(kMaxSampleRate) + " Hz, 1 or 2 channels)";
    }
    stream.width_or_rate = *a;
    stream.height_or_channels = *b;
    std::optional<std::vector<uint8_t>> extradata = Hex(f[6]);
    if (!extradata)
      return "extradata that is not hex: " + Quoted(f[6]);
    stream.extradata = std::move(*extradata);
    index_.streams.push_back(std::move(stream));
    // Grows in step with index_.streams, so that a valid stream number is a valid position here
    // too. The new entry is empty: the stream has no decode time yet.
    last_dts_.emplace_back();
    return std::nullopt;
  }

  std::optional<std::string> ReadPacket(const std::vector<std::string_view>& f, int line) {
    if (f.size() != 7)
      return "not stream,pts,dts,duration,offset,size,key";
    PacketIndex::Packet p;
    p.line = line;
    const std::optional<size_t> stream = Number<size_t>(f[0]);
    if (!stream)
      return "a stream number " + Quoted(f[0]);
    // Must come before last_dts_ is indexed below. It also makes a stream line precede the packets
    // that use it.
    if (*stream >= index_.streams.size()) {
      const size_t n = index_.streams.size();
      return "a packet of stream " + std::string(f[0]) + ", but the index names " +
             (n == 0   ? std::string("no stream before it")
              : n == 1 ? std::string("only stream 0")
                       : "only streams 0 to " + std::to_string(n - 1));
    }
    p.stream = *stream;
    const std::optional<int64_t> pts = Number<int64_t>(f[1]);
    const std::optional<int64_t> dts = Number<int64_t>(f[2]);
    const std::optional<int64_t> duration = Number<int64_t>(f[3]);
    if (!pts || !dts || !duration)
      return "timestamps that are not numbers: " + Quoted(f[1]) + ", " + Quoted(f[2]) + ", " +
             Quoted(f[3]);
    if (*duration < 0)
      return "a negative duration";
    p.pts_us = *pts;
    p.dts_us = *dts;
    p.duration_us = *duration;
    const std::optional<uint64_t> offset = Number<uint64_t>(f[4]);
    const std::optional<uint64_t> size = Number<uint64_t>(f[5]);
    if (!offset || !size)
      return "an offset and size that are not numbers: " + Quoted(f[4]) + ", " + Quoted(f[5]);
    // Written as a subtraction because offset + size could wrap around 64 bits; the first test
    // keeps the subtraction from wrapping. In a file of 100 bytes, 20 bytes at 90 are refused as
    // only 10 remain, while an empty packet at 100 is taken.
    if (*offset > media_size_ || *size > media_size_ - *offset) {
      return "a packet of " + std::string(f[5]) + " bytes at " + std::string(f[4]) +
             ", outside the " + std::to_string(media_size_) + " bytes of the media file";
    }
    p.offset = *offset;
    p.size = *size;
    if (f[6] != "0" && f[6] != "1")
      return "a key flag " + Quoted(f[6]) + " (0 or 1)";
    p.key = f[6] == "1";
    // A reference, so the assignment below updates the stream's entry. A first packet has nothing
    // to compare with and may have any decode time, negative ones included; after that an equal
    // time is refused too. Streams are compared only with themselves, which leaves them free to
    // interleave.
    std::optional<int64_t>& last = last_dts_[p.stream];
    if (last && p.dts_us <= *last) {
      return "out of order: decode time " + std::to_string(p.dts_us) + " us after " +
             std::to_string(*last) + " us in stream " + std::to_string(p.stream);
    }
    last = p.dts_us;
    index_.packets.push_back(p);
    return std::nullopt;
  }

  const uint64_t media_size_;
  PacketIndex index_;
  bool have_duration_ = false;
  std::vector<std::optional<int64_t>> last_dts_;
};

}  // namespace

std::optional<size_t> PacketIndex::FirstStreamOf(Type type) const {
  for (size_t i = 0; i < streams.size(); ++i) {
    if (streams[i].type == type)
      return i;
  }
  return std::nullopt;
}

std::string PacketFileError::ToString() const {
  return line ? file + " line " + std::to_string(line) + ": " + reason : file + ": " + reason;
}

base::expected<PacketIndex, PacketFileError> ParsePacketIndex(std::string_view text,
                                                              uint64_t media_size,
                                                              const std::string& index_name) {
  IndexReader reader(media_size);
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; then the whole rest is taken and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before empty lines are skipped, so that reported numbers match the lines of the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      continue;
    if (std::optional<std::string> reason = reader.ReadLine(line, number))
      return base::unexpected(PacketFileError{index_name, number, std::move(*reason)});
  }
  if (!reader.have_duration())
    return base::unexpected(PacketFileError{index_name, 0, "no #duration line: not an index"});
  if (std::optional<PacketFileError> overlap = reader.CheckOverlaps(index_name))
    return base::unexpected(std::move(*overlap));
  return std::move(reader.index());
}

base::span<const uint8_t> PacketFile::Payload(const PacketIndex::Packet& packet) const {
  // Does no range check of its own. It relies on the packet coming from this file's index, which
  // was parsed against the size of these same bytes.
  return base::make_span(bytes.data() + packet.offset, static_cast<size_t>(packet.size));
}

base::expected<PacketFile, PacketFileError> ReadPacketFile(const std::string& path) {
  const std::string index_path = path + ".index";
  // Read whole; a file past its limit is refused, not cut.
  auto read = [](const std::string& file, size_t limit,
                 std::string* contents) -> std::optional<PacketFileError> {
    const base::FilePath file_path = base::FilePath::FromUTF8Unsafe(file);
    if (!base::PathExists(file_path))
      return PacketFileError{file, 0, "cannot open it: no such file"};
    if (base::DirectoryExists(file_path))
      return PacketFileError{file, 0, "cannot read it: a directory"};
    // On a file past the limit the call fails but leaves the first limit bytes in contents, so the
    // size tells that case from a read error.
    if (!base::ReadFileToStringWithMaxSize(file_path, contents, limit)) {
      return PacketFileError{file, 0,
                             contents->size() == limit
                                 ? "larger than the " + std::to_string(limit) + " bytes allowed"
                                 : std::string("cannot read it")};
    }
    return std::nullopt;
  };
  std::string media;
  if (std::optional<PacketFileError> error = read(path, kMaxPacketMediaBytes, &media))
    return base::unexpected(std::move(*error));
  std::string text;
  if (std::optional<PacketFileError> error = read(index_path, kMaxPacketIndexBytes, &text)) {
    error->reason += " (the packet index of " + path + ")";
    return base::unexpected(std::move(*error));
  }
  // The parsed index copies what it keeps, so it doesn't depend on text after this call.
  base::expected<PacketIndex, PacketFileError> index =
      ParsePacketIndex(text, media.size(), index_path);
  if (!index.has_value())
    return base::unexpected(std::move(index).error());
  PacketFile file;
  file.path = path;
  file.bytes.assign(media.begin(), media.end());
  file.index = std::move(index).value();
  return file;
}

}  // namespace media
