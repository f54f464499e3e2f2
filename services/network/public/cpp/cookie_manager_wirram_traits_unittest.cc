// The cookie records through their traits: every kind of cookie comes back
// equal, the validators refuse out-of-range values with their codes, and
// what the cookie factory refuses fails the read.

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_access_result.h"
#include "net/cookies/cookie_inclusion_status.h"
#include "net/cookies/cookie_options.h"
#include "services/network/public/cpp/cookie_manager_wirram_traits.h"
#include "services/network/public/cpp/cookie_test_values.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/cookie_manager.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
namespace nw = ::network::wirram;
using ::network::test::CookieSpec;
using ::network::test::EditRecord;
using ::network::test::MakeCookie;
using ::network::test::ReadRecord;
using ::network::test::ValidateRecord;
using ::network::test::WriteRecord;
using Context = net::CookieOptions::SameSiteCookieContext;
using Metadata = Context::ContextMetadata;

// The code of the first report of `Data`'s validator; NONE when it passes.
template <typename Data>
wi::ValidationError ValidationCode(const wirra::Message& message, std::string* text = nullptr) {
  // Collects the validator's reports while it is in scope, so that they can be inspected here.
  wirra::test::ScopedValidationReportCapture capture;
  const bool valid = ValidateRecord<Data>(message);
  // The return value and the reports must agree: a refusal without a report, or a report for a
  // passing message, is itself a failure.
  EXPECT_EQ(valid, capture.reports().empty());
  if (valid)
    return wi::VALIDATION_ERROR_NONE;
  // On success *text is left alone, so a caller that reuses one string can still hold the text of
  // an earlier refusal.
  if (text)
    *text = capture.reports().front().description;
  return capture.reports().front().code;
}

// Writes, validates and reads a value. View is named by the caller and T is deduced. A refused
// read gives nullopt, which never equals a value, so EXPECT_EQ(RoundTrip<View>(x), x) catches both
// a refusal and a changed field.
template <typename View, typename T>
std::optional<T> RoundTrip(const T& value) {
  wirra::Message message = WriteRecord<View>(value);
  using Data = network::test::RecordData<View, T>;
  EXPECT_EQ(ValidationCode<Data>(message), wi::VALIDATION_ERROR_NONE);
  // Needs a default constructor, since Read fills an existing object.
  T read;
  if (!ReadRecord<View>(message, &read))
    return std::nullopt;
  return read;
}

// Sets an exclusion reason, a warning reason and a true flag, so that a member lost on the way
// shows up as an inequality instead of matching an empty result.
net::CookieAccessResult SomeAccessResult() {
  net::CookieInclusionStatus status(net::CookieInclusionStatus::EXCLUDE_SECURE_ONLY);
  status.AddWarningReason(net::CookieInclusionStatus::WARN_PORT_MISMATCH);
  return net::CookieAccessResult(net::CookieEffectiveSameSite::LAX_MODE_ALLOW_UNSAFE, status,
                                 net::CookieAccessSemantics::LEGACY, true);
}

TEST(CookieRecordsTest, CookiesOfEveryKindRoundTrip) {
  for (const net::CanonicalCookie& cookie : test::CookiesOfEveryKind()) {
    // Names the cookie in each failure message, as the loop runs the same checks for many cookies.
    SCOPED_TRACE(cookie.DebugString());
    wirra::Message message = WriteRecord<nw::CanonicalCookieDataView>(cookie);
    // Only a partitioned cookie carries a key record.
    EXPECT_EQ(EditRecord<nw::internal::CanonicalCookie_Data>(message)->partition_key.is_null(),
              !cookie.IsPartitioned());
    // Equality here also depends on the factory: the cookie is rebuilt through FromStorage, so it
    // must accept what these cookies hold.
    EXPECT_EQ(RoundTrip<nw::CanonicalCookieDataView>(cookie), cookie);

    // The same cookie inside two larger records, to show that nesting loses nothing.
    net::CookieChangeInfo change(cookie, SomeAccessResult(),
                                 net::CookieChangeCause::EXPIRED_OVERWRITE);
    EXPECT_EQ(RoundTrip<nw::CookieChangeInfoDataView>(change), change);
    net::CookieWithAccessResult with_result{cookie, SomeAccessResult()};
    EXPECT_EQ(RoundTrip<nw::CookieWithAccessResultDataView>(with_result), with_result);
  }

  // A line that made no cookie travels without one.
  net::CookieAndLineWithAccessResult line(std::nullopt, "bad=line;", SomeAccessResult());
  EXPECT_EQ(RoundTrip<nw::CookieAndLineWithAccessResultDataView>(line), line);
  // The same line, now with a cookie, so both states of the optional member are covered.
  line.cookie = MakeCookie({});
  EXPECT_EQ(RoundTrip<nw::CookieAndLineWithAccessResultDataView>(line), line);
}

