/*
 * Exercises speech recognition, surface registry and Media Foundation messages at three levels.
 * Validators check the structure of a captured message, stub dispatch then reads its values and
 * calls a recording implementation, and a few tests go through a live pipe with a waiter.
 * Validation comes before dispatch, and a message can pass the first and still be refused by the
 * second, as the timing cases show. Damaged messages are made by capturing a valid call and
 * changing bytes at offsets that depend on the wire layout, where a record starts with an 8-byte
 * header.
 */
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/scoped_file.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "gpu/gpu_info.h"
#include "media/wirra/wirram/dcomp_surface_registry.wirram.h"
#include "media/wirra/wirram/media_foundation_service.wirram.h"
#include "media/wirra/wirram/speech_recognition.wirram.h"
#include "media/wirra/wirram/speech_recognition_service.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using base::Microseconds;
using media::test::LastReport;
using media::test::With;
using media::test::Follow;
using media::test::NewReceiver;
using media::test::NewRemote;
using media::test::Poke;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// Records the results and language events it is given and counts the two calls without arguments.
// The counters and lists let a test prove that a refused message never got as far as a handler.
class RecognizerClientImpl : public SpeechRecognitionRecognizerClient {
 public:
  void OnSpeechRecognitionRecognitionEvent(
      const media::SpeechRecognitionResult& result,
      OnSpeechRecognitionRecognitionEventCallback callback) override {
    results.push_back(result);
    // The reply depends on the content, true for a non-empty transcription, so a waiter that gets
    // true knows the text arrived.
    std::move(callback).Run(!result.transcription.empty());
  }
  void Method1() override { ++bare_calls; }
  void Method2() override { ++bare_calls; }
  void Method3(LanguageIdentificationEventPtr event) override { events.push_back(std::move(event)); }

  std::vector<media::SpeechRecognitionResult> results;
  std::vector<LanguageIdentificationEventPtr> events;
  int bare_calls = 0;
};

// A one-word part at the given offset; the word is the same each time, as the tests vary only the
// offsets.
media::HypothesisParts Part(int64_t offset_us) {
  return media::HypothesisParts{{"word"}, Microseconds(offset_us)};
}

// A final result with timing. Being final matters: the reader refuses timing on other results,
// which would hide the rule a row is meant to test.
media::SpeechRecognitionResult Final(base::TimeDelta start,
                                     base::TimeDelta end,
                                     std::optional<std::vector<media::HypothesisParts>> parts) {
  return media::SpeechRecognitionResult{"text", true,
                                        media::TimingInformation{start, end, std::move(parts)}};
}

