// Partition keys and key collections through their records: keys keep
// their site and nonce, from-script keys drop both, collections come back
// as ordered sets, and the all-partitions form ignores its keys.

#include <optional>
#include <vector>

#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "net/cookies/cookie_partition_key.h"
#include "net/cookies/cookie_partition_key_collection.h"
#include "services/network/public/cpp/cookie_partition_key_wirram_traits.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/cookie_partition_key.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
namespace nw = ::network::wirram;
using ::network::test::EditRecord;
using ::network::test::ReadRecord;
using ::network::test::ValidateRecord;
using ::network::test::WriteRecord;
using KeyData = nw::internal::CookiePartitionKey_Data;
using CollectionData = nw::internal::CookiePartitionKeyCollection_Data;
using net::CookiePartitionKey;
using net::CookiePartitionKeyCollection;

// Key for the site of a URL, without a nonce. Tests that need a nonce call FromUrlForTesting with
// a token themselves.
CookiePartitionKey Key(const char* url) {
  return CookiePartitionKey::FromUrlForTesting(GURL(url));
}

// Validates a collection message and then reads it. A failed validation is recorded but does not
// stop the read. A failed read gives nullopt, which equals no collection, so a caller's EXPECT_EQ
// fails too.
std::optional<CookiePartitionKeyCollection> ReadCollection(wirra::Message& message) {
  EXPECT_TRUE(ValidateRecord<CollectionData>(message));
  CookiePartitionKeyCollection read;
  if (!ReadRecord<nw::CookiePartitionKeyCollectionDataView>(message, &read))
    return std::nullopt;
  return read;
}

// Writes, validates and reads back a plain, a nonced and a from-script key, then edits written
// records to reach states that writing a key does not give.
TEST(CookiePartitionKeyTest, KeysRoundTrip) {
  const CookiePartitionKey keys[] = {
      Key("https://a.example"),
      CookiePartitionKey::FromUrlForTesting(GURL("https://a.example"),
                                            base::UnguessableToken::Create()),
      CookiePartitionKey::FromScript(),
  };
  for (const CookiePartitionKey& key : keys) {
    SCOPED_TRACE(key.ToDebugString());
    wirra::Message message = WriteRecord<nw::CookiePartitionKeyDataView>(key);
    // Looked up in the written bytes before anything is read: a plain key must leave the nonce
    // pointer null, a nonced key must not.
    EXPECT_EQ(EditRecord<KeyData>(message)->nonce.is_null(), !key.nonce());
    ASSERT_TRUE(ValidateRecord<KeyData>(message));
    CookiePartitionKey read;
    ASSERT_TRUE(ReadRecord<nw::CookiePartitionKeyDataView>(message, &read));
    EXPECT_EQ(read, key) << read.ToDebugString();
  }

  // With the from-script bit set, site and nonce are not looked at.
  wirra::Message message = WriteRecord<nw::CookiePartitionKeyDataView>(keys[1]);
  // The key was written with a site, a nonce and the bit clear, so this edit alone must turn it
  // into a from-script key.
  EditRecord<KeyData>(message)->set_from_script(true);
  CookiePartitionKey read;
  ASSERT_TRUE(ReadRecord<nw::CookiePartitionKeyDataView>(message, &read));
  EXPECT_EQ(read, CookiePartitionKey::FromScript());

  // The site is required.
  message = WriteRecord<nw::CookiePartitionKeyDataView>(keys[0]);
  // Offset 0 is how a null pointer is written.
  EditRecord<KeyData>(message)->site.offset = 0;
  // Has to exist before the validation whose report it is to catch.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(ValidateRecord<KeyData>(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// The collection reader sorts with < and drops duplicates with ==, so the two must agree on every
// pair of keys.
TEST(CookiePartitionKeyTest, KeysOrderTotally) {
  const auto token = base::UnguessableToken::Create();
  // Ascending: by site, a key without nonce before one with, from-script last.
  const std::vector<CookiePartitionKey> ascending = {
      Key("https://a.example"),
      CookiePartitionKey::FromUrlForTesting(GURL("https://a.example"), token),
      Key("https://b.example"),
      CookiePartitionKey::FromScript(),
  };
  // All 16 ordered pairs are compared, including each key with itself, where < must be false and
  // == true.
  for (size_t i = 0; i < ascending.size(); ++i) {
    for (size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
      EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
    }
  }
}

// Uses the generated nw::CookiePartitionKeyCollection beside the network library's type to control
// and see the exact key list in a message.
TEST(CookiePartitionKeyTest, CollectionsInOrder) {
  const CookiePartitionKey a = Key("https://a.example");
  const CookiePartitionKey b = Key("https://b.example");

  // Keys sent as [B, A, B] read as {A, B}; a native set is written in order.
  const CookiePartitionKeyCollection two(base::flat_set<CookiePartitionKey>({b, a}));
  // The generated struct holds a plain vector, so the disorder and the second B really reach the
  // message. A flat_set would have removed both before writing.
  wirra::Message message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(
      nw::CookiePartitionKeyCollection(false, {b, a, b}));
  EXPECT_EQ(ReadCollection(message), two);
  message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(two);
  nw::CookiePartitionKeyCollection as_sent;
  // Read into the generated struct on purpose: the network library's reader sorts the keys itself
  // and would hide the order they were sent in.
  ASSERT_TRUE(ReadRecord<nw::CookiePartitionKeyCollectionDataView>(message, &as_sent));
  EXPECT_EQ(as_sent.keys, (std::vector<CookiePartitionKey>{a, b}));

  // Every partition: sent with an empty key array, read without the keys.
  message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(
      CookiePartitionKeyCollection::ContainsAll());
  EXPECT_EQ(EditRecord<CollectionData>(message)->keys.Get()->size(), 0u);
  EXPECT_EQ(ReadCollection(message), CookiePartitionKeyCollection::ContainsAll());
  message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(two);
  // The message still holds the keys a and b, so equality with ContainsAll shows that the flag
  // wins over them.
  EditRecord<CollectionData>(message)->set_contains_all_partitions(true);
  EXPECT_EQ(ReadCollection(message), CookiePartitionKeyCollection::ContainsAll());

  // The empty collection reaches no partition.
  message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(CookiePartitionKeyCollection());
  std::optional<CookiePartitionKeyCollection> empty = ReadCollection(message);
  // Must be an ASSERT, as the next lines dereference the optional.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_FALSE(empty->ContainsAllKeys());

  // A null array or a null key is refused.
  for (bool null_array : {true, false}) {
    // Written afresh in each round, since the edit below ruins the message for the other case.
    message = WriteRecord<nw::CookiePartitionKeyCollectionDataView>(two);
    if (null_array)
      EditRecord<CollectionData>(message)->keys.offset = 0;
    else
      EditRecord<CollectionData>(message)->keys.Get()->at(1).offset = 0;
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<CollectionData>(message));
    ASSERT_FALSE(capture.reports().empty());
    // The first report is the one compared, with its text, so that the two null cases can be told
    // apart.
    EXPECT_EQ(capture.reports().front().code, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    // The edit hits at(1), the second of the keys a and b, hence index 1 of 2.
    EXPECT_EQ(capture.reports().front().description,
              null_array ? "null in field 2"
                         : "null in array expecting valid pointers (index 1 of 2 elements)");
  }
}

}  // namespace
}  // namespace network
