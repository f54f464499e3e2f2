// Content security policies, violation reports and allow-CSP-from values
// through their records: written, validated and read back; refused on the
// wire with the codes a receiver reports.

#include <stdint.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/trace_event/strandel/traced_value.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/content_security_policy.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;

// Serializes the record that a Ptr points to into a new message. T is the record type, found by
// dereferencing the pointer type, so callers name only the view.
template <typename View, typename Ptr>
wirra::Message Write(const Ptr& value) {
  using T = std::remove_cvref_t<decltype(*std::declval<Ptr>())>;
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename wi::Serializer<View, T>::Data> fragment(message);
  // The serializer of this union takes a third argument that the record serializers do not. The
  // branch is chosen at compile time because the other call would not compile for the same type.
  if constexpr (std::is_same_v<View, AllowCSPFromHeaderValueDataView>)
    wi::Serializer<View, T>::Serialize(*value, fragment, false);
  else
    wi::Serializer<View, T>::Serialize(*value, fragment);
  return message;
}

// The result points into the message's payload, so edits take effect at once and the pointer must
// not be used after the message is assigned again.
template <typename Data>
Data* Edit(wirra::Message& message) {
  return ::network::test::EditRecord<Data>(message);
}

// For records only; the union test below has its own version, because the union's Validate takes
// one more argument.
template <typename Data>
bool Validate(const wirra::Message& message) {
  return ::network::test::ValidateRecord<Data>(message);
}

// Creates the record before reading into it. After a failed read *out is therefore not null, and
// the return value has to be checked.
template <typename View, typename Ptr>
bool Read(wirra::Message& message, Ptr* out) {
  using T = std::remove_cvref_t<decltype(*std::declval<Ptr>())>;
  *out = T::New();
  return ::network::test::ReadRecord<View>(message, out->get());
}

// The two wildcard flags have opposite values, so an exchange of one for the other would fail the
// comparison.
CSPSourcePtr Source(const char* host) {
  return CSPSource::New("https", host, 443, "/p", true, false);
}

// Builds the policy shared by the tests, mostly with values other than the defaults so that a lost
// field shows. trusted_types stays null, and the tests that need it add it.
ContentSecurityPolicyPtr Policy() {
  ContentSecurityPolicyPtr policy = ContentSecurityPolicy::New();
  policy->self_origin = Source("self.example");
  policy->header = ContentSecurityPolicyHeader::New("script-src 'self'",
                                                    ContentSecurityPolicyType::kReport,
                                                    ContentSecurityPolicySource::kMeta);
  // Two raw directives, because the duplicate key test needs two keys to overwrite.
  policy->raw_directives[CSPDirectiveName::ScriptSrc] = "'self'";
  policy->raw_directives[CSPDirectiveName::WorkerSrc] = "*";
  CSPSourceListPtr list = CSPSourceList::New();
  list->sources.push_back(Source("a.example"));
  list->nonces.push_back("n0nce");
  // The order fixes the indexes that later tests use: 0 is None, 1 is SHA256, 2 is SHA384 and 3 is
  // SHA512.
  for (CSPHashAlgorithm algorithm : {CSPHashAlgorithm::None, CSPHashAlgorithm::SHA256,
                                     CSPHashAlgorithm::SHA384, CSPHashAlgorithm::SHA512}) {
    list->hashes.push_back(CSPHashSource::New(algorithm, std::vector<uint8_t>{1, 2, 3}));
  }
  list->allow_wasm_unsafe_eval = true;
  list->report_sample = true;
  // The list is moved into the map, so from here on it is reached only through the policy.
  policy->directives[CSPDirectiveName::ScriptSrc] = std::move(list);
  // All 32 bits set, which shows that the field is carried whole and signed.
  policy->sandbox = -1;
  policy->block_all_mixed_content = true;
  policy->use_reporting_api = true;
  policy->report_endpoints = {"main"};
  policy->require_trusted_types_for = CSPRequireTrustedTypesFor::Script;
  policy->parsing_errors = {"bad"};
  return policy;
}

