/*
 * Checks Origin and SchemeHostPort through their public interface: building from URLs and from
 * ready-made triples, equality, ordering, hashing, serialising and tracing. Tables pair input with
 * the exact text expected, while the tests of opaque origins compare origins with one another or
 * with a nonce read earlier, since a random nonce cannot be predicted. Because the nonce is drawn
 * late, the order of statements in those tests matters: an extra copy, hash or debug string before
 * a check would draw the nonce and change the path being tested.
 */
#include "url/origin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/dcheck_is_on.h"
#include "url/gurl.h"
#include "url/scheme_host_port.h"

namespace url {
namespace {

// Each row states the whole expected origin, so an opaque one has an empty scheme and host and
// port 0. A port is dropped from the text only when it is the scheme's default: http with 80
// prints none, http with 0 prints ":0".
TEST(OriginTest, CreateFromUrl) {
  struct {
    const char* url;
    const char* serialized;  // "null": opaque
    const char* scheme;
    const char* host;
    uint16_t port;
  } const cases[] = {
      {"https://a.test/path?q#r", "https://a.test", "https", "a.test", 443},
      {"HTTPS://User:Pw@A.Test:8443/", "https://a.test:8443", "https", "a.test", 8443},
      {"http://a.test:80/", "http://a.test", "http", "a.test", 80},
      {"http://a.test:0/", "http://a.test:0", "http", "a.test", 0},
      {"http://0x7f.1/", "http://127.0.0.1", "http", "127.0.0.1", 80},
      {"http://[0:0::1]:8080/", "http://[::1]:8080", "http", "[::1]", 8080},
      {"ws://a.test/", "ws://a.test", "ws", "a.test", 80},
      {"wss://a.test:444/", "wss://a.test:444", "wss", "a.test", 444},
      {"ftp://a.test/", "ftp://a.test", "ftp", "a.test", 21},
      {"file:///etc/x", "file://", "file", "", 0},
      {"file://server/share", "file://server", "file", "server", 0},
      {"blob:https://a.test:8443/uuid", "https://a.test:8443", "https", "a.test", 8443},
      {"filesystem:http://a.test/temporary/x", "http://a.test", "http", "a.test", 80},
      {"blob:data:,x", "null", "", "", 0},
      {"blob:null/uuid", "null", "", "", 0},
      {"data:text/plain,x", "null", "", "", 0},
      {"about:blank", "null", "", "", 0},
      {"foo://a.test/", "null", "", "", 0},
      {"javascript:x", "null", "", "", 0},
      {"http://a b/", "null", "", "", 0},
      {"", "null", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const Origin origin = Origin::Create(GURL(c.url));
    EXPECT_EQ(origin.Serialize(), c.serialized);
    EXPECT_EQ(origin.opaque(), std::string_view(c.serialized) == "null");
    EXPECT_EQ(origin.scheme(), c.scheme);
    EXPECT_EQ(origin.host(), c.host);
    EXPECT_EQ(origin.port(), c.port);
    EXPECT_EQ(origin.GetNonceForSerialization() != nullptr, origin.opaque());
    if (!origin.opaque()) {
      EXPECT_EQ(origin, Origin::Create(GURL(c.url)));
      // Turning the origin into a URL and parsing that again must give the same origin, so
      // GetURL() has to keep a port such as 8443.
      EXPECT_EQ(Origin::Create(origin.GetURL()), origin);
      EXPECT_EQ(origin.GetURL().path(), "/");
    } else {
      // Each opaque origin is new.
      EXPECT_NE(origin, Origin::Create(GURL(c.url)));
      EXPECT_FALSE(origin.GetURL().is_valid());
      EXPECT_FALSE(origin.GetTupleOrPrecursorTupleIfOpaque().IsValid());
    }
  }
}

TEST(OriginTest, OpaqueOriginsEqualOnlyTheirCopies) {
  const Origin a;
  const Origin b;
  EXPECT_TRUE(a.opaque());
  // Neither nonce has been asked for yet, so this compares two origins that both still have to
  // draw.
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.IsSameOriginWith(b));
  const Origin copy = a;
  EXPECT_EQ(copy, a);
  EXPECT_TRUE(copy.IsSameOriginWith(a));
  // Dereferenced so that the tokens are compared: each pointer refers to its own origin's member,
  // so the addresses would differ even for a copy.
  EXPECT_EQ(*copy.GetNonceForSerialization(), *a.GetNonceForSerialization());
  EXPECT_FALSE(a.GetNonceForSerialization()->is_empty());
  EXPECT_EQ(a.Serialize(), "null");

  const Origin tuple = Origin::Create(GURL("https://a.test"));
  const Origin derived = tuple.DeriveNewOpaqueOrigin();
  EXPECT_TRUE(derived.opaque());
  EXPECT_NE(derived, tuple);
  EXPECT_NE(derived, tuple.DeriveNewOpaqueOrigin());
  // The plain accessors read as empty although there is a precursor, so code that checks scheme()
  // cannot take a derived origin for its source.
  EXPECT_EQ(derived.scheme(), "");
  EXPECT_EQ(derived.GetTupleOrPrecursorTupleIfOpaque().Serialize(), "https://a.test");
  // Deriving from an opaque origin keeps its precursor.
  EXPECT_EQ(derived.DeriveNewOpaqueOrigin().GetTupleOrPrecursorTupleIfOpaque(),
            tuple.GetTupleOrPrecursorTupleIfOpaque());
  // A matching precursor does not help: an opaque origin is not same-origin with the URL it was
  // derived from.
  EXPECT_FALSE(derived.IsSameOriginWith(GURL("https://a.test")));
  // 443 is the default for https, so spelling it out changes nothing, while 444 below makes a
  // different tuple.
  EXPECT_TRUE(tuple.IsSameOriginWith(GURL("https://a.test:443/x")));
  EXPECT_FALSE(tuple.IsSameOriginWith(GURL("https://a.test:444/")));
}

// The nonce is drawn late; whichever use comes first, copies agree with
// their source and fresh origins differ.
TEST(OriginTest, CopiesShareTheNonceWhateverIsUsedFirst) {
  const auto make = [](int kind) {
    return kind == 0 ? Origin() : Origin::Create(GURL("https://a.test")).DeriveNewOpaqueOrigin();
  };
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    // Copied before anything drew the nonce, then compared by every means.
    {
      const Origin source = make(kind);
      const Origin copy = source;
      // Starts as a tuple origin, so the assignment has to replace the tuple and turn the state to
      // opaque as well as bring the nonce.
      Origin assigned = Origin::Create(GURL("https://b.test"));
      assigned = source;
      for (const Origin* other : std::initializer_list<const Origin*>{&copy, &assigned}) {
        EXPECT_EQ(*other, source);
        EXPECT_FALSE(*other < source || source < *other);
        EXPECT_EQ(std::hash<Origin>()(*other), std::hash<Origin>()(source));
        EXPECT_EQ(*other->GetNonceForSerialization(), *source.GetNonceForSerialization());
        EXPECT_EQ(other->GetDebugString(), source.GetDebugString());
      }
    }
    // Hashed, ordered or compared before being copied or serialised: the
    // nonce seen later is the one used then.
    {
      const Origin source = make(kind);
      const Origin other = make(kind);
      // This has to come first: equality draws no nonce, so both are still undrawn here, and the
      // hash after it draws the one of source.
      EXPECT_NE(source, other);
      const size_t hash = std::hash<Origin>()(source);
      const bool less = source < other;
      // Copied after the hash and the comparison, so the copy can agree with them only if the
      // nonce drawn for those was kept in source.
      const Origin copy = source;
      EXPECT_EQ(std::hash<Origin>()(copy), hash);
      EXPECT_EQ(copy < other, less);
      // A total order puts exactly one of two unequal origins first. Which one depends on random
      // nonces, so only the opposite results can be tested.
      EXPECT_NE(less, other < source);
      EXPECT_EQ(copy, source);
      EXPECT_NE(copy, other);
    }
    // Moving keeps what the source had drawn, and a move of an origin that
    // had drawn nothing is still opaque and still unlike others.
    {
      Origin source = make(kind);
      const Origin copy = source;
      // The copy made before has drawn the nonce and records what source held, as source is not
      // read again after the move.
      const Origin moved = std::move(source);
      EXPECT_EQ(moved, copy);
      Origin fresh = make(kind);
      Origin target;
      target = std::move(fresh);
      EXPECT_TRUE(target.opaque());
      // An undrawn nonce matches no other origin's, so an object compared with itself has to be
      // recognised without looking at the nonce.
      EXPECT_EQ(target, target);
      EXPECT_NE(target, copy);
      EXPECT_FALSE(target.GetNonceForSerialization()->is_empty());
    }
  }
  // Assigning a tuple origin over an opaque one leaves no nonce behind.
  Origin origin;
  // Asking for the nonce makes sure that one is drawn, so the assignment below has a real value to
  // get rid of.
  EXPECT_NE(origin.GetNonceForSerialization(), nullptr);
  origin = Origin::Create(GURL("https://a.test"));
  EXPECT_FALSE(origin.opaque());
  EXPECT_EQ(origin.GetNonceForSerialization(), nullptr);
  EXPECT_EQ(origin, Origin::Create(GURL("https://a.test")));
}

// Threads that first use the same origin at once all see one nonce.
TEST(OriginTest, ConcurrentFirstUseDrawsOneNonce) {
  // A race depends on timing, so it is tried 20 times, with a new origin in each round because an
  // origin draws its nonce only once.
  for (int round = 0; round < 20; ++round) {
    const Origin origin;
    // Sized before the threads start and not resized later, so each thread can write its own
    // element without a lock.
    std::vector<base::UnguessableToken> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&origin, &seen, i] {
        // The copy is the racing first use: it makes the shared origin draw, and it must carry the
        // nonce that the other threads get too.
        const Origin copy = origin;
        seen[i] = *copy.GetNonceForSerialization();
      });
    }
    // Joining makes the writes to seen visible here, and a std::thread destroyed while still
    // joinable would end the process.
    for (std::thread& thread : threads)
      thread.join();
    for (const base::UnguessableToken& nonce : seen)
      EXPECT_EQ(nonce, *origin.GetNonceForSerialization());
  }
}

