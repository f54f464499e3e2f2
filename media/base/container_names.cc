/*
 * Guesses a media container from the leading bytes of a file. DetermineContainer runs its tests in
 * a fixed order: ISO boxes, signatures, audio, systems and video streams, SRT text and two last
 * resorts. The first test that accepts decides, so order matters where formats share a prefix.
 * Many Check functions follow lengths or start codes through the buffer and judge only what it
 * holds, so a stream cut off at the end can still pass. Direct byte reads rely on the minimum size
 * tested by the caller, while Fields copes with reads past the end.
 */
#include "media/base/container_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "media/base/bit_reader.h"

namespace media::container_names {
namespace {

using Name = MediaContainerName;

// Callers check that the bytes exist.
uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint32_t Read24(const uint8_t* p) {
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}
uint32_t Read16(const uint8_t* p) {
  return uint32_t{p[0]} << 8 | p[1];
}
uint32_t Read32LE(const uint8_t* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// The length comes from strlen, so a prefix cannot contain a zero byte.
bool StartsWith(const uint8_t* buffer, int size, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return static_cast<size_t>(size) >= n && std::memcmp(buffer, prefix, n) == 0;
}

bool BytesAre(const uint8_t* p, const char* four) {
  return std::memcmp(p, four, 4) == 0;
}

// Bit reads in the styles the tests use: `Bits` yields 0 when unreadable;
// `must` failing means the test fails.
class Fields {
 public:
  Fields(const uint8_t* data, int size) : reader_(data, size) {}
  // Only the latest call is remembered and Skip leaves that alone, so Readable must be asked right
  // after the read it concerns. A test for a required non-zero value fails by itself on a cut-off
  // field, because 0 comes back; a test for a forbidden value adds Readable so that a cut-off
  // field passes.
  uint64_t Bits(int n) {
    uint64_t value = 0;
    last_ok_ = reader_.ReadBits(n, &value);
    return value;
  }
  // The value when readable, `fallback` otherwise (for "when readable"
  // checks that pass on unreadable fields).
  bool Readable() const { return last_ok_; }
  void Skip(int n) { reader_.SkipBits(n); }
  BitReader& reader() { return reader_; }

 private:
  BitReader reader_;
  bool last_ok_ = false;
};

// First position p >= start with p + stop <= size whose bytes match.
template <typename Match>
int FindStartCode(const uint8_t* buffer, int start, int size, int stop, Match match) {
  // Asking for `stop` bytes, not just the matched ones, lets callers read on past the code:
  // CheckH263 matches 3 bytes but asks for 10.
  for (int p = start; p + stop <= size; ++p) {
    if (match(buffer + p))
      return p;
  }
  return -1;
}

// ----------------------------------------------------------------------------
// Boxes of the ISO base media file format.

bool CheckBoxes(const uint8_t* buffer, int size) {
  // Known box types are counted; other types are stepped over without counting. Two known boxes
  // are enough, in any order.
  static constexpr const char* kTypes[] = {"bloc", "emsg", "free", "ftyp", "mdat", "meco",
                                           "meta", "mfra", "moof", "moov", "pdin", "prft",
                                           "sidx", "skip", "ssix", "styp", "uuid"};
  int64_t offset = 0;
  int boxes = 0;
  while (offset + 8 < size) {
    const uint8_t* box = buffer + offset;
    for (const char* type : kTypes) {
      if (BytesAre(box + 4, type)) {
        // Counted before its length is looked at, so a box that runs past the buffer still counts:
        // a 24-byte ftyp followed by a huge mdat gives 2.
        ++boxes;
        break;
      }
    }
    int64_t length = Read32(box);
    // Length 1 means that a 64-bit length follows the type. Only its low half is used, and a
    // non-zero high half ends the walk.
    if (length == 1) {
      if (offset + 16 > size || Read32(box + 8) != 0)
        break;
      length = Read32(box + 12);
    }
    // A length of 0 would never advance the offset. Ending the walk keeps the boxes counted so
    // far.
    if (length == 0 || length > size)
      break;
    offset += length;
  }
  return boxes >= 2;
}

// ----------------------------------------------------------------------------
// Audio elementary streams.

bool CheckAdts(const uint8_t* buffer, int size) {
  // Hops from header to header by the frame length, which includes the header itself. The loop
  // needs 7 bytes left, enough for the 43 bits read, and a final frame that is cut short does not
  // matter.
  int64_t offset = 0;
  while (offset + 6 < size) {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(12) != 0xfff)
      return false;
    f.Skip(1);
    if (f.Bits(2) != 0 && f.Readable())
      return false;
    f.Skip(3);
    if (f.Bits(4) == 15 && f.Readable())
      return false;
    f.Skip(8);
    const uint64_t frame_length = f.Bits(13);
    // A zero length would loop forever on the same header.
    if (frame_length == 0)
      return false;
    offset += static_cast<int64_t>(frame_length);
  }
  return true;
}

// Words per AC-3 sync frame (ATSC A/52, frame size code table): 19
// bitrates, two codes each; 48 kHz frames hold 2 words per kbit/s, 32 kHz
// frames 3, and 44.1 kHz frames 96000 / 44100 words per kbit/s rounded
// down, one more on odd codes.
int Ac3FrameBytes(int sample_rate_code, int frame_size_code) {
  static constexpr int kBitrates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                        192, 224, 256, 320, 384, 448, 512, 576, 640};
  const int kbps = kBitrates[frame_size_code / 2];
  int words = 0;
  switch (sample_rate_code) {
    case 0:
      words = 2 * kbps;
      break;
    case 1:
      words = kbps * 96000 / 44100 + (frame_size_code & 1);
      break;
    default:
      words = 3 * kbps;
      break;
  }
  return 2 * words;
}

bool CheckAc3(const uint8_t* buffer, int size) {
  // With fewer than 7 bytes the loop would not run and the result would be true. The late search
  // in DetermineContainer can pass such a short rest.
  if (size < 7)
    return false;
  int64_t offset = 0;
  while (offset + 6 < size) {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(16) != 0x0b77)
      return false;
    f.Skip(16);
    const uint64_t sample_rate_code = f.Bits(2);
    if (sample_rate_code == 3)
      return false;
    const uint64_t frame_size_code = f.Bits(6);
    if (frame_size_code > 37)
      return false;
    // The stream version must be below 10 here and 11 to 16 in CheckEac3, so the two tests, which
    // share a sync word, cannot both accept the same first frame.
    if (f.Bits(5) >= 10 && f.Readable())
      return false;
    offset += Ac3FrameBytes(static_cast<int>(sample_rate_code), static_cast<int>(frame_size_code));
  }
  return true;
}

