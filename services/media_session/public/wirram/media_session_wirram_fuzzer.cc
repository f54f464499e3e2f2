// Feeds arbitrary messages to receivers of the media session, audio focus
// and media controller interfaces and of the media player observer, so
// their validators, stubs and readers (session info at every version,
// images and image maps, bitmaps, positions, focus states) meet hostile
// input through the pipe. Input: the message format of
// wirra::test::RunFuzzInput; the first byte chooses the receiver.
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/unguessable_token.h"
#include "kelvar/core/kv_bitmap.h"
#include "media/wirra/wirram/media_player.wirram.h"
#include "services/media_session/public/wirram/audio_focus.wirram.h"
#include "services/media_session/public/wirram/media_controller.wirram.h"
#include "services/media_session/public/wirram/media_session.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace ms = media_session::wirram;

// Receiver end for the session interface. The four methods that take a callback run it before they
// return, so one fed request also exercises the writing of its reply; the rest have empty bodies,
// since their arguments are already decoded by the time the method is entered.
class SessionImpl : public ms::MediaSession {
 public:
  void GetMediaSessionInfo(GetMediaSessionInfoCallback callback) override {
    // A default record rather than a null pointer, because the reply's info is a required field
    // and a null one is refused where the reply is read.
    std::move(callback).Run(ms::MediaSessionInfo::New());
  }
  void GetDebugInfo(GetDebugInfoCallback callback) override {
    std::move(callback).Run(ms::MediaSessionDebugInfo::New("n", "o", "s"));
  }
  void Method2() override {}
  void Method3() override {}
  void Method4(int32_t) override {}
  void Method5(int32_t) override {}
  void Method6(wirra::PendingRemote<wirra::UntypedInterface>) override {}
  void Method7() override {}
  void Method8() override {}
  void Method9(base::TimeDelta) override {}
  void Method10(int32_t) override {}
  void Method11() override {}
  void GetMediaImageBitmap(const media_session::MediaImage&,
                           int32_t,
                           int32_t,
                           GetMediaImageBitmapCallback callback) override {
    // The reply is a small opaque 3x2 image, 24 bytes as packed rows. If the allocation fails the
    // bitmap stays empty and goes out as the null record, so the callback runs on both paths.
    KvBitmap bitmap;
    if (bitmap.tryAllocN32Pixels(3, 2))
      bitmap.eraseARGB(255, 1, 2, 3);
    std::move(callback).Run(bitmap);
  }
  void Method13(base::TimeDelta) override {}
  void Method14(base::TimeDelta) override {}
  void Method15() override {}
  void Method16() override {}
  void Method17(const std::optional<std::string>&) override {}
  void Method18() override {}
  void Method19() override {}
  void Method20() override {}
  void Method21() override {}
  void Method22(bool) override {}
  void Method23() override {}
  void Method24() override {}
  void Method25() override {}
};

// The bodies are empty on purpose: each parameter is a finished value, so the record, list and map
// readers have done their work before the call.
class SessionObserverImpl : public ms::MediaSessionObserver {
 public:
  void Method0(ms::MediaSessionInfoPtr) override {}
  void Method1(const std::optional<media_session::MediaMetadata>&) override {}
  void Method2(const std::vector<ms::MediaSessionAction>&) override {}
  void Method3(const base::flat_map<ms::MediaSessionImageType,
                                    std::vector<media_session::MediaImage>>&) override {}
  void Method4(std::optional<media_session::MediaPosition>) override {}
};

// Pending receivers and remotes arrive by value and are left unbound, so each one is destroyed
// when its method returns. The four methods with a callback answer at once with a fixed or fresh
// value and keep no state between requests.
class FocusManagerImpl : public ms::AudioFocusManager {
 public:
  void RequestAudioFocus(wirra::PendingReceiver<ms::AudioFocusRequestClient>,
                         wirra::PendingRemote<ms::MediaSession>,
                         ms::MediaSessionInfoPtr,
                         ms::AudioFocusType,
                         RequestAudioFocusCallback callback) override {
    std::move(callback).Run(base::UnguessableToken::Create());
  }
  void RequestGroupedAudioFocus(base::UnguessableToken,
                                wirra::PendingReceiver<ms::AudioFocusRequestClient>,
                                wirra::PendingRemote<ms::MediaSession>,
                                ms::MediaSessionInfoPtr,
                                ms::AudioFocusType,
                                base::UnguessableToken,
                                RequestGroupedAudioFocusCallback callback) override {
    std::move(callback).Run(false);
  }
  void GetFocusRequests(GetFocusRequestsCallback callback) override { std::move(callback).Run({}); }
  void Method3(wirra::PendingRemote<ms::AudioFocusObserver>) override {}
  void Method4(base::UnguessableToken, const std::string&) override {}
  void Method5(ms::EnforcementMode) override {}
  void Method6(base::UnguessableToken, wirra::PendingRemote<ms::AudioFocusObserver>) override {}
  void GetSourceFocusRequests(base::UnguessableToken,
                              GetSourceFocusRequestsCallback callback) override {
    std::move(callback).Run({});
  }
  void Method8(base::UnguessableToken) override {}
};