TEST(OriginTest, OrderingAndHashingAreConsistentWithEquality) {
  const Origin opaque;
  const Origin derived = Origin::Create(GURL("https://a.test")).DeriveNewOpaqueOrigin();
  // Eight origins, no two of them equal; the size checks below rely on that.
  std::vector<Origin> origins = {
      Origin::Create(GURL("https://b.test")),   Origin::Create(GURL("https://a.test:8443")),
      Origin::Create(GURL("https://a.test")),   Origin::Create(GURL("http://a.test")),
      Origin::Create(GURL("http://a.test:81")), opaque,
      derived,                                  Origin::Create(GURL("file:///x")),
  };
  // Going through all 64 ordered pairs shows that no origin is less than itself, that at most one
  // direction holds, and that two origins tie exactly when they are equal.
  for (const Origin& x : origins) {
    EXPECT_FALSE(x < x) << x;
    for (const Origin& y : origins) {
      const bool equal = x == y;
      EXPECT_EQ(equal, !(x < y) && !(y < x)) << x << " " << y;
      EXPECT_FALSE(x < y && y < x) << x << " " << y;
    }
  }
  std::map<Origin, int> map;
  for (const Origin& origin : origins)
    ++map[origin];
  ++map[Origin::Create(GURL("https://a.test/other"))];
  ++map[opaque];
  // Both extra increments hit keys already present, since a path is not part of an origin and an
  // opaque key is found by its nonce. The size is checked before the lookups below because
  // operator[] would insert a missing key.
  EXPECT_EQ(map.size(), origins.size());
  EXPECT_EQ(map[Origin::Create(GURL("https://a.test"))], 2);
  EXPECT_EQ(map[opaque], 2);

  std::unordered_set<Origin> set(origins.begin(), origins.end());
  set.insert(Origin::Create(GURL("https://b.test/x")));
  // A fresh nonce makes this the ninth element, while the b.test origin above was already in the
  // set.
  set.insert(Origin());
  EXPECT_EQ(set.size(), origins.size() + 1);
}

