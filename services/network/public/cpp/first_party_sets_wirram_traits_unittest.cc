// First-party sets through their records: written, validated and read back
// as the network library's types; repeated keys, bad enums and uneven maps.

#include <stdint.h>

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "net/first_party_sets/global_first_party_sets.h"
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"
#include "services/network/public/wirram/first_party_sets.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace net {
namespace {

namespace wi = ::wirra::internal;
using GlobalData = network::wirram::internal::GlobalFirstPartySets_Data;
using EntryData = network::wirram::internal::FirstPartySetEntry_Data;
using SiteData = network::wirram::internal::SchemefulSite_Data;
using OriginData = url::wirram::internal::Origin_Data;

SchemefulSite Site(const char* url) {
  return SchemefulSite(GURL(url));
}

// Serializes into a fresh message with nothing ahead of the record, so the payload starts with the
// GlobalData record. Data, Validate and Read depend on that position.
wirra::Message Write(const GlobalFirstPartySets& sets) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<GlobalData> fragment(message);
  wi::Serializer<network::wirram::GlobalFirstPartySetsDataView, GlobalFirstPartySets>::Serialize(
      sets, fragment);
  return message;
}

// Gives mutable access to the record inside the message, so tests can damage it in place. The
// pointer is good only while the message lives.
GlobalData* Data(wirra::Message& message) {
  return reinterpret_cast<GlobalData*>(message.mutable_payload());
}

// Builds a new context on each call, so a test may edit the record and then validate the same
// message afresh.
bool Validate(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "network.wirram");
  return GlobalData::Validate(message.payload(), &context);
}

// Does not validate by itself: the tests here call Validate first and read only a record that
// passed. A failed Deserialize yields nullopt, so half-filled sets never reach the caller.
std::optional<GlobalFirstPartySets> Read(wirra::Message& message) {
  GlobalFirstPartySets sets;
  if (!wi::Serializer<network::wirram::GlobalFirstPartySetsDataView, GlobalFirstPartySets>::
          Deserialize(reinterpret_cast<const GlobalData*>(message.payload()), &sets, &message)) {
    return std::nullopt;
  }
  return sets;
}

// Covers the optional parts in one value: the associated site has index 0 while the service site
// has none, and the manual overrides hold one deletion (a default-constructed override) and one
// replacement entry with index 7.
GlobalFirstPartySets Example() {
  const SchemefulSite primary = Site("https://primary.example");
  return GlobalFirstPartySets(
      base::Version("1.2.3"),
      {{primary, FirstPartySetEntry(primary, SiteType::kPrimary, std::nullopt)},
       {Site("https://associated.example"),
        FirstPartySetEntry(primary, SiteType::kAssociated, 0u)},
       {Site("https://service.example"),
        FirstPartySetEntry(primary, SiteType::kService, std::nullopt)}},
      {{Site("https://associated.example.co.uk"), Site("https://associated.example")}},
      FirstPartySetsContextConfig(
          {{Site("https://gone.example"), FirstPartySetEntryOverride()},
           {Site("https://added.example"),
            FirstPartySetEntryOverride(FirstPartySetEntry(primary, SiteType::kAssociated, 7u))}}));
}

TEST(FirstPartySetsWirramTraitsTest, GlobalSetsRoundTrip) {
  const GlobalFirstPartySets sets = Example();
  wirra::Message message = Write(sets);
  ASSERT_TRUE(Validate(message));
  // An 8-byte header plus four 8-byte pointers (version, sets, aliases, manual config) gives 8 +
  // 32 = 40.
  EXPECT_EQ(Data(message)->header_.num_bytes, 40u);
  std::optional<GlobalFirstPartySets> read = Read(message);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, sets);
  // Index absent and index 0 stay apart; a deletion stays a deletion.
  EXPECT_EQ(read->entries().at(Site("https://service.example")).site_index(), std::nullopt);
  EXPECT_EQ(read->entries().at(Site("https://associated.example")).site_index(),
            FirstPartySetEntry::SiteIndex(0));
  EXPECT_TRUE(read->manual_config().FindOverride(Site("https://gone.example"))->IsDeletion());
}

// The host of the site at `index` of the sets' keys.
char* KeyHost(wirra::Message& message, uint32_t index) {
  // The accessors return const pointers, hence the casts. Callers may overwrite characters but
  // must stay within the existing host length, because the element count of the string is not
  // touched.
  auto* keys = const_cast<wi::Array_Data<wi::Pointer<SiteData>>*>(Data(message)->sets.Get()->keys.Get());
  const OriginData* origin = keys->at(index).Get()->site_as_origin.Get();
  return const_cast<char*>(origin->host.Get()->storage());
}

TEST(FirstPartySetsWirramTraitsTest, RepeatedKeyKeepsItsFirstEntry) {
  const SchemefulSite a = Site("https://aaa.example");
  GlobalFirstPartySets sets(
      base::Version("1"),
      {{a, FirstPartySetEntry(a, SiteType::kPrimary, std::nullopt)},
       {Site("https://bbb.example"), FirstPartySetEntry(a, SiteType::kService, 4u)}},
      {});
  wirra::Message message = Write(sets);
  // Rename the second key to the first one.
  char* host = KeyHost(message, 1);
  // Checks that the second key written is the "bbb" one. With the keys the other way round the
  // rename would change nothing, and the failure would show up only later, as two entries.
  ASSERT_EQ(std::string(host, 3), "bbb");
  // Three letters replace three letters, so the string record keeps its size and only the key's
  // meaning changes.
  host[0] = host[1] = host[2] = 'a';
  // Two equal keys are no structural error, so validation lets them through and the reader has to
  // settle the conflict.
  ASSERT_TRUE(Validate(message));
  std::optional<GlobalFirstPartySets> read = Read(message);
  ASSERT_TRUE(read);
  // The second entry had the service role and index 4. One remaining entry with the primary role
  // shows that the later duplicate was dropped and did not overwrite the first.
  ASSERT_EQ(read->entries().size(), 1u);
  EXPECT_EQ(read->entries().at(a).site_type(), SiteType::kPrimary);
}

