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

#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "base/time/time.h"
#include "base/values.h"
#include "base/version.h"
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
  // The extremes are included because base treats the ends of the int64 range as infinities and
  // saturates at them, so a conversion that did arithmetic on the count instead of copying it
  // could change them.
  for (int64_t us : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(RoundTrip<wirram::TimeDeltaDataView>(base::TimeDelta::FromInternalValue(us)),
              base::TimeDelta::FromInternalValue(us));
    EXPECT_EQ(RoundTrip<wirram::TimeTicksDataView>(base::TimeTicks::FromInternalValue(us)),
              base::TimeTicks::FromInternalValue(us));
    EXPECT_EQ(RoundTrip<wirram::TimeDataView>(base::Time::FromInternalValue(us)),
              base::Time::FromInternalValue(us));
  }
  // The last string is a lone high surrogate, which is not valid UTF-16. It has to come back
  // unchanged: this record carries code units without checking how they pair.
  for (const std::u16string& s : {std::u16string(), std::u16string(u"h\u00e9llo \U0001F600"),
                                  std::u16string(1, char16_t{0xD800})}) {
    EXPECT_EQ(RoundTrip<wirram::String16DataView>(s), s);
  }
  // The length is given because the literal starts with a NUL, where the pointer constructor would
  // stop: 3 escaped bytes and the 6 of " bytes" make 9. The bytes ff and 80 are not valid UTF-8,
  // so no text check may be applied to a byte string.
  for (const std::string& s : {std::string(), std::string("\0\xff\x80 bytes", 9)})
    EXPECT_EQ(RoundTrip<wirram::ByteStringDataView>(s), s);
  for (const char* p : {"", "/tmp/a b/c.txt", "relative/\xc3\xa9"}) {
    EXPECT_EQ(RoundTrip<wirram::FilePathDataView>(base::FilePath::FromUTF8Unsafe(p)),
              base::FilePath::FromUTF8Unsafe(p));
  }
  for (base::ProcessId pid : {base::ProcessId{0}, base::ProcessId{1}, base::ProcessId{4242}})
    EXPECT_EQ(RoundTrip<wirram::ProcessIdDataView>(pid), pid);
}

// Pins the bytes themselves, which a round trip cannot do: a writer and a reader that changed
// together would still agree with each other.
TEST(WirraBaseRecordsTest, WireLayoutIsTheCountAtOffsetEight) {
  wirra::Message message = WriteRecord<wirram::TimeDeltaDataView>(base::Microseconds(-5));
  // An 8-byte header and the 8-byte count make 16. The ASSERT ends the test on a shorter payload,
  // before the memcpy reads beyond it.
  ASSERT_EQ(message.payload_num_bytes(), 16u);
  int64_t us = 0;
  memcpy(&us, message.payload() + 8, sizeof(us));
  EXPECT_EQ(us, -5);

  // A byte string is a record pointing to the bytes, no terminator.
  wirra::Message bytes = WriteRecord<wirram::ByteStringDataView>(std::string("ab"));
  // The string record takes 16 bytes, a header and a pointer of 8 each. The array after it takes
  // an 8-byte header and 2 bytes of data padded to 8, so the payload is 32 bytes.
  ASSERT_EQ(bytes.payload_num_bytes(), 16u + 8u + 8u);
  uint32_t header[2];
  memcpy(header, bytes.payload() + 16, sizeof(header));
  // The array's size leaves out the padding, 8 + 2 = 10; the element count follows it.
  EXPECT_EQ(header[0], 10u);
  EXPECT_EQ(header[1], 2u);
}