// Runs each row through capture, validation and dispatch. Rows sit on both sides of a limit where
// they can: with 10 to 30 the duration is 20, so an offset of 20 is accepted and 21 is refused.
TEST(SpeechRecognitionWirramTest, ResultsFollowTheTimingRules) {
  using Parts = std::vector<media::HypothesisParts>;
  // TimeDelta::Max() counts as infinite, which lets a row describe a segment with no known end.
  const base::TimeDelta inf = base::TimeDelta::Max();
  const struct {
    const char* desc;
    media::SpeechRecognitionResult result;
    bool accepted;
  } cases[] = {
      {"non-final without timing", {"partial", false, std::nullopt}, true},
      {"final without timing", {"done", true, std::nullopt}, true},
      {"non-final with timing",
       {"partial", false, media::TimingInformation{Microseconds(0), Microseconds(5), std::nullopt}},
       false},
      {"all zero", Final(Microseconds(0), Microseconds(0), Parts{Part(0), Part(0)}), true},
      {"offset at the duration", Final(Microseconds(10), Microseconds(30), Parts{Part(20)}), true},
      {"offset one past the duration", Final(Microseconds(10), Microseconds(30), Parts{Part(21)}),
       false},
      {"equal offsets", Final(Microseconds(0), Microseconds(9), Parts{Part(3), Part(3)}), true},
      {"decreasing offsets", Final(Microseconds(0), Microseconds(9), Parts{Part(4), Part(3)}),
       false},
      {"negative offset", Final(Microseconds(0), Microseconds(9), Parts{Part(-1)}), false},
      {"empty parts list", Final(Microseconds(7), Microseconds(7), Parts{}), true},
      {"absent parts list", Final(Microseconds(7), Microseconds(8), std::nullopt), true},
      {"start one unit negative", Final(Microseconds(-1), Microseconds(8), std::nullopt), false},
      {"end one unit before start", Final(Microseconds(8), Microseconds(7), std::nullopt), false},
      // An open-ended segment: the parts only have to be in order.
      {"infinite end", Final(Microseconds(5), inf, Parts{Part(1), Part(int64_t{1} << 60)}), true},
      {"infinite end, infinite offset",
       Final(Microseconds(5), inf, Parts{Part(1), media::HypothesisParts{{"w"}, inf}}), true},
      {"infinite start and end", Final(inf, inf, Parts{Part(0)}), false},
      {"infinite start and end without parts", Final(inf, inf, std::nullopt), false},
  };
  for (const auto& c : cases) {
    // A fresh capture per row, so that the last report read below belongs to this row.
    ScopedValidationReportCapture capture;
    wirra::Message message = CaptureMessage<SpeechRecognitionRecognizerClient>(
        [&](SpeechRecognitionRecognizerClient& client) {
          client.OnSpeechRecognitionRecognitionEvent(c.result, base::DoNothing());
        });
    EXPECT_EQ(message.name(), 0u) << c.desc;
    // The validator must accept the refused rows too. It looks at structure only; the timing rules
    // are applied when dispatch reads the values.
    ASSERT_TRUE(SpeechRecognitionRecognizerClientRequestValidator().Accept(&message)) << c.desc;
    RecognizerClientImpl impl;
    // This call expects a reply, so it goes through AcceptWithResponder; the null responder stands
    // in for the reply's receiver.
    EXPECT_EQ(SpeechRecognitionRecognizerClientStubDispatch::AcceptWithResponder(
                  &impl, &message, std::make_unique<wirra::test::NullResponder>()),
              c.accepted)
        << c.desc;
    // An accepted row must come back equal to what was sent, field by field, including an absent
    // parts list as opposed to an empty one.
    if (c.accepted) {
      ASSERT_EQ(impl.results.size(), 1u) << c.desc;
      EXPECT_EQ(impl.results[0], c.result) << c.desc;
    } else {
      EXPECT_TRUE(impl.results.empty()) << c.desc;
      const wirra::test::ValidationReport report = LastReport(capture);
      EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED) << c.desc;
      EXPECT_EQ(report.interface_name, "media.wirram.SpeechRecognitionRecognizerClient");
      EXPECT_EQ(report.method_ordinal, 0u);
    }
  }
}

// Sends a result over a live pipe, then checks that a message is refused when it is dispatched
// through the entry point for the other kind of call.
TEST(SpeechRecognitionWirramTest, ResultsTravelAndMessagesKeepTheirFlags) {
  base::test::TaskEnvironment env;
  RecognizerClientImpl impl;
  wirra::Remote<SpeechRecognitionRecognizerClient> remote;
  wirra::Receiver<SpeechRecognitionRecognizerClient> receiver(&impl,
                                                              remote.BindNewPipeAndPassReceiver());
  SpeechRecognitionRecognizerClientAsyncWaiter waiter(remote.get());
  // The segment lasts 900 - 100 = 800, so the second part sits exactly at the last offset allowed.
  const media::SpeechRecognitionResult result =
      Final(Microseconds(100), Microseconds(900), std::vector{Part(0), Part(800)});
  EXPECT_TRUE(waiter.OnSpeechRecognitionRecognitionEvent(result));
  ASSERT_EQ(impl.results.size(), 1u);
  EXPECT_EQ(impl.results[0], result);

  // Ordinal 0 without the expects-response flag, ordinal 1 with it.
  wirra::Message with_reply = CaptureMessage<SpeechRecognitionRecognizerClient>(
      [&](SpeechRecognitionRecognizerClient& c) {
        c.OnSpeechRecognitionRecognitionEvent(result, base::DoNothing());
      });
  // The message asks for a reply, but Accept has no responder to give it one, so it must fail.
  EXPECT_FALSE(SpeechRecognitionRecognizerClientStubDispatch::Accept(&impl, &with_reply));
  wirra::Message bare =
      CaptureMessage<SpeechRecognitionRecognizerClient>([](SpeechRecognitionRecognizerClient& c) {
        c.Method1();
      });
  EXPECT_EQ(bare.name(), 1u);
  // The reverse mismatch: Method1 has no reply, so offering a responder must fail as well.
  EXPECT_FALSE(SpeechRecognitionRecognizerClientStubDispatch::AcceptWithResponder(
      &impl, &bare, std::make_unique<wirra::test::NullResponder>()));
  // Neither mismatch ran a handler. The one result is the one the waiter delivered earlier.
  EXPECT_EQ(impl.bare_calls, 0);
  EXPECT_EQ(impl.results.size(), 1u);
}

