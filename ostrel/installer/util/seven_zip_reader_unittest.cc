/*
 * Extracts prepared archives and compares the sequence of client calls with an expected list.
 * RecordingClient turns the calls into short texts and keeps the entries' bytes, and the fixture's
 * Walk returns that log. Results are logged as enum numbers, "done 1" being kSuccess and "open 5"
 * kMalformed, so renumbering SevenZipResult breaks the expectations.
 */
#include "ostrel/installer/util/seven_zip_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/test/seven_zip_test_util.h"

namespace installer {
namespace {

// Records the calls and keeps entries in memory.
class RecordingClient : public SevenZipClient {
 public:
  explicit RecordingClient(const base::FilePath& temp_dir) : temp_dir_(temp_dir) {}

  void OnOpenError(SevenZipResult result) override { log.push_back("open " + Name(result)); }
  base::File OnTempFileNeeded() override {
    log.push_back("temp");
    base::FilePath path;
    return base::CreateAndOpenTemporaryFileInDir(temp_dir_, &path);
  }
  bool OnEntry(const SevenZipEntry& entry, base::span<uint8_t>* output) override {
    log.push_back("entry " + entry.path.AsUTF8Unsafe() + " " + std::to_string(entry.file_size));
    // Counts files from 0, not folders, so refuse_entry = 1 refuses the second file and the
    // default -1 refuses none.
    if (refuse_entry == entries_seen++)
      return false;
    // Growing the vector can move earlier strings and invalidate their spans. That is harmless
    // here because the reader finishes with one span before it asks for the next.
    buffers.emplace_back(entry.file_size, '\0');
    *output = base::span<uint8_t>(reinterpret_cast<uint8_t*>(buffers.back().data()),
                                  buffers.back().size());
    return true;
  }
  bool OnDirectory(const SevenZipEntry& entry) override {
    log.push_back("dir " + entry.path.AsUTF8Unsafe());
    return true;
  }
  bool OnEntryDone(SevenZipResult result, const SevenZipEntry& entry) override {
    log.push_back("done " + Name(result));
    return true;
  }

  static std::string Name(SevenZipResult result) {
    return std::to_string(static_cast<int>(result));
  }

  std::vector<std::string> log;
  std::vector<std::string> buffers;
  int refuse_entry = -1;

 private:
  base::FilePath temp_dir_;
  int entries_seen = 0;
};

class SevenZipReaderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }

  std::vector<std::string> Walk(const base::FilePath& archive, RecordingClient* client) {
    SevenZipReader::Extract(base::File(archive, base::File::FLAG_OPEN | base::File::FLAG_READ),
                            client);
    return client->log;
  }

  base::ScopedTempDir temp_;
};

// The files a, b and c share a block of 10 + 6 + 9 = 25 bytes. Only a triggers "temp", after its
// "entry" line because Run calls OnEntry first; b and c are copied from offsets 10 and 16.
TEST_F(SevenZipReaderTest, SolidBlockIsDecodedOnceThroughOneTempFile) {
  // a "first file", b "second", c "third one", folder d, empty e.
  const base::FilePath archive = seven_zip_test::FixturePath("reader_solid");
  RecordingClient client(temp_.GetPath());
  // Entries without data come first in archives made by 7z.
  EXPECT_EQ((std::vector<std::string>{"dir d", "entry e 0", "done 1", "entry a 10", "temp",
                                      "done 1", "entry b 6", "done 1", "entry c 9", "done 1"}),
            Walk(archive, &client));
  // The first buffer belongs to e; d has none, as OnDirectory hands out no memory.
  EXPECT_EQ((std::vector<std::string>{"", "first file", "second", "third one"}), client.buffers);
}

// The file fills its whole block, so it is decoded directly into the client's buffer.
TEST_F(SevenZipReaderTest, StoredFileNeedsNoTempFile) {
  RecordingClient client(temp_.GetPath());
  EXPECT_EQ((std::vector<std::string>{"entry only 7", "done 1"}),
            Walk(seven_zip_test::FixturePath("reader_stored"), &client));
  EXPECT_EQ("payload", client.buffers[0]);
}

// The refused b gets no "done" line, and the third file is not announced.
TEST_F(SevenZipReaderTest, RefusedEntryEndsTheWalk) {
  RecordingClient client(temp_.GetPath());
  client.refuse_entry = 1;
  EXPECT_EQ((std::vector<std::string>{"entry a 1", "done 1", "entry b 1"}),
            Walk(seven_zip_test::FixturePath("reader_three"), &client));
}

TEST_F(SevenZipReaderTest, OpenErrors) {
  const base::FilePath garbage = temp_.GetPath().Append(FILE_PATH_LITERAL("garbage.7z"));
  // The 7z signature plus two bytes, so the header is cut short. The explicit length 8 is needed
  // because the literal contains a NUL, at which the string would otherwise end after 6 bytes.
  ASSERT_TRUE(base::WriteFile(garbage, std::string("7z\xBC\xAF\x27\x1C\0\4", 8)));
  RecordingClient client(temp_.GetPath());
  EXPECT_EQ((std::vector<std::string>{"open 5"}), Walk(garbage, &client));
}

}  // namespace
}  // namespace installer