// Two calls give different tokens, which are random, but equal values for the fields built from
// constants. A test may therefore call this again to get an expected value or dict, but must save
// the tokens of the record it writes. The fields maybe_unsafe, maybe_buffer and maybe_list stay
// unset to cover absent values.
Everything MakeEverything() {
  Everything e;
  e.time = base::Time::FromInternalValue(13'000'000'000'000'000);
  e.delta = base::Milliseconds(1500);
  e.ticks = base::TimeTicks::FromInternalValue(99);
  e.maybe_delta = std::nullopt;
  e.token = base::UnguessableToken::Create();
  e.maybe_token = base::UnguessableToken::Create();
  // Zero is a valid base::Token, while the reader of an UnguessableToken refuses it.
  e.plain_token = base::Token(0, 0);
  e.text16 = u"text";
  e.path = base::FilePath(FILE_PATH_LITERAL("/some/path"));
  e.bytes = std::string("\x01\x00\x02", 3);
  base::MappedReadOnlyRegion mapped = base::ReadOnlySharedMemoryRegion::Create(64);
  // Ten bytes are the nine characters and the terminating NUL, which the EXPECT_STREQ on the
  // received region relies on.
  memcpy(mapped.mapping.memory(), "read only", 10);
  e.read_only = std::move(mapped.region);
  e.writable = base::WritableSharedMemoryRegion::Create(128);
  e.small_buffer = BigBuffer(std::vector<uint8_t>{1, 2, 3});
  // One byte over the limit, 65537, is the smallest size that moves a buffer into shared memory.
  // The pattern wraps modulo 256, so a byte read from the wrong offset is likely to differ.
  std::vector<uint8_t> large(BigBuffer::kMaxInlineBytes + 1);
  for (size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<uint8_t>(i * 7);
  e.large_buffer = BigBuffer(large);
  e.value = base::Value(base::Value::Dict().Set("k", base::Value::List().Append(1).Append("x")));
  e.dict.Set("flag", true);
  e.values.emplace_back(2.5);
  // A none value is a present element, not a null one. It has index 1, the element that the "null
  // value in a list" case below turns into a null.
  e.values.emplace_back();
  e.pid = 77;
  e.level = base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL;
  return e;
}

TEST(WirraBaseRecordsTest, EveryRecordRoundTripsInsideAnotherModulesRecord) {
  Everything original = MakeEverything();
  // These are saved before the write because it moves the regions out of |original|, after which
  // the GUID could no longer be asked for.
  const base::UnguessableToken token = original.token;
  const base::UnguessableToken maybe_token = *original.maybe_token;
  const base::UnguessableToken read_only_guid = original.read_only.GetGUID();
  // Three fields carry a handle: read_only, writable and large_buffer, whose bytes are over the
  // inline limit. The small buffer travels inside the payload and the unset region adds none.
  wirra::Message message = WriteRecord<EverythingDataView>(original);
  // The handles moved into the message.
  EXPECT_EQ(message.handles().size(), 3u);
  EXPECT_FALSE(original.read_only.IsValid());

  Everything read;
  // The outcome has two parts: |code| is the verdict on the bytes, and |read| tells whether the
  // reader then accepted the values. Both must be good before the fields of |read| mean anything,
  // hence the ASSERTs.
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
  EXPECT_EQ(read.path, base::FilePath(FILE_PATH_LITERAL("/some/path")));
  EXPECT_EQ(read.bytes, std::string("\x01\x00\x02", 3));
  ASSERT_TRUE(read.read_only.IsValid());
  EXPECT_EQ(read.read_only.GetGUID(), read_only_guid);
  // The mapping returned by Map() is a temporary that lives until the comparison is done, so the
  // pointer must not be kept for later lines.
  EXPECT_STREQ(static_cast<const char*>(read.read_only.Map().memory()), "read only");
  EXPECT_EQ(read.writable.GetSize(), 128u);
  EXPECT_FALSE(read.maybe_unsafe.IsValid());
  EXPECT_EQ(read.small_buffer.storage_type(), BigBufferStorageType::kBytes);
  EXPECT_EQ(read.large_buffer.storage_type(), BigBufferStorageType::kSharedMemory);
  ASSERT_EQ(read.large_buffer.size(), BigBuffer::kMaxInlineBytes + 1);
  // Byte 1000 was written as 7000 modulo 256, which is 88.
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
  // Runs on the written message, so it can produce bytes that the writer would not make from a
  // valid record.
  std::function<void(wirra::Message&, wirra_base_test::wirram::internal::Everything_Data*)> mutate;
  wi::ValidationError code;  // NONE: the bytes pass and the reader refuses.
};

TEST(WirraBaseRecordsTest, ReadersRefuseBadValues) {
  using Data = wirra_base_test::wirram::internal::Everything_Data;
  // A case with an error code is caught by validation, from the bytes alone. A case with NONE is
  // well formed and must be stopped by the reader: the path keeps its length of 10 and merely has
  // its 'm' replaced by a NUL, and the process id 0x80000000 is 2147483648, one more than a signed
  // 32-bit id can hold.
  const RefusalCase cases[] = {
      {"zero unguessable token",
       [](wirra::Message&, Data* d) {
         // Both halves have to be cleared, since a token with one zero half is still not the zero
         // token.
         d->token.Get()->high = 0;
         d->token.Get()->low = 0;
       },
       wi::VALIDATION_ERROR_NONE},
      {"zero token in a nullable field",
       [](wirra::Message&, Data* d) {
         // The pointer stays set, so the field is present with a bad value. The reader must refuse
         // it and not turn it into nullopt.
         d->maybe_token.Get()->high = 0;
         d->maybe_token.Get()->low = 0;
       },
       wi::VALIDATION_ERROR_NONE},
      {"missing token", [](wirra::Message&, Data* d) { d->token.offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"path with a NUL",
       [](wirra::Message&, Data* d) { d->path.Get()->path.Get()->storage()[3] = '\0'; },
       wi::VALIDATION_ERROR_NONE},
#if !defined(_WIN32)
      // Windows process ids are unsigned 32-bit numbers: every one is valid.
      {"pid beyond the id type",
       [](wirra::Message&, Data* d) { d->pid.Get()->pid = 0x80000000u; },
       wi::VALIDATION_ERROR_NONE},
#endif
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
    // Built anew for each case, because a mutation changes the message in place and would
    // otherwise leak into the next case.
    wirra::Message message = WriteRecord<EverythingDataView>(MakeEverything());
    c.mutate(message, test::MutableRecord<EverythingDataView>(message));
    Everything read;
    const Outcome outcome = Receive<EverythingDataView>(message, &read);
    EXPECT_EQ(outcome.code, c.code);
    // This is the check that matters for the NONE cases, where the code alone looks like success.
    EXPECT_FALSE(outcome.read);
  }
}

using wirra_base_test::wirram::FilesAndText;
using wirra_base_test::wirram::FilesAndTextDataView;
using FilesData = wirra_base_test::wirram::internal::FilesAndText_Data;

// A file holding "contents", and the record of every file and text kind.
class FilesAndTextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    path_ = dir_.GetPath().Append(FILE_PATH_LITERAL("f"));
    ASSERT_TRUE(base::WriteFile(path_, "contents"));
  }

  base::File Open(uint32_t access) {
    return base::File(path_, base::File::FLAG_OPEN | access);
  }

  // Opens new handles on each call, since writing a record moves them out. The file at |path_|
  // must exist, so SetUp() has to run first.
  FilesAndText Make() {
    FilesAndText r;
    r.file = Open(base::File::FLAG_READ | base::File::FLAG_WRITE | base::File::FLAG_ASYNC);
    r.read_only_file = Open(base::File::FLAG_READ);
    // An invalid file is written as a null element, so the list shows that a null and a valid file
    // keep their places.
    r.read_only_files.push_back(base::File());
    r.read_only_files.push_back(Open(base::File::FLAG_READ));
    r.info.size = 8;
    r.info.is_directory = true;
    r.info.last_modified = base::Time::FromInternalValue(-5);
    r.info.creation_time = base::Time::FromInternalValue(77);
    // The record refers to |bytes_| without copying, so the fixture's vector must outlive the
    // write.
    r.buffer = base::span<const uint8_t>(bytes_);
    r.version = base::Version("1.2.3");
    r.small_text = "small text";
    r.large_text = std::string(BigBuffer::kMaxInlineBytes + 1, 'x');
    // One different character makes the comparison notice text that has the right length but
    // shifted contents.
    r.large_text[1000] = 'y';
    r.wide = L"w\u00efde \U0001F600";
    return r;
  }

  base::ScopedTempDir dir_;
  base::FilePath path_;
  const std::vector<uint8_t> bytes_{0, 1, 254, 255};
};

TEST_F(FilesAndTextTest, EveryKindRoundTrips) {
  FilesAndText original = Make();
  wirra::Message message = WriteRecord<FilesAndTextDataView>(original);
  // The three valid files moved their handles into the message; the large
  // text took a shared memory region.
  EXPECT_EQ(message.handles().size(), 4u);
  EXPECT_FALSE(original.file.IsValid());
  // Layout: a file record is its handle index at 8 and the async bit at 12.
  const FilesData* data = test::MutableRecord<FilesAndTextDataView>(message);
  // The 16 bytes are the 8-byte header, the 4-byte handle and 4 bytes holding the bits.
  EXPECT_EQ(data->file.Get()->header_.num_bytes, 16u);
  EXPECT_EQ(data->file.Get()->bools_12_, 1u);
  EXPECT_TRUE(data->maybe_file.is_null());
  EXPECT_TRUE(data->read_only_files.Get()->at(0).is_null());
  EXPECT_EQ(data->small_text.Get()->data.tag, 0u);  // inline bytes
  EXPECT_EQ(data->large_text.Get()->data.tag, 1u);  // shared memory

  FilesAndText read;
  const Outcome outcome = Receive<FilesAndTextDataView>(message, &read);
  ASSERT_EQ(outcome.code, wi::VALIDATION_ERROR_NONE);
  ASSERT_TRUE(outcome.read);
  ASSERT_TRUE(read.file.IsValid());
  EXPECT_TRUE(read.file.async());
  char text[8];
  // The file holds exactly these 8 characters and no NUL is read, so the string below is built
  // with an explicit length.
  EXPECT_EQ(read.file.Read(0, text, 8), 8);
  EXPECT_EQ(std::string(text, 8), "contents");
  EXPECT_FALSE(read.maybe_file.IsValid());
  ASSERT_TRUE(read.read_only_file.IsValid());
  EXPECT_FALSE(read.read_only_file.async());
  ASSERT_EQ(read.read_only_files.size(), 2u);
  EXPECT_FALSE(read.read_only_files[0].IsValid());
  EXPECT_TRUE(read.read_only_files[1].IsValid());
  EXPECT_EQ(read.info.size, 8);
  EXPECT_TRUE(read.info.is_directory);
  EXPECT_FALSE(read.info.is_symbolic_link);
  EXPECT_EQ(read.info.last_modified, base::Time::FromInternalValue(-5));
  EXPECT_EQ(read.info.creation_time, base::Time::FromInternalValue(77));
  EXPECT_EQ(read.maybe_info, std::nullopt);
  // The buffer is a view of the message's bytes.
  EXPECT_EQ(std::vector<uint8_t>(read.buffer.begin(), read.buffer.end()), bytes_);
  // Together the two bounds show that nothing was copied: the view starts inside the payload, so
  // |message| must stay alive while |read.buffer| is used.
  EXPECT_GE(read.buffer.data(), message.payload());
  EXPECT_LT(read.buffer.data(), message.payload() + message.payload_num_bytes());
  EXPECT_EQ(read.maybe_buffer, std::nullopt);
  EXPECT_EQ(read.version, base::Version("1.2.3"));
  EXPECT_FALSE(read.invalid_version.IsValid());
  EXPECT_EQ(read.small_text, "small text");
  EXPECT_EQ(read.large_text, Make().large_text);
  EXPECT_EQ(read.wide, L"w\u00efde \U0001F600");
}

TEST_F(FilesAndTextTest, ReadersRefuseBadValues) {
  const struct {
    const char* name;
    // Changes the source record, for faults the writer can express, such as a file opened with the
    // wrong access. Either function may be null, and the loop then skips it.
    std::function<void(FilesAndText&)> change;  // before writing
    std::function<void(FilesData*)> mutate;     // after
    wi::ValidationError code;  // NONE: the bytes pass and the reader refuses.
  } kCases[] = {
      {"file without a handle", nullptr,
       [](FilesData* d) { d->file.Get()->fd.value = wi::kEncodedInvalidHandleValue; },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"missing required file", [](FilesAndText& r) { r.file = base::File(); }, nullptr,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
#if !defined(_WIN32)
      {"read-only file open for writing",
       [this](FilesAndText& r) {
         // The access mode belongs to the open file and not to the payload, so validation passes
         // and the reader has to look at the handle itself.
         r.read_only_file = Open(base::File::FLAG_READ | base::File::FLAG_WRITE);
       },
       nullptr, wi::VALIDATION_ERROR_NONE},
      {"read-only file element open for writing",
       [this](FilesAndText& r) { r.read_only_files[1] = Open(base::File::FLAG_WRITE); }, nullptr,
       wi::VALIDATION_ERROR_NONE},
      {"wide string with an unpaired surrogate", nullptr,
       [](FilesData* d) { d->wide.Get()->data.Get()->at(0) = 0xDC00; },
       wi::VALIDATION_ERROR_NONE},
#endif
      {"negative file size", nullptr, [](FilesData* d) { d->info.Get()->size = -1; },
       wi::VALIDATION_ERROR_NONE},
      {"big string of the invalid kind", nullptr,
       [](FilesData* d) {
         // Tag 2 is the kind a big buffer takes when its region could not be made. The reader of
         // BigBuffer accepts it, so the refusal has to come from the string's own reader, which
         // has no text to return.
         d->small_text.Get()->data.tag = 2;
         d->small_text.Get()->data.data.f_invalid_buffer = 1;
       },
       wi::VALIDATION_ERROR_NONE},
      {"missing buffer bytes", nullptr, [](FilesData* d) { d->buffer.Get()->buffer.offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Changes are made before the write and mutations after it, each on a record of this case's
    // own.
    FilesAndText value = Make();
    if (c.change)
      c.change(value);
    wirra::Message message = WriteRecord<FilesAndTextDataView>(value);
    if (c.mutate)
      c.mutate(test::MutableRecord<FilesAndTextDataView>(message));
    FilesAndText read;
    const Outcome outcome = Receive<FilesAndTextDataView>(message, &read);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_FALSE(outcome.read);
  }
}

}  // namespace
}  // namespace wirra_base
