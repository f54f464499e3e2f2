/*
 * Checks the name DetermineContainer returns for headers assembled by hand and for files on disk.
 * Small helpers build byte vectors, and one table of cases drives two tests: one compares
 * verdicts, the other sniffs every prefix and ignores the verdict. Two more tests feed megabyte
 * runs of repeated patterns and a directory whose file names carry the expected enum value. Apart
 * from the two calls with invalid arguments, input reaches the detector through Sniff.
 */
#include "media/base/container_names.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace media::container_names {
namespace {

using Bytes = std::vector<uint8_t>;

// Sniffs a heap copy of exactly `size` bytes, so that an over-read leaves
// the block (and ASan reports it).
MediaContainerName Sniff(const Bytes& bytes, size_t size) {
  auto copy = std::make_unique<uint8_t[]>(size ? size : 1);
  // An empty vector's data() may be null, and memcpy must not get a null pointer even for zero
  // bytes. Otherwise `size` must not exceed bytes.size().
  if (size)
    std::memcpy(copy.get(), bytes.data(), size);
  return DetermineContainer(copy.get(), static_cast<int>(size));
}

MediaContainerName Sniff(const Bytes& bytes) {
  return Sniff(bytes, bytes.size());
}

// Zeros inside the string survive, so Text("MAC " + std::string(8, '\0')) gives 12 bytes; a
// literal's own terminator is not included.
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Repeat(const Bytes& part, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Writes big-endian bit fields.
class BitWriter {
 public:
  // Appends the low `bits` bits of `value`, highest first, and drops anything above them: Put(3,
  // 2) appends 010. `bits` may be at most 64, the width of the shifted value.
  BitWriter& Put(int bits, uint64_t value) {
    for (int i = bits - 1; i >= 0; --i) {
      // A new zero byte starts at each multiple of eight bits, so back() is valid below and the
      // unused low bits of the last byte stay 0.
      if (used_ % 8 == 0)
        bytes_.push_back(0);
      if ((value >> i) & 1)
        bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
      ++used_;
    }
    return *this;
  }
  // Zero-pads to `pad_to` bytes but never shortens: a smaller `pad_to` returns all the bytes
  // written.
  Bytes Take(size_t pad_to = 0) {
    Bytes out = bytes_;
    if (out.size() < pad_to)
      out.resize(pad_to);
    return out;
  }

 private:
  Bytes bytes_;
  size_t used_ = 0;
};

// An MPEG-1 layer III frame at 128 kbit/s, 44.1 kHz: 417 bytes.
Bytes Mp3Frame() {
  // The length follows from the header: 144 * 128000 / 44100 is 417 after truncation, with the
  // padding bit clear. Changing the rate bits means changing the resize too, or repeated frames no
  // longer line up.
  Bytes frame = {0xff, 0xfb, 0x90, 0x00};
  frame.resize(417, 0x55);
  return frame;
}

// A 128-byte AC-3 frame: 48 kHz, frame size code 0, bsid 8.
Bytes Ac3Frame() {
  Bytes frame = {0x0b, 0x77, 0x12, 0x34, 0x00, 0x40};
  frame.resize(128, 0x11);
  return frame;
}

// A 128-byte E-AC-3 frame (frame size field 63), bsid 16.
Bytes Eac3Frame() {
  // The size field holds 16-bit words minus one, so 63 means (63 + 1) * 2 = 128 bytes, matching
  // Take(128). The bsid starts at bit 40, as in Ac3Frame, and tells the two formats apart.
  Bytes frame = BitWriter()
                    .Put(16, 0x0b77)
                    .Put(2, 0)
                    .Put(3, 0)
                    .Put(11, 63)
                    .Put(8, 0)
                    .Put(5, 16)
                    .Put(3, 0)
                    .Take(128);
  return frame;
}

// An ADTS frame header followed by `length - 7` payload bytes.
Bytes AdtsFrame(int length) {
  Bytes frame = BitWriter()
                    .Put(12, 0xfff)
                    .Put(1, 0)
                    .Put(2, 0)
                    .Put(1, 1)
                    .Put(2, 1)
                    .Put(4, 4)
                    .Put(1, 0)
                    .Put(3, 2)
                    .Put(4, 0)
                    .Put(13, static_cast<uint64_t>(length))
                    .Put(11, 0x7ff)
                    .Put(2, 0)
                    .Take();
  // The fields above fill 56 bits, so the header is kept whole even when `length` is below 7.
  // AdtsFrame(0) is thus 7 bytes whose length field says 0.
  frame.resize(static_cast<size_t>(std::max(length, 7)), 0x21);
  return frame;
}

// The four header bytes are followed by zeros up to `length`. With 192, the four extra bytes trail
// the packet, so sync bytes are 192 apart when packets repeat.
Bytes TsPacket(size_t length, uint16_t pid) {
  Bytes packet =
      BitWriter().Put(8, 0x47).Put(3, 0).Put(13, pid).Put(2, 0).Put(2, 1).Put(4, 0).Take(length);
  return packet;
}

// The fields add up to 112 bits, or 14 bytes. The stuffing length at the end is 0, so the next
// start code must follow directly, as in the "ps" case.
Bytes Mpeg2PackHeader() {
  return BitWriter()
      .Put(32, 0x000001ba)
      .Put(2, 1)
      .Put(3, 0)
      .Put(1, 1)
      .Put(15, 0)
      .Put(1, 1)
      .Put(15, 0)
      .Put(1, 1)
      .Put(9, 0)
      .Put(1, 1)
      .Put(22, 1)
      .Put(2, 3)
      .Put(5, 0)
      .Put(3, 0)
      .Take();
}

Bytes DvHeaderBlock() {
  return BitWriter()
      .Put(3, 0)
      .Put(1, 1)
      .Put(4, 0)
      .Put(4, 0)
      .Put(1, 0)
      .Put(3, 7)
      .Put(8, 0)
      .Put(1, 0)
      .Put(1, 0)
      .Put(11, 0x7ff)
      .Put(4, 0)
      .Put(4, 0xf)
      .Put(4, 0)
      .Put(4, 0xf)
      .Put(4, 0)
      .Put(4, 0xf)
      .Put(3, 0)
      .Put(24, 0xffffff)
      .Take(80);
}

struct Case {
  const char* name;
  Bytes bytes;
  MediaContainerName expected;
};

std::vector<Case> HandBuiltCases() {
  using N = MediaContainerName;
  const Bytes ftyp = {0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0};
  const Bytes moov = {0, 0, 0, 12, 'm', 'o', 'o', 'v', 0, 0, 0, 0};
  // Declares 256 bytes but holds 16, unlike `ftyp`, whose declared size equals its real one.
  const Bytes big_ftyp = {0, 0, 1, 0, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0};
  // 0x8f encodes a header length of 15, exactly the bytes after it, so adding or removing an
  // element means updating it.
  const Bytes webm = {0x1a, 0x45, 0xdf, 0xa3, 0x8f, 0x42, 0x86, 0x81, 0x01, 0x42,
                      0xf7, 0x81, 0x01, 0x42, 0x82, 0x84, 'w',  'e',  'b',  'm'};
  // The two Ogg pages differ only in byte 5, the header type, where just the flags 1, 2 and 4 are
  // defined; 8 is therefore expected to be rejected.
  Bytes ogg8 = Concat({Text("OggS"), {0x00, 0x08}, Bytes(20, 0x01)});
  Bytes ogg2 = ogg8;
  ogg2[5] = 2;
  // Many entries pair a match with a near miss. Ten MP3 frames before garbage are too few and
  // eleven suffice, yet three are enough when they end exactly at the end of the buffer.
  return {
      {"ftyp+moov", Concat({ftyp, moov}), N::kContainerMP4},
      {"one oversized ftyp", big_ftyp, N::kContainerUnknown},
      {"wav", Concat({Text("RIFF"), {0x24, 0, 0, 0}, Text("WAVEfmt ")}), N::kContainerWAV},
      {"avi", Concat({Text("RIFF"), {0x24, 0, 0, 0}, Text("AVI LIST")}), N::kContainerAVI},
      {"riff other", Concat({Text("RIFF"), {0x24, 0, 0, 0}, Text("CDXAfmt ")}),
       N::kContainerUnknown},
      {"ogg", ogg2, N::kContainerOgg},
      {"ogg header type 8", ogg8, N::kContainerUnknown},
      {"id3", Text("ID3\x04" + std::string(8, 'x')), N::kContainerMP3},
      {"swf", Text("FWS" + std::string(9, 'x')), N::kContainerSWF},
      {"swf compressed", Text("CWS" + std::string(9, 'x')), N::kContainerSWF},
      {"flac", Text("fLaC" + std::string(8, 'x')), N::kContainerFLAC},
      {"amr", Text("#!AMR\n" + std::string(8, 'x')), N::kContainerAMR},
      {"hls", Text("#EXTM3U\n#EXT-X-TARGETDURATION:10\n"), N::kContainerHLS},
      {"m3u without hls tags", Text("#EXTM3U\n#EXTINF:10,\nsegment.ts\n"), N::kContainerUnknown},
      {"srt", Text("1\n00:00:01,000 --> 00:00:02,500\nHello\n"), N::kContainerSRT},
      {"ssa", Text("[Script Info]\nTitle: x\n"), N::kContainerSSA},
      {"webm", webm, N::kContainerWebM},
      {"h264 five bytes", {0, 0, 1, 0x67, 0}, N::kContainerH264},
      {"four bytes", {0, 0, 1, 0x67}, N::kContainerUnknown},
      {"adts", Repeat(AdtsFrame(32), 6), N::kContainerAAC},
      {"adts with zero length", Concat({AdtsFrame(0), Bytes(40, 0x33)}), N::kContainerUnknown},
      {"mp3 eleven frames", Concat({Repeat(Mp3Frame(), 11), Bytes(500, 0x99)}), N::kContainerMP3},
      {"mp3 ten frames then garbage", Concat({Repeat(Mp3Frame(), 10), Bytes(500, 0x99)}),
       N::kContainerUnknown},
      {"mp3 three frames to the end", Repeat(Mp3Frame(), 3), N::kContainerMP3},
      {"ac3", Repeat(Ac3Frame(), 4), N::kContainerAC3},
      {"ac3 after a prefix", Concat({{0x01}, Repeat(Ac3Frame(), 4)}), N::kContainerAC3},
      {"eac3", Repeat(Eac3Frame(), 4), N::kContainerEAC3},
      {"ts 188", Repeat(TsPacket(188, 0x100), 3), N::kContainerMPEG2TS},
      {"ts 192", Repeat(TsPacket(192, 0x100), 3), N::kContainerMPEG2TS},
      {"ts reserved pid", Repeat(TsPacket(188, 5), 3), N::kContainerUnknown},
      {"ps", Concat({Mpeg2PackHeader(), {0, 0, 1, 0xb9}}), N::kContainerMPEG2PS},
      {"dv", Repeat(DvHeaderBlock(), 2), N::kContainerDV},
      {"mjpeg", Concat({{0xff, 0xd8, 0xff, 0xe0, 0, 16}, Bytes(14, 0), {0xff, 0xd9}}),
       N::kContainerMJPEG},
      {"dts hd", Text("DTSHDHDR" + std::string(8, '\0')), N::kContainerDTSHD},
      {"aiff", Concat({Text("FORM"), {0, 0, 0, 4}, Text("AIFF")}), N::kContainerAIFF},
      {"ape", Text("MAC " + std::string(8, '\0')), N::kContainerAPE},
      {"realmedia", Text(".RMF" + std::string(8, '\0')), N::kContainerRealMedia},
      {"ircam", {0x64, 0xa3, 0x02, 0x00, 0, 0, 0xac, 0x44, 0, 0, 0, 1}, N::kContainerIRCAM},
      {"gsm", Repeat(Concat({{0xd8}, Bytes(32, 0x20)}), 32), N::kContainerGSM},
  };
}

TEST(ContainerNamesTest, HandBuiltHeaders) {
  for (const Case& c : HandBuiltCases())
    EXPECT_EQ(Sniff(c.bytes), c.expected) << c.name;
  EXPECT_EQ(DetermineContainer(nullptr, 100), MediaContainerName::kContainerUnknown);
  // A real byte to point at, so the negative size is the only thing wrong with the next call.
  const uint8_t byte = 0;
  EXPECT_EQ(DetermineContainer(&byte, -5), MediaContainerName::kContainerUnknown);
}

// Verdicts are ignored because a prefix may rightly get another name than the whole: "h264 five
// bytes" cut to four is unknown. What matters is that no prefix causes a read outside its copy.
TEST(ContainerNamesTest, EveryTruncationIsSafe) {
  for (const Case& c : HandBuiltCases()) {
    SCOPED_TRACE(c.name);
    for (size_t size = 0; size <= c.bytes.size(); ++size)
      Sniff(c.bytes, size);
  }
}

// Runs that make naive scanners quadratic; each must finish (the test has
// no clock: a quadratic scan of a megabyte would not end in the test's
// time limit).
TEST(ContainerNamesTest, AdversarialRunsFinish) {
  const size_t kSize = 1 << 20;
  for (const Bytes& unit : std::initializer_list<Bytes>{{0x00, 0x00, 0x01},
                                                        {0x00, 0x01, 0x00},
                                                        {0xff},
                                                        {0x0b, 0x77},
                                                        {0xff, 0xd8},
                                                        {0x00},
                                                        {'#'},
                                                        {0x00, 0x00, 0x80},
                                                        {0x47},
                                                        {0xff, 0xda, 0x00, 0x06, 0x00}}) {
    Bytes run;
    // Whole units are appended, so a run can pass kSize slightly: three-byte units end at 1048578
    // bytes.
    while (run.size() < kSize)
      run.insert(run.end(), unit.begin(), unit.end());
    Sniff(run);
  }
  Bytes hls = Text("#EXTM3U");
  // Every '#' could begin a playlist tag but none does, so the scan has to reach the end before it
  // can answer unknown.
  hls.resize(kSize, '#');
  EXPECT_EQ(Sniff(hls), MediaContainerName::kContainerUnknown);
}

// Small files written by ffmpeg and sox, named <expected value>_<what>.
TEST(ContainerNamesTest, ToolWrittenCorpus) {
  // The build must define this macro as a path string; directory_iterator throws if the directory
  // does not exist.
  const std::filesystem::path dir = MEDIA_SNIFF_CORPUS_DIR;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const size_t underscore = name.find('_');
    // Files without an underscore are skipped. For the rest, the text before the first one must
    // start with a number, or std::stoi throws: "35_x.wav" expects 35, kContainerWAV.
    if (underscore == std::string::npos)
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(static_cast<int>(Sniff(bytes)), std::stoi(name.substr(0, underscore))) << name;
    // Steps grow with the size: every prefix up to 16 bytes, then 18, 20 and so on, with a step of
    // 11 at 160. Large files therefore need few calls, and the full size was already sniffed
    // above.
    for (size_t size = 0; size <= bytes.size(); size += 1 + size / 16)
      Sniff(bytes, size);
    ++files;
  }
  // Without this, an empty directory would let the test pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace media::container_names
