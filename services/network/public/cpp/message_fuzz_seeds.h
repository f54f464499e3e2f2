#ifndef SERVICES_NETWORK_PUBLIC_CPP_MESSAGE_FUZZ_SEEDS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_MESSAGE_FUZZ_SEEDS_H_

#include <stdint.h>

#include <fstream>
#include <ios>
#include <string>
#include <vector>

#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace network::test {

// Writes seeds of a message fuzz target into one directory: each seed is
// what `send` makes a proxy of `Interface` write, behind the receiver byte
// `target`.
class MessageSeeds {
 public:
  explicit MessageSeeds(std::string dir) : dir_(std::move(dir)) {}

  template <typename Interface, typename Send>
  void Write(uint8_t target, const char* name, Send send) {
    wirra::test::MessageCapture capture;
    typename Interface::Proxy_ proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> bytes = wirra::test::WriteFuzzInput(target, capture.messages);
    std::ofstream(dir_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string dir_;
};

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_MESSAGE_FUZZ_SEEDS_H_