TEST(CookieRecordsTest, InclusionStatusKeepsEveryReason) {
  // The highest reasons of both sets survive the 32-bit wire sets.
  net::CookieInclusionStatus status;
  // Runs up to the NUM_ constant, so a reason added to the enum is covered without a change here.
  for (int r = 0; r < net::CookieInclusionStatus::NUM_EXCLUSION_REASONS; ++r)
    status.AddExclusionReason(static_cast<net::CookieInclusionStatus::ExclusionReason>(r));
  for (int r = 0; r < net::CookieInclusionStatus::NUM_WARNING_REASONS; ++r)
    status.AddWarningReason(static_cast<net::CookieInclusionStatus::WarningReason>(r));
  // The remaining members take their plainest values, as only the reason sets matter in this test.
  net::CookieAccessResult result(net::CookieEffectiveSameSite::UNDEFINED, status,
                                 net::CookieAccessSemantics::UNKNOWN, false);
  EXPECT_EQ(RoundTrip<nw::CookieAccessResultDataView>(result), result);

  // Bits that name no reason are refused, not dropped.
  for (bool warning : {false, true}) {
    // A fresh message for each set, so the bit written in one pass can't cause the refusal in the
    // other.
    wirra::Message message = WriteRecord<nw::CookieAccessResultDataView>(result);
    // Bit 31 is edited straight into the wire record, in the warning set or the exclusion set
    // depending on the pass.
    auto* data = EditRecord<nw::internal::CookieAccessResult_Data>(message)->status.Get();
    (warning ? data->warning_reasons : data->exclusion_reasons) |= uint32_t{1} << 31;
    net::CookieAccessResult read;
    // The validator accepts the message because a bit set is just a number to it. The refusal
    // comes from FromBits, through two levels of Read.
    EXPECT_EQ(ValidationCode<nw::internal::CookieAccessResult_Data>(message),
              wi::VALIDATION_ERROR_NONE);
    EXPECT_FALSE(ReadRecord<nw::CookieAccessResultDataView>(message, &read));
    // The output still equals a default object, so nothing was written before the refusal.
    EXPECT_EQ(read, net::CookieAccessResult());
  }
}

// One out-of-range (or edge) value written into a valid record.
struct EnumCase {
  // Used only to label failures.
  const char* what;
  // Builds a new valid message on each call, so an edit made for one value doesn't reach the next.
  std::function<wirra::Message()> write;
  // Writes the raw number into the record, which makes it possible to send values the native enum
  // doesn't have.
  std::function<void(wirra::Message&, int32_t)> edit;
  std::function<wi::ValidationError(const wirra::Message&)> validate;
  // Includes edges of the list, to catch a bound that is too tight.
  std::vector<int32_t> valid;
  // Numbers just outside the list, to catch a bound that is too loose.
  std::vector<int32_t> invalid;
};

// Hides the record type behind one signature so that cases for different records fit in one table.
// The lambda is needed because ValidationCode takes a second parameter, and its default is lost
// when the function is stored directly.
template <typename Data>
std::function<wi::ValidationError(const wirra::Message&)> ValidatorOf() {
  return [](const wirra::Message& m) { return ValidationCode<Data>(m); };
}