using PolicyView = ContentSecurityPolicyDataView;
using PolicyData = internal::ContentSecurityPolicy_Data;

TEST(ContentSecurityPolicyWirramTest, PolicyRoundTrip) {
  EXPECT_EQ(ContentSecurityPolicyHeader().type, ContentSecurityPolicyType::kEnforce);
  EXPECT_EQ(ContentSecurityPolicyHeader().source, ContentSecurityPolicySource::kHTTP);
  // -1 marks a source without a port, which keeps it apart from a real port number such as 443.
  EXPECT_EQ(CSPSource().port, -1);

  // Runs once without and once with the optional record, so both a null and a set pointer cross
  // the wire.
  for (bool trusted_types : {false, true}) {
    ContentSecurityPolicyPtr policy = Policy();
    if (trusted_types)
      policy->trusted_types = CSPTrustedTypes::New(std::vector<std::string>{"p"}, true, false);
    wirra::Message message = Write<PolicyView>(policy);
    ASSERT_TRUE(Validate<PolicyData>(message));
    // The same in both passes: trusted types are stored outside the record, which holds only a
    // pointer to them.
    EXPECT_EQ(Edit<PolicyData>(message)->header_.num_bytes, 80u);
    ContentSecurityPolicyPtr read;
    ASSERT_TRUE(Read<PolicyView>(message, &read));
    EXPECT_TRUE(read->Equals(*policy));
    // The negations turn the pointer and the flag into plain booleans, so the line checks that one
    // is set exactly when the other is.
    EXPECT_EQ(!read->trusted_types, !trusted_types);
  }
}