TEST(OriginTest, UnsafelyCreateTupleOriginValidates) {
  struct {
    const char* scheme;
    const char* host;
    uint16_t port;
    bool valid;
  } const cases[] = {
      {"https", "a.test", 443, true},
      {"https", "a.test", 0, true},
      {"http", "127.0.0.1", 8080, true},
      {"http", "[::1]", 80, true},
      {"ws", "a.test", 80, true},
      {"ftp", "a.test", 21, true},
      {"file", "", 0, true},
      {"file", "server", 0, true},
      {"file", "server", 1, false},
      {"file", "localhost", 0, false},
      {"https", "", 443, false},
      {"HTTPS", "a.test", 443, false},
      {"https", "A.test", 443, false},
      {"https", "a%2etest", 443, false},
      {"https", "0x7f.0.0.1", 443, false},
      {"https", "[0::1]", 443, false},
      {"https", "::1", 443, false},
      {"https", "a test", 443, false},
      {"https", "a.test/x", 443, false},
      {"https", "\xC3\xA9.test", 443, false},
      {"data", "", 0, false},
      {"foo", "a.test", 1, false},
      {"", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + " " + c.host + " " + std::to_string(c.port));
    const std::optional<Origin> origin =
        Origin::UnsafelyCreateTupleOriginWithoutNormalization(c.scheme, c.host, c.port);
    EXPECT_EQ(origin.has_value(), c.valid);
    EXPECT_EQ(SchemeHostPort(c.scheme, c.host, c.port).IsValid(), c.valid);
    if (origin) {
      EXPECT_FALSE(origin->opaque());
      EXPECT_EQ(origin->scheme(), c.scheme);
      EXPECT_EQ(origin->host(), c.host);
      EXPECT_EQ(origin->port(), c.port);
      // Stays inside the branch because CreateFromNormalizedTuple DCHECKs its input, and an
      // invalid row would end the test there.
      EXPECT_EQ(*origin, Origin::CreateFromNormalizedTuple(c.scheme, c.host, c.port));
    }
  }
  EXPECT_EQ(Origin::CreateFromNormalizedTuple("https", "a.test", 8443).Serialize(),
            "https://a.test:8443");
}

