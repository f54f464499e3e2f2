// The embedder and opener policies through their records: written,
// validated and read back; refused on the wire.

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/run_loop.h"
#include "base/trace_event/strandel/traced_value.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/record_validation.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/cross_origin_policies_wirram_traits.h"
#include "services/network/public/wirram/cross_origin_embedder_policy.wirram.h"
#include "services/network/public/wirram/cross_origin_opener_policy.wirram.h"
#include "services/network/public/wirram/source_location.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
using CoepData = wirram::internal::CrossOriginEmbedderPolicy_Data;
using CoopData = wirram::internal::CrossOriginOpenerPolicy_Data;
using Coep = CrossOriginEmbedderPolicy;
using Coop = CrossOriginOpenerPolicy;

// T is deduced from the argument, but DataView and Data cannot be, so callers name both.
template <typename DataView, typename Data, typename T>
wirra::Message Write(const T& value) {
  return test::WriteRecord<DataView>(value);
}

// Gives only a verdict and no C++ value, so tests can judge the wire form apart from Read.
template <typename Data>
bool Validate(const wirra::Message& message) {
  return test::ValidateRecord<Data>(message);
}

// Does not go through Validate, so a test can pass an edited message and see what the read itself
// does with it.
template <typename DataView, typename Data, typename T>
bool Read(wirra::Message& message, T* out) {
  return test::ReadRecord<DataView>(message, out);
}

// Fixes the template arguments, which lets the table test below write either kind of policy in one
// expression.
wirra::Message WriteCoep(const Coep& p) {
  return Write<wirram::CrossOriginEmbedderPolicyDataView, CoepData>(p);
}
wirra::Message WriteCoop(const Coop& p) {
  return Write<wirram::CrossOriginOpenerPolicyDataView, CoopData>(p);
}

TEST(CrossOriginPoliciesWirramTraitsTest, EmbedderPolicyRoundTrip) {
  using V = Coep::Value;
  // The second case gives the enforced and report-only halves different values and endpoints, so
  // an accessor or read step that mixed up the halves would fail the comparison.
  const Coep cases[] = {
      Coep(),
      Coep(V::kRequireCorp, "main", V::kCredentialless, std::nullopt),
      // An empty endpoint stays present; an absent one stays absent.
      Coep(V::kCredentialless, std::string(), V::kNone, "r"),
  };
  for (const Coep& policy : cases) {
    wirra::Message message = WriteCoep(policy);
    // ASSERT rather than EXPECT: the payload cast and the read below make sense only for a
    // well-formed message.
    ASSERT_TRUE(Validate<CoepData>(message));
    // The same 32 bytes are expected for each case, whether an endpoint is "main" or absent, so
    // the strings do not count towards the record's own size.
    EXPECT_EQ(reinterpret_cast<const CoepData*>(message.payload())->header_.num_bytes, 32u);
    // Starts with stale contents so that a field the read failed to replace shows up. For the
    // default policy both "stale" endpoints have to become nullopt.
    Coep read(V::kRequireCorp, "stale", V::kRequireCorp, "stale");
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    ASSERT_TRUE((Read<wirram::CrossOriginEmbedderPolicyDataView, CoepData>(message, &read)));
    EXPECT_EQ(read, policy);
  }
  EXPECT_EQ(Coep().value, V::kNone);
  EXPECT_FALSE(Coep().reporting_endpoint);
}

TEST(CrossOriginPoliciesWirramTraitsTest, OpenerPolicyRoundTrip) {
  using V = Coop::Value;
  // The last case uses a different value in each of the three enum fields, so no two of them can
  // be exchanged unnoticed.
  const Coop cases[] = {
      Coop(),
      Coop(V::kRestrictPropertiesPlusCoep, "a", V::kRestrictPropertiesPlusCoep, std::string(),
           V::kRestrictPropertiesPlusCoep),
      Coop(V::kSameOrigin, std::nullopt, V::kSameOriginPlusCoep, "b", V::kSameOriginAllowPopups),
  };
  for (const Coop& policy : cases) {
    wirra::Message message = WriteCoop(policy);
    ASSERT_TRUE(Validate<CoopData>(message));
    // The opener record has one more int32_t than the embedder record but is 8 bytes larger, 40
    // against 32.
    EXPECT_EQ(reinterpret_cast<const CoopData*>(message.payload())->header_.num_bytes, 40u);
    Coop read;
    ASSERT_TRUE((Read<wirram::CrossOriginOpenerPolicyDataView, CoopData>(message, &read)));
    EXPECT_EQ(read, policy);
  }
  EXPECT_EQ(Coop().soap_by_default_value, V::kUnsafeNone);
}

