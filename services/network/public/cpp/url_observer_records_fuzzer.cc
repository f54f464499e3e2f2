// Messages a hostile peer sends to the observers of a load (the first byte
// picks the receiver): validated and dispatched as a receiver would, the
// pickled certificate requests, certificates and TLS information included.
// Nothing may read outside a message or fail a check, whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "services/network/public/cpp/url_observers_test_util.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace w = ::network::wirram;
using network::test::RecordingDevToolsObserver;
using network::test::RecordingNetworkServiceObserver;

void Run(uint8_t target, std::vector<wirra::Message> messages) {
  using wirra::test::FeedNewReceiver;
  switch (target % 6) {
    case 0:
      return FeedNewReceiver<w::URLLoaderNetworkServiceObserver, RecordingNetworkServiceObserver>(
          std::move(messages));
    case 1:
      return FeedNewReceiver<w::ClientCertificateResponder, RecordingNetworkServiceObserver>(
          std::move(messages));
    case 2:
      return FeedNewReceiver<w::AuthChallengeResponder, RecordingNetworkServiceObserver>(
          std::move(messages));
    case 3:
      return FeedNewReceiver<w::SSLPrivateKey, RecordingNetworkServiceObserver>(
          std::move(messages));
    case 4:
      return FeedNewReceiver<w::DevToolsObserver, RecordingDevToolsObserver>(std::move(messages));
    default:
      return FeedNewReceiver<w::CrossOriginEmbedderPolicyReporter, RecordingDevToolsObserver>(
          std::move(messages));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