// An unknown confidence level does not cause a refusal: the event is delivered with its language
// intact and its level replaced by kUnknown.
TEST(SpeechRecognitionWirramTest, UnknownEnumValuesReadAsUnknown) {
  ScopedValidationReportCapture capture;
  wirra::Message message =
      CaptureMessage<SpeechRecognitionRecognizerClient>([](SpeechRecognitionRecognizerClient& c) {
        c.Method3(LanguageIdentificationEvent::New("en-US", ConfidenceLevel::kConfident));
      });
  // Payload offset 8 holds the event pointer. In the event record the language pointer is at 8 and
  // the level at 16, so this changes the level alone.
  Poke<int32_t>(Follow(message.mutable_payload() + 8) + 16, 7);
  ASSERT_TRUE(SpeechRecognitionRecognizerClientRequestValidator().Accept(&message));
  RecognizerClientImpl impl;
  ASSERT_TRUE(SpeechRecognitionRecognizerClientStubDispatch::Accept(&impl, &message));
  ASSERT_EQ(impl.events.size(), 1u);
  EXPECT_EQ(impl.events[0]->language, "en-US");
  EXPECT_EQ(impl.events[0]->confidence_level, ConfidenceLevel::kUnknown);
  // ToString gets the raw value by a cast, not through the reader, so the number 7 is kept in the
  // text.
  EXPECT_EQ(ToString(static_cast<ConfidenceLevel>(7)), "Unknown ConfidenceLevel value: 7");
}

// Implements both context interfaces with one list, so that the version test can use the same
// checks whichever interface carried the options.
class ContextImpl : public SpeechRecognitionContext, public AudioSourceSpeechRecognitionContext {
 public:
  void BindRecognizer(wirra::PendingReceiver<SpeechRecognitionRecognizer>,
                      wirra::PendingRemote<SpeechRecognitionRecognizerClient>,
                      SpeechRecognitionOptionsPtr options,
                      BindRecognizerCallback callback) override {
    // The parameter hides the member of the same name, hence the explicit this.
    this->options.push_back(std::move(options));
    std::move(callback).Run(true);
  }
  void BindAudioSourceFetcher(wirra::PendingReceiver<AudioSourceFetcher>,
                              wirra::PendingRemote<SpeechRecognitionRecognizerClient>,
                              SpeechRecognitionOptionsPtr options,
                              BindAudioSourceFetcherCallback callback) override {
    this->options.push_back(std::move(options));
    std::move(callback).Run(true);
  }
  std::vector<SpeechRecognitionOptionsPtr> options;
};

// Options with both flags true and a known client type, so that a field which falls back to its
// default is noticed. The language is the one left absent.
SpeechRecognitionOptionsPtr AllSet() {
  return SpeechRecognitionOptions::New(SpeechRecognitionMode::kCaption, true, std::nullopt, true,
                                       RecognizerClientType::kLiveCaption);
}