class FocusObserverImpl : public ms::AudioFocusObserver {
 public:
  void Method0(ms::AudioFocusRequestStatePtr) override {}
  void Method1(ms::AudioFocusRequestStatePtr) override {}
  void Method2(base::UnguessableToken) override {}
};

// One class serves two interfaces. Both bases declare a Method0, and the differing parameter lists
// decide which one each override belongs to. Run names the interface explicitly when it uses the
// class, once for each base.
class ControllerObserverImpl : public ms::MediaControllerObserver,
                               public ms::MediaControllerImageObserver {
 public:
  void Method0(ms::MediaSessionInfoPtr) override {}
  void Method1(const std::optional<media_session::MediaMetadata>&) override {}
  void Method2(const std::vector<ms::MediaSessionAction>&) override {}
  void Method3(std::optional<base::UnguessableToken>) override {}
  void Method4(std::optional<media_session::MediaPosition>) override {}
  // The coordinates width - 1 and height - 1 exist only in a bitmap with pixels, hence the test
  // before the read. For a 3x2 bitmap the pixel read is (2, 1), the one furthest from the start,
  // so a buffer shorter than the accepted size would be noticed here.
  void Method0(int32_t, const KvBitmap& bitmap) override {
    // Touch the last pixel the reader accepted.
    if (!bitmap.drawsNothing())
      sum += bitmap.getColor(bitmap.width() - 1, bitmap.height() - 1);
  }
  // Unsigned, so adding up many colours wraps round instead of overflowing.
  uint32_t sum = 0;
};

// Covers the readers that the session interfaces do not reach from here, such as the size and the
// remote playback metadata. Nothing is recorded; decoding the arguments is the whole exercise.
class PlayerObserverImpl : public media::wirram::MediaPlayerObserver {
 public:
  void OnEventA() override {}
  void OnFlagA(bool) override {}
  void OnFlagB(bool) override {}
  void OnFlagsAndContentType(bool, bool, media::MediaContentType) override {}
  void OnMediaPosition(media_session::MediaPosition) override {}
  void OnStatusChanged(MediaPlayerObserverStatus) override {}
  void OnSize(gfx::Size) override {}
  void OnFlagC(bool) override {}
  void OnText(const std::string&) override {}
  void OnFlagD(bool) override {}
  void OnEventB() override {}
  void OnRemotePlaybackMetadata(ms::RemotePlaybackMetadataPtr) override {}
};

// Picks the receiver from the input's first byte. The remainder by 7 keeps every byte usable: 9
// gives 2 and selects the focus manager, while 0, 7 and 14 give 0 and reach the default branch.
// The divisor has to grow with the list of cases, and the seeds written by the unit test rely on
// the present numbers.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  using wirra::test::FeedNewReceiver;
  switch (target % 7) {
    case 1:
      FeedNewReceiver<ms::MediaSessionObserver, SessionObserverImpl>(std::move(messages));
      break;
    case 2:
      FeedNewReceiver<ms::AudioFocusManager, FocusManagerImpl>(std::move(messages));
      break;
    case 3:
      FeedNewReceiver<ms::AudioFocusObserver, FocusObserverImpl>(std::move(messages));
      break;
    case 4:
      FeedNewReceiver<ms::MediaControllerObserver, ControllerObserverImpl>(std::move(messages));
      break;
    // Same implementation class as the branch above, but bound through its image base, so messages
    // go through that interface's own validator and stub.
    case 5:
      FeedNewReceiver<ms::MediaControllerImageObserver, ControllerObserverImpl>(
          std::move(messages));
      break;
    case 6:
      FeedNewReceiver<media::wirram::MediaPlayerObserver, PlayerObserverImpl>(std::move(messages));
      break;
    default:
      FeedNewReceiver<ms::MediaSession, SessionImpl>(std::move(messages));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // RunFuzzInput splits the bytes into messages and hands them to Run with the chosen target, so
  // nothing is parsed here.
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
