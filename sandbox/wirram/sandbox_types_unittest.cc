/*
 * Checks that the numbers, names and validators of the Context and Sandbox enums agree. Values are
 * made by casting integers, which also gives access to numbers that have no enumerator. The text
 * forms are compared through ToString, stream insertion and tracing, with two small templates
 * turning the last two into strings; the wire validators are then given the raw integers directly.
 */
#include "sandbox/wirram/sandbox_types.wirram-shared.h"

#include <stdint.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/trace_event/strandel/traced_value.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace sandbox::wirram {
namespace {

// A fresh stream per call keeps width or fill settings from leaking between checks.
template <typename E>
std::string Streamed(E value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

// The result is JSON, so a name comes back inside double quotes and expectations must include
// them.
template <typename E>
std::string Traced(E value) {
  std::string json;
  strandel::WriteIntoTracedValue(strandel::TracedValue::CreateForJson(&json), value);
  return json;
}

TEST(SandboxTypesTest, ContextNamesAndValues) {
  const struct {
    int32_t value;
    const char* name;
  } kCases[] = {{0, "kBrowser"}, {1, "kPrivilegedUtility"}, {2, "kLowest"}};
  for (const auto& c : kCases) {
    const auto value = static_cast<Context>(c.value);
    EXPECT_TRUE(IsKnownEnumValue(value)) << c.name;
    EXPECT_EQ(ToString(value), c.name);
    EXPECT_EQ(Streamed(value), c.name);
    EXPECT_EQ(Traced(value), std::string("\"") + c.name + "\"");
  }
  // The aliases pin both ends of the range; adding a value after kLowest means updating this test.
  EXPECT_EQ(static_cast<int32_t>(Context::kMinValue), 0);
  EXPECT_EQ(Context::kMaxValue, Context::kLowest);
}

TEST(SandboxTypesTest, SandboxNamesAndValues) {
  // The index in this table is the expected wire number, so the order of the names matters.
  const char* const kNames[] = {
      "kService",           "kServiceWithJit",
      "kUtility",           "kAudio",
      "kCdm",               "kNetwork",
      "kNoSandbox",         "kGpu",
      "kPrintCompositor",   "kRenderer",
      "kSpeechRecognition", "kTessik",
      "kVpapi",             "kIconReader",
      "kMediaFoundationCdm", "kNoSandboxAndElevatedPrivileges",
      "kPdfConversion",     "kPrintBackend",
      "kXrCompositing",     "kWindowsSystemProxyResolver",
  };
  // The bound equals the table's length, and the kMaxValue checks below tie it to the enum's end
  // at 19.
  for (int32_t i = 0; i < 20; ++i) {
    const auto value = static_cast<Sandbox>(i);
    EXPECT_TRUE(IsKnownEnumValue(value)) << i;
    EXPECT_EQ(ToString(value), kNames[i]);
    EXPECT_EQ(Streamed(value), kNames[i]);
  }
  EXPECT_EQ(Sandbox::kMaxValue, Sandbox::kWindowsSystemProxyResolver);
  EXPECT_EQ(static_cast<int32_t>(Sandbox::kWindowsSystemProxyResolver), 19);
  EXPECT_EQ(static_cast<int32_t>(Sandbox::kTessik), 11);
}

// Out-of-range values, negative ones included, are unknown in every form.
TEST(SandboxTypesTest, UnknownValues) {
  // The value 3 is past the end of Context (0 to 2) but is kAudio in Sandbox, which shows that the
  // two ranges are checked separately. The minimum int32 shows that the number is printed as
  // signed.
  const struct {
    int32_t value;
    std::string context_text;
    std::string sandbox_text;
  } kCases[] = {
      {3, "Unknown Context value: 3", "kAudio"},
      {-1, "Unknown Context value: -1", "Unknown Sandbox value: -1"},
      {20, "Unknown Context value: 20", "Unknown Sandbox value: 20"},
      {std::numeric_limits<int32_t>::min(), "Unknown Context value: -2147483648",
       "Unknown Sandbox value: -2147483648"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToString(static_cast<Context>(c.value)), c.context_text);
    EXPECT_EQ(Streamed(static_cast<Context>(c.value)), c.context_text);
    EXPECT_EQ(ToString(static_cast<Sandbox>(c.value)), c.sandbox_text);
    // An unknown value has no name here, whereas ToString makes up a text containing the number.
    EXPECT_FALSE(EnumValueName(static_cast<Context>(c.value)).has_value());
  }
  EXPECT_FALSE(IsKnownEnumValue(static_cast<Sandbox>(20)));
  EXPECT_FALSE(IsKnownEnumValue(static_cast<Sandbox>(-1)));
  EXPECT_EQ(Traced(static_cast<Context>(-1)), "\"Unknown Context value: -1\"");
}

TEST(SandboxTypesTest, StreamHonoursWidthAndFill) {
  std::ostringstream os;
  // The name has 7 characters, so a width of 12 adds 5 dots on the right. The width applies to one
  // insertion, so the bar that follows is not padded; an operator that wrote its text in pieces
  // would pad just the first piece.
  os << std::setw(12) << std::setfill('.') << std::left << Context::kLowest << '|';
  EXPECT_EQ(os.str(), "kLowest.....|");
}

// The validators of records carrying these enums refuse unknown values
// with code 16 and accept every known one.
TEST(SandboxTypesTest, WireValidation) {
  // The capture has to be in place before the first validation, so that the empty list below
  // really means nothing was reported.
  wirra::test::ScopedValidationReportCapture capture;
  // The buffer merely gives the context a range; the enum values are passed as arguments and are
  // not read from it.
  const char data[8] = {};
  wirra::internal::ValidationContext context(data, sizeof(data), 0, 0);
  EXPECT_TRUE(internal::Sandbox_Data::Validate(0, &context));
  EXPECT_TRUE(internal::Sandbox_Data::Validate(19, &context));
  EXPECT_TRUE(internal::Context_Data::Validate(2, &context));
  EXPECT_TRUE(capture.reports().empty());
  EXPECT_FALSE(internal::Sandbox_Data::Validate(20, &context));
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  EXPECT_FALSE(internal::Context_Data::Validate(-1, &context));
  // Reports add up because the capture is not cleared: one for Sandbox 20 and one for Context -1.
  EXPECT_EQ(capture.reports().size(), 2u);
}

}  // namespace
}  // namespace sandbox::wirram