// Each case writes a valid default policy, overwrites one enum field in the payload with a raw
// number and validates the result.
TEST(CrossOriginPoliciesWirramTraitsTest, ValuesOutsideTheEnumerationsAreRefused) {
  struct Case {
    const char* name;
    bool coep;
    // Just one of the two member pointers is set in a case, and coep says which. The flag and the
    // pointer have to agree, because using a null member pointer is undefined behavior.
    int32_t CoepData::*coep_field;
    int32_t CoopData::*coop_field;
    // Held as int32_t, the type of the wire field, so that numbers with no enumerator can be
    // stored.
    int32_t raw;
    bool valid;
  };
  // The numbers sit on both sides of each limit: 2 passes and 3 fails for the embedder policy, 5
  // passes and 6 fails for the opener policy. The -1 cases would catch a check that tested only
  // the upper limit.
  const Case cases[] = {
      {"coep value 2", true, &CoepData::value, nullptr, 2, true},
      {"coep value 3", true, &CoepData::value, nullptr, 3, false},
      {"coep report-only 3", true, &CoepData::report_only_value, nullptr, 3, false},
      {"coep value -1", true, &CoepData::value, nullptr, -1, false},
      {"coop value 6", false, nullptr, &CoopData::value, 6, false},
      {"coop report-only 6", false, nullptr, &CoopData::report_only_value, 6, false},
      {"coop soap 5", false, nullptr, &CoopData::soap_by_default_value, 5, true},
      {"coop soap 6", false, nullptr, &CoopData::soap_by_default_value, 6, false},
      {"coop value -1", false, nullptr, &CoopData::value, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All other fields keep their valid defaults, so a refusal can come only from the edited one.
    wirra::Message message = c.coep ? WriteCoep(Coep()) : WriteCoop(Coop());
    // Created anew for each case and after the write, so the code compared below belongs to this
    // case's validation.
    wirra::test::ScopedValidationReportCapture capture;
    bool valid;
    if (c.coep) {
      // The member pointer selects the field at run time: with &CoepData::value and raw 3, this
      // stores 3 in value and touches nothing else.
      reinterpret_cast<CoepData*>(message.mutable_payload())->*c.coep_field = c.raw;
      valid = Validate<CoepData>(message);
    } else {
      reinterpret_cast<CoopData*>(message.mutable_payload())->*c.coop_field = c.raw;
      valid = Validate<CoopData>(message);
    }
    EXPECT_EQ(valid, c.valid);
    // The code is compared only for refused cases; an accepted one has no error to report.
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }

  // A read of an unchecked message refuses the value and keeps the output.
  wirra::Message message = WriteCoop(Coop(Coop::Value::kSameOrigin, "x", Coop::Value::kSameOrigin,
                                          std::nullopt, Coop::Value::kSameOrigin));
  // 9 lies above the highest accepted value, 5. The other two enums stay valid, so this one field
  // has to cause the refusal.
  reinterpret_cast<CoopData*>(message.mutable_payload())->soap_by_default_value = 9;
  // Differs from the message in each field but the absent report-only endpoint, so a partly
  // written output would not compare equal to the copy taken below.
  Coop kept(Coop::Value::kRestrictProperties, "kept", Coop::Value::kUnsafeNone, std::nullopt,
            Coop::Value::kUnsafeNone);
  const Coop before = kept;
  EXPECT_FALSE((Read<wirram::CrossOriginOpenerPolicyDataView, CoopData>(message, &kept)));
  EXPECT_EQ(kept, before);
}

// Test implementation that counts calls and keeps the arguments of the latest one, so a second
// call overwrites the first.
class Reporter : public wirram::CrossOriginOpenerPolicyReporter {
 public:
  void ReportAccess(wirram::CoopAccessReportType report_type,
                    const std::string& access_detail,
                    wirram::SourceLocationPtr source_location,
                    const std::string& reported_window_url) override {
    ++calls;
    type = report_type;
    detail = access_detail;
    // The location arrives as an owning pointer taken by value, so it is moved into the member and
    // stays valid after the call returns.
    location = std::move(source_location);
    window_url = reported_window_url;
  }

  // Zero means that no call got through, which is what the refusal tests check.
  int calls = 0;
  // The braces zero the value, so it is defined even before a call arrives.
  wirram::CoopAccessReportType type{};
  std::string detail;
  wirram::SourceLocationPtr location;
  std::string window_url;
};

// Sends one report through a connected remote and receiver and checks that each argument arrives
// in its own place.
TEST(CrossOriginPoliciesWirramTraitsTest, OpenerPolicyReporterOverAPipe) {
  // Declared first so that it outlives the pipe ends and provides the task loop that RunLoop
  // needs.
  base::test::TaskEnvironment task_environment;
  Reporter impl;
  wirra::Remote<wirram::CrossOriginOpenerPolicyReporter> remote;
  // The receiver gets a plain pointer to impl. As impl is declared earlier, it is destroyed later
  // and the pointer stays good for the receiver's lifetime.
  wirra::Receiver<wirram::CrossOriginOpenerPolicyReporter> receiver(
      &impl, remote.BindNewPipeAndPassReceiver());
  remote->ReportAccess(wirram::CoopAccessReportType::kAccessToCoopPageFromOther, "postMessage",
                       wirram::SourceLocation::New("https://a.example/s.js", 7u, 11u),
                       "https://b.example/");
  // The call travels as a message, so the loop has to run before impl can have seen it.
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(impl.calls, 1);
  EXPECT_EQ(impl.type, wirram::CoopAccessReportType::kAccessToCoopPageFromOther);
  EXPECT_EQ(impl.detail, "postMessage");
  // Stops the test on a missing location, since the checks that follow dereference it.
  ASSERT_TRUE(impl.location);
  EXPECT_EQ(impl.location->url, "https://a.example/s.js");
  EXPECT_EQ(impl.location->line, 7u);
  EXPECT_EQ(impl.location->column, 11u);
  EXPECT_EQ(impl.window_url, "https://b.example/");
}

// Damages one parameter of a valid call per case and expects the dispatch to fail with the
// matching code before the reporter is called.
TEST(CrossOriginPoliciesWirramTraitsTest, OpenerPolicyReportsRefused) {
  using Params = wirram::internal::CrossOriginOpenerPolicyReporter_ReportAccess_Params_Data;
  using X = wirram::CrossOriginOpenerPolicyReporter;
  struct Case {
    const char* name;
    // Changes the parameter block in place; one edit per case ties the expected code to a single
    // cause.
    std::function<void(Params*)> edit;
    wi::ValidationError code;
  };
  const Case cases[] = {
      {"report type 6", [](Params* p) { p->report_type = 6; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"no access detail", [](Params* p) { p->access_detail.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no source location", [](Params* p) { p->source_location.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"no window url", [](Params* p) { p->reported_window_url.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh call is captured for each case, so an earlier edit cannot carry over. Its location
    // is a real object, which makes the null location case a change made by the edit alone.
    wirra::Message message = wirra::test::Edit<Params>(
        wirra::test::CaptureMessage<X>([](X::Proxy_& proxy) {
          proxy.ReportAccess(wirram::CoopAccessReportType::kAccessToCoopPageFromOther, "d",
                             wirram::SourceLocation::New("u", 1u, 2u), "w");
        }),
        c.edit);
    Reporter impl;
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch(&impl, message));
    EXPECT_EQ(capture.last_code(), c.code);
    // A false result alone would not show this: the implementation must not have run on the bad
    // arguments.
    EXPECT_EQ(impl.calls, 0);
  }
}

// The record that hands a reporter over (also called the COOP access
// reporter information): the remote travels with it and reaches the
// reporter; its checks refuse a report type above 5, no reporter and no
// window URL, with the field's position.
TEST(CrossOriginPoliciesWirramTraitsTest, ReporterParamsCarryAWorkingReporter) {
  using ParamsData = wirram::internal::CrossOriginOpenerPolicyReporterParams_Data;
  using ParamsView = wirram::CrossOriginOpenerPolicyReporterParamsDataView;
  using Params = wirram::CrossOriginOpenerPolicyReporterParams;
  // Has to exist before the first pipe is made and until the last one is gone, so it comes ahead
  // of the reporters and receivers.
  base::test::TaskEnvironment task_environment;
  // Builds one message whose reporter is the far end of a new pipe bound to the given receiver.
  // Each call binds that receiver, so callers pass one that is not bound yet.
  auto write = [](Reporter* impl, wirra::Receiver<wirram::CrossOriginOpenerPolicyReporter>* receiver) {
    wirra::PendingRemote<wirram::CrossOriginOpenerPolicyReporter> pending;
    receiver->Bind(pending.InitWithNewPipeAndPassReceiver());
    Params params(wirram::CoopAccessReportType::kAccessFromCoopPageToOther, std::move(pending),
                  true, "https://w.example/");
    // Done before the move below, while params still owns its reporter. The trace shows the
    // reporter only as the text <value>. EXPECT is used because the lambda returns a message, and
    // the bare return inside ASSERT would not compile here.
    EXPECT_EQ(strandel::TracedValueToJson(params),
              R"({"report_type":"kAccessFromCoopPageToOther","reporter":"<value>",)"
              R"("endpoint_defined":true,"reported_window_url":"https://w.example/"})");
    // Moved, not copied: params owns a pipe end, which can have only one owner.
    return test::WriteRecord<ParamsView>(std::move(params));
  };

  Reporter impl;
  wirra::Receiver<wirram::CrossOriginOpenerPolicyReporter> receiver(&impl);
  wirra::Message message = write(&impl, &receiver);
  ASSERT_EQ(reinterpret_cast<const ParamsData*>(message.payload())->header_.num_bytes, 32u);
  ASSERT_EQ(test::FirstValidationCode<ParamsData>(message), wi::VALIDATION_ERROR_NONE);
  Params read;
  ASSERT_TRUE(test::ReadRecord<ParamsView>(message, &read));
  EXPECT_EQ(read.report_type, wirram::CoopAccessReportType::kAccessFromCoopPageToOther);
  EXPECT_TRUE(read.endpoint_defined);
  EXPECT_EQ(read.reported_window_url, "https://w.example/");
  // Takes the pipe end out of the record that was read. The call made through it can reach impl
  // only if the handle came through the message intact.
  wirra::Remote<wirram::CrossOriginOpenerPolicyReporter> remote(std::move(read.reporter));
  remote->ReportAccess(wirram::CoopAccessReportType::kAccessFromCoopPageToOther, "opener",
                       wirram::SourceLocation::New("https://a.example/", 1u, 2u), "w");
  // Lets the report cross the pipe; calls is still 0 until the loop has run.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(impl.calls, 1);
  EXPECT_EQ(impl.detail, "opener");

  struct Case {
    const char* name;
    // Works on the record's wire data, so it can also spoil the reporter's handle, which no typed
    // value would express.
    std::function<void(ParamsData*)> edit;
    wi::ValidationError code;
    const char* field;
  };
  const Case cases[] = {
      {"report type 6", [](ParamsData* d) { d->report_type = 6; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"report type -1", [](ParamsData* d) { d->report_type = -1; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"no reporter",
       [](ParamsData* d) { d->reporter.handle.value = wi::kEncodedInvalidHandleValue; },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "2"},
      {"no window url", [](ParamsData* d) { d->reported_window_url.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reporter unused;
    // A separate receiver for each round, because the first one is already bound to the working
    // pipe.
    wirra::Receiver<wirram::CrossOriginOpenerPolicyReporter> other(&unused);
    wirra::Message bad = write(&unused, &other);
    // The edit happens after writing, so the writer sees only valid values and the validation
    // alone meets the damage.
    c.edit(test::EditRecord<ParamsData>(bad));
    std::string text;
    // The second argument collects the failure's description, in which the next check looks for
    // the field position.
    EXPECT_EQ(test::FirstValidationCode<ParamsData>(bad, &text), c.code);
    EXPECT_NE(text.find(c.field), std::string::npos) << text;
  }

  // The policy record's own trace form: values by name, endpoints as text
  // or null.
  EXPECT_EQ(strandel::TracedValueToJson(wirram::CrossOriginOpenerPolicy(
                wirram::CrossOriginOpenerPolicyValue::kRestrictPropertiesPlusCoep, "main",
                wirram::CrossOriginOpenerPolicyValue::kUnsafeNone, std::nullopt,
                wirram::CrossOriginOpenerPolicyValue::kSameOrigin)),
            R"({"value":"kRestrictPropertiesPlusCoep","reporting_endpoint":"main",)"
            R"("report_only_value":"kUnsafeNone","report_only_reporting_endpoint":null,)"
            R"("soap_by_default_value":"kSameOrigin"})");
}

}  // namespace
}  // namespace network
