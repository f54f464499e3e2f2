/*
 * Checks the validators of the indexed-database internals records and the text forms of their
 * enums. Tree lays out one complete, valid reply with WireBuilder; the table test builds a fresh
 * Tree for each case, applies a small change and compares the outcome with the expected error code
 * and text. The other tests use single records for what the tree does not show: empty and null
 * arrays, the depth limit, null records and header sizes. A ScopedValidationReportCapture has to
 * exist before Validate is called, since the expectations read the reports from it.
 */
#include <stdint.h>

#include <functional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/storage_key/storage_key.wirram-shared.h"
#include "platform/wirra/public/wirram/base/file_path.wirram-shared.h"
#include "platform/wirra/public/wirram/base/string16.wirram-shared.h"
#include "platform/wirra/public/wirram/base/time.wirram-shared.h"
#include "url/wirram/origin.wirram-shared.h"
#include "services/network/public/wirram/schemeful_site.wirram-shared.h"
#include "storage/indexed_db/wirram/idb_wire_test_util.h"
#include "storage/indexed_db/wirram/indexed_db_internals.wirram-shared.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace storage::wirram {
namespace {

using internal::IdbBucketEntry_Data;
using internal::IdbBucketLocation_Data;
using internal::IdbBucketRef_Data;
using internal::IdbDatabaseEntry_Data;
using internal::IdbOriginEntry_Data;
using internal::IdbPartitionMetadata_Data;
using internal::IdbSiteEntry_Data;
using internal::IdbTransactionEntry_Data;
using Reply = internal::IdbInternalsHandler_GetAllBucketsAcrossAllStorageKeys_ResponseParams_Data;
using wirra::internal::Pointer;
using wirra::internal::ValidationError;
using wirra::test::ScopedValidationReportCapture;
using PathData = wirra_base::wirram::internal::FilePath_Data;
using String16Data = wirra_base::wirram::internal::String16_Data;
using OriginData = url::wirram::internal::Origin_Data;
using SiteData = network::wirram::internal::SchemefulSite_Data;

// Stands for a case that must validate; the table test derives the expected result and report
// count from it.
constexpr ValidationError kNone = wirra::internal::VALIDATION_ERROR_NONE;
constexpr ValidationError kBadHeader = wirra::internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER;
constexpr ValidationError kNull = wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
constexpr ValidationError kBadEnum = wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
constexpr ValidationError kTooDeep = wirra::internal::VALIDATION_ERROR_MAX_RECURSION_DEPTH;

// A reply with one partition holding one origin, site, bucket, database
// and transaction, every optional pointer set, laid out in the order the
// validator claims it.
struct Tree {
  // Declared first, and used by the helpers below, which append to its message.
  test::WireBuilder wire;
  // Byte offsets of the records and arrays, kept so that a case can find the spot to change.
  // Offsets are used instead of pointers because a later allocation may move the buffer.
  size_t reply, partitions, partition, origin_entry, origin, site_entry, site, bucket_entry,
      location, bucket_ref, storage_key, paths, database, transaction, scope;

  // Allocates the record before its string, so the string lies behind the record that points to
  // it. The other helpers keep the same order.
  size_t Path(const char* text) {
    const size_t at = wire.Record<PathData>();
    wire.Link(at, &PathData::path, wire.String(text));
    return at;
  }
  // Takes a number of 16-bit units, not a text. The units are not filled in, as these tests look
  // at structure and not at content.
  size_t Text16(size_t units) {
    const size_t at = wire.Record<String16Data>();
    wire.Link(at, &String16Data::data, wire.Array<uint16_t>(units));
    return at;
  }
  // Appends a new origin on each call, so two slots that need one get separate records.
  size_t Origin() {
    const size_t at = wire.Record<OriginData>();
    wire.Link(at, &OriginData::scheme, wire.String("https"));
    wire.Link(at, &OriginData::host, wire.String("a.test"));
    wire.At<OriginData>(at)->port = 443;
    return at;
  }
  // Appends a one-element array and links it to the slot |member| of |owner|. The element type is
  // taken from the slot: for Reply::partitions it is a pointer to IdbPartitionMetadata_Data. The
  // element itself is not set here; the caller allocates its target next and links it with
  // LinkElement.
  template <typename T, typename P>
  size_t OneElement(size_t owner, P T::*member) {
    const size_t array = wire.Array<typename P::BaseType::StorageType>(1);
    wire.Link(owner, member, array);
    return array;
  }