// The language folds in as the CityHash64 of its bytes, then the level,
// sign-extended; the hashes below are those of the hash's own tests.
TEST(SpeechRecognitionWirramTest, LanguageEventHashFoldsTheLanguageThenTheLevel) {
  // With a seed of 0 the first fold returns the language hash itself. With 17 the shifts add 17 *
  // 64 + 17 / 4 = 1088 + 4 = 1092 before the exclusive or. Sums wrap at 64 bits.
  auto fold = [](uint64_t seed, uint64_t w) { return seed ^ (w + (seed << 6) + (seed >> 2)); };
  const struct {
    const char* language;
    uint64_t language_hash;
    int32_t level;
    uint64_t seed;
  } cases[] = {
      {"hello world", 0xabe4036b6bb6a0a5ULL, 3, 0},
      {"hello world", 0xabe4036b6bb6a0a5ULL, 1, 0x9e3779b97f4a7c15ULL},
      {"", 0x9ae16a3b2f90404fULL, 0, 17},
      {"", 0x9ae16a3b2f90404fULL, -1, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.language << "\" " << c.level);
    LanguageIdentificationEvent event(c.language, static_cast<ConfidenceLevel>(c.level));
    // Widening to int64_t before the unsigned cast turns -1 into 64 one bits and not into
    // 0x00000000ffffffff. The order of the folds matters too: language inside, level outside.
    uint64_t expected = fold(fold(c.seed, c.language_hash), static_cast<uint64_t>(int64_t{c.level}));
    EXPECT_EQ(event.Hash(c.seed), expected);
  }
}

// Covers both context interfaces with the options record at version 1 and at version 0. The newer
// fields must read as their defaults from the older version, even where the sender's bytes for
// them are still in the message.
TEST(SpeechRecognitionWirramTest, OptionsOfEitherVersionAreRead) {
  for (bool audio_source : {false, true}) {
    for (uint32_t version : {1u, 0u}) {
      wirra::Message message =
          audio_source
              ? CaptureMessage<AudioSourceSpeechRecognitionContext>(
                    [](AudioSourceSpeechRecognitionContext& c) {
                      c.BindAudioSourceFetcher(NewReceiver<AudioSourceFetcher>(),
                                               NewRemote<SpeechRecognitionRecognizerClient>(),
                                               AllSet(), base::DoNothing());
                    })
              : CaptureMessage<SpeechRecognitionContext>([](SpeechRecognitionContext& c) {
                  c.BindRecognizer(NewReceiver<SpeechRecognitionRecognizer>(),
                                   NewRemote<SpeechRecognitionRecognizerClient>(), AllSet(),
                                   base::DoNothing());
                });
      // Slot 24 holds the options pointer in both requests, since their arguments have the same
      // layout. This allows one patch routine for the two.
      uint8_t* options = Follow(message.mutable_payload() + 24);
      // The flags share the byte at 12 as single bits, 1 + 2 = 3. Checking this first guards the
      // offsets on which the later changes depend.
      ASSERT_EQ(options[12], 3) << "both bools";
      uint64_t language;
      memcpy(&language, options + 16, 8);
      EXPECT_EQ(language, 0u) << "no language, null pointer";
      // An older peer: 24 bytes at version 0, whatever the newer bytes hold.
      if (version == 0) {
        // The first word of the header is the record's size and the second its version. 24 bytes
        // cover the header, the mode, the flags and the language pointer, so the client type lies
        // beyond the end.
        Poke<uint32_t>(options, 24);
        Poke<uint32_t>(options + 4, 0);
      }
      // An unknown mode reads as kUnknown.
      Poke<int32_t>(options + 8, 9);
      ContextImpl impl;
      if (audio_source) {
        ASSERT_TRUE(AudioSourceSpeechRecognitionContextRequestValidator().Accept(&message));
        ASSERT_TRUE(AudioSourceSpeechRecognitionContextStubDispatch::AcceptWithResponder(
            &impl, &message, std::make_unique<wirra::test::NullResponder>()));
      } else {
        ASSERT_TRUE(SpeechRecognitionContextRequestValidator().Accept(&message));
        ASSERT_TRUE(SpeechRecognitionContextStubDispatch::AcceptWithResponder(
            &impl, &message, std::make_unique<wirra::test::NullResponder>()));
      }
      // Exactly one handler ran; its options are examined next.
      ASSERT_EQ(impl.options.size(), 1u);
      const SpeechRecognitionOptions& read = *impl.options[0];
      EXPECT_EQ(read.recognition_mode, SpeechRecognitionMode::kUnknown);
      EXPECT_TRUE(read.enable_formatting);
      // The flag's bit is still set at version 0, as byte 12 was not touched, so a false here
      // shows that the reader goes by the version and not by the bit.
      EXPECT_EQ(read.is_server_based, version == 1);
      EXPECT_EQ(read.recognizer_client_type,
                version == 1 ? RecognizerClientType::kLiveCaption : RecognizerClientType::kUnknown);
    }
  }
}