bool CheckEac3(const uint8_t* buffer, int size) {
  int64_t offset = 0;
  int frames = 0;
  while (offset + 6 < size) {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(16) != 0x0b77)
      return false;
    if (f.Bits(2) == 3 && f.Readable())
      return false;
    f.Skip(3);
    const uint64_t frame_size = f.Bits(11);
    // The field holds the number of 16-bit words less one: 767 gives 768 words, or 1536 bytes.
    // Lengths of 2, 4 and 6 are refused as shorter than the header bytes read here.
    const int64_t length = f.Readable() ? static_cast<int64_t>(frame_size + 1) * 2 : 2;
    if (length < 7)
      return false;
    f.Skip(8);
    const uint64_t bsid = f.Bits(5);
    if (bsid < 11 || bsid > 16)
      return false;
    ++frames;
    offset += length;
  }
  // A buffer too short for a single header has shown nothing, so it is refused.
  return frames > 0;
}

bool CheckDts(const uint8_t* buffer, int size) {
  int64_t offset = 0;
  while (true) {
    if (offset >= size)
      return false;
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(32) != 0x7ffe8001)
      return false;
    f.Skip(6);
    if (f.Bits(1) != 0 && f.Readable())
      return false;
    const uint64_t blocks = f.Bits(7);
    if (!f.Readable() || blocks < 5)
      return false;
    // The field is the frame length less one, hence the step of frame_size + 1 at the end of the
    // loop.
    const uint64_t frame_size = f.Bits(14);
    if (frame_size < 95)
      return false;
    f.Skip(6);
    switch (f.Bits(4)) {
      case 0:
      case 4:
      case 5:
      case 9:
      case 10:
      case 14:
      case 15:
        return false;
    }
    if (f.Bits(5) > 25 && f.Readable())
      return false;
    if (f.Bits(1) != 0 && f.Readable())
      return false;
    f.Skip(4);
    switch (f.Bits(3)) {
      case 1:
      case 3:
      case 4:
      case 5:
      case 7:
        return false;
    }
    f.Skip(2);
    if (f.Bits(2) == 3 && f.Readable())
      return false;
    // Moves on only if at least 12 bytes remain at the next frame, which covers the 87 header bits
    // read above. In a 1000-byte buffer, a first frame with size field 1005 is accepted on its own
    // header.
    if (offset + static_cast<int64_t>(frame_size) + 12 >= size)
      return true;
    offset += static_cast<int64_t>(frame_size) + 1;
  }
}