  // Goes depth first: a record is appended, then what its first pointer leads to, then the next
  // pointer. An added field must be placed at its position in this order, not at the end.
  Tree() {
    reply = wire.Record<Reply>();
    partitions = OneElement(reply, &Reply::partitions);
    partition = wire.Record<IdbPartitionMetadata_Data>();
    wire.LinkElement<Pointer<IdbPartitionMetadata_Data>>(partitions, 0, partition);
    wire.Link(partition, &IdbPartitionMetadata_Data::partition_path, Path("/p"));
    const size_t origins = OneElement(partition, &IdbPartitionMetadata_Data::origin_list);
    origin_entry = wire.Record<IdbOriginEntry_Data>();
    wire.LinkElement<Pointer<IdbOriginEntry_Data>>(origins, 0, origin_entry);
    origin = Origin();
    wire.Link(origin_entry, &IdbOriginEntry_Data::origin, origin);
    const size_t sites = OneElement(origin_entry, &IdbOriginEntry_Data::sites);
    site_entry = wire.Record<IdbSiteEntry_Data>();
    wire.LinkElement<Pointer<IdbSiteEntry_Data>>(sites, 0, site_entry);
    site = wire.Record<SiteData>();
    wire.Link(site_entry, &IdbSiteEntry_Data::site, site);
    // A second origin rather than the offset stored above, so the case that removes the host from
    // `origin` changes the origin entry's record and not the site's.
    wire.Link(site, &SiteData::site_as_origin, Origin());
    wire.Link(site_entry, &IdbSiteEntry_Data::serialized_site, wire.String("https://a.test"));
    const size_t buckets = OneElement(site_entry, &IdbSiteEntry_Data::buckets);
    bucket_entry = wire.Record<IdbBucketEntry_Data>();
    wire.LinkElement<Pointer<IdbBucketEntry_Data>>(buckets, 0, bucket_entry);
    location = wire.Record<IdbBucketLocation_Data>();
    wire.Link(bucket_entry, &IdbBucketEntry_Data::location, location);
    bucket_ref = wire.Record<IdbBucketRef_Data>();
    wire.Link(location, &IdbBucketLocation_Data::bucket, bucket_ref);
    storage_key = wire.Record<tressle::wirram::internal::StorageKey_Data>();
    wire.Link(location, &IdbBucketLocation_Data::storage_key, storage_key);
    wire.Link(storage_key, &tressle::wirram::internal::StorageKey_Data::serialized,
              wire.String("https://a.test/"));
    // The highest accepted storage type; the table has a case showing that 5 is refused.
    wire.At<IdbBucketLocation_Data>(location)->type = 4;
    wire.Link(bucket_entry, &IdbBucketEntry_Data::name, wire.String("default"));
    // Only its presence matters here: the field is required, but its value is not set.
    wire.Link(bucket_entry, &IdbBucketEntry_Data::last_modified,
              wire.Record<wirra_base::wirram::internal::Time_Data>());
    paths = OneElement(bucket_entry, &IdbBucketEntry_Data::paths);
    wire.LinkElement<Pointer<PathData>>(paths, 0, Path("/p/b"));
    const size_t databases = OneElement(bucket_entry, &IdbBucketEntry_Data::databases);
    database = wire.Record<IdbDatabaseEntry_Data>();
    wire.LinkElement<Pointer<IdbDatabaseEntry_Data>>(databases, 0, database);
    wire.Link(database, &IdbDatabaseEntry_Data::name, Text16(2));
    const size_t transactions = OneElement(database, &IdbDatabaseEntry_Data::transactions);
    transaction = wire.Record<IdbTransactionEntry_Data>();
    wire.LinkElement<Pointer<IdbTransactionEntry_Data>>(transactions, 0, transaction);
    // Mode 2 and state 4 are the upper ends of their ranges; the table tries 3 and 5, and -1 for
    // the mode.
    wire.At<IdbTransactionEntry_Data>(transaction)->mode = 2;
    wire.At<IdbTransactionEntry_Data>(transaction)->state = 4;
    scope = OneElement(transaction, &IdbTransactionEntry_Data::scope);
    wire.LinkElement<Pointer<String16Data>>(scope, 0, Text16(1));
  }
};

// One row of the table: what to change in a valid tree and what the validator must then report.
struct TreeCase {
  const char* name;
  // Runs on a finished tree, so it can relink or overwrite but need not build anything.
  std::function<void(Tree&)> change;
  ValidationError code;
  // The expected end of the report text; when empty, the text is not compared.
  std::string text;
};

// Starts from a tree that passes, so a failure can be put down to the change. Rows expecting kNone
// show which pointers may be null, the others which may not.
TEST(IdbInternalsValidationTest, PartitionTree) {
  // The numbers follow from OneElement: its arrays have one element, so the null one is index 0 of
  // 1.
  const std::string kNullElement =
      "null in array expecting valid pointers (index 0 of 1 elements)";
  const TreeCase cases[] = {
      {"every level filled", [](Tree&) {}, kNone, ""},
      {"no bucket ref",
       [](Tree& t) { t.wire.Link(t.location, &IdbBucketLocation_Data::bucket, 0); }, kNone, ""},
      {"null partition",
       [](Tree& t) { t.wire.LinkElement<Pointer<IdbPartitionMetadata_Data>>(t.partitions, 0, 0); },
       kNull, kNullElement},
      {"partition without path",
       [](Tree& t) { t.wire.Link(t.partition, &IdbPartitionMetadata_Data::partition_path, 0); },
       kNull, "null in field 1"},
      {"origin entry without origin",
       [](Tree& t) { t.wire.Link(t.origin_entry, &IdbOriginEntry_Data::origin, 0); }, kNull,
       "null in field 1"},
      {"origin without host", [](Tree& t) { t.wire.Link(t.origin, &OriginData::host, 0); },
       kNull, "null in field 2"},
      {"site without origin", [](Tree& t) { t.wire.Link(t.site, &SiteData::site_as_origin, 0); },
       kNull, "null in field 1"},
      {"site entry without its text",
       [](Tree& t) { t.wire.Link(t.site_entry, &IdbSiteEntry_Data::serialized_site, 0); }, kNull,
       "null in field 2"},
      {"location without storage key",
       [](Tree& t) { t.wire.Link(t.location, &IdbBucketLocation_Data::storage_key, 0); }, kNull,
       "null in field 2"},
      {"storage type 5", [](Tree& t) { t.wire.At<IdbBucketLocation_Data>(t.location)->type = 5; },
       kBadEnum, ""},
      {"bucket without modification time",
       [](Tree& t) { t.wire.Link(t.bucket_entry, &IdbBucketEntry_Data::last_modified, 0); },
       kNull, "null in field 4"},
      {"null path", [](Tree& t) { t.wire.LinkElement<Pointer<PathData>>(t.paths, 0, 0); }, kNull,
       kNullElement},
      {"database without name",
       [](Tree& t) { t.wire.Link(t.database, &IdbDatabaseEntry_Data::name, 0); }, kNull,
       "null in field 1"},
      {"transaction without scope",
       [](Tree& t) { t.wire.Link(t.transaction, &IdbTransactionEntry_Data::scope, 0); }, kNull,
       "null in field 8"},
      // The mode is checked before the scope array is looked at.
      {"mode 3 and no scope",
       [](Tree& t) {
         // If the scope were looked at first, the code would be kNull instead of kBadEnum.
         t.wire.At<IdbTransactionEntry_Data>(t.transaction)->mode = 3;
         t.wire.Link(t.transaction, &IdbTransactionEntry_Data::scope, 0);
       },
       kBadEnum, ""},
      {"mode -1", [](Tree& t) { t.wire.At<IdbTransactionEntry_Data>(t.transaction)->mode = -1; },
       kBadEnum, ""},
      {"state 5", [](Tree& t) { t.wire.At<IdbTransactionEntry_Data>(t.transaction)->state = 5; },
       kBadEnum, ""},
      {"bucket ref of the wrong size",
       [](Tree& t) { t.wire.At<uint32_t>(t.bucket_ref)[0] = 24; }, kBadHeader, ""},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no change carries over to the next one.
    Tree tree;
    c.change(tree);
    ScopedValidationReportCapture capture;
    EXPECT_EQ(tree.wire.Validate<Reply>(tree.reply), c.code == kNone);
    EXPECT_EQ(capture.last_code(), c.code);
    // The leading ": " makes the match cover the whole detail after the prefix, not just its last
    // words.
    if (!c.text.empty()) {
      EXPECT_THAT(capture.last_text(), testing::EndsWith(": " + c.text));
    }
    // Exactly one report for a refused tree: validation stops at the first error, even in the row
    // that has two.
    EXPECT_EQ(capture.reports().size(), c.code == kNone ? 0u : 1u);
  }
}

// Shows the difference between the two pointers of the reply: the error text may be null, while
// the partitions may be empty but not null.
TEST(IdbInternalsValidationTest, ReplyWithoutErrorTextAndPartitions) {
  test::WireBuilder wire;
  const size_t reply = wire.Record<Reply>();
  wire.Link(reply, &Reply::partitions, wire.Array<Pointer<IdbPartitionMetadata_Data>>(0));
  ScopedValidationReportCapture capture;
  EXPECT_TRUE(wire.Validate<Reply>(reply));

  // Drops the link to the empty array. The same message can be validated again because WireBuilder
  // creates a new context for each call.
  wire.Link(reply, &Reply::partitions, 0);
  EXPECT_FALSE(wire.Validate<Reply>(reply));
  EXPECT_EQ(capture.last_code(), kNull);
  EXPECT_THAT(capture.last_text(), testing::EndsWith(": null in field 2"));
}

// Shared by the requests whose bucket ref is a required first field. It first validates the record
// with the pointer null, then with it set, close to the depth limit.
template <typename Params>
void ExpectBucketParameter() {
  test::WireBuilder wire;
  const size_t params = wire.Record<Params>();
  ScopedValidationReportCapture capture;
  EXPECT_FALSE(wire.Validate<Params>(params));
  EXPECT_EQ(capture.last_code(), kNull);
  EXPECT_THAT(capture.last_text(), testing::EndsWith(": null in field 1"));

  // Following the bucket ref raises the depth: 200 passes, 201 fails.
  wire.Link(params, &Params::bucket, wire.Record<IdbBucketRef_Data>());
  // Removes the null pointer report, so the count below covers only the two calls that follow.
  capture.Clear();
  // Starting at 199, the step into the ref reaches 200; starting at 200 it reaches 201.
  EXPECT_TRUE(wire.Validate<Params>(params, 199));
  EXPECT_FALSE(wire.Validate<Params>(params, 200));
  EXPECT_EQ(capture.last_code(), kTooDeep);
  // The passing call adds no report, so the single one comes from the second call.
  EXPECT_EQ(capture.reports().size(), 1u);
}

// Runs the same checks on both requests; the traces tell which one failed, as the expectations sit
// in the shared template.
TEST(IdbInternalsValidationTest, BucketParameters) {
  {
    SCOPED_TRACE("DownloadBucketData");
    ExpectBucketParameter<internal::IdbInternalsHandler_DownloadBucketData_Params_Data>();
  }
  {
    SCOPED_TRACE("ForceClose");
    ExpectBucketParameter<internal::IdbInternalsHandler_ForceClose_Params_Data>();
  }
}

// A null record is accepted by its own validator; refusing null is left to the record or array
// holding the pointer, as the tree cases show.
TEST(IdbInternalsValidationTest, NullRecordPassesAndHeadersAreWritten) {
  // Covers an empty range, so a validator that tried to claim memory for the record would fail
  // here.
  wirra::internal::ValidationContext context(nullptr, 0, 0, 0);
  EXPECT_TRUE(IdbPartitionMetadata_Data::Validate(nullptr, &context));
  // Constructed without a message, which shows that the constructor itself writes the header. With
  // no fields, the size is the 8-byte header alone.
  const internal::IdbInternalsHandler_GetAllBucketsAcrossAllStorageKeys_Params_Data empty;
  EXPECT_EQ(empty.header_.num_bytes, 8u);
  EXPECT_EQ(empty.header_.version, 0u);
  const internal::IdbInternalsHandler_ForceClose_ResponseParams_Data reply;
  // The 8-byte header plus 16 bytes of fields.
  EXPECT_EQ(reply.header_.num_bytes, 24u);
}

// Known values give the enumerator's name, others a text with the number. The number is printed
// signed, so -1 appears as "-1" and not as a large unsigned value.
TEST(IdbInternalsEnumTextTest, NamesAndUnknownValues) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {ToString(IdbTransactionMode::kReadOnly), "kReadOnly"},
      {ToString(IdbTransactionMode::kVersionChange), "kVersionChange"},
      {ToString(static_cast<IdbTransactionMode>(3)), "Unknown IdbTransactionMode value: 3"},
      {ToString(IdbTransactionState::kBlocked), "kBlocked"},
      {ToString(static_cast<IdbTransactionState>(3)), "kCommitting"},
      {ToString(IdbTransactionState::kFinished), "kFinished"},
      {ToString(static_cast<IdbTransactionState>(7)), "Unknown IdbTransactionState value: 7"},
      {ToString(static_cast<IdbTransactionState>(-1)), "Unknown IdbTransactionState value: -1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, c.expected);

  // The stream operator must give the same text as ToString, for a known value as well as an
  // unknown one.
  std::ostringstream stream;
  stream << IdbTransactionMode::kReadWrite << " " << static_cast<IdbTransactionState>(9);
  EXPECT_EQ(stream.str(), "kReadWrite Unknown IdbTransactionState value: 9");
}

}  // namespace
}  // namespace storage::wirram
