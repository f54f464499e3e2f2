/*
 * Checks how a media file and its packet index become a PacketFile, along two routes:
 * ReadPacketFile on files on disk, and ParsePacketIndex on strings with a stated media size. The
 * strings let the malformed cases claim 100 bytes of media without any media behind them.
 * Successful reads are compared by streams, packets and payload, refusals by the file, line and
 * reason of the PacketFileError. The last test walks one temporary file pair from missing to
 * readable, so its steps depend on their order.
 */
#include "media/packet_file/packet_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace media {
namespace {

// A header and one 160x120 VP9 stream, for the cases below to add to.
constexpr char kHeader[] = "#duration,200000\n#stream,0,video,vp9,160,120,\n";

// The counts pin the committed indexes, so a media file or index that is regenerated needs its row
// here updated. A stream without packets is a valid result: empty.ivf expects 1 stream and 0
// packets.
TEST(PacketFileTest, ReadsEveryCommittedFile) {
  struct {
    const char* path;
    size_t streams;
    size_t packets;
  } const files[] = {
      {MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm", 2, 131},
      {MEDIA_PLAYBACK_DATA_DIR "/playback_h264_aac.mp4", 2, 118},
      {MEDIA_GPU_TEST_DATA_DIR "/corrupt.ivf", 1, 16},
      {MEDIA_GPU_TEST_DATA_DIR "/dropped.ivf", 1, 15},
      {MEDIA_GPU_TEST_DATA_DIR "/empty.ivf", 1, 0},
      {MEDIA_GPU_TEST_DATA_DIR "/full_hd_1920x1080.ivf", 1, 3},
      {MEDIA_GPU_TEST_DATA_DIR "/grow_early.ivf", 1, 9},
      {MEDIA_GPU_TEST_DATA_DIR "/no_key_frame.ivf", 1, 15},
      {MEDIA_GPU_TEST_DATA_DIR "/odd_161x99.ivf", 1, 12},
      {MEDIA_GPU_TEST_DATA_DIR "/profile2.ivf", 1, 8},
      {MEDIA_GPU_TEST_DATA_DIR "/resize.ivf", 1, 22},
      {MEDIA_GPU_TEST_DATA_DIR "/truncated.ivf", 1, 16},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    const auto file = ReadPacketFile(f.path);
    // Leaves the test at the first file that fails, because the lines below dereference the
    // result. The trace set above puts that file's path in the message.
    ASSERT_TRUE(file.has_value()) << file.error().ToString();
    EXPECT_EQ(file->path, f.path);
    EXPECT_EQ(file->index.streams.size(), f.streams);
    EXPECT_EQ(file->index.packets.size(), f.packets);
  }
}

// Compares one committed index field by field. Stream 0 is the video and stream 1 the audio, yet
// the first packet belongs to stream 1: the packets of both streams stand mixed in one list.
TEST(PacketFileTest, ReadsTheFieldsOfEachLine) {
  const auto file = ReadPacketFile(MEDIA_PLAYBACK_DATA_DIR "/playback_h264_aac.mp4");
  ASSERT_TRUE(file.has_value()) << file.error().ToString();
  const PacketIndex& index = file->index;
  EXPECT_EQ(index.duration_us, 2000000);
  ASSERT_EQ(index.streams.size(), 2u);
  EXPECT_EQ(index.streams[0].type, PacketIndex::Type::kVideo);
  EXPECT_EQ(index.streams[0].codec, "h264");
  EXPECT_EQ(index.streams[0].width_or_rate, 160);
  EXPECT_EQ(index.streams[0].height_or_channels, 120);
  // The size counts decoded bytes, not hex digits: 39 bytes take 78 digits in the index line.
  EXPECT_EQ(index.streams[0].extradata.size(), 39u);
  EXPECT_EQ(index.streams[1].type, PacketIndex::Type::kAudio);
  EXPECT_EQ(index.streams[1].codec, "aac");
  EXPECT_EQ(index.streams[1].width_or_rate, 44100);
  EXPECT_EQ(index.streams[1].extradata, (std::vector<uint8_t>{0x12, 0x08, 0x56, 0xe5, 0x00}));
  // The result is a position in `streams`, the same number that a packet carries in its `stream`
  // field.
  EXPECT_EQ(index.FirstStreamOf(PacketIndex::Type::kAudio), 1u);

  // "1,-23220,-23220,23219,2180,153,1" then "0,0,0,66666,2333,2139,1".
  ASSERT_GE(index.packets.size(), 2u);
  // This audio starts before time zero, so timestamps have to be signed. Its bytes end where those
  // of the next packet begin: 2180 + 153 = 2333.
  const PacketIndex::Packet& audio = index.packets[0];
  EXPECT_EQ(audio.stream, 1u);
  EXPECT_EQ(audio.pts_us, -23220);
  EXPECT_EQ(audio.dts_us, -23220);
  EXPECT_EQ(audio.duration_us, 23219);
  EXPECT_EQ(audio.offset, 2180u);
  EXPECT_EQ(audio.size, 153u);
  EXPECT_TRUE(audio.key);
  EXPECT_EQ(audio.line, 4);
  EXPECT_EQ(index.packets[1].stream, 0u);
  const base::span<const uint8_t> payload = file->Payload(index.packets[1]);
  // Comparing pointers shows that Payload returns a view into the file's bytes and not a copy, so
  // the span must not outlive them.
  EXPECT_EQ(payload.data(), file->bytes.data() + 2333);
  EXPECT_EQ(payload.size(), 2139u);
}

// The media size passed is 15, so the last packet, 5 bytes at offset 10, ends exactly at the
// limit. The two packets before it start at the same offset with size 0.
TEST(PacketFileTest, TakesBlankLinesCarriageReturnsAndEmptyPackets) {
  const std::string text = std::string("#duration,0\r\n\r\n") +
                           "#stream,0,video,h264,2,2,00ff\r\n"
                           "0,0,0,0,10,0,1\n"
                           "0,1,1,0,10,0,0\n"  // Empty packets share no byte.
                           "0,2,2,0,10,5,0";   // No newline at the end.
  const auto index = ParsePacketIndex(text, 15, "x.index");
  ASSERT_TRUE(index.has_value()) << index.error().ToString();
  // The stream line ends in a carriage return and a newline. If the carriage return were kept, it
  // would become part of the last field, which must be pure hex.
  EXPECT_EQ(index->streams[0].extradata, (std::vector<uint8_t>{0x00, 0xff}));
  ASSERT_EQ(index->packets.size(), 3u);
  EXPECT_EQ(index->packets[2].line, 6);
  EXPECT_EQ(index->packets[2].size, 5u);
}

TEST(PacketFileTest, RefusesMalformedIndexesWithTheLineAndReason) {
  struct {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  } const cases[] = {
      // The crafted index that once aborted the example program.
      {"unknown stream", std::string(kHeader) + "1,0,0,66666,0,10,1\n", 3,
       "a packet of stream 1, but the index names only stream 0"},
      {"no stream yet", "#duration,1\n0,0,0,1,0,1,1\n", 2,
       "a packet of stream 0, but the index names no stream before it"},
      {"no duration first", "#stream,0,video,vp9,160,120,\n", 1,
       "not the #duration,<us> line that starts an index"},
      {"empty index", "", 0, "no #duration line: not an index"},
      {"second duration", std::string(kHeader) + "#duration,5\n", 3, "a second #duration line"},
      {"unknown header", std::string(kHeader) + "#chapter,1\n", 3,
       "an unknown header \"#chapter\""},
      {"duration not a number", "#duration,2s\n", 1, "not #duration,<us>"},
      {"negative duration", "#duration,-1\n", 1, "a negative duration"},
      {"stream out of turn", "#duration,1\n#stream,1,video,vp9,160,120,\n", 2,
       "stream 1 where stream 0 comes next"},
      {"stream of few fields", "#duration,1\n#stream,0,video,vp9,160,120\n", 2,
       "not #stream,index,type,codec,width_or_rate,height_or_channels,extradata"},
      {"unknown type", "#duration,1\n#stream,0,text,vtt,1,1,\n", 2,
       "a stream of type \"text\" (video or audio)"},
      {"codec of the other type", "#duration,1\n#stream,0,video,opus,160,120,\n", 2,
       "a video stream of \"opus\" (vp9 or h264)"},
      {"audio codec", "#duration,1\n#stream,0,audio,mp3,44100,2,\n", 2,
       "an audio stream of \"mp3\" (opus or aac)"},
      {"video of no pixels", "#duration,1\n#stream,0,video,vp9,0,120,\n", 2,
       "a video of 0x120 (1 to 16384 each way)"},
      {"video too large", "#duration,1\n#stream,0,video,vp9,16385,2,\n", 2,
       "a video of 16385x2 (1 to 16384 each way)"},
      {"six channels", "#duration,1\n#stream,0,audio,aac,48000,6,\n", 2,
       "audio of 48000 Hz and 6 channels (1 to 384000 Hz, 1 or 2 channels)"},
      {"size past int", "#duration,1\n#stream,0,video,vp9,99999999999,2,\n", 2,
       "not the numbers of a stream: \"99999999999\", \"2\""},
      {"odd extradata", "#duration,1\n#stream,0,video,vp9,2,2,abc\n", 2,
       "extradata that is not hex: \"abc\""},
      {"extradata not hex", "#duration,1\n#stream,0,video,vp9,2,2,zz\n", 2,
       "extradata that is not hex: \"zz\""},
      {"packet of few fields", std::string(kHeader) + "0,0,0,66666,0,10\n", 3,
       "not stream,pts,dts,duration,offset,size,key"},
      {"stream not a number", std::string(kHeader) + "x,0,0,66666,0,10,1\n", 3,
       "a stream number \"x\""},
      {"timestamp with a sign", std::string(kHeader) + "0,+1,0,66666,0,10,1\n", 3,
       "timestamps that are not numbers: \"+1\", \"0\", \"66666\""},
      {"timestamp past int64",
       std::string(kHeader) + "0,9223372036854775808,0,1,0,10,1\n", 3,
       "timestamps that are not numbers: \"9223372036854775808\", \"0\", \"1\""},
      {"negative packet duration", std::string(kHeader) + "0,0,0,-5,0,10,1\n", 3,
       "a negative duration"},
      {"negative offset", std::string(kHeader) + "0,0,0,1,-1,10,1\n", 3,
       "an offset and size that are not numbers: \"-1\", \"10\""},
      {"space in a number", std::string(kHeader) + "0,0,0,1, 1,10,1\n", 3,
       "an offset and size that are not numbers: \" 1\", \"10\""},
      {"packet past the end", std::string(kHeader) + "0,0,0,1,95,6,1\n", 3,
       "a packet of 6 bytes at 95, outside the 100 bytes of the media file"},
      {"offset past the end", std::string(kHeader) + "0,0,0,1,101,0,1\n", 3,
       "a packet of 0 bytes at 101, outside the 100 bytes of the media file"},
      {"size that wraps around",
       std::string(kHeader) + "0,0,0,1,10,18446744073709551615,1\n", 3,
       "a packet of 18446744073709551615 bytes at 10, outside the 100 bytes of the media file"},
      {"key flag", std::string(kHeader) + "0,0,0,1,0,10,yes\n", 3,
       "a key flag \"yes\" (0 or 1)"},
      {"decode time going back",
       std::string(kHeader) + "0,10,10,1,0,10,1\n0,5,5,1,10,10,0\n", 4,
       "out of order: decode time 5 us after 10 us in stream 0"},
      {"decode time repeated",
       std::string(kHeader) + "0,10,10,1,0,10,1\n0,20,10,1,10,10,0\n", 4,
       "out of order: decode time 10 us after 10 us in stream 0"},
      {"shared bytes",
       std::string(kHeader) + "0,0,0,1,20,10,1\n0,1,1,1,40,10,0\n0,2,2,1,25,5,0\n", 5,
       "its packet shares bytes with the packet of line 3"},
      {"same bytes twice", std::string(kHeader) + "0,0,0,1,0,10,1\n0,1,1,1,0,10,0\n", 4,
       "its packet shares bytes with the packet of line 3"},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n", 8), 1,
       "not the #duration,<us> line that starts an index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 100 bytes given here are what the reasons quote. A packet of 6 bytes at 95 would end at
    // 101, one byte too far.
    const auto index = ParsePacketIndex(c.text, 100, "x.index");
    ASSERT_FALSE(index.has_value());
    // The whole error is compared, so the wording is part of what is tested: rephrasing a reason
    // in the parser fails its case here.
    EXPECT_EQ(index.error(), (PacketFileError{"x.index", c.line, c.reason}));
  }
}

// Stream 1 has decode time 50 and the next line gives stream 0 decode time 0. That is accepted
// because times are compared within a stream; one shared "last time" would refuse it.
TEST(PacketFileTest, DecodeTimesRiseWithinEachStreamOnly) {
  const std::string text = std::string(kHeader) +
                           "#stream,1,audio,opus,48000,2,\n"
                           "1,50,50,1,0,10,1\n"
                           "0,0,0,1,10,10,1\n";
  // The two packets touch at byte 10 (0 to 9, then 10 to 19), which does not count as sharing
  // bytes.
  EXPECT_TRUE(ParsePacketIndex(text, 100, "x.index").has_value());
}

// One pair of paths goes through missing media, missing index, a directory in the index's place, a
// bad index and a good one. A step builds on the files left by the one before it.
TEST(PacketFileTest, SaysWhichFileCannotBeRead) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string media = dir.GetPath().AppendASCII("clip.ivf").AsUTF8Unsafe();
  // The suffix is added to the full media name, giving clip.ivf.index and not clip.index.
  const std::string index = media + ".index";
  const base::FilePath media_path = base::FilePath::FromUTF8Unsafe(media);
  const base::FilePath index_path = base::FilePath::FromUTF8Unsafe(index);

  // Reads the pair afresh on every call, so the same call reports the state of the directory at
  // that moment. An unexpected success comes back as "read" and shows up in the comparison.
  auto error = [&] {
    const auto file = ReadPacketFile(media);
    return file.has_value() ? std::string("read") : file.error().ToString();
  };
  // Neither file exists yet, and the message names the media file, so that one is reported before
  // the index.
  EXPECT_EQ(error(), media + ": cannot open it: no such file");
  ASSERT_TRUE(base::WriteFile(media_path, std::string_view("0123456789")));
  EXPECT_EQ(error(), index + ": cannot open it: no such file (the packet index of " + media + ")");
  // Something now exists under the index's name but cannot be read as a file, which must give a
  // different message from a missing one.
  ASSERT_TRUE(base::CreateDirectory(index_path));
  EXPECT_EQ(error(), index + ": cannot read it: a directory (the packet index of " + media + ")");
  // The directory has to go before a regular file can take its name.
  ASSERT_TRUE(base::DeleteFile(index_path));
  // The media holds 10 bytes and this packet would end at 5 + 6 = 11. The size used for the check
  // is thus that of the real file.
  ASSERT_TRUE(base::WriteFile(index_path, std::string(kHeader) + "0,0,0,1,5,6,1\n"));
  EXPECT_EQ(error(),
            index + " line 3: a packet of 6 bytes at 5, outside the 10 bytes of the media file");
  // One byte less, and the packet ends at 10, exactly the end of the media. Its payload is then
  // the last five characters.
  ASSERT_TRUE(base::WriteFile(index_path, std::string(kHeader) + "0,0,0,1,5,5,1\n"));
  const auto file = ReadPacketFile(media);
  ASSERT_TRUE(file.has_value()) << file.error().ToString();
  const base::span<const uint8_t> payload = file->Payload(file->index.packets[0]);
  EXPECT_EQ(std::string(payload.begin(), payload.end()), "56789");
}

}  // namespace
}  // namespace media
