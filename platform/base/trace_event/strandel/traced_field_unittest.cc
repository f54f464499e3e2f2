/*
 * Checks the exact JSON that WriteTracedField produces when values of different types are written
 * as entries of one dictionary, including a type with no trace form, which falls back to the given
 * text.
 */
#include "base/trace_event/strandel/traced_field.h"

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/time/time.h"

namespace strandel {
namespace {

struct Opaque {};

struct Nested {
  void WriteIntoTrace(TracedValue context) const {
    auto dict = std::move(context).WriteDictionary();
    dict.Add("n", 1);
  }
};

TEST(WriteTracedFieldTest, WritesTheTraceFormOrTheFallback) {
  std::string out;
  {
    // Lives in an inner scope because the closing brace is appended only when `dict` is destroyed,
    // which must happen before `out` is compared.
    auto dict = TracedValue::CreateForJson(&out).WriteDictionary();
    WriteTracedField(dict.AddItem("flag"), true, "<value>");
    WriteTracedField(dict.AddItem("count"), int32_t{-3}, "<value>");
    WriteTracedField(dict.AddItem("bytes"), std::vector<uint8_t>{1, 255}, "<value>");
    WriteTracedField(dict.AddItem("text"), std::u16string(u"h\u00e9"), "<value>");
    // An empty optional is still of a traceable type, so it gives null and not the fallback.
    WriteTracedField(dict.AddItem("missing"), std::optional<int>(), "<value>");
    WriteTracedField(dict.AddItem("delta"), base::Microseconds(7), "<value>");
    WriteTracedField(dict.AddItem("nested"), Nested(), "<value>");
    WriteTracedField(dict.AddItem("opaque"), Opaque(), "<opaque>");
  }
  EXPECT_EQ(out,
            "{\"flag\":true,\"count\":-3,\"bytes\":[1,255],\"text\":\"h\u00e9\","
            "\"missing\":null,\"delta\":7,\"nested\":{\"n\":1},\"opaque\":\"<opaque>\"}");
}

}  // namespace
}  // namespace strandel