TEST(ContentSecurityPolicyWirramTest, PolicyRefusals) {
  using Edit_ = std::function<void(PolicyData*)>;
  // Each case makes one change to a valid policy and names the error that it has to give.
  struct Case {
    const char* name;
    Edit_ edit;
    wi::ValidationError code;
  };
  const Case cases[] = {
      {"null self origin", [](PolicyData* d) { d->self_origin.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null header", [](PolicyData* d) { d->header.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null parsing errors", [](PolicyData* d) { d->parsing_errors.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"trusted types for 2", [](PolicyData* d) { d->require_trusted_types_for = 2; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"directive key 31",
       [](PolicyData* d) { d->raw_directives.Get()->keys.Get()->at(0) = 31; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"hash algorithm 3",
       [](PolicyData* d) {
         // The policy has one entry in its directives map, so at(0) is that source list. at(1) is
         // its second hash, written as SHA256.
         d->directives.Get()->values.Get()->at(0).Get()->hashes.Get()->at(1).Get()->algorithm = 3;
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"hash algorithm 5",
       [](PolicyData* d) {
         // Changes the same hash as the case before. Neither 3 nor 5 names an algorithm.
         d->directives.Get()->values.Get()->at(0).Get()->hashes.Get()->at(1).Get()->algorithm = 5;
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"header type 2", [](PolicyData* d) { d->header.Get()->type = 2; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that an earlier edit cannot be the cause of a later refusal.
    wirra::Message message = Write<PolicyView>(Policy());
    c.edit(Edit<PolicyData>(message));
    // Created after the edit and before Validate, so the code it holds comes from this validation.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate<PolicyData>(message));
    EXPECT_EQ(capture.last_code(), c.code);
  }

  // The last directive name and any sandbox bits pass.
  wirra::Message message = Write<PolicyView>(Policy());
  // 30 is the highest key accepted, as 31 is refused above. Writing it into both places also makes
  // the keys equal, which validation lets through.
  Edit<PolicyData>(message)->raw_directives.Get()->keys.Get()->at(0) = 30;
  Edit<PolicyData>(message)->raw_directives.Get()->keys.Get()->at(1) = 30;
  Edit<PolicyData>(message)->sandbox = 0x7fff1234;
  ASSERT_TRUE(Validate<PolicyData>(message));
  // A key sent twice keeps the first value.
  ContentSecurityPolicyPtr read;
  ASSERT_TRUE(Read<PolicyView>(message, &read));
  ASSERT_EQ(read->raw_directives.size(), 1u);
  // The first entry was written with 'self' and the second with *. Both now have key 30, so * is
  // dropped.
  EXPECT_EQ(read->raw_directives.begin()->second, "'self'");
  // The sandbox field is a plain number to the validator, so unfamiliar bits arrive unchanged.
  EXPECT_EQ(read->sandbox, 0x7fff1234);
}

using ViolationView = CSPViolationDataView;
using ViolationData = internal::CSPViolation_Data;

// Builds a violation with both nested records, the blocked URL and the source location, in place.
// Validation requires them, so the cases below can remove each in turn.
CSPViolationPtr Violation() {
  CSPViolationPtr v = CSPViolation::New();
  v->directive = "script-src";
  v->effective_directive = "script-src-elem";
  v->console_message = "refused";
  v->blocked_url = url::wirram::Url::New("https://b.example/x.js");
  v->report_endpoints = {"e"};
  v->use_reporting_api = true;
  v->header = "script-src 'none'";
  v->type = ContentSecurityPolicyType::kEnforce;
  v->source_location = SourceLocation::New("https://a.example/", 3u, 9u);
  return v;
}

TEST(ContentSecurityPolicyWirramTest, Violations) {
  CSPViolationPtr violation = Violation();
  wirra::Message message = Write<ViolationView>(violation);
  ASSERT_TRUE(Validate<ViolationData>(message));
  // The size of the record itself; strings and nested records are stored after it and are not
  // counted.
  EXPECT_EQ(Edit<ViolationData>(message)->header_.num_bytes, 72u);
  CSPViolationPtr read;
  ASSERT_TRUE(Read<ViolationView>(message, &read));
  EXPECT_TRUE(read->Equals(*violation));

  struct Case {
    const char* name;
    std::function<void(ViolationData*)> edit;
    wi::ValidationError code;
  };
  const Case cases[] = {
      {"null blocked url", [](ViolationData* d) { d->blocked_url.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null source location", [](ViolationData* d) { d->source_location.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      // The type is tested before the source location.
      {"type 2 and no source location",
       [](ViolationData* d) {
         // Puts two faults into one message, so the code that comes back shows which check ran
         // first.
         d->type = 2;
         d->source_location.Set(nullptr);
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the message from the previous case, so each edit starts from a valid violation.
    message = Write<ViolationView>(Violation());
    c.edit(Edit<ViolationData>(message));
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate<ViolationData>(message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
}

TEST(ContentSecurityPolicyWirramTest, AllowCspFromValues) {
  using Data = internal::AllowCSPFromHeaderValue_Data;
  // Validates the union over the whole payload. The context is given the payload's start and
  // length, which bound the pointers that validation may follow.
  auto validate = [](const wirra::Message& message) {
    wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                  "network.wirram");
    return Data::Validate(message.payload(), &context, false);
  };
  // One value for each alternative, since a boolean, an origin and a string are carried in
  // different ways.
  const AllowCSPFromHeaderValuePtr values[] = {
      AllowCSPFromHeaderValue::NewAllowStar(true),
      AllowCSPFromHeaderValue::NewOrigin(url::Origin::Create(GURL("https://a.example"))),
      AllowCSPFromHeaderValue::NewErrorMessage("bad header"),
  };
  for (const AllowCSPFromHeaderValuePtr& value : values) {
    wirra::Message message = Write<AllowCSPFromHeaderValueDataView>(value);
    ASSERT_TRUE(validate(message));
    AllowCSPFromHeaderValuePtr read;
    ASSERT_TRUE(Read<AllowCSPFromHeaderValueDataView>(message, &read));
    // Compares the alternative that arrived with the one sent, not the content.
    ASSERT_EQ(read->which(), value->which());
  }
  EXPECT_TRUE(values[0]->get_allow_star());

  wirra::Message message = Write<AllowCSPFromHeaderValueDataView>(values[1]);
  {
    // The origin is stored behind a pointer, and the tag still says that there is one, so a null
    // pointer is refused.
    Edit<Data>(message)->data.f_origin.Set(nullptr);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
  message = Write<AllowCSPFromHeaderValueDataView>(values[0]);
  // None of the three alternatives has tag 3, so the validator cannot tell what the data would
  // hold.
  Edit<Data>(message)->tag = 3;
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(validate(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG);
  // A number without a name is printed with its value and is not an error. The trace forms below
  // rely on the same behaviour.
  EXPECT_EQ(ToString(CSPHashAlgorithm(3)), "Unknown CSPHashAlgorithm value: 3");
}

// Trace forms: a dictionary per record in declaration order, enumerations
// by name, nested records as dictionaries (null when absent), arrays as
// arrays; the directive maps have none and show "<value>".
TEST(ContentSecurityPolicyWirramTest, TraceForms) {
  ContentSecurityPolicyPtr policy = Policy();
  // The adjacent literals join into one string and the match is exact, so a field that is added,
  // renamed or moved in the record changes this expectation.
  EXPECT_EQ(strandel::TracedValueToJson(*policy),
            R"({"self_origin":{"scheme":"https","host":"self.example","port":443,"path":"/p",)"
            R"("is_host_wildcard":true,"is_port_wildcard":false},)"
            R"("raw_directives":"<value>","directives":"<value>",)"
            R"("upgrade_insecure_requests":false,"treat_as_public_address":false,)"
            R"("block_all_mixed_content":true,"sandbox":-1,)"
            R"("header":{"header_value":"script-src 'self'","type":"kReport","source":"kMeta"},)"
            R"("use_reporting_api":true,"report_endpoints":["main"],)"
            R"("require_trusted_types_for":"Script","trusted_types":null,"parsing_errors":["bad"]})");
  // Set only now, after the text above has shown the absent record as null.
  policy->trusted_types = CSPTrustedTypes::New(std::vector<std::string>{"p"}, true, false);
  EXPECT_EQ(strandel::TracedValueToJson(*policy->trusted_types),
            R"({"list":["p"],"allow_any":true,"allow_duplicates":false})");
  // Index 2 is SHA384 by the order in which Policy adds the hashes. The key is already in the map,
  // so the lookup does not insert a new entry.
  EXPECT_EQ(strandel::TracedValueToJson(*policy->directives[CSPDirectiveName::ScriptSrc]->hashes[2]),
            R"({"algorithm":"SHA384","value":[1,2,3]})");

  // The nested records print as dictionaries here; the bare violation below shows the same two
  // fields as null.
  EXPECT_EQ(strandel::TracedValueToJson(*Violation()),
            R"({"directive":"script-src","effective_directive":"script-src-elem",)"
            R"("console_message":"refused","blocked_url":{"url":"https://b.example/x.js"},)"
            R"("report_endpoints":["e"],"use_reporting_api":true,"header":"script-src 'none'",)"
            R"("type":"kEnforce","source_location":{"url":"https://a.example/","line":3,"column":9}})");
  // A violation that is never sent: it lacks the required nested records and would fail
  // validation, but tracing has to cope with it.
  CSPViolationPtr bare = CSPViolation::New();
  // 7 names no type, so the trace shows the fallback text with the number in place of a name.
  bare->type = static_cast<ContentSecurityPolicyType>(7);
  EXPECT_EQ(strandel::TracedValueToJson(*bare),
            R"({"directive":"","effective_directive":"","console_message":"","blocked_url":null,)"
            R"("report_endpoints":[],"use_reporting_api":false,"header":"",)"
            R"("type":"Unknown ContentSecurityPolicyType value: 7","source_location":null})");
}

}  // namespace
}  // namespace network::wirram