TEST(CookieRecordsTest, EnumsOutsideTheirListsAreRefused) {
  using CookieData = nw::internal::CanonicalCookie_Data;
  using ResultData = nw::internal::CookieAccessResult_Data;
  using MetadataData = nw::internal::CookieSameSiteContextMetadata_Data;
  using ContextData = nw::internal::CookieSameSiteContext_Data;
  // Each writer starts from a record that validates, so the edited enum is the only possible cause
  // of a refusal.
  auto cookie = [] { return WriteRecord<nw::CanonicalCookieDataView>(MakeCookie({})); };
  auto result = [] { return WriteRecord<nw::CookieAccessResultDataView>(SomeAccessResult()); };
  auto metadata = [] { return WriteRecord<nw::CookieSameSiteContextMetadataDataView>(Metadata()); };
  auto context = [] { return WriteRecord<nw::CookieSameSiteContextDataView>(Context()); };
  // Each row names its record twice, in the edit and in the validator. They must be the same type,
  // since the message is reinterpreted as that type.
  const EnumCase cases[] = {
      {"site_restrictions",
       cookie,
       [](wirra::Message& m, int32_t v) { EditRecord<CookieData>(m)->site_restrictions = v; },
       ValidatorOf<CookieData>(),
       {-1, 0, 2},
       {-2, 3}},
      {"priority",
       cookie,
       [](wirra::Message& m, int32_t v) { EditRecord<CookieData>(m)->priority = v; },
       ValidatorOf<CookieData>(),
       {0, 2},
       {-1, 3}},
      {"source_scheme",
       cookie,
       [](wirra::Message& m, int32_t v) { EditRecord<CookieData>(m)->source_scheme = v; },
       ValidatorOf<CookieData>(),
       {0, 2},
       {3}},
      {"effective_same_site",
       result,
       [](wirra::Message& m, int32_t v) { EditRecord<ResultData>(m)->effective_same_site = v; },
       ValidatorOf<ResultData>(),
       {0, 4},
       {5, -1}},
      {"access_semantics",
       result,
       [](wirra::Message& m, int32_t v) { EditRecord<ResultData>(m)->access_semantics = v; },
       ValidatorOf<ResultData>(),
       {-1, 1},
       {2, -2}},
      {"cause",
       [] {
         // This record needs a cookie and a result before it can be written, so the case builds
         // both.
         return WriteRecord<nw::CookieChangeInfoDataView>(net::CookieChangeInfo(
             MakeCookie({}), SomeAccessResult(), net::CookieChangeCause::INSERTED));
       },
       [](wirra::Message& m, int32_t v) {
         EditRecord<nw::internal::CookieChangeInfo_Data>(m)->cause = v;
       },
       ValidatorOf<nw::internal::CookieChangeInfo_Data>(),
       {0, 6},
       {7}},
      {"http_method_bug_1221316",
       metadata,
       [](wirra::Message& m, int32_t v) {
         // These are wire numbers, already shifted by 1: -1 is refused here although it is a legal
         // native value, which travels as 0.
         EditRecord<MetadataData>(m)->http_method_bug_1221316 = v;
       },
       ValidatorOf<MetadataData>(),
       {0, 10},
       {11, -1}},
      {"cross_site_redirect_downgrade",
       metadata,
       [](wirra::Message& m, int32_t v) {
         // The edges here are 3 and 4, the last value in the list and the first one past it.
         EditRecord<MetadataData>(m)->cross_site_redirect_downgrade = v;
       },
       ValidatorOf<MetadataData>(),
       {3},
       {4}},
      {"redirect_type_bug_1221316",
       metadata,
       [](wirra::Message& m, int32_t v) {
         EditRecord<MetadataData>(m)->redirect_type_bug_1221316 = v;
       },
       ValidatorOf<MetadataData>(),
       {4},
       {5}},
      {"schemeful_context",
       context,
       [](wirra::Message& m, int32_t v) { EditRecord<ContextData>(m)->schemeful_context = v; },
       ValidatorOf<ContextData>(),
       {0},
       {4, -1}},
      {"session_control",
       [] { return WriteRecord<nw::CookieDeletionFilterDataView>(nw::CookieDeletionFilter()); },
       [](wirra::Message& m, int32_t v) {
         // The filter is a wirram struct with no traits of its own in the cookie traits header, so
         // its enum is tested here through the validator alone.
         EditRecord<nw::internal::CookieDeletionFilter_Data>(m)->session_control = v;
       },
       ValidatorOf<nw::internal::CookieDeletionFilter_Data>(),
       {2},
       {3}},
      {"cookie_access_delegate_type",
       [] { return WriteRecord<nw::CookieManagerParamsDataView>(nw::CookieManagerParams()); },
       [](wirra::Message& m, int32_t v) {
         EditRecord<nw::internal::CookieManagerParams_Data>(m)->cookie_access_delegate_type = v;
       },
       ValidatorOf<nw::internal::CookieManagerParams_Data>(),
       {2},
       {3}},
  };
  // Accepted values run first: they prove that the edit hits a real field without upsetting the
  // rest of the record.
  for (const EnumCase& c : cases) {
    for (int32_t value : c.valid) {
      SCOPED_TRACE(testing::Message() << c.what << " " << value);
      wirra::Message message = c.write();
      c.edit(message, value);
      EXPECT_EQ(c.validate(message), wi::VALIDATION_ERROR_NONE);
    }
    for (int32_t value : c.invalid) {
      SCOPED_TRACE(testing::Message() << c.what << " " << value);
      wirra::Message message = c.write();
      c.edit(message, value);
      // The exact code matters: a damaged pointer or size would also be refused, but with a
      // different code.
      EXPECT_EQ(c.validate(message), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }
}

TEST(CookieRecordsTest, CookiesTheFactoryRefusesFailTheRead) {
  // Each passes validation; the cookie built from it would be no cookie.
  struct Case {
    const char* what;
    // Takes the wire record itself, since a net::CanonicalCookie with these faults couldn't be
    // relied on to exist.
    std::function<void(nw::internal::CanonicalCookie_Data*)> edit;
  };
  // Overwrites a string in place, without moving anything else in the message. The new text must
  // therefore have the old length: "ab" can become "a=", but not "a".
  auto set_text = [](wi::Pointer<wi::String_Data>& field, std::string_view text) {
    auto* string = field.Get();
    // Guards against writing past the string. In a lambda a failed ASSERT leaves only the lambda,
    // so the test goes on with the field unedited.
    ASSERT_EQ(string->size(), text.size());
    std::copy(text.begin(), text.end(), string->storage());
  };
  // Each case breaks one rule of the base cookie below and leaves its other fields alone. The
  // texts are sized to match it: two bytes for name and value, one for the path, nine for the
  // host.
  const Case cases[] = {
      {"name not UTF-8", [&](auto* d) { set_text(d->name, "\xff\xfe"); }},
      {"host not UTF-8", [&](auto* d) { set_text(d->domain, "a.exampl\xc3"); }},
      {"control character", [&](auto* d) { set_text(d->value, "v\x01"); }},
      {"name with '='", [&](auto* d) { set_text(d->name, "a="); }},
      {"path not absolute", [&](auto* d) { set_text(d->path, "x"); }},
      {"partitioned, not secure", [](auto* d) { d->set_secure(false); }},
      {"same party and strict",
       [](auto* d) {
         // The base cookie is already same-party, so switching to strict is enough to make the
         // pair invalid.
         d->site_restrictions = static_cast<int32_t>(nw::CookieSameSite::STRICT_MODE);
       }},
      {"null creation", [](auto* d) { d->creation.Get()->internal_value = 0; }},
      {"expiry before creation", [](auto* d) { d->expiry.Get()->internal_value = 1; }},
      {"port out of range", [](auto* d) { d->source_port = 65536; }},
  };
  // Secure, same-party and partitioned at once, so that a single edit can break any of the rules
  // that tie these attributes together. The lifetime gives it an expiry that the "expiry before
  // creation" case can move back.
  const net::CanonicalCookie cookie = MakeCookie(
      {.name = "ab",
       .value = "v1",
       .path = "/",
       .lifetime = base::Days(1),
       .secure = true,
       .same_party = true,
       .partition_key = net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.example"))});
  // Shows that the unedited cookie is accepted; without this, every case below could pass for an
  // unrelated reason.
  ASSERT_EQ(RoundTrip<nw::CanonicalCookieDataView>(cookie), cookie);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wirra::Message message = WriteRecord<nw::CanonicalCookieDataView>(cookie);
    c.edit(EditRecord<nw::internal::CanonicalCookie_Data>(message));
    // A message that failed here would never reach the factory, so this keeps the case about the
    // read and not about the validator.
    EXPECT_EQ(ValidationCode<nw::internal::CanonicalCookie_Data>(message),
              wi::VALIDATION_ERROR_NONE);
    net::CanonicalCookie read;
    EXPECT_FALSE(ReadRecord<nw::CanonicalCookieDataView>(message, &read));
    EXPECT_EQ(read, net::CanonicalCookie());
  }
}

TEST(CookieRecordsTest, RequiredFieldsAndTheUnion) {
  // A null required field names its position.
  wirra::Message message = WriteRecord<nw::CanonicalCookieDataView>(MakeCookie({}));
  // An offset of 0 is the wire form of a null pointer.
  EditRecord<nw::internal::CanonicalCookie_Data>(message)->last_update.offset = 0;
  std::string text;
  EXPECT_EQ(ValidationCode<nw::internal::CanonicalCookie_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 8");

  net::CookieAndLineWithAccessResult line(std::nullopt, "x", SomeAccessResult());
  message = WriteRecord<nw::CookieAndLineWithAccessResultDataView>(line);
  // The cookie in this record is null too, yet it isn't reported: it is optional, so the first
  // complaint is about the string.
  EditRecord<nw::internal::CookieAndLineWithAccessResult_Data>(message)->cookie_string.offset = 0;
  EXPECT_EQ(ValidationCode<nw::internal::CookieAndLineWithAccessResult_Data>(message, &text),
            wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(text, "null in field 2");

  // Both members of the union, then its refusals.
  using Data = nw::internal::CookieOrLineWithAccessResult_Data;
  for (bool is_cookie : {true, false}) {
    nw::CookieOrLineWithAccessResult entry(is_cookie ? nw::CookieOrLine::NewCookie(MakeCookie({}))
                                                     : nw::CookieOrLine::NewCookieString("a=b"),
                                           SomeAccessResult());
    message = WriteRecord<nw::CookieOrLineWithAccessResultDataView>(entry);
    // The tag follows the order of the members: 0 for a cookie, 1 for a string.
    EXPECT_EQ(EditRecord<Data>(message)->cookie_or_line.tag, is_cookie ? 0u : 1u);
    nw::CookieOrLineWithAccessResult read;
    // ASSERT instead of EXPECT, because the lines below dereference the union, which is only
    // filled after a good read.
    ASSERT_EQ(ValidationCode<Data>(message), wi::VALIDATION_ERROR_NONE);
    ASSERT_TRUE(ReadRecord<nw::CookieOrLineWithAccessResultDataView>(message, &read));
    // Checked before the getters, as each getter is meant for its own member.
    ASSERT_EQ(read.cookie_or_line->is_cookie(), is_cookie);
    if (is_cookie)
      EXPECT_EQ(read.cookie_or_line->get_cookie(), MakeCookie({}));
    else
      EXPECT_EQ(read.cookie_or_line->get_cookie_string(), "a=b");
    EXPECT_EQ(read.access_result, entry.access_result);
  }
  // Overrides for the union's header and member. A size of 0 marks the whole union as null, tag 2
  // is one past the last member, and the last row keeps a valid header but clears the member's
  // pointer.
  const struct {
    uint32_t size, tag;
    bool null_member;
    wi::ValidationError code;
    const char* text;
  } bad[] = {
      {0, 0, false, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {16, 2, false, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in CookieOrLine"},
      {16, 1, true, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    // Starts from a string entry, so tag 1 is already right and the last row differs from a valid
    // message only in its null pointer.
    message =
        WriteRecord<nw::CookieOrLineWithAccessResultDataView>(nw::CookieOrLineWithAccessResult(
            nw::CookieOrLine::NewCookieString("a"), SomeAccessResult()));
    auto& cookie_or_line = EditRecord<Data>(message)->cookie_or_line;
    cookie_or_line.size = b.size;
    cookie_or_line.tag = b.tag;
    if (b.null_member)
      cookie_or_line.data.unknown = 0;
    EXPECT_EQ(ValidationCode<Data>(message, &text), b.code);
    // A substring match, so the description may hold more than the part given in the table.
    EXPECT_THAT(text, testing::HasSubstr(b.text));
  }
}

TEST(CookieOptionsTest, SameSiteContextRules) {
  // Defaults: httponly excluded and access times updated, nothing else.
  net::CookieOptions options;
  wirra::Message message = WriteRecord<nw::CookieOptionsDataView>(options);
  // The flags are packed into the first byte after the 8-byte record header. 0b11 means that bits
  // 0 and 1 are set and the other six are clear, which pins the bit layout as well as the
  // defaults.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(message.payload())[8], 0b11);
  EXPECT_EQ(RoundTrip<nw::CookieOptionsDataView>(options), options);

  // Every field set, the method numbering moved by one.
  Metadata metadata;
  metadata.cross_site_redirect_downgrade = Metadata::ContextDowngradeType::kLaxToCross;
  metadata.redirect_type_bug_1221316 =
      Metadata::ContextRedirectTypeBug1221316::kAllSameSiteRedirect;
  metadata.http_method_bug_1221316 = Metadata::HttpMethod::kPatch;
  // Each setter moves its option away from the default tested above, so an option dropped by the
  // traits would come back as its default and fail the comparison.
  options.set_include_httponly();
  options.set_do_not_update_access_time();
  options.set_return_excluded_cookies();
  options.set_same_party_context(net::SamePartyContext(net::SamePartyContext::Type::kSameParty));
  // The largest value, to show that the size isn't narrowed or read as signed.
  options.set_full_party_context_size(UINT32_MAX);
  options.set_is_in_nontrivial_first_party_set(true);
  // Strict with a lax schemeful context is allowed: the schemeful one is the lower of the two. The
  // metadata differ as well, so a swap of the two records would be noticed.
  options.set_same_site_cookie_context(Context(Context::ContextType::SAME_SITE_STRICT,
                                               Context::ContextType::SAME_SITE_LAX, metadata,
                                               Metadata()));
  message = WriteRecord<nw::CookieOptionsDataView>(options);
  const auto* context =
      EditRecord<nw::internal::CookieOptions_Data>(message)->same_site_cookie_context.Get();
  // kPatch is the last method, native 9, and 9 + 1 = 10 is the top of the wire range.
  EXPECT_EQ(context->metadata.Get()->http_method_bug_1221316, 10);
  // Default metadata holds native -1, and -1 + 1 = 0.
  EXPECT_EQ(context->schemeful_metadata.Get()->http_method_bug_1221316, 0);
  EXPECT_EQ(RoundTrip<nw::CookieOptionsDataView>(options), options);

  // A schemeful context more same-site than the plain one passes validation
  // and fails the read.
  message = WriteRecord<nw::CookieSameSiteContextDataView>(
      Context(Context::ContextType::SAME_SITE_LAX, Context::ContextType::SAME_SITE_LAX));
  // The plain context stays at lax, below 3. Both numbers are in the list, so the validator has
  // nothing to refuse, and only the comparison in Read does.
  EditRecord<nw::internal::CookieSameSiteContext_Data>(message)->schemeful_context = 3;
  EXPECT_EQ(ValidationCode<nw::internal::CookieSameSiteContext_Data>(message),
            wi::VALIDATION_ERROR_NONE);
  Context read;
  EXPECT_FALSE(ReadRecord<nw::CookieSameSiteContextDataView>(message, &read));

  // A native context outside the list travels as cross-site.
  message = WriteRecord<nw::CookieSameSiteContextDataView>(
      Context(static_cast<Context::ContextType>(7), Context::ContextType::CROSS_SITE));
  // 7 is outside 0 to 3, so ToWirram replaces it with CROSS_SITE, which is 0.
  EXPECT_EQ(EditRecord<nw::internal::CookieSameSiteContext_Data>(message)->context, 0);
}

TEST(CookieOptionsTest, AFailedReadLeavesTheOptionsAsTheyWere) {
  // Options whose context passes validation but fails the read.
  net::CookieOptions sent;
  // An equal pair, so the message is valid until the edit below raises the schemeful half.
  sent.set_same_site_cookie_context(
      Context(Context::ContextType::SAME_SITE_LAX, Context::ContextType::SAME_SITE_LAX));
  wirra::Message message = WriteRecord<nw::CookieOptionsDataView>(sent);
  EditRecord<nw::internal::CookieOptions_Data>(message)
      ->same_site_cookie_context.Get()
      ->schemeful_context = 3;

  // Chosen to differ from default options, and changed once more after that. A reader that reset
  // its output or copied single fields before the refusal would make the final comparison fail.
  net::CookieOptions kept = net::CookieOptions::MakeAllInclusive();
  kept.set_do_not_update_access_time();
  net::CookieOptions read = kept;
  EXPECT_FALSE(ReadRecord<nw::CookieOptionsDataView>(message, &read));
  EXPECT_EQ(read, kept);
}

// Compares member by member, so a failure names the member that differs. A member added to the
// filter has to be added here too, or the tests won't notice when it is lost.
void ExpectSameFilter(const nw::CookieDeletionFilter& a, const nw::CookieDeletionFilter& b) {
  EXPECT_EQ(a.created_after_time, b.created_after_time);
  EXPECT_EQ(a.created_before_time, b.created_before_time);
  EXPECT_EQ(a.excluding_domains, b.excluding_domains);
  EXPECT_EQ(a.including_domains, b.including_domains);
  EXPECT_EQ(a.cookie_name, b.cookie_name);
  EXPECT_EQ(a.host_name, b.host_name);
  EXPECT_EQ(a.url, b.url);
  EXPECT_EQ(a.session_control, b.session_control);
  EXPECT_EQ(a.cookie_partition_key_collection, b.cookie_partition_key_collection);
}

TEST(CookieDeletionFilterTest, AbsentAndPresentMembers) {
  nw::CookieDeletionFilter empty;
  wirra::Message message = WriteRecord<nw::CookieDeletionFilterDataView>(empty);
  const auto* data = EditRecord<nw::internal::CookieDeletionFilter_Data>(message);
  // 80 bytes: an 8-byte header, eight pointers of 8 bytes for the optional members, and the 4-byte
  // session_control padded to 8.
  EXPECT_EQ(data->header_.num_bytes, 80u);
  EXPECT_TRUE(data->created_after_time.is_null() && data->excluding_domains.is_null() &&
              data->url.is_null() && data->cookie_partition_key_collection.is_null());
  // The enum has no absent state, so an empty filter carries its 0 value.
  EXPECT_EQ(data->session_control, 0);
  nw::CookieDeletionFilter read;
  ASSERT_EQ(ValidationCode<nw::internal::CookieDeletionFilter_Data>(message),
            wi::VALIDATION_ERROR_NONE);
  ASSERT_TRUE(ReadRecord<nw::CookieDeletionFilterDataView>(message, &read));
  ExpectSameFilter(read, empty);

  // Present but empty stays present.
  nw::CookieDeletionFilter full;
  full.created_after_time = base::Time::UnixEpoch();
  full.created_before_time = base::Time::UnixEpoch() + base::Days(1);
  // An empty list must not come back as nullopt. Equality on optionals tells the two apart, and so
  // it does for the empty cookie_name below.
  full.excluding_domains = std::vector<std::string>();
  full.including_domains = std::vector<std::string>{"a.example", "b.example"};
  full.cookie_name = "";
  full.host_name = "a.example";
  full.url = GURL("https://a.example/x");
  full.session_control = nw::CookieDeletionSessionControl::PERSISTENT_COOKIES;
  full.cookie_partition_key_collection = net::CookiePartitionKeyCollection::ContainsAll();
  message = WriteRecord<nw::CookieDeletionFilterDataView>(full);
  ASSERT_EQ(ValidationCode<nw::internal::CookieDeletionFilter_Data>(message),
            wi::VALIDATION_ERROR_NONE);
  // Reads into the object already filled by the first read, so each absent member has to be
  // replaced by the one sent now.
  ASSERT_TRUE(ReadRecord<nw::CookieDeletionFilterDataView>(message, &read));
  ExpectSameFilter(read, full);
}

}  // namespace
}  // namespace network