TEST(FirstPartySetsWirramTraitsTest, KeysThatAreNotSitesFailTheRead) {
  // The entries stay empty and the pair goes into the aliases, so this covers the other map.
  // KeyHost looks only in the entries, which is why the key is reached by hand below.
  GlobalFirstPartySets sets(base::Version("1"), {}, {{Site("https://xab.com"), Site("https://b.com")}});
  wirra::Message message = Write(sets);
  auto* keys = const_cast<wi::Array_Data<wi::Pointer<SiteData>>*>(Data(message)->aliases.Get()->keys.Get());
  const OriginData* origin = keys->at(0).Get()->site_as_origin.Get();
  // "xab.com" becomes "x.b.com", which is not a site (b.com is).
  const_cast<char*>(origin->host.Get()->storage())[1] = '.';
  // The edited host is still a well-formed string of seven characters. Validation therefore
  // accepts it, and the refusal has to come from the conversion to a site.
  ASSERT_TRUE(Validate(message));
  EXPECT_FALSE(Read(message));
}

TEST(FirstPartySetsWirramTraitsTest, ValidationRefusals) {
  // Must run on an undamaged message, since it follows the sets and values pointers that some
  // cases go on to break.
  auto first_entry = [](wirra::Message& message) {
    auto* values =
        const_cast<wi::Array_Data<wi::Pointer<EntryData>>*>(Data(message)->sets.Get()->values.Get());
    return const_cast<EntryData*>(values->at(0).Get());
  };
  // Each case gets both the message and its first entry and uses the one it needs. The member is a
  // plain function pointer, so the lambdas cannot capture anything.
  const struct {
    const char* desc;
    void (*corrupt)(wirra::Message&, EntryData*);
    wi::ValidationError code;
  } kCases[] = {
      {"site type 3", [](wirra::Message&, EntryData* e) { e->site_type = 3; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"site type -1", [](wirra::Message&, EntryData* e) { e->site_type = -1; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null primary", [](wirra::Message&, EntryData* e) { e->primary.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null version", [](wirra::Message& m, EntryData*) { Data(m)->public_sets_version.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null manual config", [](wirra::Message& m, EntryData*) { Data(m)->manual_config.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"map record of 32 bytes",
       [](wirra::Message& m, EntryData*) {
         auto* map = const_cast<wi::Map_Data<wi::Pointer<SiteData>, wi::Pointer<EntryData>>*>(
             Data(m)->sets.Get());
         // A map record is a header and two pointers, 8 + 16 = 24 bytes, so a claimed size of 32
         // does not match.
         reinterpret_cast<wi::StructHeader*>(map)->num_bytes = 32;
       },
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {"fewer values than keys",
       [](wirra::Message& m, EntryData*) {
         auto* values = const_cast<wi::Array_Data<wi::Pointer<EntryData>>*>(
             Data(m)->sets.Get()->values.Get());
         // Example() has three entries, so this leaves three keys against two values. Only the
         // count drops and the byte size stays, so the array passes by itself and the comparison
         // between the two arrays fails.
         const_cast<wi::ArrayHeader&>(values->header()).num_elements -= 1;
       },
       wi::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.desc);
    // Each case starts from a newly written message, so no damage carries over to the next one.
    wirra::Message message = Write(Example());
    c.corrupt(message, first_entry(message));
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
  // The service role is accepted.
  wirra::Message message = Write(Example());
  // 2 is the last accepted number, right below the 3 refused above.
  first_entry(message)->site_type = 2;
  EXPECT_TRUE(Validate(message));
}

TEST(FirstPartySetsWirramTraitsTest, CacheFilterKeepsSigns) {
  // Negative values reveal a change of width or sign: -5 sent through an unsigned 32-bit field
  // would come back as 4294967291, and INT64_MIN cut to 32 bits would become 0.
  FirstPartySetsCacheFilter filter({{Site("https://a.example"), -5}}, INT64_MIN);
  // The steps of Write, Validate and Read are repeated here because those helpers are tied to the
  // GlobalData record.
  wirra::Message message(0, 0, 0, 0, nullptr);
  using Data = network::wirram::internal::FirstPartySetsCacheFilter_Data;
  wi::MessageFragment<Data> fragment(message);
  wi::Serializer<network::wirram::FirstPartySetsCacheFilterDataView,
                 FirstPartySetsCacheFilter>::Serialize(filter, fragment);
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "network.wirram");
  ASSERT_TRUE(Data::Validate(message.payload(), &context));
  FirstPartySetsCacheFilter read;
  ASSERT_TRUE((wi::Serializer<network::wirram::FirstPartySetsCacheFilterDataView,
                              FirstPartySetsCacheFilter>::
                   Deserialize(reinterpret_cast<const Data*>(message.payload()), &read, &message)));
  EXPECT_EQ(read, filter);
}

}  // namespace
}  // namespace net