// MPEG audio bitrates in kbit/s (ISO/IEC 11172-3 and 13818-3), by table
// and bitrate index.
constexpr int kMpegBitrates[5][15] = {
    // MPEG-1 layer I
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    // MPEG-1 layer II
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    // MPEG-1 layer III
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    // MPEG-2 and 2.5 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    // MPEG-2 and 2.5 layers II and III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Sample rates by version field (0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1).
constexpr int kMpegSampleRates[4][3] = {{11025, 12000, 8000},
                                        {0, 0, 0},
                                        {22050, 24000, 16000},
                                        {44100, 48000, 32000}};

// Length in bytes of the MPEG audio frame at `p`, or 0 when its header is
// not valid.
int MpegAudioFrameLength(const uint8_t* p, int remaining) {
  // Index 15 for the bitrate and 3 for the sample rate lie outside the tables, so they are refused
  // before the lookup. A bitrate index cut off by the end of the data reads as 0 and meets the
  // zero column, which also gives 0.
  Fields f(p, remaining);
  if (f.Bits(11) != 0x7ff)
    return 0;
  const uint64_t version = f.Bits(2);
  if (version == 1)
    return 0;
  const uint64_t layer = f.Bits(2);
  if (!f.Readable() || layer == 0)
    return 0;
  f.Skip(1);
  const uint64_t bitrate_index = f.Bits(4);
  if (bitrate_index == 15)
    return 0;
  const uint64_t rate_index = f.Bits(2);
  if (rate_index == 3)
    return 0;
  const int padding = static_cast<int>(f.Bits(1));
  int table;
  // The layer field counts backwards: 3 is layer I, 2 is layer II and 1 is layer III.
  if (version == 3)
    table = layer == 3 ? 0 : layer == 2 ? 1 : 2;
  else
    table = layer == 3 ? 3 : 4;
  const int bitrate = kMpegBitrates[table][bitrate_index];
  const int rate = kMpegSampleRates[version][rate_index];
  if (bitrate == 0 || rate == 0)
    return 0;
  if (layer == 3)
    return (bitrate * 12000 / rate + padding) * 4;
  return 144000 * bitrate / rate + padding;
}

// Accepts after 11 frames in a row, or after 3 when the data ends sooner, since one header of 11
// set bits is easily met by chance. With 417-byte frames, 1200 bytes hold three headers and pass,
// while 800 bytes hold two and fail.
bool CheckMp3(const uint8_t* buffer, int size) {
  int64_t offset = 0;
  int frames = 0;
  while (true) {
    const int length = MpegAudioFrameLength(buffer + offset, size - static_cast<int>(offset));
    if (length == 0)
      return false;
    if (++frames == 11)
      return true;
    offset += length;
    if (offset + 3 >= size)
      return frames >= 3;
  }
}

// ----------------------------------------------------------------------------
// MPEG systems streams.

bool CheckProgramStream(const uint8_t* buffer, int size) {
  // Each round reads one pack header and then steps over the packets behind it. At least 15 bytes
  // are present at each header, enough for the longer, 14-byte form.
  int64_t offset = 0;
  while (true) {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(24) != 1 || f.Bits(8) != 0xba)
      return false;
    bool mpeg2;
    // The bits after the start code tell the versions apart: 01 for MPEG-2 and 0010 for MPEG-1.
    const uint64_t first = f.Bits(2);
    if (first == 1) {
      mpeg2 = true;
    } else {
      if (first != 0 || f.Bits(2) != 2)
        return false;
      mpeg2 = false;
    }
    f.Skip(3);
    if (f.Bits(1) != 1)
      return false;
    f.Skip(15);
    if (f.Bits(1) != 1)
      return false;
    f.Skip(15);
    if (f.Bits(1) != 1)
      return false;
    int pack_length;
    if (mpeg2) {
      // System clock reference extension and its marker (ISO/IEC 13818-1
      // pack header), then the mux rate.
      f.Skip(9);
      if (f.Bits(1) != 1)
        return false;
      f.Skip(22);
      if (f.Bits(2) != 3)
        return false;
      f.Skip(5);
      // The last three bits count stuffing bytes, so an MPEG-2 header takes 14 to 21 bytes. The
      // MPEG-1 header is fixed at 96 bits.
      pack_length = 14 + static_cast<int>(f.Bits(3));
    } else {
      if (f.Bits(1) != 1)
        return false;
      f.Skip(22);
      if (f.Bits(1) != 1)
        return false;
      pack_length = 12;
    }
    offset += pack_length;

    while (offset + 6 < size) {
      const uint8_t* packet = buffer + offset;
      // Leaving here does not yet refuse the stream: the outer loop tries a pack header at this
      // offset, which fails unless the buffer is nearly used up.
      if (Read24(packet) != 1)
        break;
      const uint8_t stream_id = packet[3];
      if (mpeg2 ? (stream_id >= 0xfc && stream_id <= 0xfe)
                : (stream_id == 0xbc || stream_id >= 0xf0)) {
        return false;
      }
      if (stream_id == 0xb9)
        return true;
      // A new pack has no packet length field, so it goes back to the outer loop before the length
      // is read.
      if (stream_id == 0xba)
        break;
      const uint32_t length = Read16(packet + 4);
      if (length == 0)
        return false;
      offset += 6 + length;
    }
    if (offset + 14 >= size)
      return true;
  }
}

bool CheckTransportStream(const uint8_t* buffer, int size) {
  // The stream may start inside a packet, so the first 0x47 among 21 bytes is taken as the sync.
  // With none found, byte 20 is not 0x47 either and the loop refuses it at once.
  int64_t offset = 20;
  for (int i = 0; i <= 20; ++i) {
    if (buffer[i] == 0x47) {
      offset = i;
      break;
    }
  }
  int packet_length = 0;
  while (offset + 6 < size) {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    if (f.Bits(8) != 0x47)
      return false;
    f.Skip(3);
    const uint64_t pid = f.Bits(13);
    if (pid >= 3 && pid <= 15 && f.Readable())
      return false;
    f.Skip(2);
    const uint64_t adaptation_control = f.Bits(2);
    if (!f.Readable() || adaptation_control == 0)
      return false;
    if (adaptation_control >= 2) {
      f.Skip(4);
      const uint64_t adaptation_length = f.Bits(8);
      // Without payload the adaptation field must fill the packet: 188 less 4 header bytes and its
      // own length byte is 183. With payload it may take at most 182, leaving one byte.
      if (adaptation_control == 2 ? adaptation_length != 183 : adaptation_length > 182)
        return false;
    }
    // The spacing is settled once, at the first packet, by the nearest sync byte at a candidate
    // distance. If none fits, 208 is assumed and the sync test at the next packet decides.
    if (packet_length == 0) {
      packet_length = 208;
      for (int candidate : {188, 192, 204}) {
        if (offset + candidate < size && buffer[offset + candidate] == 0x47) {
          packet_length = candidate;
          break;
        }
      }
    }
    offset += packet_length;
  }
  return true;
}

// ----------------------------------------------------------------------------
// Video elementary streams.