TEST(OriginTest, UnsafelyCreateOpaqueOriginValidates) {
  const base::UnguessableToken nonce = base::UnguessableToken::Create();
  const std::optional<Origin> with_precursor =
      Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("https", "a.test", 443, nonce);
  ASSERT_TRUE(with_precursor);
  EXPECT_TRUE(with_precursor->opaque());
  EXPECT_EQ(*with_precursor->GetNonceForSerialization(), nonce);
  EXPECT_EQ(with_precursor->GetTupleOrPrecursorTupleIfOpaque().Serialize(), "https://a.test");
  EXPECT_EQ(with_precursor, Origin::UnsafelyCreateOpaqueOriginWithoutNormalization(
                                "https", "a.test", 443, nonce));

  const std::optional<Origin> anonymous =
      Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("", "", 0, nonce);
  ASSERT_TRUE(anonymous);
  EXPECT_FALSE(anonymous->GetTupleOrPrecursorTupleIfOpaque().IsValid());
  // Same nonce, different precursor: not the same origin.
  EXPECT_NE(*anonymous, *with_precursor);

  // The empty token is what an undrawn nonce looks like, so it cannot serve as a given one.
  EXPECT_FALSE(Origin::UnsafelyCreateOpaqueOriginWithoutNormalization(
      "https", "a.test", 443, base::UnguessableToken()));
  // Having no precursor means that all three parts are empty; a lone port or host is refused
  // instead of being ignored.
  EXPECT_FALSE(Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("", "", 1, nonce));
  EXPECT_FALSE(Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("", "a.test", 0, nonce));
  EXPECT_FALSE(Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("data", "", 0, nonce));
  EXPECT_FALSE(
      Origin::UnsafelyCreateOpaqueOriginWithoutNormalization("https", "A.test", 443, nonce));
}

