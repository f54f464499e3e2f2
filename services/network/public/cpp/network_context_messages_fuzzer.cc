// Feeds arbitrary messages to a network context receiver, through the pipe,
// the request validator, the readers and the stub of its 67 methods (the
// blocking forms included), as a hostile peer would. Input: one byte (there
// is one receiver), then the messages of wirra::test::ParseFuzzMessages.

#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "services/network/public/cpp/network_context_test_support.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

void Run(uint8_t, std::vector<wirra::Message> messages) {
  wirra::test::FeedNewReceiver<network::wirram::NetworkContext,
                               network::wirram::test::RecordingNetworkContext>(
      std::move(messages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