bool CheckMJpeg(const uint8_t* buffer, int size) {
  int64_t offset = 0;
  int last_restart = -1;
  int markers = 0;
  while (offset + 5 < size) {
    const uint8_t* p = buffer + offset;
    const uint8_t marker = p[1];
    if (p[0] != 0xff || !(marker > 0xbf || marker == 0x01))
      return false;
    if (marker == 0xd9)
      return true;
    // 0xff may be repeated as fill before a marker, so one byte is dropped and the next pair is
    // looked at.
    if (marker == 0xff) {
      ++offset;
      continue;
    }
    ++markers;
    if (marker == 0x01 || marker == 0xd8) {
      offset += 2;
    } else if (marker >= 0xd0 && marker <= 0xd7) {
      const int number = marker - 0xd0;
      // Restart markers count modulo 8, so 0 follows 7; the first one seen may have any number.
      if (last_restart >= 0 && number != (last_restart + 1) % 8)
        return false;
      last_restart = number;
      offset += 2;
    } else {
      const uint32_t length = Read16(p + 2);
      // The segment length includes its own two bytes but not the marker, hence the 2 added.
      const int64_t end = offset + 2 + length;
      if (marker == 0xda) {
        // A scan header is 6 bytes plus 2 per component: 12 for three components.
        if (length != 6u + 2u * p[4])
          return false;
        if (end + 2 < size) {
          int64_t next = size - 2;
          // Compressed data follows the scan header and has no length, so it is searched for the
          // next marker. 0xff followed by 0 is a stuffed data byte and is skipped. If no marker
          // turns up, the offset size - 2 ends the outer loop.
          for (int64_t q = end; q + 1 < size; ++q) {
            if (buffer[q] == 0xff && buffer[q + 1] != 0) {
              next = q;
              break;
            }
          }
          offset = next;
          continue;
        }
      }
      offset = end;
    }
  }
  return markers > 1;
}

// Walks blocks of 80 bytes. The caller ensures 12 bytes for the first, and the loop condition
// ensures them for later ones, which covers the 88 bits read from a header block.
bool CheckDv(const uint8_t* buffer, int size) {
  int64_t offset = 0;
  int sequence = -1;
  int last_block[5] = {-1, -1, -1, -1, -1};
  do {
    Fields f(buffer + offset, size - static_cast<int>(offset));
    const uint64_t section = f.Bits(3);
    if (section > 4)
      return false;
    if (f.Bits(1) != 1)
      return false;
    f.Skip(4);
    const int seq = static_cast<int>(f.Bits(4));
    f.Skip(1);
    if (f.Bits(3) != 7)
      return false;
    const int block = static_cast<int>(f.Bits(8));
    if (section == 0) {
      f.Skip(1);
      if (f.Bits(1) != 0 && f.Readable())
        return false;
      if (f.Bits(11) != 0x7ff)
        return false;
      for (int i = 0; i < 3; ++i) {
        f.Skip(4);
        if (f.Bits(4) != 0xf)
          return false;
      }
      f.Skip(3);
      if (f.Bits(24) != 0xffffff)
        return false;
      // A header block opens a sequence and forgets the block numbers of the previous one. As
      // sequence starts at -1, which no 4-bit value equals, the first block must be a header.
      sequence = seq;
      for (int& last : last_block)
        last = -1;
    } else {
      // Within a section the block numbers must rise strictly, though gaps are allowed.
      if (seq != sequence || block <= last_block[section])
        return false;
      last_block[section] = block;
    }
    offset += 80;
  } while (offset + 11 < size);
  return true;
}

// Looks for picture headers and checks that a group of blocks follows each one. A header cut off
// by the end of the buffer gives the verdict reached so far, while a wrong value refuses the data.
bool CheckH261(const uint8_t* buffer, int size) {
  bool found = false;
  int offset = 0;
  while (true) {
    const int p = FindStartCode(buffer, offset, size, 5, [](const uint8_t* b) {
      return b[0] == 0 && b[1] == 1 && b[2] < 0x10;
    });
    if (p < 0)
      return found;
    Fields f(buffer + p, size - p);
    if (f.Bits(20) != 0x10)
      return found;
    if (!f.reader().SkipBits(11))
      return found;
    // Optional bytes follow the picture header, each announced by a 1 bit; a 0 bit ends them.
    // Their number is open, so the buffer end is tested at each step.
    while (true) {
      bool extra;
      if (!f.reader().ReadFlag(&extra))
        return found;
      if (!extra)
        break;
      if (!f.reader().SkipBits(8))
        return found;
    }
    const uint64_t gob = f.Bits(16);
    if (!f.Readable())
      return found;
    if (gob != 1)
      return false;
    found = true;
    if (p + 8 >= size)
      return found;
    offset = p + 4;
  }
}

bool CheckH263(const uint8_t* buffer, int size) {
  bool found = false;
  int offset = 0;
  while (true) {
    const int p = FindStartCode(buffer, offset, size, 10, [](const uint8_t* b) {
      return b[0] == 0 && b[1] == 0 && b[2] >= 0x80 && b[2] <= 0x83;
    });
    if (p < 0)
      return found;
    // Nine bytes are enough: the longest path below reads 68 bits, and the start code search has
    // made sure that they exist.
    Fields f(buffer + p, 9);
    if (f.Bits(22) != 0x20)
      return false;
    f.Skip(8);
    if (f.Bits(2) != 2)
      return false;
    f.Skip(3);
    const uint64_t format = f.Bits(3);
    if (format == 0 || format == 6)
      return false;
    // Format 7 announces an extended header. Its first field tells whether the source format part
    // is present (1) or left out (0).
    if (format == 7) {
      const uint64_t ufep = f.Bits(3);
      if (ufep > 1)
        return false;
      if (ufep == 1) {
        const uint64_t source_format = f.Bits(3);
        if (source_format < 1 || source_format > 6)
          return false;
        f.Skip(11);
        if (f.Bits(4) != 8)
          return false;
      }
      const uint64_t picture_type = f.Bits(3);
      if ((picture_type == 6 || picture_type == 7) && f.Readable())
        return false;
      f.Skip(3);
      if (f.Bits(3) != 1)
        return false;
    }
    found = true;
    if (p + 18 >= size)
      return found;
    offset = p + 9;
  }
}

