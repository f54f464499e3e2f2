// The base records written, validated and read back, alone and inside a
// record of another module; then what their readers refuse.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "platform/wirra/public/cpp/base/test_records.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace wirra_base {
namespace {

namespace wi = ::wirra::internal;
using test::Outcome;
using test::Receive;
using test::RoundTrip;
using test::WriteRecord;
using wirra_base_test::wirram::Everything;
using wirra_base_test::wirram::EverythingDataView;

TEST(WirraBaseRecordsTest, PlainRecordsRoundTrip) {
  for (int64_t us : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(RoundTrip<wirram::TimeDeltaDataView>(base::TimeDelta::FromInternalValue(us)),
              base::TimeDelta::FromInternalValue(us));
    EXPECT_EQ(RoundTrip<wirram::TimeTicksDataView>(base::TimeTicks::FromInternalValue(us)),
              base::TimeTicks::FromInternalValue(us));
    EXPECT_EQ(RoundTrip<wirram::TimeDataView>(base::Time::FromInternalValue(us)),
              base::Time::FromInternalValue(us));
  }
  for (const std::u16string& s : {std::u16string(), std::u16string(u"h\u00e9llo \U0001F600"),
                                  std::u16string(1, char16_t{0xD800})}) {
    EXPECT_EQ(RoundTrip<wirram::String16DataView>(s), s);
  }
  for (const std::string& s : {std::string(), std::string("\0\xff\x80 bytes", 9)})
    EXPECT_EQ(RoundTrip<wirram::ByteStringDataView>(s), s);
  for (const char* p : {"", "/tmp/a b/c.txt", "relative/\xc3\xa9"}) {
    EXPECT_EQ(RoundTrip<wirram::FilePathDataView>(base::FilePath(p)), base::FilePath(p));
  }
  for (base::ProcessId pid : {base::ProcessId{0}, base::ProcessId{1}, base::ProcessId{4242}})
    EXPECT_EQ(RoundTrip<wirram::ProcessIdDataView>(pid), pid);
}

TEST(WirraBaseRecordsTest, WireLayoutIsTheCountAtOffsetEight) {
  wirra::Message message = WriteRecord<wirram::TimeDeltaDataView>(base::Microseconds(-5));
  ASSERT_EQ(message.payload_num_bytes(), 16u);
  int64_t us = 0;
  memcpy(&us, message.payload() + 8, sizeof(us));
  EXPECT_EQ(us, -5);

  // A byte string is a record pointing to the bytes, no terminator.
  wirra::Message bytes = WriteRecord<wirram::ByteStringDataView>(std::string("ab"));
  ASSERT_EQ(bytes.payload_num_bytes(), 16u + 8u + 8u);
  uint32_t header[2];
  memcpy(header, bytes.payload() + 16, sizeof(header));
  EXPECT_EQ(header[0], 10u);
  EXPECT_EQ(header[1], 2u);
}

Everything MakeEverything() {
  Everything e;
  e.time = base::Time::FromInternalValue(13'000'000'000'000'000);
  e.delta = base::Milliseconds(1500);
  e.ticks = base::TimeTicks::FromInternalValue(99);
  e.maybe_delta = std::nullopt;
  e.token = base::UnguessableToken::Create();
  e.maybe_token = base::UnguessableToken::Create();
  e.plain_token = base::Token(0, 0);
  e.text16 = u"text";
  e.path = base::FilePath("/some/path");
  e.bytes = std::string("\x01\x00\x02", 3);
  base::MappedReadOnlyRegion mapped = base::ReadOnlySharedMemoryRegion::Create(64);
  memcpy(mapped.mapping.memory(), "read only", 10);
  e.read_only = std::move(mapped.region);
  e.writable = base::WritableSharedMemoryRegion::Create(128);
  e.small_buffer = BigBuffer(std::vector<uint8_t>{1, 2, 3});
  std::vector<uint8_t> large(BigBuffer::kMaxInlineBytes + 1);
  for (size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<uint8_t>(i * 7);
  e.large_buffer = BigBuffer(large);
  e.value = base::Value(base::Value::Dict().Set("k", base::Value::List().Append(1).Append("x")));
  e.dict.Set("flag", true);
  e.values.emplace_back(2.5);
  e.values.emplace_back();
  e.pid = 77;
  e.level = base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL;
  return e;
}

TEST(WirraBaseRecordsTest, EveryRecordRoundTripsInsideAnotherModulesRecord) {
  Everything original = MakeEverything();
  const base::UnguessableToken token = original.token;
  const base::UnguessableToken maybe_token = *original.maybe_token;
  const base::UnguessableToken read_only_guid = original.read_only.GetGUID();
  wirra::Message message = WriteRecord<EverythingDataView>(original);
  // The handles moved into the message.
  EXPECT_EQ(message.handles().size(), 3u);
  EXPECT_FALSE(original.read_only.IsValid());

  Everything read;
  const Outcome outcome = Receive<EverythingDataView>(message, &read);
  ASSERT_EQ(outcome.code, wi::VALIDATION_ERROR_NONE);
  ASSERT_TRUE(outcome.read);
  EXPECT_EQ(read.time, base::Time::FromInternalValue(13'000'000'000'000'000));
  EXPECT_EQ(read.delta, base::Milliseconds(1500));
  EXPECT_EQ(read.ticks, base::TimeTicks::FromInternalValue(99));
  EXPECT_EQ(read.maybe_delta, std::nullopt);
  EXPECT_EQ(read.token, token);
  EXPECT_EQ(read.maybe_token, maybe_token);
  EXPECT_EQ(read.plain_token, base::Token());
  EXPECT_EQ(read.text16, u"text");
  EXPECT_EQ(read.path, base::FilePath("/some/path"));
  EXPECT_EQ(read.bytes, std::string("\x01\x00\x02", 3));
  ASSERT_TRUE(read.read_only.IsValid());
  EXPECT_EQ(read.read_only.GetGUID(), read_only_guid);
  EXPECT_STREQ(static_cast<const char*>(read.read_only.Map().memory()), "read only");
  EXPECT_EQ(read.writable.GetSize(), 128u);
  EXPECT_FALSE(read.maybe_unsafe.IsValid());
  EXPECT_EQ(read.small_buffer.storage_type(), BigBufferStorageType::kBytes);
  EXPECT_EQ(read.large_buffer.storage_type(), BigBufferStorageType::kSharedMemory);
  ASSERT_EQ(read.large_buffer.size(), BigBuffer::kMaxInlineBytes + 1);
  EXPECT_EQ(read.large_buffer.data()[1000], static_cast<uint8_t>(7000));
  EXPECT_EQ(read.maybe_buffer, std::nullopt);
  EXPECT_EQ(read.value, MakeEverything().value);
  EXPECT_EQ(read.dict, MakeEverything().dict);
  EXPECT_EQ(read.maybe_list, std::nullopt);
  ASSERT_EQ(read.values.size(), 2u);
  EXPECT_EQ(read.values[0], base::Value(2.5));
  EXPECT_TRUE(read.values[1].is_none());
  EXPECT_EQ(read.pid, 77);
  EXPECT_EQ(read.level, base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
}

// A refusal: the message is written from MakeEverything() and then changed.
struct RefusalCase {
  const char* name;
  std::function<void(wirra::Message&, wirra_base_test::wirram::internal::Everything_Data*)> mutate;
  wi::ValidationError code;  // NONE: the bytes pass and the reader refuses.
};

TEST(WirraBaseRecordsTest, ReadersRefuseBadValues) {
  using Data = wirra_base_test::wirram::internal::Everything_Data;
  const RefusalCase cases[] = {
      {"zero unguessable token",
       [](wirra::Message&, Data* d) {
         d->token.Get()->high = 0;
         d->token.Get()->low = 0;
       },
       wi::VALIDATION_ERROR_NONE},
      {"zero token in a nullable field",
       [](wirra::Message&, Data* d) {
         d->maybe_token.Get()->high = 0;
         d->maybe_token.Get()->low = 0;
       },
       wi::VALIDATION_ERROR_NONE},
      {"missing token", [](wirra::Message&, Data* d) { d->token.offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"path with a NUL",
       [](wirra::Message&, Data* d) { d->path.Get()->path.Get()->storage()[3] = '\0'; },
       wi::VALIDATION_ERROR_NONE},
      {"pid beyond the id type",
       [](wirra::Message&, Data* d) { d->pid.Get()->pid = 0x80000000u; },
       wi::VALIDATION_ERROR_NONE},
      {"memory pressure level 3", [](wirra::Message&, Data* d) { d->level = 3; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"negative memory pressure level", [](wirra::Message&, Data* d) { d->level = -1; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"region without a handle",
       [](wirra::Message&, Data* d) {
         d->writable.Get()->buffer.value = wi::kEncodedInvalidHandleValue;
       },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"big buffer with an unknown tag",
       [](wirra::Message&, Data* d) { d->small_buffer.tag = 3; },
       wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
      {"value with an unknown tag", [](wirra::Message&, Data* d) { d->value.tag = 8; },
       wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
      {"null value in a list",
       [](wirra::Message&, Data* d) { d->values.Get()->at(1).size = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = WriteRecord<EverythingDataView>(MakeEverything());
    c.mutate(message, test::MutableRecord<EverythingDataView>(message));
    Everything read;
    const Outcome outcome = Receive<EverythingDataView>(message, &read);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_FALSE(outcome.read);
  }
}

}  // namespace
}  // namespace wirra_base
