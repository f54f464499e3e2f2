// Registrable-domain lookup per host, against libpsl over the same hosts.
#include <benchmark/benchmark.h>
#include <libpsl.h>

#include <string>
#include <vector>

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace {

// Built once, on the first call; both benchmarks fetch it before their timed loop, so building the
// strings is not measured.
const std::vector<std::string>& Hosts() {
  static const std::vector<std::string> hosts = {
      "www.example.com",        "a.b.c.d.example.co.uk",   "user.github.io",
      "mail.example.com",       "static.cdn.example.net",  "a.www.ck",
      "x.y.z.kawasaki.jp",      "sub.domain.example.org",  "localhost",
      "deep.er.still.example.com.au", "shop.example.de",   "news.example.fr",
  };
  return hosts;
}

void BM_GetDomainAndRegistry(benchmark::State& state) {
  const auto& hosts = Hosts();
  for (auto _ : state) {
    for (const std::string& host : hosts) {
      // Without this the compiler could drop a lookup whose result nobody uses.
      benchmark::DoNotOptimize(net::registry_controlled_domains::GetDomainAndRegistry(
          host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES));
    }
  }
  // One item is one host, not one pass over the list, so both benchmarks report lookups per
  // second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hosts.size()));
}
BENCHMARK(BM_GetDomainAndRegistry);

void BM_LibpslRegistrableDomain(benchmark::State& state) {
  // libpsl may be built without its own list, in which case this is null and the newest list it
  // can load is tried instead.
  const psl_ctx_t* psl = psl_builtin();
  if (!psl)
    psl = psl_latest(nullptr);
  if (!psl) {
    state.SkipWithError("libpsl has no list");
    return;
  }
  const auto& hosts = Hosts();
  for (auto _ : state) {
    for (const std::string& host : hosts) {
      // Copied, as the lookup above returns its own string.
      const char* domain = psl_registrable_domain(psl, host.c_str());
      // libpsl returns null for a host without a registrable domain, and a std::string must not be
      // built from null.
      benchmark::DoNotOptimize(domain ? std::string(domain) : std::string());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hosts.size()));
}
BENCHMARK(BM_LibpslRegistrableDomain);

}  // namespace