// Accepts when at least one parameter set, type 7 or 8, was seen and no unit header breaks a rule.
// For example 0x67 splits into 0, 3 and 7: a sequence parameter set with a non-zero reference
// value.
bool CheckH264(const uint8_t* buffer, int size) {
  int parameter_sets = 0;
  int offset = 0;
  while (true) {
    const int p = FindStartCode(buffer, offset, size, 5, [](const uint8_t* b) {
      return b[0] == 0 && b[1] == 0 && b[2] == 1;
    });
    if (p < 0)
      break;
    Fields f(buffer + p, size - p);
    f.Skip(24);
    // This bit must be zero. MPEG-4 visual streams share the 00 00 01 prefix, but their code 0xb0
    // has the bit set, so they fail here and reach their own test.
    if (f.Bits(1) != 0 && f.Readable())
      return false;
    const uint64_t ref_idc = f.Bits(2);
    const uint64_t nal_type = f.Bits(5);
    if (nal_type <= 12) {
      // These types are never used for reference and must say 0. Type 5, an IDR slice, must say
      // something other than 0.
      if ((nal_type == 6 || (nal_type >= 9 && nal_type <= 12)) && ref_idc != 0)
        return false;
      if (nal_type == 7 || nal_type == 8)
        ++parameter_sets;
      if (nal_type == 5 && ref_idc == 0)
        return false;
    }
    if (p + 8 >= size)
      break;
    offset = p + 4;
  }
  return parameter_sets > 0;
}

bool IsMpeg4ProfileAndLevel(uint64_t v) {
  return (v >= 0x01 && v <= 0x03) || v == 0x11 || v == 0x12 || v == 0x21 || v == 0x22 ||
         (v >= 0x32 && v <= 0x34) || v == 0x42 || (v >= 0x61 && v <= 0x64) || v == 0x71 ||
         v == 0x72 || v == 0x81 || v == 0x82 || (v >= 0x91 && v <= 0x94) ||
         (v >= 0xa1 && v <= 0xa3) || (v >= 0xb1 && v <= 0xb4) || v == 0xc1 || v == 0xc2 ||
         (v >= 0xd1 && v <= 0xe3);
}

bool CheckMpeg4Visual(const uint8_t* buffer, int size) {
  int sequences = 0, sequences_at_end = 0, objects = 0, planes = 0;
  int offset = 0;
  while (true) {
    const int p = FindStartCode(buffer, offset, size, 7, [](const uint8_t* b) {
      return b[0] == 0 && b[1] == 0 && b[2] == 1;
    });
    if (p < 0)
      break;
    Fields f(buffer + p, size - p);
    f.Skip(24);
    const uint64_t code = f.Bits(8);
    if ((code >= 0x30 && code <= 0xaf) || (code >= 0xb7 && code <= 0xb9))
      return false;
    switch (code) {
      case 0xb0:
        if (!IsMpeg4ProfileAndLevel(f.Bits(8)))
          return false;
        ++sequences;
        break;
      case 0xb1:
        // An end code must close exactly one open sequence. An end without a start fails, as does
        // one after two starts in a row.
        if (sequences != sequences_at_end + 1)
          return false;
        sequences_at_end = sequences;
        break;
      case 0xb5: {
        // A set first bit means that a version and a non-zero priority come before the object
        // type; otherwise the type follows directly.
        if (f.Bits(1) == 1) {
          const uint64_t version = f.Bits(4);
          if (version < 1 || version > 2 || f.Bits(3) == 0)
            return false;
        }
        const uint64_t type = f.Bits(4);
        if (type < 1 || type > 5)
          return false;
        ++objects;
        break;
      }
      case 0xb6:
        if (planes >= objects)
          return false;
        ++planes;
        break;
      default:
        break;
    }
    if (p + 12 >= size)
      break;
    offset = p + 6;
  }
  return sequences > 0 && objects > 0;
}

bool CheckVc1(const uint8_t* buffer, int size) {
  // This form has a fixed header and no start codes. The caller's minimum of 24 bytes covers the
  // read at byte 20.
  if (buffer[0] == 0xc5 && Read32(buffer + 4) == 4 && Read32(buffer + 20) == 12) {
    Fields f(buffer + 8, size - 8);
    const uint64_t profile = f.Bits(4);
    if (profile == 0 || profile == 4) {
      f.Skip(9);
      if (f.Bits(1) != 0 && f.Readable())
        return false;
      f.Skip(1);
      if (f.Bits(1) != 1)
        return false;
      f.Skip(5);
      if (f.Bits(1) != 0 && f.Readable())
        return false;
      f.Skip(9);
      if (f.Bits(1) != 1)
        return false;
    } else if (profile == 12) {
      // Both profile branches use up exactly 32 bits together with the profile, so the two numbers
      // tested next begin at bytes 12 and 16.
      if (f.Bits(28) != 0 && f.Readable())
        return false;
    } else {
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      if (f.Bits(32) > 8192 && f.Readable())
        return false;
    }
    return true;
  }

  int sequence_headers = 0, frames = 0;
  int offset = 0;
  while (true) {
    const int p = FindStartCode(buffer, offset, size, 6, [](const uint8_t* b) {
      return b[0] == 0 && b[1] == 0 && b[2] == 1;
    });
    if (p < 0)
      break;
    Fields f(buffer + p, size - p);
    f.Skip(24);
    switch (f.Bits(8)) {
      case 0x0d:
        ++frames;
        break;
      case 0x0e:
        // Code 0x0e is refused until a sequence header, 0x0f, has been seen.
        if (sequence_headers == 0)
          return false;
        break;
      case 0x0f: {
        ++sequence_headers;
        const uint64_t profile = f.Bits(2);
        if (profile == 2)
          return false;
        if (profile == 3) {
          if (f.Bits(3) > 4 && f.Readable())
            return false;
          if (f.Bits(2) != 1)
            return false;
        } else if (f.Bits(2) != 0 && f.Readable()) {
          return false;
        }
        break;
      }
      default:
        break;
    }
    if (p + 10 >= size)
      break;
    offset = p + 5;
  }
  // Sequence headers alone are not enough: a 0x0d code must turn up too.
  return sequence_headers > 0 && frames > 0;
}

