/*
 * Tests the wire form of the media session records and the behaviour of their interfaces. Most
 * record tests write a value, edit its bytes in place, then run the validator and the reader in
 * turn, which shows which of the two refuses a given fault. Interface tests either send calls over
 * a real pipe to a small implementation or capture one message and pass it by hand to the
 * validator and the stub. Two disabled tests at the end write seed files for the fuzzers and share
 * the record builders used above.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/hash/city_hash.h"
#include "base/test/task_environment.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_type.h"
#include "media/wirra/wirram/media_player.wirram.h"
#include "media/wirra/wirram/watch_time_recorder.wirram.h"
#include "media/wirra/wirram/webrtc_video_perf.wirram.h"
#include "services/media_session/public/wirram/audio_focus.wirram.h"
#include "services/media_session/public/wirram/media_controller.wirram.h"
#include "services/media_session/public/wirram/media_session.wirram.h"
#include "services/media_session/public/wirram/test/wire_test_util.h"
#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media_session::wirram {
namespace {

namespace wi = ::wirra::internal;
using network::test::EditRecord;
using network::test::ReadRecord;
using network::test::ValidateRecord;
using network::test::WriteRecord;
using wirra::test::ScopedValidationReportCapture;

using media_session::test::EmptyRequest;
using media_session::test::Follow;

// Sets the fields to values that differ from the defaults, so a field that was dropped on reading
// can be told from one that arrived. A new field needs such a value here as well, or the version
// test cannot see whether it was read.
MediaSessionInfoPtr FullInfo() {
  auto info = MediaSessionInfo::New();
  info->state = MediaSessionInfo::SessionState::kSuspended;
  info->force_duck = true;
  info->playback_state = MediaPlaybackState::kPlaying;
  info->is_controllable = true;
  info->prefer_stop_for_gain_focus_loss = true;
  info->is_sensitive = true;
  info->picture_in_picture_state = MediaPictureInPictureState::kInPictureInPicture;
  info->deprecated_audio_video_state = MediaAudioVideoState::kVideoOnly;
  info->audio_sink_id = "sink";
  info->audio_video_states = std::vector<MediaAudioVideoState>{MediaAudioVideoState::kAudioOnly};
  info->microphone_state = MicrophoneState::kMuted;
  info->camera_state = CameraState::kTurnedOff;
  info->muted = true;
  info->has_presentation = true;
  info->remote_playback_metadata = RemotePlaybackMetadata::New("vp9", "opus", true, true, "tv");
  return info;
}

// Each version of the record, written as the newest one with its header
// lowered, reads the fields of that version and the defaults of the rest.
// Versions 3, 5 and 13 introduce no field and read like the one before.
TEST(MediaSessionInfoWirramTest, EveryVersionReadsItsFieldsAndDefaultsTheRest) {
  // Sizes include the 8-byte record header. Several versions share a size because their new fields
  // fit into space the record already had: versions 1 to 7 all take 24 bytes, and the size moves
  // to 32 at version 8.
  const struct {
    uint32_t version, size;
  } versions[] = {{0, 16}, {1, 24}, {2, 24},  {3, 24},  {4, 24},  {5, 24},  {6, 24},  {7, 24},
                  {8, 32}, {9, 40}, {10, 48}, {11, 56}, {12, 56}, {13, 56}, {14, 56}, {15, 64}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    // Written anew for each version, because the header is changed in place.
    wirra::Message message = WriteRecord<MediaSessionInfoDataView>(*FullInfo());
    uint32_t* header = media_session::test::RecordHeader(message.mutable_payload());
    // These two checks tie the table to the newest layout. When the record gains a version they
    // fail first, a sign that the table and the expectations below need another entry.
    ASSERT_EQ(header[0], 64u);
    ASSERT_EQ(header[1], 15u);
    // Only the header changes. The bytes of the later fields are still in the payload with their
    // non-default values, so a reader that ignored the version would return them and fail the
    // checks below.
    header[0] = v.size;
    header[1] = v.version;
    ASSERT_TRUE(ValidateRecord<internal::MediaSessionInfo_Data>(message));
    MediaSessionInfo read_info;
    ASSERT_TRUE(ReadRecord<MediaSessionInfoDataView>(message, &read_info));
    const MediaSessionInfo* read = &read_info;
    const uint32_t n = v.version;
    EXPECT_EQ(read->state, MediaSessionInfo::SessionState::kSuspended);
    EXPECT_TRUE(read->force_duck);
    EXPECT_EQ(read->playback_state,
              n >= 1 ? MediaPlaybackState::kPlaying : MediaPlaybackState::kPaused);
    // The written value is true, so what is read equals the version test itself: false for
    // versions 0 and 1, true from 2 on.
    EXPECT_EQ(read->is_controllable, n >= 2);
    EXPECT_EQ(read->prefer_stop_for_gain_focus_loss, n >= 4);
    EXPECT_EQ(read->is_sensitive, n >= 6);
    EXPECT_EQ(read->picture_in_picture_state,
              n >= 7 ? MediaPictureInPictureState::kInPictureInPicture
                     : MediaPictureInPictureState::kNotInPictureInPicture);
    EXPECT_EQ(read->deprecated_audio_video_state,
              n >= 8 ? MediaAudioVideoState::kVideoOnly : MediaAudioVideoState::kDeprecatedUnknown);
    EXPECT_EQ(read->audio_sink_id, n >= 9 ? std::optional<std::string>("sink") : std::nullopt);
    EXPECT_EQ(read->audio_video_states.has_value(), n >= 10);
    EXPECT_EQ(read->microphone_state,
              n >= 11 ? MicrophoneState::kMuted : MicrophoneState::kUnknown);
    EXPECT_EQ(read->camera_state, n >= 11 ? CameraState::kTurnedOff : CameraState::kUnknown);
    EXPECT_EQ(read->muted, n >= 12);
    EXPECT_EQ(read->has_presentation, n >= 14);
    // The double negation turns the pointer into a bool that can be compared with the version
    // test.
    EXPECT_EQ(!!read->remote_playback_metadata, n >= 15);
  }
}

// One constructor per version: the fields of that version, the rest at
// their defaults.
TEST(MediaSessionInfoWirramTest, VersionConstructorsTakeTheFieldsOfTheirVersion) {
  // Two arguments match version 0, which has just the state and the duck flag.
  MediaSessionInfo first(MediaSessionInfo::SessionState::kDucking, true);
  EXPECT_EQ(first.state, MediaSessionInfo::SessionState::kDucking);
  EXPECT_TRUE(first.force_duck);
  EXPECT_FALSE(first.audio_sink_id.has_value());
  // Nine arguments reach up to the sink id of version 9. The list of audio and video states starts
  // at version 10 and the camera state at 11, so both must be at their defaults.
  MediaSessionInfo ninth(MediaSessionInfo::SessionState::kActive, false,
                         MediaPlaybackState::kPlaying, true, false, true,
                         MediaPictureInPictureState::kInPictureInPicture,
                         MediaAudioVideoState::kAudioOnly, "sink");
  EXPECT_EQ(ninth.audio_sink_id, "sink");
  EXPECT_FALSE(ninth.audio_video_states.has_value());
  EXPECT_EQ(ninth.camera_state, CameraState::kUnknown);
  // 24 is 2 x 3 pixels of 4 bytes. The constructor without a colour type stands for the record
  // before version 5, which is read as RGBA.
  MediaImageBitmap bitmap(2, 3, std::vector<uint8_t>(24));
  EXPECT_EQ(bitmap.color_type, MediaImageBitmapColorType::kRGBA_8888);
  AudioFocusRequestState state(MediaSessionInfo::New(), AudioFocusType::kAmbient);
  EXPECT_FALSE(state.source_name.has_value());
  EXPECT_FALSE(state.request_id.has_value());
}

TEST(MediaSessionInfoWirramTest, EnumsAndEmptyListsTravelAsTheyAre) {
  auto info = MediaSessionInfo::New();
  // 7 is not a named state. Neither the validator nor the reader rejects it, so code that switches
  // on the state must cope with unnamed values.
  info->state = static_cast<MediaSessionInfo::SessionState>(7);
  // An empty list and an absent one are different on the wire; the check further down makes sure
  // that the list is present and has no elements.
  info->audio_video_states = std::vector<MediaAudioVideoState>{};
  wirra::Message message = WriteRecord<MediaSessionInfoDataView>(*info);
  ASSERT_TRUE(ValidateRecord<internal::MediaSessionInfo_Data>(message));
  MediaSessionInfo read_info;
  ASSERT_TRUE(ReadRecord<MediaSessionInfoDataView>(message, &read_info));
  const MediaSessionInfo* read = &read_info;
  EXPECT_EQ(static_cast<int32_t>(read->state), 7);
  EXPECT_EQ(ToString(read->state), "Unknown MediaSessionInfo_SessionState value: 7");
  ASSERT_TRUE(read->audio_video_states.has_value());
  EXPECT_TRUE(read->audio_video_states->empty());
  EXPECT_EQ(read->remote_playback_metadata, nullptr);
}

TEST(RemotePlaybackMetadataWirramTest, StartedFlagNeedsVersion17) {
  // The device name is present in the written message, so its absence after reading comes from the
  // lowered version and not from the input.
  wirra::Message message = WriteRecord<RemotePlaybackMetadataDataView>(
      *RemotePlaybackMetadata::New("a", "b", false, true, "name"));
  uint32_t* header = media_session::test::RecordHeader(message.mutable_payload());
  // 32 bytes is the size the validator expects at version 0; changing the version alone would
  // leave a header that does not match it.
  header[0] = 32;
  header[1] = 0;
  ASSERT_TRUE(ValidateRecord<internal::RemotePlaybackMetadata_Data>(message));
  RemotePlaybackMetadata read;
  ASSERT_TRUE(ReadRecord<RemotePlaybackMetadataDataView>(message, &read));
  EXPECT_FALSE(read.remote_playback_started);
  EXPECT_FALSE(read.remoting_device_friendly_name.has_value());
}

TEST(MediaPositionWirramTest, EndOfMediaNeedsVersion13) {
  media_session::MediaPosition position;
  // The rate is negative and the position of 9 seconds lies past the 3 second duration, to show
  // that reading applies no rule between fields.
  position.playback_rate = -2;
  position.position = base::Seconds(9);
  position.duration = base::Seconds(3);
  position.end_of_media = true;
  for (uint32_t version : {0u, 13u}) {
    SCOPED_TRACE(version);
    wirra::Message message = WriteRecord<MediaPositionDataView>(position);
    // Version 13 is what the writer produces, so that pass runs on an untouched message and just
    // the version 0 pass is cut down to 40 bytes.
    if (version == 0) {
      media_session::test::RecordHeader(message.mutable_payload())[0] = 40;
      media_session::test::RecordHeader(message.mutable_payload())[1] = 0;
    }
    ASSERT_TRUE(ValidateRecord<internal::MediaPosition_Data>(message));
    media_session::MediaPosition read;
    ASSERT_TRUE(ReadRecord<MediaPositionDataView>(message, &read));
    // A negative rate and a position past the duration are kept.
    EXPECT_EQ(read.playback_rate, -2);
    EXPECT_EQ(read.position, base::Seconds(9));
    // The flag is written as true in both passes; at version 0 it falls outside the record and
    // reads as false.
    EXPECT_EQ(read.end_of_media, version == 13);
  }
}

// Records with a required pointer cleared, and headers that do not match
// their version: the exact code and text each validator reports.
TEST(MediaSessionRecordsWirramTest, BadRecordsAreRefusedWithTheirCodes) {
  // The records start out valid, so the one edit made per case is the single fault the validator
  // can report. Strings left empty are still written as present: the metadata case reports field
  // 3, the album, and not the artist before it.
  media_session::MediaImage image;
  image.src = GURL("https://example.test/a.png");
  image.type = u"image/png";
  image.sizes = {gfx::Size(1, 2), gfx::Size(3, 4)};
  media_session::MediaMetadata metadata;
  metadata.title = u"t";
  media_session::MediaPosition position;

  // In the null cases every field takes 8 bytes after the 8-byte header, so field n sits at offset
  // 8 x n: the album, field 3, is at 24 and the last update time, field 4, at 32. The function
  // pointer lets records of different types share one table.
  struct Case {
    const char* name;
    wirra::Message message;
    bool (*validate)(const wirra::Message&);
    size_t edit_at;  // Offset of the 8 bytes zeroed, or of the header.
    bool header_edit;
    uint32_t size, version;
    wi::ValidationError code;
    const char* text;
  };
  // The header cases pair a real version with the size of an older one: 56 bytes belong to
  // versions 11 to 14, while version 15 needs 64. Their text is null, which turns the text check
  // off.
  Case cases[] = {
      {"image src", WriteRecord<MediaImageDataView>(image),
       &ValidateRecord<internal::MediaImage_Data>, 8, false, 0, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"image sizes", WriteRecord<MediaImageDataView>(image),
       &ValidateRecord<internal::MediaImage_Data>, 24, false, 0, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 3"},
      {"metadata album", WriteRecord<MediaMetadataDataView>(metadata),
       &ValidateRecord<internal::MediaMetadata_Data>, 24, false, 0, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 3"},
      {"position last update", WriteRecord<MediaPositionDataView>(position),
       &ValidateRecord<internal::MediaPosition_Data>, 32, false, 0, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 4"},
      {"debug owner",
       WriteRecord<MediaSessionDebugInfoDataView>(*MediaSessionDebugInfo::New("n", "o", "s")),
       &ValidateRecord<internal::MediaSessionDebugInfo_Data>, 16, false, 0, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
      {"info short for version 15", WriteRecord<MediaSessionInfoDataView>(*FullInfo()),
       &ValidateRecord<internal::MediaSessionInfo_Data>, 0, true, 56, 15,
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"position version 13 at 40 bytes", WriteRecord<MediaPositionDataView>(position),
       &ValidateRecord<internal::MediaPosition_Data>, 0, true, 40, 13,
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
  };
  // A mutable reference, because the edit is made in the message held by the table.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, so the code and text read below belong to this case.
    ScopedValidationReportCapture capture;
    uint8_t* record = c.message.mutable_payload();
    if (c.header_edit) {
      media_session::test::RecordHeader(record)[0] = c.size;
      media_session::test::RecordHeader(record)[1] = c.version;
    } else {
      // A pointer field is 8 bytes holding a distance, and zero means null.
      memset(record + c.edit_at, 0, 8);
    }
    EXPECT_FALSE(c.validate(c.message));
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.text) {
      EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
    }
  }
}

// The two halves show the division of work: a missing element is a fault of structure and stops at
// the validator, while a negative side is a fault of value that only the reader finds.
TEST(MediaSessionRecordsWirramTest, ImageSizesNeedElementsAndNonNegativeSides) {
  media_session::MediaImage image;
  image.src = GURL("https://example.test/a.png");
  image.sizes = {gfx::Size(1, 2), gfx::Size(3, 4)};
  {
    ScopedValidationReportCapture capture;
    wirra::Message message = WriteRecord<MediaImageDataView>(image);
    // Leads from the sizes field at offset 24 to its array. The array has an 8-byte header of its
    // own, followed by one 8-byte pointer per element, so the second pointer starts at 8 + 8.
    uint8_t* sizes = Follow(message.mutable_payload() + 24);
    memset(sizes + 8 + 8, 0, 8);  // The second element.
    EXPECT_FALSE(ValidateRecord<internal::MediaImage_Data>(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find("null in array expecting valid pointers"),
              std::string::npos);
  }
  // Written again, as the message above has been damaged.
  wirra::Message message = WriteRecord<MediaImageDataView>(image);
  uint8_t* sizes = Follow(message.mutable_payload() + 24);
  // Goes through the first element's pointer and past that record's 8-byte header, which leaves
  // the width in word 0 and the height in word 1.
  int32_t* first = reinterpret_cast<int32_t*>(Follow(sizes + 8) + 8);
  first[0] = -1;
  // An assertion, since the refusal below proves something about the reader only if the validator
  // has let the message through.
  ASSERT_TRUE(ValidateRecord<internal::MediaImage_Data>(message));
  media_session::MediaImage read;
  EXPECT_FALSE(ReadRecord<MediaImageDataView>(message, &read));
}

// Strings fold in by their 64-bit CityHash, name first; from seed 0 the
// first step is the name's hash alone.
TEST(MediaSessionDebugInfoWirramTest, HashFoldsNameOwnerAndStateInOrder) {
  uint64_t h = base::CityHash64("name");
  // The shifted terms use the value from before the step, because the right side is computed in
  // full before it is folded in.
  h ^= base::CityHash64("owner") + (h << 6) + (h >> 2);
  h ^= base::CityHash64("state") + (h << 6) + (h >> 2);
  EXPECT_EQ(MediaSessionDebugInfo("name", "owner", "state").Hash(0), h);
  // Swapping name and owner must change the result; a plain exclusive or of the three hashes would
  // not notice.
  EXPECT_NE(MediaSessionDebugInfo("owner", "name", "state").Hash(0), h);
}

// Builds an opaque test image with a chosen row stride. A stride of 0 leaves the choice to the
// library; any other must hold at least width x 4 bytes.
KvBitmap MakeBitmap(int width, int height, KvColorType type, size_t row_bytes) {
  KvBitmap bitmap;
  EXPECT_TRUE(bitmap.tryAllocPixels(KvImageInfo::Make(width, height, type, kPremul_KvAlphaType),
                                    row_bytes));
  for (int y = 0; y < height; ++y) {
    // The address is asked for row by row, so padding between rows is skipped whatever the stride.
    uint8_t* row = static_cast<uint8_t*>(bitmap.getAddr(0, y));
    // Here x counts bytes, 4 per pixel. Values depend on both row and column, so a shifted row or
    // a swapped channel shows up: pixel 2 of row 1 has x = 8 and gets 18, 108, 199 and 255.
    for (int x = 0; x < width * 4; x += 4) {
      // Opaque, so premultiplication leaves every channel as it is.
      row[x] = static_cast<uint8_t>(10 * y + x);
      row[x + 1] = static_cast<uint8_t>(100 + x);
      row[x + 2] = static_cast<uint8_t>(200 - y);
      row[x + 3] = 255;
    }
  }
  return bitmap;
}

// Odd widths with padded rows arrive pixel for pixel: the writer sends
// packed rows, as the reader expects them.
TEST(MediaImageBitmapWirramTest, OddWidthsAndPaddedRowsRoundTripExactly) {
  // A stride of 0 covers rows without chosen padding. The others exceed the packed length: 3
  // pixels need 12 bytes of 16, 5 need 20 of 64, 1 needs 4 of 12 and 7 need 28 of 40. The last
  // case also makes the reader convert from RGBA.
  const struct {
    int width, height;
    size_t row_bytes;
    KvColorType type;
  } cases[] = {{3, 2, 0, kBGRA_8888_KvColorType},
               {3, 2, 16, kBGRA_8888_KvColorType},
               {5, 3, 64, kBGRA_8888_KvColorType},
               {1, 4, 12, kBGRA_8888_KvColorType},
               {7, 2, 40, kRGBA_8888_KvColorType}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stride " << c.row_bytes);
    KvBitmap bitmap = MakeBitmap(c.width, c.height, c.type, c.row_bytes);
    wirra::Message message = WriteRecord<MediaImageBitmapDataView>(bitmap);
    uint8_t* record = message.mutable_payload();
    EXPECT_EQ(media_session::test::RecordHeader(record)[0], 32u);
    EXPECT_EQ(media_session::test::RecordHeader(record)[1], 5u);
    // Word 6 is byte 24, where the colour type of version 5 is stored.
    EXPECT_EQ(reinterpret_cast<int32_t*>(record)[6], c.type == kBGRA_8888_KvColorType ? 1 : 0);
    // The array's second word is its element count. It must be the packed size, 24 for 3x2, even
    // when the source rows are 16 bytes apart and include padding.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(Follow(record + 16))[1],
              static_cast<uint32_t>(c.width * c.height * 4));
    ASSERT_TRUE(ValidateRecord<internal::MediaImageBitmap_Data>(message));
    KvBitmap read;
    ASSERT_TRUE(ReadRecord<MediaImageBitmapDataView>(message, &read));
    // The reader returns BGRA for both source formats, so the expected type does not depend on the
    // case.
    EXPECT_EQ(read.colorType(), kBGRA_8888_KvColorType);
    EXPECT_EQ(read.alphaType(), kPremul_KvAlphaType);
    ASSERT_EQ(read.width(), c.width);
    ASSERT_EQ(read.height(), c.height);
    // Colours are compared instead of bytes, as the RGBA case stores the same colour in a
    // different byte order.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(read.getColor(x, y), bitmap.getColor(x, y)) << x << "," << y;
    }
  }
}

// A bitmap record written by hand: `width` x `height`, `bytes` of pixel
// data, and a colour type when `version` is 5.
wirra::Message BitmapRecord(int32_t width,
                            int32_t height,
                            size_t bytes,
                            uint32_t version,
                            int32_t color_type) {
  // Starting from a valid 1x1 record keeps everything correct except what the caller asks to
  // change. The original pixel array stays in the payload, but the pixel pointer is moved to the
  // new one at the end.
  KvBitmap source = MakeBitmap(1, 1, kRGBA_8888_KvColorType, 0);
  wirra::Message message = WriteRecord<MediaImageBitmapDataView>(source);
  auto* data = EditRecord<internal::MediaImageBitmap_Data>(message);
  data->width = width;
  data->height = height;
  data->color_type = color_type;
  // At 24 bytes the record ends just before the colour type, so the value stored above lies
  // outside it and must be ignored.
  if (version == 0) {
    media_session::test::RecordHeader(message.mutable_payload())[0] = 24;
    media_session::test::RecordHeader(message.mutable_payload())[1] = 0;
  }
  // A fresh pixel array of `bytes` at the end of the payload.
  const size_t at = message.payload_num_bytes();
  // Room for the 8-byte array header and the pixels, rounded up to a multiple of 8: 15 bytes of
  // pixels take 8 + 16, and 20 take 8 + 24. Payload addresses are fetched again after this call,
  // so nothing depends on the buffer staying where it was.
  message.payload_buffer()->Allocate(8 + ((bytes + 7) / 8) * 8);
  uint8_t* array = message.mutable_payload() + at;
  // The first word counts the header and the pixels without the rounding, so the validator sees
  // the exact length, 23 for 15 pixel bytes.
  reinterpret_cast<uint32_t*>(array)[0] = static_cast<uint32_t>(8 + bytes);
  reinterpret_cast<uint32_t*>(array)[1] = static_cast<uint32_t>(bytes);
  // The first pixel becomes 15, 31, 47, 63. The last byte of each pixel is the largest, as
  // premultiplied colours require of alpha, and all four differ, so a wrong channel order is
  // visible. Values start again at 15 after 16 bytes.
  for (size_t i = 0; i < bytes; ++i)
    array[8 + i] = static_cast<uint8_t>(i * 16 + 15);
  *reinterpret_cast<uint64_t*>(message.mutable_payload() + 16) = at - 16;
  return message;
}

TEST(MediaImageBitmapWirramTest, ReaderChecksSizeColourTypeAndLength) {
  const struct {
    const char* name;
    int32_t width, height;
    size_t bytes;
    uint32_t version;
    int32_t color_type;
    bool reads;
  } cases[] = {
      {"2x2 needs 16 bytes", 2, 2, 15, 0, 0, false},
      {"2x2 exactly", 2, 2, 16, 0, 0, true},
      {"extra bytes ignored", 2, 2, 20, 0, 0, true},
      {"version 0 ignores the colour type word", 2, 2, 16, 0, 9, true},
      {"unknown colour type", 2, 2, 16, 5, 2, false},
      {"negative colour type", 2, 2, 16, 5, -1, false},
      {"negative width", -2, 2, 16, 5, 1, false},
      {"negative height", 2, -2, 16, 5, 1, false},
      // width x 4 overflows an int32: no row size, refused instead of
      // being read with rows of 0 bytes.
      {"row overflow", 0x20000000, 1, 16, 5, 1, false},
      {"row overflow, no rows", 0x40000000, 0, 0, 5, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = BitmapRecord(c.width, c.height, c.bytes, c.version, c.color_type);
    // Even the cases that must fail pass validation, because the validator knows nothing of the
    // link between size and pixel length. The result below is therefore the reader's own decision.
    ASSERT_TRUE(ValidateRecord<internal::MediaImageBitmap_Data>(message));
    KvBitmap read;
    EXPECT_EQ(ReadRecord<MediaImageBitmapDataView>(message, &read), c.reads);
  }

  // Version 0 is RGBA: the read bitmap is BGRA with each pixel's bytes
  // reordered so that the colours stay.
  wirra::Message message = BitmapRecord(2, 2, 20, 0, 0);
  KvBitmap read;
  ASSERT_TRUE(ReadRecord<MediaImageBitmapDataView>(message, &read));
  // Offset 16 is the pixel pointer; the extra 8 skips the array header.
  const uint8_t* wire =
      reinterpret_cast<const uint8_t*>(Follow(message.mutable_payload() + 16) + 8);
  const uint8_t* pixels = static_cast<const uint8_t*>(read.getPixels());
  // The result has packed rows of 8 bytes, so its 4 pixels lie in 16 bytes without a gap and one
  // loop covers both rows. The first and third bytes change places: 15, 31, 47, 63 on the wire
  // become 47, 31, 15, 63.
  for (int i = 0; i < 16; i += 4) {
    EXPECT_EQ(pixels[i], wire[i + 2]);
    EXPECT_EQ(pixels[i + 1], wire[i + 1]);
    EXPECT_EQ(pixels[i + 2], wire[i]);
    EXPECT_EQ(pixels[i + 3], wire[i + 3]);
  }
}

// A session whose replies are set by the test through its members. The calls without a reply are
// counted, apart from two whose argument is kept, so a test can show both that a call arrived and
// that a refused one did not.
class SessionImpl : public MediaSession {
 public:
  void GetMediaSessionInfo(GetMediaSessionInfoCallback callback) override {
    // Sends a copy, which leaves the test its own record to compare with. With no record set the
    // reply is null, as the refusal test needs.
    std::move(callback).Run(info ? info.Clone() : nullptr);
  }
  void GetDebugInfo(GetDebugInfoCallback callback) override {
    std::move(callback).Run(MediaSessionDebugInfo::New("name", "owner", "state"));
  }
  void Method2() override { ++calls; }
  void Method3() override { ++calls; }
  void Method4(int32_t) override { ++calls; }
  void Method5(int32_t) override { ++calls; }
  void Method6(wirra::PendingRemote<wirra::UntypedInterface>) override { ++calls; }
  void Method7() override { ++calls; }
  void Method8() override { ++calls; }
  void Method9(base::TimeDelta) override { ++calls; }
  void Method10(int32_t) override { ++calls; }
  void Method11() override { ++calls; }
  void GetMediaImageBitmap(const media_session::MediaImage&,
                           int32_t,
                           int32_t,
                           GetMediaImageBitmapCallback callback) override {
    std::move(callback).Run(bitmap);
  }
  void Method13(base::TimeDelta) override { ++calls; }
  void Method14(base::TimeDelta) override { ++calls; }
  void Method15() override { ++calls; }
  void Method16() override { ++calls; }
  void Method17(const std::optional<std::string>& id) override { last_id = id; }
  void Method18() override { ++calls; }
  void Method19() override { ++calls; }
  void Method20() override { ++calls; }
  void Method21() override { ++calls; }
  void Method22(bool value) override { flags.push_back(value); }
  void Method23() override { ++calls; }
  void Method24() override { ++calls; }
  void Method25() override { ++calls; }

  MediaSessionInfoPtr info;
  KvBitmap bitmap;
  int calls = 0;
  // Starts with a value, so an absent id that arrives can be told from a call that was never made.
  std::optional<std::string> last_id = "unset";
  std::vector<bool> flags;
};

// Members are built in the order they are declared, and that order matters: the receiver's
// initializer uses the implementation and creates the pipe from the remote, so both must exist
// first, and the task environment must precede the pipe ends that post to it.
class MediaSessionInterfaceTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  SessionImpl impl_;
  wirra::Remote<MediaSession> remote_;
  wirra::Receiver<MediaSession> receiver_{&impl_, remote_.BindNewPipeAndPassReceiver()};
};

TEST_F(MediaSessionInterfaceTest, RepliesTravelOverAPipe) {
  impl_.info = FullInfo();
  // The stride of 20 is wider than the 12 bytes a row needs, so the reply also goes through the
  // packing of rows.
  impl_.bitmap = MakeBitmap(3, 3, kBGRA_8888_KvColorType, 20);
  // The waiter turns each call with a callback into one that returns the reply, so the checks can
  // follow in plain order.
  MediaSessionAsyncWaiter waiter(remote_.get());
  MediaSessionInfoPtr info = waiter.GetMediaSessionInfo();
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->Equals(*impl_.info));
  EXPECT_EQ(waiter.GetDebugInfo()->owner, "owner");
  // The implementation ignores the image and the two numbers; they only have to survive the trip.
  KvBitmap bitmap = waiter.GetMediaImageBitmap(media_session::MediaImage(), 1, 2);
  ASSERT_EQ(bitmap.width(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(bitmap.getColor(x, y), impl_.bitmap.getColor(x, y));
  }
  // An empty bitmap is sent as a null record and arrives empty.
  impl_.bitmap.reset();
  EXPECT_TRUE(waiter.GetMediaImageBitmap(media_session::MediaImage(), 1, 2).isNull());
}

TEST_F(MediaSessionInterfaceTest, NullInfoReplyIsRefusedAtTheCaller) {
  ScopedValidationReportCapture capture;
  bool ran = false;
  remote_->GetMediaSessionInfo(
      base::BindOnce([](bool* ran, MediaSessionInfoPtr) { *ran = true; }, &ran));
  // Request and reply are both delivered as tasks, so the loop has to run before the absence of
  // the callback means anything.
  env_.RunUntilIdle();
  EXPECT_FALSE(ran);
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports()[0].code, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // Shows that the fault was found in the reply, on the caller's side, and not in the request.
  EXPECT_TRUE(capture.reports()[0].is_response);
}

// A bitmap of 1-byte pixels goes out without pixel data; the caller's read
// refuses the reply and the callback never runs.
TEST_F(MediaSessionInterfaceTest, BitmapReplyTooShortIsRefusedAtTheCaller) {
  // The bitmap has pixels, so it is not sent as the null record. Its 2x2 size goes out with an
  // empty array, while the reader needs 16 bytes.
  ASSERT_TRUE(impl_.bitmap.tryAllocPixels(KvImageInfo::MakeA8(2, 2)));
  ScopedValidationReportCapture capture;
  bool ran = false;
  remote_->GetMediaImageBitmap(
      media_session::MediaImage(), 1, 2,
      base::BindOnce([](bool* ran, const KvBitmap&) { *ran = true; }, &ran));
  env_.RunUntilIdle();
  EXPECT_FALSE(ran);
  // The message is well formed and passes validation. The one report comes from the failed read,
  // which is why its code differs from that of the null reply.
  ASSERT_EQ(capture.reports().size(), 1u);
  const wi::ValidationReport report = capture.reports()[0];
  EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "media_session.wirram.MediaSession");
  EXPECT_EQ(report.method_ordinal, 12u);
  EXPECT_TRUE(report.is_response);
}

TEST_F(MediaSessionInterfaceTest, OrdinalsOutsideTheTableOrWithTheWrongFlagsAreRefused) {
  ScopedValidationReportCapture capture;
  MediaSessionRequestValidator validator;
  // The methods are numbered 0 to 25, so 26 is the first number past the table. A new method at
  // the end of the interface takes this number, and the test then needs the next one.
  wirra::Message plain = EmptyRequest(26, 0);
  EXPECT_FALSE(validator.Accept(&plain));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  // The stub is called directly, without the validator before it, and must refuse the number by
  // itself.
  EXPECT_FALSE(MediaSessionStubDispatch::Accept(&impl_, &plain));

  // Ordinal 12 without the expects-response flag.
  wirra::Message bitmap_request = wirra::test::CaptureMessage<MediaSession>([](MediaSession& s) {
    s.GetMediaImageBitmap(media_session::MediaImage(), 1, 2, base::DoNothing());
  });
  // Confirms with a message written by the proxy that 12 is the bitmap request, so the check below
  // really uses a method that expects a response.
  EXPECT_EQ(bitmap_request.name(), 12u);
  wirra::Message one_way = EmptyRequest(12, 0);
  EXPECT_FALSE(validator.Accept(&one_way));
  EXPECT_FALSE(MediaSessionStubDispatch::Accept(&impl_, &one_way));
  // Neither refused message may have reached a method of the implementation.
  EXPECT_EQ(impl_.calls, 0);
}

TEST_F(MediaSessionInterfaceTest, BoolAndOptionalStringReachTheImplementation) {
  // Only the lowest bit of the byte counts. 0xFE has every bit set except that one and arrives as
  // false; 0x01 arrives as true.
  for (uint8_t byte : {0xFE, 0x01}) {
    wirra::Message m =
        wirra::test::CaptureMessage<MediaSession>([](MediaSession& s) { s.Method22(false); });
    // The payload opens with the 8-byte parameter record header, so byte 8 holds the flag.
    m.mutable_payload()[8] = byte;
    ASSERT_TRUE(MediaSessionRequestValidator().Accept(&m));
    ASSERT_TRUE(MediaSessionStubDispatch::Accept(&impl_, &m));
  }
  EXPECT_EQ(impl_.flags, (std::vector<bool>{false, true}));
  wirra::Message m =
      wirra::test::CaptureMessage<MediaSession>([](MediaSession& s) { s.Method17(std::nullopt); });
  ASSERT_TRUE(MediaSessionRequestValidator().Accept(&m));
  // Validator and stub are run by hand and in the order a receiver uses; the stub calls the
  // implementation before it returns, so the result can be checked at once.
  ASSERT_TRUE(MediaSessionStubDispatch::Accept(&impl_, &m));
  EXPECT_EQ(impl_.last_id, std::nullopt);
}

// Keeps the last value of each call. The two seen flags are needed because an absent value looks
// the same as the initial state of the optional beside it.
class ObserverImpl : public MediaSessionObserver {
 public:
  void Method0(MediaSessionInfoPtr) override {}
  void Method1(const std::optional<media_session::MediaMetadata>& m) override {
    metadata_seen = true;
    metadata = m;
  }
  void Method2(const std::vector<MediaSessionAction>& a) override { actions = a; }
  void Method3(const base::flat_map<MediaSessionImageType, std::vector<media_session::MediaImage>>&
                   i) override {
    images = i;
  }
  void Method4(std::optional<media_session::MediaPosition> p) override {
    position_seen = true;
    position = p;
  }

  bool metadata_seen = false;
  std::optional<media_session::MediaMetadata> metadata;
  std::vector<MediaSessionAction> actions;
  base::flat_map<MediaSessionImageType, std::vector<media_session::MediaImage>> images;
  bool position_seen = false;
  std::optional<media_session::MediaPosition> position;
};

TEST(MediaSessionObserverWirramTest, ImageMapKeepsTheFirstOfTwoEqualKeys) {
  media_session::MediaImage first, second;
  first.src = GURL("https://example.test/1.png");
  second.src = GURL("https://example.test/2.png");
  base::flat_map<MediaSessionImageType, std::vector<media_session::MediaImage>> images;
  // The lists have one and two images, so the length alone shows which entry survived.
  images[MediaSessionImageType::kArtwork] = {first};
  images[MediaSessionImageType::kSourceIcon] = {second, second};
  wirra::Message m = wirra::test::CaptureMessage<MediaSessionObserver>(
      [&](MediaSessionObserver& o) { o.Method3(images); });
  // The map is a record of two arrays, and its first pointer, after the 8-byte header, leads to
  // the keys. The last 8 skips the header of the key array.
  uint8_t* map = Follow(m.mutable_payload() + 8);
  int32_t* keys = reinterpret_cast<int32_t*>(Follow(map + 8) + 8);
  // The map is written in key order, which puts the source icon second with the value 1. Setting
  // it to 0 makes it equal to the artwork key, a duplicate that a flat_map could not have produced
  // itself.
  ASSERT_EQ(keys[1], 1);
  keys[1] = 0;
  ASSERT_TRUE(MediaSessionObserverRequestValidator().Accept(&m));
  ObserverImpl impl;
  ASSERT_TRUE(MediaSessionObserverStubDispatch::Accept(&impl, &m));
  // The validator lets equal keys through and the reader drops the later entry, so an
  // implementation gets one list per key.
  ASSERT_EQ(impl.images.size(), 1u);
  ASSERT_EQ(impl.images[MediaSessionImageType::kArtwork].size(), 1u);
  EXPECT_EQ(impl.images[MediaSessionImageType::kArtwork][0].src, first.src);
}

TEST(MediaSessionObserverWirramTest, NullMetadataAndPositionArriveAbsent) {
  ObserverImpl impl;
  wirra::Message metadata = wirra::test::CaptureMessage<MediaSessionObserver>(
      [](MediaSessionObserver& o) { o.Method1(std::nullopt); });
  wirra::Message position = wirra::test::CaptureMessage<MediaSessionObserver>(
      [](MediaSessionObserver& o) { o.Method4(std::nullopt); });
  // Both messages go to the same object, which is possible because they set different members.
  for (wirra::Message* m : {&metadata, &position}) {
    ASSERT_TRUE(MediaSessionObserverRequestValidator().Accept(m));
    ASSERT_TRUE(MediaSessionObserverStubDispatch::Accept(&impl, m));
  }
  EXPECT_TRUE(impl.metadata_seen);
  EXPECT_FALSE(impl.metadata.has_value());
  EXPECT_TRUE(impl.position_seen);
  EXPECT_FALSE(impl.position.has_value());

  // Actions with values outside the enum arrive unchanged.
  wirra::Message actions =
      wirra::test::CaptureMessage<MediaSessionObserver>([](MediaSessionObserver& o) {
        o.Method2({MediaSessionAction::kPlay, static_cast<MediaSessionAction>(25),
                   static_cast<MediaSessionAction>(-1)});
      });
  ASSERT_TRUE(MediaSessionObserverRequestValidator().Accept(&actions));
  ASSERT_TRUE(MediaSessionObserverStubDispatch::Accept(&impl, &actions));
  ASSERT_EQ(impl.actions.size(), 3u);
  // Code that handles actions therefore has to expect values without a name, negative ones
  // included.
  EXPECT_EQ(static_cast<int32_t>(impl.actions[1]), 25);
  EXPECT_EQ(static_cast<int32_t>(impl.actions[2]), -1);
}

// Writes the seeds of media_session_records_fuzzer into
// MEDIA_SESSION_SEED_DIR: one record per checker, in checker order, and the
// bitmaps of the padded-row and row-overflow cases.
TEST(MediaSessionWirramSeeds, DISABLED_WriteFuzzSeeds) {
  const char* dir = getenv("MEDIA_SESSION_SEED_DIR");
  ASSERT_TRUE(dir);
  // Each file is the checker's index in one byte followed by the record's payload, without a
  // message header. The index is a position in the fuzzer's checker table, so reordering that
  // table means changing the numbers below.
  auto seed = [&](const char* name, uint8_t checker, const wirra::Message& m) {
    std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
    out.put(static_cast<char>(checker));
    out.write(reinterpret_cast<const char*>(m.payload()), m.payload_num_bytes());
  };
  media_session::MediaImage image;
  image.src = GURL("https://example.test/a.png");
  image.type = u"image/png";
  image.sizes = {gfx::Size(16, 16)};
  media_session::MediaMetadata metadata;
  metadata.title = u"title";
  metadata.artist = u"artist";
  media_session::MediaPosition position;
  position.playback_rate = 1.5;
  position.duration = base::Seconds(30);
  // The natural size is given a value, so the seed holds a real size record to mutate.
  auto secondary = media::wirram::SecondaryPlaybackProperties::New();
  secondary->natural_size = gfx::Size(640, 360);
  seed("session_info", 0, WriteRecord<MediaSessionInfoDataView>(*FullInfo()));
  seed("image", 1, WriteRecord<MediaImageDataView>(image));
  seed("metadata", 2, WriteRecord<MediaMetadataDataView>(metadata));
  seed("position", 3, WriteRecord<MediaPositionDataView>(position));
  // The source rows are 16 bytes apart, but the record holds the packed 24 bytes.
  seed("bitmap_padded_rows", 4,
       WriteRecord<MediaImageBitmapDataView>(MakeBitmap(3, 2, kBGRA_8888_KvColorType, 16)));
  // A valid record that the reader refuses: 0x20000000 x 4 does not fit in an int32. It uses the
  // same checker as the seed before it.
  seed("bitmap_row_overflow", 4, BitmapRecord(0x20000000, 1, 16, 5, 1));
  seed("remote_playback", 5,
       WriteRecord<RemotePlaybackMetadataDataView>(
           *RemotePlaybackMetadata::New("vp9", "opus", true, true, "tv")));
  seed("debug_info", 6,
       WriteRecord<MediaSessionDebugInfoDataView>(
           *MediaSessionDebugInfo::New("name", "owner", "state")));
  // Nests a full session info inside the state, which gives the fuzzer a deep record to start
  // from.
  seed("focus_state", 7,
       WriteRecord<AudioFocusRequestStateDataView>(*AudioFocusRequestState::New(
           FullInfo(), AudioFocusType::kGain, "source", base::UnguessableToken::Create())));
  seed("secondary_properties", 8,
       WriteRecord<media::wirram::SecondaryPlaybackPropertiesDataView>(*secondary));
  seed("playback_properties", 9,
       WriteRecord<media::wirram::PlaybackPropertiesDataView>(media::wirram::PlaybackProperties()));
  seed("stream_key", 10,
       WriteRecord<media::wirram::WebrtcVideoStreamKeyDataView>(
           media::wirram::WebrtcVideoStreamKey()));
}

// Writes the seeds of media_session_wirram_fuzzer into
// MEDIA_SESSION_SEED_DIR: requests as the proxies write them, in the
// fuzzer's input format, each for the receiver its first byte chooses.
TEST(MediaSessionWirramSeeds, DISABLED_WriteMessageFuzzSeeds) {
  const char* dir = getenv("MEDIA_SESSION_SEED_DIR");
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  // The interface cannot be deduced from the arguments, so the calls below name it through
  // operator(). The proxy writes into the capture instead of a pipe; no receiver is involved and
  // each call leaves one finished message.
  auto seed = [&]<typename X>(uint8_t target, const char* name, auto send) {
    wirra::test::MessageCapture capture;
    typename X::Proxy_ proxy(&capture);
    send(proxy);
    std::vector<uint8_t> out = {target};
    for (wirra::Message& m : capture.messages) {
      // Unlike the record seeds, the whole message is stored, header included, with its length in
      // front as two bytes, low byte first: 300 becomes 0x2C, 0x01.
      const auto size = static_cast<uint16_t>(m.data_num_bytes());
      out.push_back(size & 0xff);
      out.push_back(size >> 8);
      out.insert(out.end(), m.data(), m.data() + m.data_num_bytes());
      // After each message come the number of its handles, capped at 3, and a zero byte.
      out.push_back(static_cast<uint8_t>(std::min<size_t>(m.handles().size(), 3)));
      out.push_back(0);
    }
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), out.size());
  };
  media_session::MediaImage image;
  image.src = GURL("https://example.test/a.png");
  image.sizes = {gfx::Size(4, 4)};
  // The target numbers match the branches of the fuzzer's Run: 0 falls to its default, the
  // session, and 1 to 6 are its cases. The first two calls expect replies and the others do not,
  // so both kinds of request are present.
  seed.operator()<MediaSession>(0, "session_requests", [&](MediaSession& s) {
    s.GetMediaSessionInfo(base::DoNothing());
    s.GetMediaImageBitmap(image, 1, 2, base::DoNothing());
    s.Method9(base::Seconds(2));
    s.Method17("id");
    s.Method22(true);
  });
  seed.operator()<MediaSessionObserver>(1, "session_observer", [&](MediaSessionObserver& o) {
    // One call for each of the observer's five methods, so every argument reader has a valid
    // example.
    o.Method0(FullInfo());
    media_session::MediaMetadata metadata;
    metadata.title = u"t";
    o.Method1(metadata);
    o.Method2({MediaSessionAction::kPlay, MediaSessionAction::kNextSlide});
    // A map with one key and one image, the smallest input that reaches the key, list and image
    // readers together.
    o.Method3({{MediaSessionImageType::kArtwork, {image}}});
    o.Method4(media_session::MediaPosition());
  });
  seed.operator()<AudioFocusManager>(2, "focus_manager", [&](AudioFocusManager& m) {
    m.GetFocusRequests(base::DoNothing());
    m.Method4(base::UnguessableToken::Create(), "name");
    m.Method5(EnforcementMode::kSingleSession);
  });
  seed.operator()<AudioFocusObserver>(3, "focus_observer", [&](AudioFocusObserver& o) {
    // The full info and a fresh token fill both optional parts of the state, so the token makes
    // this file differ from run to run.
    o.Method0(AudioFocusRequestState::New(FullInfo(), AudioFocusType::kAmbient, "source",
                                          base::UnguessableToken::Create()));
    o.Method2(base::UnguessableToken::Create());
  });
  seed.operator()<MediaControllerObserver>(4, "controller_observer",
                                           [&](MediaControllerObserver& o) {
                                             o.Method0(FullInfo());
                                             o.Method3(base::UnguessableToken::Create());
                                             o.Method4(media_session::MediaPosition());
                                           });
  seed.operator()<MediaControllerImageObserver>(
      5, "image_observer", [&](MediaControllerImageObserver& o) {
        // On the fuzzer's side the bitmap becomes 3x2 BGRA, and its observer then reads the pixel
        // at (2, 1).
        o.Method0(7, MakeBitmap(3, 2, kBGRA_8888_KvColorType, 16));
      });
  seed.operator()<media::wirram::MediaPlayerObserver>(
      6, "player_observer", [&](media::wirram::MediaPlayerObserver& o) {
        // These three calls carry records; the observer's other methods take plain flags, numbers,
        // text or nothing.
        o.OnMediaPosition(media_session::MediaPosition());
        o.OnSize(gfx::Size(2, 3));
        o.OnRemotePlaybackMetadata(RemotePlaybackMetadata::New("vp9", "opus", false, true, "tv"));
      });
}

}  // namespace
}  // namespace media_session::wirram
