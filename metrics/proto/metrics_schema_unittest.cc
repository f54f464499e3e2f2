// The wire form of the metrics log schema: golden bytes of each message
// kind, and the lite-runtime behaviour the schema relies on.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "metrics/proto/call_stack_profile.pb.h"
#include "metrics/proto/extension_install.pb.h"
#include "metrics/proto/omnibox_event.pb.h"
#include "metrics/proto/ostrel_user_metrics_extension.pb.h"
#include "metrics/proto/perf_data.pb.h"
#include "metrics/proto/sampled_profile.pb.h"

namespace metrics {
namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Reading each char as unsigned keeps bytes of 128 and up from giving a negative index after the
  // shift. The bytes 8 and 172 come out as 08 AC, the spacing and case of the golden strings.
  for (unsigned char c : bytes) {
    if (!out.empty())
      out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Takes ints so that values above 127 and character literals mix without casts. Zero bytes are
// kept, where a string built from a plain literal would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out += static_cast<char>(v);
  return out;
}

// Each case builds one message and compares its exact bytes. A field starts with the varint of
// number << 3 | wire type, where the type is 0 for a varint, 1 for eight bytes, 2 for
// length-delimited and 5 for four bytes. Known fields are written by field number, whatever the
// order of the setters. The lambdas let different message types share one table.
TEST(MetricsSchemaTest, GoldenBytes) {
  struct Case {
    const char* what;
    std::function<std::string()> serialize;
    const char* hex;
  } cases[] = {
      {"demographics",
       [] {
         UserDemographicsProto m;
         // 300 needs two varint bytes: the low seven bits 0x2C with the continuation bit give AC,
         // and the remaining 2 gives 02.
         m.set_field_1(300);
         m.set_gender(UserDemographicsProto::GENDER_FEMALE);
         return m.SerializeAsString();
       },
       "08 AC 02 10 02"},
      {"user action with both fields 0",
       [] {
         UserActionEventProto m;
         // Setting a field marks it present, even with 0, so both are written: eight bytes after
         // tag 09 and one after tag 10.
         m.set_field_1(0);
         m.set_field_2(0);
         return m.SerializeAsString();
       },
       "09 00 00 00 00 00 00 00 00 10 00"},
      {"cloned install: negative int32 takes ten bytes",
       [] {
         SystemProfileProto::ClonedInstallInfo m;
         // A negative int32 is sign-extended to 64 bits, which fills ten groups of seven bits:
         // nine bytes FF and a last 01.
         m.set_field_4(-1);
         return m.SerializeAsString();
       },
       "20 FF FF FF FF FF FF FF FF FF 01"},
      {"empty stability block is present",
       [] {
         SystemProfileProto m;
         // The mutable accessor alone makes the block present. Tag 42 is field 8,
         // length-delimited, and the length is 0.
         m.mutable_stability();
         return m.SerializeAsString();
       },
       "42 00"},
      {"field trial",
       [] {
         SystemProfileProto::FieldTrial m;
         // Four different bytes make the little-endian order of a fixed32 visible: 01 comes first.
         m.set_field_1(0x04030201);
         m.set_field_2(0xFFFFFFFF);
         return m.SerializeAsString();
       },
       "0D 01 02 03 04 15 FF FF FF FF"},
      {"system profile: packed fixed32 field 38 between 37 and 39",
       [] {
         SystemProfileProto m;
         m.set_field_37(1);
         // Field 38 is packed, so its tag has wire type 2: 38 << 3 | 2 = 306, written B2 02, then
         // the length 4 and the single element.
         m.add_field_38(2);
         m.mutable_cloned_install_info();
         return m.SerializeAsString();
       },
       "A8 02 01 B2 02 04 02 00 00 00 BA 02 00"},
      {"hardware: only the second drive",
       [] {
         SystemProfileProto::Hardware m;
         // 8A 01 is the varint 138 = 17 << 3 | 2, so this is field 17.
         m.mutable_second_drive();
         return m.SerializeAsString();
       },
       "8A 01 00"},
      {"network: only the second effective connection type",
       [] {
         SystemProfileProto::Network m;
         m.set_second_effective_connection_type(
             SystemProfileProto::EFFECTIVE_CONNECTION_TYPE_4G);
         return m.SerializeAsString();
       },
       "40 06"},
      {"access point with an empty string",
       [] {
         SystemProfileProto::ExternalAccessPoint m;
         m.set_field_1("");
         return m.SerializeAsString();
       },
       "0A 00"},
      {"component id set to its default is written",
       [] {
         SystemProfileProto::OstrelComponent m;
         // UNKNOWN has the value 1 and is the default, but presence decides what is written, not
         // the value.
         m.set_component_id(SystemProfileProto::OstrelComponent::UNKNOWN);
         return m.SerializeAsString();
       },
       "08 01"},
      {"linked phone",
       [] {
         SystemProfileProto::LinkedKestrixPhoneData m;
         m.set_field_1(0x04030201);
         m.set_field_2(true);
         m.set_field_3(true);
         m.set_field_4(true);
         return m.SerializeAsString();
       },
       "0D 01 02 03 04 10 01 18 01 20 01"},
      {"demo mode categories are packed",
       [] {
         SystemProfileProto::DemoModeDimensions m;
         // One tag and the length 2 cover both elements, which keep the order in which they were
         // added.
         m.add_device_categories(SystemProfileProto::CLOUD_GAMING_DEVICE);
         m.add_device_categories(SystemProfileProto::UNDEFINED);
         return m.SerializeAsString();
       },
       "1A 02 01 00"},
      {"omnibox event with an empty profile data",
       [] {
         OmniboxEventProto m;
         m.mutable_profile_data();
         return m.SerializeAsString();
       },
       "BA 01 00"},
      {"omnibox provider info writes fixed32 lists unpacked",
       [] {
         OmniboxEventProto::ProviderInfo m;
         // Unpacked lists repeat the tag before each element. 1D and 25 are fields 3 and 4 with
         // wire type 5.
         m.add_field_3(1);
         m.add_field_4(2);
         return m.SerializeAsString();
       },
       "1D 01 00 00 00 25 02 00 00 00"},
      {"translate: decision SHOW and the largest uint32",
       [] {
         TranslateEventProto m;
         // 32 bits fill four groups of seven and leave four bits over, hence FF four times and
         // then 0F. SHOW below has the value 0 and is written because it was set.
         m.set_field_7(4294967295u);
         m.set_show_decision(TranslateEventProto::SHOW);
         return m.SerializeAsString();
       },
       "38 FF FF FF FF 0F 48 00"},
      {"app-list launch with all nine fields 0",
       [] {
         OstrelOSAppListLaunchEventProto m;
         // Fields 1 and 5 to 8 take a tag and eight bytes, the other four a tag and one byte: 5 *
         // 9 + 4 * 2 = 53 bytes.
         m.set_field_1(0);
         m.set_launch_type(OstrelOSAppListLaunchEventProto::LAUNCH_TYPE_UNSPECIFIED);
         m.set_field_3(0);
         m.set_field_4(0);
         m.set_field_5(0);
         m.set_field_6(0);
         m.set_field_7(0);
         m.set_field_8(0);
         m.set_search_provider(OstrelOSAppListLaunchEventProto::PROVIDER_UNSPECIFIED);
         return m.SerializeAsString();
       },
       "09 00 00 00 00 00 00 00 00 10 00 18 00 20 00 29 00 00 00 00 00 00 00 00 31 00 00 00 00 "
       "00 00 00 00 39 00 00 00 00 00 00 00 00 41 00 00 00 00 00 00 00 00 48 00"},
      {"structured metric with a zero double",
       [] {
         StructuredEventProto::Metric m;
         m.set_value_double(0.0);
         return m.SerializeAsString();
       },
       "29 00 00 00 00 00 00 00 00"},
      {"sampled profile: field 15 unpacked, field 18 packed",
       [] {
         SampledProfile m;
         // Field 15 repeats tag 78 for each element. Field 18 writes its tag 92 01 once, then the
         // length 3: one byte for 0 and two for 300.
         m.add_field_15(0);
         m.add_field_15(300);
         m.add_field_18(0);
         m.add_field_18(300);
         return m.SerializeAsString();
       },
       "78 00 78 AC 02 92 01 03 00 AC 02"},
      {"beamly event list of strings",
       [] {
         BeamlyLogsProto::BeamlyEventProto m;
         // Field 23 is added first but written last, after field 15. The float 1.0 is 0x3F800000,
         // low byte first.
         m.add_field_23("a");
         m.add_field_15(1.0f);
         return m.SerializeAsString();
       },
       "7D 00 00 80 3F BA 01 01 61"},
      {"reporting info with a negative value",
       [] {
         ReportingInfo m;
         m.set_field_1(-1);
         return m.SerializeAsString();
       },
       "08 FF FF FF FF FF FF FF FF FF 01"},
      {"extension install: a false flag at field 16 and a disable reason",
       [] {
         ExtensionInstallProto m;
         // The disable reason is field 14 (tag 70) and comes out first although it is set second.
         // Field 16 is the first whose tag needs two bytes, 80 01.
         m.set_field_16(false);
         m.add_disable_reasons(ExtensionInstallProto::REINSTALL);
         return m.SerializeAsString();
       },
       "70 10 80 01 00"},
      {"perf attribute: the last field has two tag bytes",
       [] {
         PerfDataProto::PerfEventAttr m;
         m.set_exclude_idle(false);
         m.set_mmap(true);
         // Tag 98 02 is the varint 280 = 35 << 3, so this is field 35.
         m.set_branch_sample_type(1);
         return m.SerializeAsString();
       },
       "78 00 80 01 01 98 02 01"},
      {"sample event call chain unpacked, then branch stack",
       [] {
         PerfDataProto::SampleEvent m;
         m.add_callchain(1);
         m.add_callchain(2);
         m.add_branch_stack();
         m.set_weight(3);
         m.set_data_src(4);
         return m.SerializeAsString();
       },
       "58 01 58 02 62 00 78 03 80 01 04"},
      {"fork event's sample info is field 11",
       [] {
         PerfDataProto::ForkEvent m;
         m.mutable_sample_info();
         return m.SerializeAsString();
       },
       "5A 00"},
      {"call stack metadata uses ZigZag",
       [] {
         CallStackProfile::MetadataItem m;
         // ZigZag maps -1 to 1 and 1 to 2, so a small negative value takes one byte here instead
         // of ten.
         m.set_field_2(-1);
         m.set_field_3(1);
         return m.SerializeAsString();
       },
       "10 01 18 02"},
      {"call stack profile fixed64 list unpacked",
       [] {
         CallStackProfile m;
         m.add_field_5(1);
         return m.SerializeAsString();
       },
       "29 01 00 00 00 00 00 00 00"},
      {"stack sample field 7 set to 0 is written",
       [] {
         CallStackProfile::StackSample m;
         // The default of this field is 1, so a reader could not tell 0 from unset if it were left
         // out.
         m.set_field_7(0);
         return m.SerializeAsString();
       },
       "38 00"},
      {"trace log",
       [] {
         TraceLog m;
         m.set_field_1("z");
         m.set_compression_type(TraceLog::COMPRESSION_TYPE_ZLIB);
         return m.SerializeAsString();
       },
       "0A 01 7A 28 01"},
      {"histogram bucket: count 1 set explicitly, negative min",
       [] {
         HistogramEventProto::Bucket m;
         m.set_min(-1);
         // The message keeps a count of 1 that was set. Leaving it out is up to
         // EncodeHistogramDelta, which does not call the setter in that case.
         m.set_count(1);
         return m.SerializeAsString();
       },
       "08 FF FF FF FF FF FF FF FF FF 01 20 01"},
      {"log: a local-time reading and a custom tab session",
       [] {
         OstrelUserMetricsExtension m;
         // Set first but written second: the session is field 27 (DA 01) and the time reading
         // field 26 (D2 01).
         m.mutable_custom_tab_session()->set_field_1(1);
         m.mutable_second_local_time()->set_clock_source(
             OstrelUserMetricsExtension::RealLocalTime::NETWORK_TIME_CLOCK);
         return m.SerializeAsString();
       },
       "D2 01 02 08 02 DA 01 02 08 01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(c.serialize()), c.hex) << c.what;
}

// The generated messages behave as the log's readers and writers rely on.
TEST(MetricsSchemaTest, LiteRuntimeSemantics) {
  // Unknown numbers and invalid enum values are kept and written after the
  // known fields: a time reading with clock 3, and an undeclared field 7.
  OstrelUserMetricsExtension::RealLocalTime time;
  // 08 03 is field 1 with the undeclared value 3. The field counts as unset, and the pair moves
  // from the front of the input to the end of the output.
  ASSERT_TRUE(time.ParseFromString(Bytes({0x08, 0x03, 0x10, 0x05, 0x18, 0x01})));
  EXPECT_FALSE(time.has_clock_source());
  EXPECT_EQ(Hex(time.SerializeAsString()), "10 05 18 01 08 03");
  OstrelUserMetricsExtension log;
  // Field 7 is not declared here, so 38 01 is kept and written after the empty field 27, which
  // followed it in the input.
  ASSERT_TRUE(log.ParseFromString(Bytes({0x38, 0x01, 0xDA, 0x01, 0x00})));
  EXPECT_EQ(Hex(log.SerializeAsString()), "DA 01 00 38 01");

  // A repeated enum checks each element of a packed run on its own.
  TranslateEventProto translate;
  // The run holds 1, 28 and 2. 28 is not declared, so the list gets two elements and 28 goes to
  // the unknown fields. The output repeats tag 78 per element because the field is written
  // unpacked, with 28 last.
  ASSERT_TRUE(translate.ParseFromString(Bytes({0x7A, 0x03, 0x01, 0x1C, 0x02})));
  ASSERT_EQ(translate.translate_event_types_size(), 2);
  EXPECT_EQ(Hex(translate.SerializeAsString()), "78 01 78 02 78 1C");
  SystemProfileProto::OstrelComponent component;
  // 0 is not a declared component id, so the getter falls back to the default.
  ASSERT_TRUE(component.ParseFromString(Bytes({0x08, 0x00})));
  EXPECT_FALSE(component.has_component_id());
  EXPECT_EQ(component.component_id(), SystemProfileProto::OstrelComponent::UNKNOWN);

  // Packed and unpacked forms of one field are both accepted, in order.
  SystemProfileProto profile;
  // 90 01 is field 18 as a single varint, and 92 01 is the same field as a packed run of two.
  // Together they give 7, 8, 9.
  ASSERT_TRUE(profile.ParseFromString(Bytes({0x90, 0x01, 0x07, 0x92, 0x01, 0x02, 0x08, 0x09})));
  ASSERT_EQ(profile.field_18_size(), 3);
  EXPECT_EQ(profile.field_18(2), 9);

  // Declared non-zero defaults read back after Clear, with no presence.
  translate.set_show_decision(TranslateEventProto::SHOW);
  translate.Clear();
  EXPECT_EQ(translate.show_decision(), TranslateEventProto::NOT_QUERIED);
  EXPECT_FALSE(translate.has_show_decision());
  CallStackProfile::StackSample stack_sample;
  // The getter returns the default 1 although the field is unset, so nothing is serialized below.
  EXPECT_EQ(stack_sample.field_7(), 1);
  EXPECT_TRUE(stack_sample.SerializeAsString().empty());
  HistogramEventProto::Bucket bucket;
  bucket.set_count(5);
  bucket.Clear();
  EXPECT_EQ(bucket.count(), 1);

  // A singular message occurring twice merges; MergeFrom appends lists.
  SystemProfileProto::QuorrelUpdate update;
  // Tag 22 occurs twice. The first block sets field 2 to 7 and the second sets field 4 to 1; both
  // values survive because the second block is merged into the first.
  ASSERT_TRUE(update.ParseFromString(
      Bytes({0x22, 0x02, 0x10, 0x07, 0x22, 0x02, 0x20, 0x01})));
  EXPECT_EQ(update.first_product_info().field_2(), 7);
  EXPECT_EQ(update.first_product_info().field_4(), 1);
  SystemProfileProto doubled = profile;
  // The copy has three elements and the merge appends the same three again.
  doubled.MergeFrom(profile);
  EXPECT_EQ(doubled.field_18_size(), 6);

  // A oneof keeps the member read last; fields 5 and 9 are distinct cases.
  StructuredEventProto::Metric metric;
  // Field 4, the string abc, is read first; field 2, a fixed64, then takes its place in the oneof.
  ASSERT_TRUE(metric.ParseFromString(Bytes({0x22, 0x03, 'a', 'b', 'c', 0x11, 1, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(metric.value_case(), StructuredEventProto::Metric::kValueFixed64);
  PerfDataProto::PerfEvent event;
  // 2A is field 5 and 4A is field 9. Reading field 9 switches the case, and its message starts
  // empty instead of taking over the contents of field 5.
  ASSERT_TRUE(event.ParseFromString(Bytes({0x2A, 0x02, 0x08, 0x01, 0x4A, 0x02, 0x10, 0x02})));
  EXPECT_EQ(event.event_case(), PerfDataProto::PerfEvent::kForkEvent9);
  EXPECT_FALSE(event.fork_event_9().has_pid());

  // Enumeration functions.
  EXPECT_EQ(SystemProfileProto::OstrelComponent::ComponentId_Name(31), "CROWD_DENY");
  EXPECT_FALSE(SystemProfileProto::OstrelComponent::ComponentId_IsValid(0));
  EXPECT_TRUE(ExtensionInstallProto::DisableReason_IsValid(16));
  EXPECT_FALSE(ExtensionInstallProto::DisableReason_IsValid(14));
  EXPECT_TRUE(Product_IsValid(56));
  EXPECT_FALSE(Product_IsValid(21));
  ProviderType provider;
  EXPECT_TRUE(ProviderType_Parse("HISTORY_URL", &provider));
  EXPECT_EQ(provider, HISTORY_URL);
  OmniboxEventProto::SuggestionResultType result;
  // The name HISTORY_URL exists in two enumerations, and each Parse function returns the value of
  // its own. As the next Parse call shows, names are case-sensitive.
  EXPECT_TRUE(OmniboxEventProto::SuggestionResultType_Parse("HISTORY_URL", &result));
  EXPECT_EQ(result, OmniboxEventProto::HISTORY_URL);
  EXPECT_FALSE(ProviderType_Parse("history_url", &provider));
  // 11 is not a declared process, and an undeclared value has an empty name rather than failing.
  EXPECT_EQ(Process_Name(static_cast<Process>(11)), "");
}

TEST(MetricsSchemaTest, MapEntriesWithInvalidValuesGoToTheUnknownFields) {
  // Entry (key 4, value 11): 11 is not a process, so the entry is kept as
  // unknown field 13, re-encoded with both fields. An entry without a value
  // holds 0; a repeated key replaces the value; fields inside an entry
  // other than key and value are dropped.
  SampledProfile profile;
  // Tag 6A is field 13, followed by the entry's length. The four entries are 4 with 11, 5 without
  // a value, 6 with 1 and a stray field 3, and 6 with 2.
  ASSERT_TRUE(profile.ParseFromString(Bytes({0x6A, 0x04, 0x08, 0x04, 0x10, 0x0B,  //
                                             0x6A, 0x02, 0x08, 0x05,              //
                                             0x6A, 0x06, 0x08, 0x06, 0x10, 0x01, 0x18, 0x09,  //
                                             0x6A, 0x04, 0x08, 0x06, 0x10, 0x02})));
  // Four entries leave two elements: key 4 is refused, and key 6 counts once with its later value
  // 2.
  EXPECT_EQ(profile.process_by_key_size(), 2);
  EXPECT_EQ(profile.process_by_key().at(5), UNKNOWN_PROCESS);
  EXPECT_EQ(profile.process_by_key().at(6), RENDERER_PROCESS);

  // Written back: each element as an entry with both fields (in the map's
  // own order), then the refused entry among the unknown fields.
  const std::string bytes = Hex(profile.SerializeAsString());
  const std::string five = "6A 04 08 05 10 00", six = "6A 04 08 06 10 02";
  // Both orders are accepted because the map does not promise one. The refused entry comes last
  // either way, and the stray field 3 is gone.
  EXPECT_TRUE(bytes == five + " " + six + " 6A 04 08 04 10 0B" ||
              bytes == six + " " + five + " 6A 04 08 04 10 0B")
      << bytes;
}

}  // namespace
}  // namespace metrics