// ----------------------------------------------------------------------------
// Text formats.

class TextCursor {
 public:
  TextCursor(const uint8_t* buffer, int size) : buffer_(buffer), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  uint8_t Peek() const { return buffer_[pos_]; }
  void Advance(int n = 1) { pos_ += n; }
  // Moves only on a full match, so a caller can try one spelling after another at the same place,
  // as CheckSrt does with the comma and the full stop.
  bool Literal(const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    if (pos_ + n > size_ || std::memcmp(buffer_ + pos_, text, static_cast<size_t>(n)) != 0)
      return false;
    pos_ += n;
    return true;
  }
  // Skips whitespace, then reads 1..max_digits digits.
  bool Number(int max_digits) {
    while (!AtEnd() && std::isspace(Peek()))
      Advance();
    int digits = 0;
    while (digits < max_digits && !AtEnd() && std::isdigit(Peek())) {
      Advance();
      ++digits;
    }
    return digits > 0;
  }

 private:
  const uint8_t* buffer_;
  int size_;
  int pos_ = 0;
};

bool CheckSrt(const uint8_t* buffer, int size) {
  TextCursor text(buffer, size);
  // The byte order mark is optional, so the result is ignored.
  text.Literal("\xef\xbb\xbf");
  if (!text.Number(100))
    return false;
  if (text.AtEnd() || (text.Peek() != '\r' && text.Peek() != '\n'))
    return false;
  while (!text.AtEnd() && (text.Peek() == '\r' || text.Peek() == '\n'))
    text.Advance();
  // Hours may have many digits, minutes and seconds at most 2, and the fraction at most 3. The
  // shortest accepted text, such as "1", a line feed and "0:0:0,0 --> 0:0:0,0", has 21 characters,
  // the minimum size the caller asks for.
  auto time = [&text]() {
    if (!text.Number(100) || !text.Literal(":") || !text.Number(2) || !text.Literal(":") ||
        !text.Number(2)) {
      return false;
    }
    if (!text.Literal(",") && !text.Literal("."))
      return false;
    return text.Number(3);
  };
  return time() && text.Literal(" --> ") && time();
}

// The opening line is shared with plain M3U playlists, so one of three HLS tags must also occur
// somewhere after it.
bool CheckHls(const uint8_t* buffer, int size) {
  if (!StartsWith(buffer, size, "#EXTM3U") || size <= 7)
    return false;
  for (int offset = 7; offset < size; ++offset) {
    if (buffer[offset] != '#')
      continue;
    for (const char* tag :
         {"#EXT-X-STREAM-INF:", "#EXT-X-TARGETDURATION:", "#EXT-X-MEDIA-SEQUENCE:"}) {
      if (StartsWith(buffer + offset, size - offset, tag))
        return true;
    }
  }
  return false;
}

// ----------------------------------------------------------------------------
// Other containers.

bool CheckCaf(const uint8_t* buffer, int size) {
  if (size < 52)
    return false;
  uint64_t sample_rate_bits = 0;
  // The sample rate is a 64-bit float; it is gathered as raw bits because the only test is that it
  // is not all zeros.
  for (int i = 0; i < 8; ++i)
    sample_rate_bits = sample_rate_bits << 8 | buffer[20 + i];
  return BytesAre(buffer, "caff") && Read16(buffer + 4) == 1 && BytesAre(buffer + 8, "desc") &&
         Read32(buffer + 12) == 0 && Read32(buffer + 16) == 32 && sample_rate_bits != 0 &&
         Read32(buffer + 28) != 0 && Read32(buffer + 40) != 0;
}

// An EBML element id with its length marker; 0 when invalid.
uint64_t ReadEbmlId(BitReader& reader) {
  if (reader.bits_available() < 8)
    return 0;
  uint64_t first = 0;
  reader.ReadBits(8, &first);
  // The highest set bit of the first byte gives the length, up to 4 bytes, and stays in the id:
  // 0x1a starts with 0001, so three more bytes follow and the id is 0x1a45dfa3.
  int extra;
  if (first & 0x80)
    extra = 0;
  else if (first & 0x40)
    extra = 1;
  else if (first & 0x20)
    extra = 2;
  else if (first & 0x10)
    extra = 3;
  else
    return 0;
  uint64_t rest = 0;
  if (extra)
    reader.ReadBits(8 * extra, &rest);
  return first << (8 * extra) | rest;
}

