// Writes the seed corpus of network_context_messages_fuzzer: the calls of
// every method as the proxy writes them, one seed per family of methods,
// into the directory NETWORK_CONTEXT_SEED_DIR names. Run by hand when the
// module changes.

#include <stdint.h>
#include <stdlib.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/message_fuzz_seeds.h"
#include "services/network/public/cpp/network_context_test_support.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace network::wirram {
namespace {

// Method families, one seed each; together every method.
const struct Family {
  // The name is also the file name of the seed: WriteFuzzSeeds hands it to Write, and
  // SeedsReachEveryMethod opens the corpus file of the same name, so renaming a family means
  // renaming its file too.
  const char* name;
  std::set<int> methods;
} kFamilies[] = {
    {"untyped_endpoints", {0, 4, 6, 32, 36, 37, 42, 44, 45, 66}},
    {"url_loading", {1, 3}},
    {"cookies", {5}},
    {"trust_tokens", {7, 8, 9}},
    {"clearing", {11, 12, 13, 15, 16, 17, 18, 19, 20}},
    {"reporting", {21, 22, 23, 24}},
    {"connections", {25, 26, 27}},
    {"scalars", {2, 10, 14, 28, 29, 30, 43, 54, 58, 64, 65}},
    {"ct_policy", {31}},
    {"sockets", {33, 34, 35}},
    {"proxy", {38, 39}},
    {"websocket_webtransport", {40, 41}},
    {"host_resolution", {46, 47}},
    {"certificates", {48, 61}},
    {"hsts", {49, 50, 51}},
    {"cors_and_dynamic_data", {52, 53}},
    {"http_auth", {55, 56, 57, 59}},
    {"testing_replies", {60, 62, 63}},
};

TEST(NetworkContextSeeds, DISABLED_WriteFuzzSeeds) {
  // The assertion ends the test when the variable is unset, before the null pointer could reach
  // the seed writer.
  const char* dir = getenv("NETWORK_CONTEXT_SEED_DIR");
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  ::network::test::MessageSeeds seeds(dir);
  std::set<int> covered;
  for (const Family& family : kFamilies) {
    seeds.Write<NetworkContext>(0, family.name, [&](NetworkContext& proxy) {
      int replies = 0;
      // The whole call table is built anew for each family against that family's proxy, but just
      // the calls whose numbers belong to the family are sent.
      for (const auto& [method, send] : test::EveryMethodCall(&proxy, &replies)) {
        if (family.methods.count(method)) {
          send();
          covered.insert(method);
        }
      }
    });
  }
  // The families hold the numbers 0 to 66 once each. A number that the table does not offer is
  // never inserted, so a gap on either side makes the count fall short of 67.
  EXPECT_EQ(covered.size(), 67u);
  // The blocking forms carry the sync flag.
  seeds.Write<NetworkContext>(0, "blocking_forms", [](NetworkContext& proxy) {
    const GURL url("https://a.example/");
    proxy.EnableStaticKeyPinningForTesting();
    proxy.AddDomainReliabilityContextForTesting(url::Origin::Create(url), url);
    proxy.ForceDomainReliabilityUploadsForTesting();
  });
}

// The committed seeds still reach the methods they were written for.
TEST(NetworkContextSeeds, SeedsReachEveryMethod) {
  base::test::TaskEnvironment env;
  const base::FilePath dir = base::PathService::CheckedGet(base::DIR_SRC_TEST_DATA_ROOT)
                                 .AppendASCII("services/network/public/cpp/corpus/"
                                         "network_context_messages_fuzzer");
  std::set<int> reached;
  auto feed = [&](const char* name) -> std::set<int> {
    std::string bytes;
    // A missing or empty seed is a failure with an empty result, so the remaining seeds are still
    // checked. The empty test also keeps size() - 1 below from wrapping round.
    if (!base::ReadFileToString(dir.AppendASCII(name), &bytes) || bytes.empty()) {
      ADD_FAILURE() << "no seed " << name;
      return {};
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    test::RecordingNetworkContext context;
    // The first byte of a seed is not part of its messages, so parsing starts at the second.
    wirra::test::FeedReceiver<NetworkContext>(
        &context, wirra::test::ParseFuzzMessages(data + 1, bytes.size() - 1));
    const std::vector<int> calls = context.calls();
    reached.insert(calls.begin(), calls.end());
    // A set drops order and repeats, which lets the result be compared directly with
    // Family::methods.
    return std::set<int>(calls.begin(), calls.end());
  };
  for (const Family& family : kFamilies)
    EXPECT_EQ(feed(family.name), family.methods) << family.name;
  EXPECT_EQ(feed("blocking_forms"), (std::set<int>{60, 62, 63}));
  EXPECT_EQ(reached.size(), 67u);
}

}  // namespace
}  // namespace network::wirram