TEST(OriginTest, DomainIs) {
  const Origin origin = Origin::Create(GURL("https://www.a.test"));
  EXPECT_TRUE(origin.DomainIs("a.test"));
  EXPECT_TRUE(origin.DomainIs("www.a.test"));
  EXPECT_FALSE(origin.DomainIs("b.test"));
  // "ww.a.test" is a suffix of the host as text, but it does not start after a dot, so the host is
  // not in that domain.
  EXPECT_FALSE(origin.DomainIs("ww.a.test"));
  EXPECT_FALSE(origin.DeriveNewOpaqueOrigin().DomainIs("a.test"));
}

TEST(OriginTest, DebugStringsAndTraces) {
  const Origin tuple = Origin::Create(GURL("https://a.test:8443"));
  EXPECT_EQ(tuple.GetDebugString(), "https://a.test:8443");
  const Origin derived = tuple.DeriveNewOpaqueOrigin();
  const std::string nonce = derived.GetNonceForSerialization()->ToString();
  EXPECT_EQ(derived.GetDebugString(),
            "null [internally: (" + nonce + ") derived from https://a.test:8443]");
  EXPECT_EQ(derived.GetDebugString(false), "null [internally: derived from https://a.test:8443]");
  EXPECT_EQ(Origin().GetDebugString(false), "null [internally: anonymous]");

  std::ostringstream out;
  out << tuple << "|" << derived;
  EXPECT_EQ(out.str(), tuple.GetDebugString() + "|" + derived.GetDebugString());

  std::string json;
  derived.WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  // The trace value is a JSON string, hence the escaped quotes around the text.
  EXPECT_EQ(json, "\"null [internally: derived from https://a.test:8443]\"");
  EXPECT_EQ(json.find(nonce), std::string::npos);
}

// Unlike Origin::Create, a tuple does not look inside "blob:" or "filesystem:" URLs; both give the
// empty triple with port 0.
TEST(SchemeHostPortTest, FromUrlAndSerialization) {
  struct {
    const char* url;
    const char* serialized;  // "": invalid
    uint16_t port;
  } const cases[] = {
      {"https://a.test/x", "https://a.test", 443},
      {"http://a.test:8080/", "http://a.test:8080", 8080},
      {"http://[::1]/", "http://[::1]", 80},
      {"file:///x", "file://", 0},
      {"file://host/x", "file://host", 0},
      {"filesystem:http://a.test/t/x", "", 0},
      {"blob:https://a.test/x", "", 0},
      {"data:,x", "", 0},
      {"http://a b/", "", 0},
  };
  for (const auto& c : cases) {
    const SchemeHostPort tuple{GURL(c.url)};
    EXPECT_EQ(tuple.Serialize(), c.serialized) << c.url;
    EXPECT_EQ(tuple.IsValid(), *c.serialized != '\0') << c.url;
    EXPECT_EQ(tuple.port(), c.port) << c.url;
  }
  const SchemeHostPort tuple("https", "a.test", 8443);
  EXPECT_EQ(tuple.GetURL().spec(), "https://a.test:8443/");
  EXPECT_FALSE(SchemeHostPort().GetURL().is_valid());
  // One bad part empties the whole triple, so even the correct scheme is gone.
  EXPECT_EQ(SchemeHostPort("https", "A.test", 1).scheme(), "");

  std::ostringstream out;
  out << tuple;
  EXPECT_EQ(out.str(), "[https://a.test:8443]");
  EXPECT_LT(SchemeHostPort("http", "a.test", 80), SchemeHostPort("https", "a.test", 80));
  EXPECT_LT(SchemeHostPort("https", "a.test", 80), SchemeHostPort("https", "a.test", 81));
}

#if DCHECK_IS_ON()
// Built only when DCHECKs are on, since without them the same call returns an opaque origin and
// nothing dies.
TEST(OriginDeathTest, CreateFromNormalizedTupleRefusesNonCanonicalInput) {
  EXPECT_DEATH((void)Origin::CreateFromNormalizedTuple("https", "A.test", 443),
               "not a canonical tuple");
}
#endif

}  // namespace
}  // namespace url