// An EBML size without its marker; an undecodable size is two bytes more
// than remain, so that it never fits.
uint64_t ReadEbmlSize(BitReader& reader) {
  // Taken before the first read, so it exceeds what remains afterwards and the callers' comparison
  // with the remaining bytes refuses it.
  const uint64_t too_big = static_cast<uint64_t>(reader.bits_available() / 8) + 2;
  uint64_t first = 0;
  if (!reader.ReadBits(8, &first) || first == 0)
    return too_big;
  int extra = 0;
  uint64_t mask = 0x80;
  while (!(first & mask)) {
    mask >>= 1;
    ++extra;
  }
  // The marker bit is removed from the value: 0x84 means 4, and 0x42 0x86 means 2 * 256 + 134 =
  // 646.
  uint64_t value = first & (mask - 1);
  if (extra) {
    uint64_t rest = 0;
    reader.ReadBits(8 * extra, &rest);
    value = value << (8 * extra) | rest;
  }
  return value;
}

// Steps through the elements of the EBML header until it meets the document type, which decides.
// An element id outside the listed ones refuses the data.
bool CheckWebM(const uint8_t* buffer, int size) {
  if (size < 13)
    return false;
  BitReader reader(buffer, size);
  if (ReadEbmlId(reader) != 0x1a45dfa3)
    return false;
  const uint64_t header_size = ReadEbmlSize(reader);
  if (header_size > 0x7fffffff || header_size > static_cast<uint64_t>(reader.bits_available() / 8))
    return false;
  while (reader.bits_available() > 0) {
    const uint64_t id = ReadEbmlId(reader);
    switch (id) {
      case 0xbf:
      case 0xec:
      case 0x4285:
      case 0x4286:
      case 0x4287:
      case 0x42f2:
      case 0x42f3:
      case 0x42f7: {
        const uint64_t element_size = ReadEbmlSize(reader);
        if (element_size > static_cast<uint64_t>(reader.bits_available() / 8))
          return false;
        // DetermineContainer caps the buffer at 2^28 - 1 bytes, so this bit count fits an int.
        reader.SkipBits(static_cast<int>(element_size * 8));
        break;
      }
      case 0x4282: {
        ReadEbmlSize(reader);
        if (reader.bits_available() < 32)
          return false;
        std::string doc_type;
        reader.ReadString(32, &doc_type);
        if (doc_type == "webm")
          return true;
        // "matroska" is compared in two halves of 32 bits, the first of which has already been
        // read.
        if (doc_type == "matr" && reader.bits_available() >= 32) {
          reader.ReadString(32, &doc_type);
          return doc_type == "oska";
        }
        return false;
      }
      default:
        return false;
    }
  }
  return false;
}

// Step 2 of the decision order: first bytes with fixed further conditions.
Name CheckFirstBytes(const uint8_t* buffer, int size) {
  const uint32_t first4 = Read32(buffer);
  const uint8_t* b = buffer;
  if (BytesAre(b, "DTSH") && BytesAre(b + 4, "DHDR"))
    return Name::kContainerDTSHD;
  // Bytes 5 to 8 hold the header length as a big-endian number: the top byte must be 0 and the
  // rest at least 9.
  if (b[0] == 'F' && b[1] == 'L' && b[2] == 'V' && b[3] <= 4 && b[5] == 0 && Read24(b + 6) > 8)
    return Name::kContainerFLV;
  if (BytesAre(b, "FORM") && (BytesAre(b + 8, "AIFF") || BytesAre(b + 8, "AIFC")))
    return Name::kContainerAIFF;
  if (BytesAre(b, "MAC "))
    return Name::kContainerAPE;
  if (BytesAre(b, "ON2 ") && BytesAre(b + 8, "ON2f"))
    return Name::kContainerAVI;
  if (BytesAre(b, "OggS") && b[5] <= 7)
    return Name::kContainerOgg;
  if (BytesAre(b, "RF64") && size >= 17 && BytesAre(b + 12, "ds64"))
    return Name::kContainerWAV;
  if (BytesAre(b, "RIFF")) {
    const uint32_t type = Read32(b + 8);
    if (type == 0x41564920 || type == 0x41564958 || type == 0x41564919 || type == 0x414d5620)
      return Name::kContainerAVI;
    if (type == 0x57415645)
      return Name::kContainerWAV;
  }
  if (StartsWith(b, size, "[Script Info]") || StartsWith(b, size, "\xef\xbb\xbf[Script Info]"))
    return Name::kContainerSSA;
  if (BytesAre(b, "caff") && CheckCaf(b, size))
    return Name::kContainerCAF;
  switch (first4) {
    case 0x64a30100:
    case 0x64a30200:
    case 0x64a30300:
    case 0x64a30400:
    case 0x0001a364:
    case 0x0002a364:
    case 0x0003a364:
      if (Read32(b + 4) != 0 && Read32(b + 8) != 0)
        return Name::kContainerIRCAM;
      break;
    case 0x7ffe8001:
    case 0x1fffe800:
    case 0xfe7f0180:
    case 0xff1f00e8:
      if (CheckDts(b, size))
        return Name::kContainerDTS;
      break;
    default:
      break;
  }
  if (BytesAre(b, "fLaC"))
    return Name::kContainerFLAC;
  // strchr also finds the terminating zero of its string, so a zero fourth byte has to be excluded
  // separately.
  if (b[0] == 'B' && b[1] == 'I' && b[2] == 'K' && std::strchr("bdfghi", b[3]) && b[3] != 0 &&
      size >= 44 && Read32LE(b + 8) != 0 && Read32LE(b + 20) >= 1 && Read32LE(b + 20) <= 32767 &&
      Read32LE(b + 24) >= 1 && Read32LE(b + 24) <= 32767 && Read32LE(b + 28) != 0 &&
      Read32LE(b + 32) != 0 && Read32LE(b + 40) <= 256) {
    return Name::kContainerBink;
  }
  if (BytesAre(b, "DEXA") && size >= 16 && Read16(b + 11) <= 2048 && Read16(b + 13) <= 2048)
    return Name::kContainerDXA;
  if (BytesAre(b, ".RMF") && b[4] == 0 && b[5] == 0)
    return Name::kContainerRealMedia;
  if (first4 == 0x2e7261fd)
    return Name::kContainerRealMedia;
  static constexpr uint8_t kAsf[16] = {0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11,
                                       0xa6, 0xd9, 0x00, 0xaa, 0x00, 0x62, 0xce, 0x6c};
  static constexpr uint8_t kWtv[16] = {0xb7, 0xd8, 0x00, 0x20, 0x37, 0x49, 0xda, 0x11,
                                       0xa6, 0x4e, 0x00, 0x07, 0xe9, 0x5e, 0xad, 0x8d};
  // Both signatures are 16 bytes long, more than the 12 the caller promises.
  if (size >= 16 && std::memcmp(b, kAsf, 16) == 0)
    return Name::kContainerASF;
  if (size >= 16 && std::memcmp(b, kWtv, 16) == 0)
    return Name::kContainerWTV;
  if (first4 == 0x1a45dfa3 && CheckWebM(b, size))
    return Name::kContainerWebM;
  if (StartsWith(b, size, "#!AMR"))
    return Name::kContainerAMR;
  if (BytesAre(b, "#EXT") && CheckHls(b, size))
    return Name::kContainerHLS;
  if ((b[0] == 'C' || b[0] == 'F') && b[1] == 'W' && b[2] == 'S')
    return Name::kContainerSWF;
  // An ID3 tag in front settles it; the audio frames behind it are not looked at.
  if (b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    return Name::kContainerMP3;
  return Name::kContainerUnknown;
}

}  // namespace