// Captures a SetRecognitionPaths request in which only the map varies; the first path and the last
// string are fixed.
wirra::Message PathsMessage(base::flat_map<std::string, base::FilePath> paths) {
  return CaptureMessage<SpeechRecognitionService>([&](SpeechRecognitionService& s) {
    s.SetRecognitionPaths(base::FilePath("/lib/soda"), paths, "x");
  });
}

// The map record of a SetRecognitionPaths request.
uint8_t* PathsMap(wirra::Message& m) {
  // The first argument's pointer is at 8, which puts the map's at 16. In the map record, the keys
  // pointer is at 8.
  return Follow(m.mutable_payload() + 16);
}

// Gives a handle that owns the read end of a new pipe. The write end is closed here, so the caller
// has a single descriptor to account for.
wirra::PlatformHandle PipeEnd() {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  close(fds[1]);
  return wirra::PlatformHandle(base::ScopedFD(fds[0]));
}

// Each row gives a message builder, the validator to run, the code expected and, where not null,
// the report text. Most damage is done after capture; where the sender can leave an endpoint
// empty, no patch is needed. Field numbers in the texts are 1-based positions in the record.
TEST(SpeechRecognitionWirramTest, ValidatorsRefuseWithTheirCodes) {
  const std::vector<media::test::ValidationCase> cases = {
      {"audio data without samples",
       [] {
         wirra::Message m = CaptureMessage<SpeechRecognitionRecognizer>(
             [](SpeechRecognitionRecognizer& r) { r.Method0(AudioData::New(2, 16000, 2, std::vector<int16_t>{1, 2, 3})); });
         // The samples pointer is the fourth field of the audio record, at 24.
         Poke<uint64_t>(Follow(m.mutable_payload() + 8) + 24, 0);
         return m;
       },
       With<SpeechRecognitionRecognizerRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 4"},
      {"audio data with 3 samples for 2 channels and 2 frames",
       [] {
         // Two channels of two frames would need four samples and three are given, yet this
         // passes: the validator does not compare the counts.
         return CaptureMessage<SpeechRecognitionRecognizer>([](SpeechRecognitionRecognizer& r) {
           r.Method0(AudioData::New(2, 16000, 2, std::vector<int16_t>{1, 2, 3}));
         });
       },
       With<SpeechRecognitionRecognizerRequestValidator>(), wi::VALIDATION_ERROR_NONE, nullptr},
      {"hypothesis text with a null element",
       [] {
         wirra::Message m = CaptureMessage<SpeechRecognitionRecognizerClient>(
             [](SpeechRecognitionRecognizerClient& c) {
               c.OnSpeechRecognitionRecognitionEvent(
                   Final(Microseconds(0), Microseconds(1), std::vector{Part(0)}),
                   base::DoNothing());
             });
         // Walks down the nesting: the result from slot 8, its timing from 24, the parts list from
         // 24 of that, and the first part from the list's first element, at 8.
         uint8_t* timing = Follow(Follow(m.mutable_payload() + 8) + 24);
         uint8_t* part = Follow(Follow(timing + 24) + 8);
         // The part's text list is at 8, and its first element again follows an 8-byte header.
         // Clearing that pointer leaves a list of one null string.
         Poke<uint64_t>(Follow(part + 8) + 8, 0);
         return m;
       },
       With<SpeechRecognitionRecognizerClientRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid pointers"},
      {"bind recognizer without options",
       [] {
         wirra::Message m = CaptureMessage<SpeechRecognitionContext>([](SpeechRecognitionContext& c) {
           c.BindRecognizer(NewReceiver<SpeechRecognitionRecognizer>(),
                            NewRemote<SpeechRecognitionRecognizerClient>(), AllSet(),
                            base::DoNothing());
         });
         // The receiver and the remote come first, so the options are the third field, with their
         // pointer at 24.
         Poke<uint64_t>(m.mutable_payload() + 24, 0);
         return m;
       },
       With<SpeechRecognitionContextRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 3"},
      {"bind audio source fetcher without options",
       [] {
         wirra::Message m = CaptureMessage<AudioSourceSpeechRecognitionContext>(
             [](AudioSourceSpeechRecognitionContext& c) {
               c.BindAudioSourceFetcher(NewReceiver<AudioSourceFetcher>(),
                                        NewRemote<SpeechRecognitionRecognizerClient>(), AllSet(),
                                        base::DoNothing());
             });
         Poke<uint64_t>(m.mutable_payload() + 24, 0);
         return m;
       },
       With<AudioSourceSpeechRecognitionContextRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 3"},
      {"paths map with 1 key and 2 values",
       [] {
         wirra::Message m = PathsMessage({{"a", base::FilePath("/a")}, {"b", base::FilePath("/b")}});
         // The element count is the second word of a list header. The keys now claim one element
         // while the values still have two.
         Poke<uint32_t>(Follow(PathsMap(m) + 8) + 4, 1);
         return m;
       },
       With<SpeechRecognitionServiceRequestValidator>(),
       wi::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP, nullptr},
      {"paths map without keys",
       [] {
         wirra::Message m = PathsMessage({{"a", base::FilePath("/a")}});
         // Clears the keys pointer while the values remain, so the map is present but half of it
         // is missing.
         Poke<uint64_t>(PathsMap(m) + 8, 0);
         return m;
       },
       With<SpeechRecognitionServiceRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, nullptr},
      {"paths map whose record is 32 bytes",
       [] {
         wirra::Message m = PathsMessage({});
         // A map record is the 8-byte header and two pointers, 24 bytes in all. Its size word must
         // match that, so 32 is refused as a bad header.
         Poke<uint32_t>(PathsMap(m), 32);
         return m;
       },
       With<SpeechRecognitionServiceRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"empty paths map", [] { return PathsMessage({}); },
       With<SpeechRecognitionServiceRequestValidator>(), wi::VALIDATION_ERROR_NONE, nullptr},
      {"surface token null",
       [] {
         wirra::Message m = CaptureMessage<DCOMPSurfaceRegistry>([](DCOMPSurfaceRegistry& r) {
           r.UnregisterDCOMPSurfaceHandle(base::UnguessableToken::Create());
         });
         Poke<uint64_t>(m.mutable_payload() + 8, 0);
         return m;
       },
       With<DCOMPSurfaceRegistryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in field 1"},
      {"surface registration without handle",
       [] {
         // A default-constructed handle is invalid, so the message is already wrong as captured.
         return CaptureMessage<DCOMPSurfaceRegistry>([](DCOMPSurfaceRegistry& r) {
           r.RegisterDCOMPSurfaceHandle(wirra::PlatformHandle(), base::DoNothing());
         });
       },
       With<DCOMPSurfaceRegistryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
       "invalid handle or interface ID in field 1"},
      {"gpu information null",
       [] {
         wirra::Message m = CaptureMessage<MediaFoundationServiceBroker>(
             [](MediaFoundationServiceBroker& b) { b.UpdateGpuInfo(gpu::GPUInfo(), base::DoNothing()); });
         Poke<uint64_t>(m.mutable_payload() + 8, 0);
         return m;
       },
       With<MediaFoundationServiceBrokerRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"interface factory without its remote",
       [] {
         // The receiver in field 1 is valid, so the report has to name field 2, the empty remote.
         return CaptureMessage<MediaFoundationService>([](MediaFoundationService& s) {
           s.BindInterfaceFactory(NewReceiver<wirra::UntypedInterface>(), {});
         });
       },
       With<MediaFoundationServiceRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "invalid handle or interface ID in field 2"},
  };
  media::test::ExpectValidation(cases);
}

// Keeps a copy of the named paths from each SetRecognitionPaths call; the two bind calls are
// ignored.
class ServiceImpl : public SpeechRecognitionService {
 public:
  void BindSpeechRecognitionContext(wirra::PendingReceiver<SpeechRecognitionContext>) override {}
  void BindAudioSourceSpeechRecognitionContext(
      wirra::PendingReceiver<AudioSourceSpeechRecognitionContext>) override {}
  void SetRecognitionPaths(const base::FilePath& path,
                           const base::flat_map<std::string, base::FilePath>& named_paths,
                           const std::string&) override {
    paths.push_back(named_paths);
  }
  std::vector<base::flat_map<std::string, base::FilePath>> paths;
};

// Two equal keys on the wire are not an error: the message passes validation and dispatch, and the
// entry that came first wins.
TEST(SpeechRecognitionWirramTest, RepeatedPathKeysKeepTheFirstValue) {
  wirra::Message message =
      PathsMessage({{"a", base::FilePath("/first")}, {"b", base::FilePath("/second")}});
  // Rename the second key to the first.
  uint8_t* keys = Follow(PathsMap(message) + 8);
  // Element 0 of the key list is at 8 and element 1 at 16, so this reaches the second key's string
  // record.
  uint8_t* second_key = Follow(keys + 16);
  // A flat_map is sorted by key, so "b" is expected second. Checking it confirms that the right
  // byte is about to change.
  ASSERT_EQ(second_key[8], 'b');
  // The new key has the same length, so no size or pointer in the message needs adjusting.
  second_key[8] = 'a';
  ASSERT_TRUE(SpeechRecognitionServiceRequestValidator().Accept(&message));
  ServiceImpl impl;
  ASSERT_TRUE(SpeechRecognitionServiceStubDispatch::Accept(&impl, &message));
  ASSERT_EQ(impl.paths.size(), 1u);
  ASSERT_EQ(impl.paths[0].size(), 1u);
  EXPECT_EQ(impl.paths[0].at("a"), base::FilePath("/first"));
}

// Hands out a token for a live handle and keeps the handle; give_tokens lets a test make it
// refuse. Tokens passed to unregister are recorded but not matched with the stored handles.
class RegistryImpl : public DCOMPSurfaceRegistry {
 public:
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle surface_handle,
                                  RegisterDCOMPSurfaceHandleCallback callback) override {
    // A handle that arrives is a live descriptor of this process.
    const bool live = fcntl(surface_handle.get(), F_GETFD) != -1;
    // A dead handle and a deliberate refusal get the same answer, no token, and in neither case is
    // the handle stored.
    if (!live || !give_tokens) {
      std::move(callback).Run(std::nullopt);
      return;
    }
    // Moving the handle into the list passes on its ownership, so the descriptor stays open as
    // long as the registry.
    handles.push_back(std::move(surface_handle));
    std::move(callback).Run(base::UnguessableToken::Create());
  }
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken token) override {
    unregistered.push_back(token);
  }
  bool give_tokens = true;
  std::vector<wirra::PlatformHandle> handles;
  std::vector<base::UnguessableToken> unregistered;
};

// Registers a pipe end over a live connection, gives the token back, then checks that a refusal
// arrives as an absent token.
TEST(DCOMPSurfaceRegistryWirramTest, HandlesAreRegisteredForTokens) {
  base::test::TaskEnvironment env;
  RegistryImpl impl;
  wirra::Remote<DCOMPSurfaceRegistry> remote;
  wirra::Receiver<DCOMPSurfaceRegistry> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  DCOMPSurfaceRegistryAsyncWaiter waiter(remote.get());
  std::optional<base::UnguessableToken> token = waiter.RegisterDCOMPSurfaceHandle(PipeEnd());
  ASSERT_TRUE(token.has_value());
  ASSERT_EQ(impl.handles.size(), 1u);
  // Unregistering has no reply to wait for, so the loop must run until idle before the record can
  // be checked.
  remote->UnregisterDCOMPSurfaceHandle(*token);
  env.RunUntilIdle();
  EXPECT_EQ(impl.unregistered, std::vector{*token});

  // The handle is as good as the first one, so only the switch can be the reason for the missing
  // token.
  impl.give_tokens = false;
  EXPECT_FALSE(waiter.RegisterDCOMPSurfaceHandle(PipeEnd()).has_value());
}

// Acts as the broker and as the observer it hands out. GPU information from either interface ends
// up in the same list, in order of arrival.
class BrokerImpl : public MediaFoundationServiceBroker, public GpuInfoObserver {
 public:
  void UpdateGpuInfo(const gpu::GPUInfo& gpu_info, UpdateGpuInfoCallback callback) override {
    infos.push_back(gpu_info);
    wirra::PendingRemote<GpuInfoObserver> observer;
    // The receiving end is added to the set before the remote is returned, so later changes sent
    // through the remote come back to this object.
    observers.Add(this, observer.InitWithNewPipeAndPassReceiver());
    std::move(callback).Run(std::move(observer));
  }
  void GetServiceForPath(const base::FilePath& path,
                         wirra::PendingReceiver<MediaFoundationService> receiver) override {
    paths.push_back(path);
    // The receiver is stored unbound; the test only needs to see that it arrived.
    services.push_back(std::move(receiver));
  }
  void OnGpuInfoChanged(const gpu::GPUInfo& gpu_info) override { infos.push_back(gpu_info); }

  std::vector<gpu::GPUInfo> infos;
  std::vector<base::FilePath> paths;
  std::vector<wirra::PendingReceiver<MediaFoundationService>> services;
  wirra::ReceiverSet<GpuInfoObserver> observers;
};

// Follows the broker's two services: an observer returned in a reply, and a receiver passed in by
// the caller together with a path.
TEST(MediaFoundationWirramTest, BrokerHandsOutObserverAndService) {
  base::test::TaskEnvironment env;
  BrokerImpl impl;
  wirra::Remote<MediaFoundationServiceBroker> remote;
  wirra::Receiver<MediaFoundationServiceBroker> receiver(&impl,
                                                         remote.BindNewPipeAndPassReceiver());
  MediaFoundationServiceBrokerAsyncWaiter waiter(remote.get());
  gpu::GPUInfo info;
  info.gpu.vendor_id = 0x10de;
  wirra::Remote<GpuInfoObserver> observer(waiter.UpdateGpuInfo(info));
  ASSERT_TRUE(observer.is_bound());
  // A second, different id, so that the two recorded entries cannot be confused.
  info.gpu.vendor_id = 0x8086;
  observer->OnGpuInfoChanged(info);
  wirra::Remote<MediaFoundationService> service;
  remote->GetServiceForPath(base::FilePath("/cdm/store"), service.BindNewPipeAndPassReceiver());
  // Neither the observer call nor GetServiceForPath has a reply, so both are delivered only once
  // the loop has run.
  env.RunUntilIdle();
  // One entry comes from UpdateGpuInfo itself and one from the observer it returned.
  ASSERT_EQ(impl.infos.size(), 2u);
  EXPECT_EQ(impl.infos[0].gpu.vendor_id, 0x10deu);
  EXPECT_EQ(impl.infos[1].gpu.vendor_id, 0x8086u);
  EXPECT_EQ(impl.paths, std::vector{base::FilePath("/cdm/store")});
  EXPECT_EQ(impl.services.size(), 1u);
}

}  // namespace
}  // namespace media::wirram
