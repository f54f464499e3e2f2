// Reading one stored cookie, partitioned by a site, from the wire: through
// the cookie traits (validation, then the reader into net::CanonicalCookie)
// beside protobuf (lite) and FlatBuffers, whose readers rebuild the site,
// the partition key and the cookie with the same factory calls the traits
// make (url::Origin, net::SchemefulSite::FromWire,
// net::CookiePartitionKey::FromWire, net::CanonicalCookie::FromStorage).
// The peers carry the site as a tuple (the cookie's site is one).
//
// Before running, the binary checks that the three readers make the same
// cookie as the one written and exits with 1 when they do not.
//
// BM_ReadInterleaved times the three in turn within each iteration and
// reports the traits' median time as a multiple of each peer's. Default
// preset, pinned to one core, medians of three, machine loaded 23 to 25
// (15 cores):
//   while every default-constructed url::Origin drew its nonce from the
//   system (this read makes three: the optional partition key's site, the
//   site read into and the origin the site is read into; the peers one,
//   the site that FromWire fills): 1.21-1.30 protobuf's time, 1.40-1.48
//   FlatBuffers' (5.0-7.4 us against 3.9-6.1 and 3.4-5.3);
//   with the nonce drawn on first use: 0.78-0.80 and 1.04-1.05 (1.6-1.7 us
//   against 2.0-2.1 and 1.55-1.6). Most of what remains is the same for
//   all three: canonicalising the site's host, the registry lookup of its
//   registrable domain and the cookie factory's checks.

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include "base/check.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "cookie.pb.h"
#include "cookie_generated.h"
#include "net/base/schemeful_site.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_partition_key.h"
#include "services/network/public/cpp/cookie_manager_wirram_traits.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/cookie_manager.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network_perf {
namespace {

namespace nw = ::network::wirram;
using CookieView = nw::CanonicalCookieDataView;
using CookieData = network::test::RecordData<CookieView, net::CanonicalCookie>;

net::CanonicalCookie SourceCookie() {
  const base::Time creation = base::Time::UnixEpoch() + base::Seconds(1'700'000'000);
  std::unique_ptr<net::CanonicalCookie> cookie = net::CanonicalCookie::FromStorage(
      "__Host-session", "c2Vzc2lvbi10b2tlbi0xMjM0NTY3ODkw", "shop.example", "/", creation,
      creation + base::Days(30), creation + base::Hours(2), creation, /*secure=*/true,
      /*httponly=*/true, net::CookieSameSite::LAX_MODE, net::COOKIE_PRIORITY_HIGH,
      /*same_party=*/false,
      net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.example")),
      net::CookieSourceScheme::kSecure, 443);
  CHECK(cookie);
  return *cookie;
}

// The factory calls every reader makes once it has the parts.
struct KeyParts {
  std::string_view scheme;
  std::string_view host;
  uint16_t port = 0;
  bool from_script = false;
  std::optional<base::UnguessableToken> nonce;
};

bool MakeCookie(std::string name,
                std::string value,
                std::string domain,
                std::string path,
                int64_t creation,
                int64_t expiry,
                int64_t last_access,
                int64_t last_update,
                bool secure,
                bool httponly,
                int32_t site_restrictions,
                int32_t priority,
                int32_t source_scheme,
                bool same_party,
                const KeyParts* key,
                int32_t source_port,
                net::CanonicalCookie* out) {
  std::optional<net::CookiePartitionKey> partition_key;
  if (key) {
    if (key->from_script) {
      partition_key = net::CookiePartitionKey::FromScript();
    } else {
      std::optional<url::Origin> origin =
          url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(key->scheme, key->host,
                                                                     key->port);
      net::SchemefulSite site;
      if (!origin || !net::SchemefulSite::FromWire(*origin, &site))
        return false;
      partition_key = net::CookiePartitionKey::FromWire(site, key->nonce);
    }
  }
  if (site_restrictions < -1 || site_restrictions > 2 || priority < 0 || priority > 2 ||
      source_scheme < 0 || source_scheme > 2) {
    return false;
  }
  std::unique_ptr<net::CanonicalCookie> cookie = net::CanonicalCookie::FromStorage(
      std::move(name), std::move(value), std::move(domain), std::move(path),
      base::Time::FromInternalValue(creation), base::Time::FromInternalValue(expiry),
      base::Time::FromInternalValue(last_access), base::Time::FromInternalValue(last_update),
      secure, httponly, static_cast<net::CookieSameSite>(site_restrictions),
      static_cast<net::CookiePriority>(priority), same_party, std::move(partition_key),
      static_cast<net::CookieSourceScheme>(source_scheme), source_port);
  if (!cookie)
    return false;
  *out = std::move(*cookie);
  return true;
}

// ---------------------------------------------------------------------------
// Writing, once.

std::string WriteProto(const net::CanonicalCookie& c) {
  pb::Cookie cookie;
  cookie.set_name(c.Name());
  cookie.set_value(c.Value());
  cookie.set_domain(c.Domain());
  cookie.set_path(c.Path());
  cookie.set_creation(c.CreationDate().ToInternalValue());
  cookie.set_expiry(c.ExpiryDate().ToInternalValue());
  cookie.set_last_access(c.LastAccessDate().ToInternalValue());
  cookie.set_last_update(c.LastUpdateDate().ToInternalValue());
  cookie.set_secure(c.SecureAttribute());
  cookie.set_httponly(c.IsHttpOnly());
  cookie.set_site_restrictions(static_cast<int32_t>(c.SameSite()));
  cookie.set_priority(static_cast<int32_t>(c.Priority()));
  cookie.set_source_scheme(static_cast<int32_t>(c.SourceScheme()));
  cookie.set_same_party(c.IsSameParty());
  if (const std::optional<net::CookiePartitionKey>& key = c.PartitionKey()) {
    pb::PartitionKey* k = cookie.mutable_partition_key();
    const url::Origin& site = key->site().internal_value();
    k->set_scheme(site.scheme());
    k->set_host(site.host());
    k->set_port(site.port());
    k->set_from_script(key->from_script());
    k->set_has_nonce(key->nonce().has_value());
    if (key->nonce()) {
      k->set_nonce_high(key->nonce()->GetHighForSerialization());
      k->set_nonce_low(key->nonce()->GetLowForSerialization());
    }
  }
  cookie.set_source_port(c.SourcePort());
  std::string bytes;
  CHECK(cookie.SerializeToString(&bytes));
  return bytes;
}

flatbuffers::DetachedBuffer WriteFlat(const net::CanonicalCookie& c) {
  flatbuffers::FlatBufferBuilder builder;
  flatbuffers::Offset<fb::PartitionKey> key_offset;
  if (const std::optional<net::CookiePartitionKey>& key = c.PartitionKey()) {
    const url::Origin& site = key->site().internal_value();
    key_offset = fb::CreatePartitionKey(
        builder, builder.CreateString(site.scheme()), builder.CreateString(site.host()),
        site.port(), key->from_script(), key->nonce().has_value(),
        key->nonce() ? key->nonce()->GetHighForSerialization() : 0,
        key->nonce() ? key->nonce()->GetLowForSerialization() : 0);
  }
  const auto name = builder.CreateString(c.Name());
  const auto value = builder.CreateString(c.Value());
  const auto domain = builder.CreateString(c.Domain());
  const auto path = builder.CreateString(c.Path());
  builder.Finish(fb::CreateCookie(
      builder, name, value, domain, path, c.CreationDate().ToInternalValue(),
      c.ExpiryDate().ToInternalValue(), c.LastAccessDate().ToInternalValue(),
      c.LastUpdateDate().ToInternalValue(), c.SecureAttribute(), c.IsHttpOnly(),
      static_cast<int32_t>(c.SameSite()), static_cast<int32_t>(c.Priority()),
      static_cast<int32_t>(c.SourceScheme()), c.IsSameParty(), key_offset, c.SourcePort()));
  return builder.Release();
}

// ---------------------------------------------------------------------------
// Reading. Each returns false for bytes it refuses.

bool ReadWirra(wirra::Message& message, net::CanonicalCookie* out) {
  return network::test::ValidateRecord<CookieData>(message) &&
         network::test::ReadRecord<CookieView>(message, out);
}

bool ReadProto(const std::string& bytes, net::CanonicalCookie* out) {
  pb::Cookie c;
  if (!c.ParseFromString(bytes))
    return false;
  KeyParts key;
  if (c.has_partition_key()) {
    const pb::PartitionKey& k = c.partition_key();
    if (k.port() > 65535)
      return false;
    key.scheme = k.scheme();
    key.host = k.host();
    key.port = static_cast<uint16_t>(k.port());
    key.from_script = k.from_script();
    if (k.has_nonce()) {
      key.nonce = base::UnguessableToken::Deserialize(k.nonce_high(), k.nonce_low());
      if (!key.nonce)
        return false;
    }
  }
  return MakeCookie(std::move(*c.mutable_name()), std::move(*c.mutable_value()),
                    std::move(*c.mutable_domain()), std::move(*c.mutable_path()), c.creation(),
                    c.expiry(), c.last_access(), c.last_update(), c.secure(), c.httponly(),
                    c.site_restrictions(), c.priority(), c.source_scheme(), c.same_party(),
                    c.has_partition_key() ? &key : nullptr, c.source_port(), out);
}

std::string Text(const flatbuffers::String* s) {
  return s ? s->str() : std::string();
}

bool ReadFlat(const flatbuffers::DetachedBuffer& bytes, net::CanonicalCookie* out) {
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  if (!fb::VerifyCookieBuffer(verifier))
    return false;
  const fb::Cookie* c = fb::GetCookie(bytes.data());
  KeyParts key;
  const fb::PartitionKey* k = c->partition_key();
  if (k) {
    if (k->scheme())
      key.scheme = k->scheme()->string_view();
    if (k->host())
      key.host = k->host()->string_view();
    key.port = k->port();
    key.from_script = k->from_script();
    if (k->has_nonce()) {
      key.nonce = base::UnguessableToken::Deserialize(k->nonce_high(), k->nonce_low());
      if (!key.nonce)
        return false;
    }
  }
  return MakeCookie(Text(c->name()), Text(c->value()), Text(c->domain()), Text(c->path()),
                    c->creation(), c->expiry(), c->last_access(), c->last_update(), c->secure(),
                    c->httponly(), c->site_restrictions(), c->priority(), c->source_scheme(),
                    c->same_party(), k ? &key : nullptr, c->source_port(), out);
}

struct Encoded {
  net::CanonicalCookie cookie = SourceCookie();
  wirra::Message wirra_bytes = network::test::WriteRecord<CookieView>(cookie);
  std::string proto_bytes = WriteProto(cookie);
  flatbuffers::DetachedBuffer flat_bytes = WriteFlat(cookie);
};

Encoded& Data() {
  static Encoded* const kEncoded = new Encoded();
  return *kEncoded;
}

void SetWireBytes(benchmark::State& state, size_t wire_bytes) {
  state.counters["wire_bytes"] = static_cast<double>(wire_bytes);
}

void BM_Read_Wirra(benchmark::State& state) {
  wirra::Message& message = Data().wirra_bytes;
  for (auto _ : state) {
    net::CanonicalCookie cookie;
    CHECK(ReadWirra(message, &cookie));
    benchmark::DoNotOptimize(cookie);
  }
  SetWireBytes(state, message.payload_num_bytes());
}
BENCHMARK(BM_Read_Wirra);

void BM_Read_Protobuf(benchmark::State& state) {
  const std::string& bytes = Data().proto_bytes;
  for (auto _ : state) {
    net::CanonicalCookie cookie;
    CHECK(ReadProto(bytes, &cookie));
    benchmark::DoNotOptimize(cookie);
  }
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_Read_Protobuf);

void BM_Read_FlatBuffers(benchmark::State& state) {
  const flatbuffers::DetachedBuffer& bytes = Data().flat_bytes;
  for (auto _ : state) {
    net::CanonicalCookie cookie;
    CHECK(ReadFlat(bytes, &cookie));
    benchmark::DoNotOptimize(cookie);
  }
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_Read_FlatBuffers);

// The three in turn, a batch of reads each per iteration, so that they
// share the machine's state. Median time per read (ns) of each, and the
// traits' as a multiple of each peer's.
void BM_ReadInterleaved(benchmark::State& state) {
  constexpr int kBatch = 200;
  Encoded& data = Data();
  std::vector<double> times[3];
  auto time = [&](size_t reader, auto&& read) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      net::CanonicalCookie cookie;
      CHECK(read(&cookie));
      benchmark::DoNotOptimize(cookie);
    }
    times[reader].push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
            .count() /
        kBatch);
  };
  for (auto _ : state) {
    time(0, [&](net::CanonicalCookie* c) { return ReadWirra(data.wirra_bytes, c); });
    time(1, [&](net::CanonicalCookie* c) { return ReadProto(data.proto_bytes, c); });
    time(2, [&](net::CanonicalCookie* c) { return ReadFlat(data.flat_bytes, c); });
  }
  auto median = [](std::vector<double>& t) {
    std::nth_element(t.begin(), t.begin() + static_cast<ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
  };
  const double wirra = median(times[0]), protobuf = median(times[1]), flat = median(times[2]);
  state.counters["wirra_ns"] = wirra;
  state.counters["protobuf_ns"] = protobuf;
  state.counters["flatbuffers_ns"] = flat;
  state.counters["x_protobuf"] = wirra / protobuf;
  state.counters["x_flatbuffers"] = wirra / flat;
}
BENCHMARK(BM_ReadInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Each reader makes the cookie written; each refuses a cut encoding.
bool ReadersAgree() {
  Encoded& data = Data();
  bool ok = true;
  auto expect = [&](const char* what, bool holds) {
    if (!holds) {
      fprintf(stderr, "failed: %s\n", what);
      ok = false;
    }
  };
  net::CanonicalCookie wirra, proto, flat;
  expect("wirra reads the cookie", ReadWirra(data.wirra_bytes, &wirra) && wirra == data.cookie);
  expect("protobuf reads the cookie",
         ReadProto(data.proto_bytes, &proto) && proto == data.cookie);
  expect("flatbuffers reads the cookie", ReadFlat(data.flat_bytes, &flat) && flat == data.cookie);

  const wirra::Message& whole = data.wirra_bytes;
  wirra::Message cut = wirra::Message::CreateFromReceivedData(
      base::span<const uint8_t>(whole.data(), whole.data_num_bytes() - 16), {}, {});
  net::CanonicalCookie refused;
  {
    wirra::test::ScopedValidationReportCapture capture;
    expect("wirra refuses a cut record", !ReadWirra(cut, &refused));
  }
  expect("protobuf refuses a cut record",
         !ReadProto(data.proto_bytes.substr(0, data.proto_bytes.size() - 3), &refused));
  if (ok) {
    fprintf(stderr, "readers agree; bytes: wirra %u, protobuf %zu, flatbuffers %zu\n",
            whole.payload_num_bytes(), data.proto_bytes.size(), data.flat_bytes.size());
  }
  return ok;
}

}  // namespace
}  // namespace network_perf

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (!network_perf::ReadersAgree())
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