MediaContainerName DetermineContainer(const uint8_t* buffer, int size) {
  if (!buffer || size <= 0)
    return Name::kContainerUnknown;
  // Bit positions are 32-bit: look at no more than 2^28 - 1 bytes.
  size = std::min(size, (1 << 28) - 1);

  // Comes before the signatures because a box file begins with a length, which may have nearly any
  // value. Nine bytes are what the box loop needs to look at a first box.
  if (size >= 9 && CheckBoxes(buffer, size))
    return Name::kContainerMP4;

  if (size >= 12) {
    const Name by_first_bytes = CheckFirstBytes(buffer, size);
    if (by_first_bytes != Name::kContainerUnknown)
      return by_first_bytes;

    const uint32_t first2 = Read16(buffer);
    // These are the 12 sync bits with layer 0 and either value of the two free bits. Data that
    // fails CheckAdts goes on to the later tests.
    if (first2 == 0xfff0 || first2 == 0xfff1 || first2 == 0xfff8 || first2 == 0xfff9) {
      if (CheckAdts(buffer, size))
        return Name::kContainerAAC;
    } else if (first2 == 0x0b77) {
      if (CheckAc3(buffer, size))
        return Name::kContainerAC3;
      if (CheckEac3(buffer, size))
        return Name::kContainerEAC3;
    }

    // MP3 data may be preceded by zero bytes, which are skipped first. A buffer of nothing but
    // zeros leaves no bytes and fails the size test.
    int start = 0;
    while (start < size && buffer[start] == 0)
      ++start;
    if (size - start >= 4 && CheckMp3(buffer + start, size - start))
      return Name::kContainerMP3;

    if (size >= 15 && CheckProgramStream(buffer, size))
      return Name::kContainerMPEG2PS;
    // The first sync is at most at byte 20 and packets are at most 208 bytes, so with 250 bytes a
    // second packet header, at byte 228 or earlier, is tested as well.
    if (size >= 250 && CheckTransportStream(buffer, size))
      return Name::kContainerMPEG2TS;
    if (size >= 16 && CheckMJpeg(buffer, size))
      return Name::kContainerMJPEG;
    if (CheckDv(buffer, size))
      return Name::kContainerDV;
  }

  if (size >= 17 && CheckH261(buffer, size))
    return Name::kContainerH261;
  if (size >= 17 && CheckH263(buffer, size))
    return Name::kContainerH263;
  if (size >= 5 && CheckH264(buffer, size))
    return Name::kContainerH264;
  if (size >= 7 && CheckMpeg4Visual(buffer, size))
    return Name::kContainerMPEG4Visual;
  if (size >= 24 && CheckVc1(buffer, size))
    return Name::kContainerVC1;
  if (size >= 21 && CheckSrt(buffer, size))
    return Name::kContainerSRT;

  // GSM frames have no more than a 4-bit mark, 0xd, at the start of each 33 bytes. With 1024 bytes
  // at least 32 positions are compared, which makes a chance match unlikely.
  if (size >= 1024) {
    bool gsm = true;
    for (int i = 0; i < size && gsm; i += 33)
      gsm = (buffer[i] & 0xf0) == 0xd0;
    if (gsm)
      return Name::kContainerGSM;
  }

  if (size >= 6) {
    // Last resort: an AC-3 sync word after some leading bytes. The search starts at 1, since a
    // sync at byte 0 is handled above for 12 bytes or more, and only the first place found is
    // tried.
    const int p = FindStartCode(buffer, 1, size, 5,
                                [](const uint8_t* b) { return b[0] == 0x0b && b[1] == 0x77; });
    if (p > 0) {
      if (CheckAc3(buffer + p, size - p))
        return Name::kContainerAC3;
      if (CheckEac3(buffer + p, size - p))
        return Name::kContainerEAC3;
    }
  }
  return Name::kContainerUnknown;
}

}  // namespace media::container_names
