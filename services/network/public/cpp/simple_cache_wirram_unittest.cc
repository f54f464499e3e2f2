// The simple cache test interfaces over real pipes, against an in-memory
// cache: entries made, written, read back, enumerated and doomed through
// the remotes the replies hand out; and what validation refuses.

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/wirram/network_service_test.wirram.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

// Negative, so it cannot be mistaken for a byte count, which read and write replies carry in the
// same integer.
constexpr int32_t kFailed = -2;

using Bytes = std::vector<uint8_t>;

// One cache entry with three in-memory byte streams. Each method runs its callback before
// returning, with an error code when the request is out of range or not supported.
class Entry : public SimpleCacheEntry {
 public:
  void WriteData(int32_t index, int32_t offset, const Bytes& data, bool truncate,
                 WriteDataCallback cb) override {
    if (index < 0 || index > 2 || offset < 0) {
      std::move(cb).Run(kFailed);
      return;
    }
    Bytes& stream = streams[index];
    // The stream grows to fit the write but shrinks only when truncate is set. With 4 bytes
    // stored, writing 4 more at offset 2 gives size 6; a gap before the offset is filled with
    // zeros.
    if (stream.size() < static_cast<size_t>(offset) + data.size() || truncate)
      stream.resize(static_cast<size_t>(offset) + data.size());
    std::copy(data.begin(), data.end(), stream.begin() + offset);
    std::move(cb).Run(static_cast<int32_t>(data.size()));
  }
  void ReadData(int32_t index, int32_t offset, int32_t length, ReadDataCallback cb) override {
    if (index < 0 || index > 2 || offset < 0 || length < 0) {
      std::move(cb).Run({}, kFailed);
      return;
    }
    const Bytes& stream = streams[index];
    // Both ends are clamped to the stream: offset 1 and length 100 on 6 bytes give the range 1 to
    // 6, so 5 bytes. An offset past the end gives an empty read with result 0, not an error.
    const size_t begin = std::min(stream.size(), static_cast<size_t>(offset));
    const size_t end = std::min(stream.size(), begin + static_cast<size_t>(length));
    Bytes out(stream.begin() + begin, stream.begin() + end);
    std::move(cb).Run(out, static_cast<int32_t>(out.size()));
  }
  // Sparse data is not modelled; the callback still runs, so a caller gets an answer.
  void WriteSparseData(int32_t, const Bytes&, WriteSparseDataCallback cb) override {
    std::move(cb).Run(kFailed);
  }
  void ReadSparseData(int32_t, int32_t, ReadSparseDataCallback cb) override {
    std::move(cb).Run({}, kFailed);
  }
  void Close(CloseCallback cb) override { std::move(cb).Run(); }

  Bytes streams[3];
};

// Serves both the cache and its enumerator interface from one object, so all enumerators share the
// single cursor next_. The map owns the entries, and the receiver sets hold the pipes that reach
// them.
class Cache : public SimpleCache, public SimpleCacheEntryEnumerator {
 public:
  void CreateEntry(const std::string& key, CreateEntryCallback cb) override {
    // A second create for the same key fails and leaves the existing entry and its data untouched.
    if (entries.count(key)) {
      std::move(cb).Run({}, kFailed);
      return;
    }
    // The entry must be in the map before Bind() runs, because Bind() looks it up with operator[],
    // which would otherwise insert a null entry.
    entries[key] = std::make_unique<Entry>();
    std::move(cb).Run(Bind(key), 0);
  }
  void OpenEntry(const std::string& key, OpenEntryCallback cb) override {
    if (!entries.count(key)) {
      std::move(cb).Run({}, kFailed);
      return;
    }
    std::move(cb).Run(Bind(key), 0);
  }
  void DoomEntry(const std::string& key, DoomEntryCallback cb) override {
    // erase() returns the number of keys removed, 0 or 1, so dooming an unknown key reports
    // failure.
    std::move(cb).Run(entries.erase(key) ? 0 : kFailed);
  }
  void DoomAllEntries(DoomAllEntriesCallback cb) override {
    entries.clear();
    std::move(cb).Run(0);
  }
  void EnumerateEntries(wirra::PendingReceiver<SimpleCacheEntryEnumerator> receiver) override {
    // Each new enumeration moves the shared cursor back to the first key.
    next_ = entries.begin();
    enumerators_.Add(this, std::move(receiver));
  }
  void Detach(DetachCallback cb) override { std::move(cb).Run(); }
  void GetNext(GetNextCallback cb) override {
    if (next_ == entries.end()) {
      // The end is reported as a result struct with an error, an empty key and an invalid remote,
      // not as a null struct.
      std::move(cb).Run(SimpleCacheOpenEntryResult::New(kFailed, "", wirra::PendingRemote<SimpleCacheEntry>()));
      return;
    }
    // Takes a copy of the key and advances the cursor in one step; keys come out in the map's
    // sorted order.
    const std::string key = (next_++)->first;
    std::move(cb).Run(SimpleCacheOpenEntryResult::New(0, key, Bind(key)));
  }

  std::map<std::string, std::unique_ptr<Entry>> entries;

 private:
  wirra::PendingRemote<SimpleCacheEntry> Bind(const std::string& key) {
    // Opens a new pipe for each call, so several remotes can drive the same entry. Ownership stays
    // with the map.
    wirra::PendingRemote<SimpleCacheEntry> remote;
    entry_receivers_.Add(entries[key].get(), remote.InitWithNewPipeAndPassReceiver());
    return remote;
  }

  std::map<std::string, std::unique_ptr<Entry>>::iterator next_;
  wirra::ReceiverSet<SimpleCacheEntry> entry_receivers_;
  wirra::ReceiverSet<SimpleCacheEntryEnumerator> enumerators_;
};

class SimpleCacheTest : public testing::Test {
 protected:
  // Calls and replies cross the pipes as posted tasks, so results can be checked only after this
  // has run.
  void Run() { task_environment_.RunUntilIdle(); }
  base::test::TaskEnvironment task_environment_;
};

TEST_F(SimpleCacheTest, EntriesThroughTheRemotesTheRepliesHandOut) {
  Cache cache;
  wirra::Remote<SimpleCache> remote;
  wirra::Receiver<SimpleCache> receiver(&cache, remote.BindNewPipeAndPassReceiver());

  wirra::Remote<SimpleCacheEntry> entry;
  // Starts at a value no reply in this test uses, so a callback that never ran is noticed.
  int32_t error = 1;
  remote->CreateEntry("https://a.test/x",
                      base::BindOnce(
                          [](wirra::Remote<SimpleCacheEntry>* e, int32_t* err,
                             wirra::PendingRemote<SimpleCacheEntry> pending, int32_t code) {
                            // A failed create hands back an invalid remote, which must not be
                            // bound.
                            if (pending)
                              e->Bind(std::move(pending));
                            *err = code;
                          },
                          &entry, &error));
  Run();
  ASSERT_EQ(error, 0);
  ASSERT_TRUE(entry.is_bound());

  std::vector<int32_t> results;
  // Repeating, so one callback can log the results of several calls in the order their replies
  // arrive.
  auto keep = base::BindRepeating([](std::vector<int32_t>* out, int32_t r) { out->push_back(r); }, &results);
  entry->WriteData(1, 0, Bytes{'h', 'e', 'a', 'd'}, false, keep);
  entry->WriteData(1, 2, Bytes{'l', 'd', 'e', 'r'}, false, keep);
  // Valid stream indexes are 0 to 2, so this write is refused.
  entry->WriteData(3, 0, Bytes{1}, false, keep);
  std::optional<std::pair<Bytes, int32_t>> read;
  // Messages on one pipe keep their order, so this read sees both writes: "head" overwritten from
  // offset 2 by "lder" is "helder", and reading from 1 gives "elder".
  entry->ReadData(1, 1, 100,
                  base::BindOnce([](std::optional<std::pair<Bytes, int32_t>>* o, const Bytes& d,
                                    int32_t r) { *o = {d, r}; },
                                 &read));
  Run();
  EXPECT_EQ(results, (std::vector<int32_t>{4, 4, kFailed}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->first, (Bytes{'e', 'l', 'd', 'e', 'r'}));
  EXPECT_EQ(read->second, 5);

  // The enumerator yields the entry, then the end.
  wirra::Remote<SimpleCacheEntryEnumerator> enumerator;
  remote->EnumerateEntries(enumerator.BindNewPipeAndPassReceiver());
  std::vector<std::pair<int32_t, std::string>> seen;
  auto next = [&] {
    enumerator->GetNext(base::BindOnce(
        [](std::vector<std::pair<int32_t, std::string>>* out, SimpleCacheOpenEntryResultPtr r) {
          out->emplace_back(r->error, r->key);
          // A usable entry remote must come with success and only with success.
          EXPECT_EQ(r->entry.is_valid(), r->error == 0);
        },
        &seen));
  };
  // Both requests are queued before either is answered; the cursor moves between them, so the
  // second gets the end.
  next();
  next();
  Run();
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, std::string>>{{0, "https://a.test/x"}, {kFailed, ""}}));

  remote->DoomEntry("https://a.test/x", keep);
  remote->DoomEntry("https://a.test/x", keep);
  Run();
  // The first doom removes the entry, and the second finds nothing and fails.
  EXPECT_EQ(results.back(), kFailed);
  EXPECT_TRUE(cache.entries.empty());

  using Params = internal::SimpleCacheEntry_WriteData_Params_Data;
  // Takes a genuine WriteData message and clears its data pointer, which a call through the proxy
  // would have filled.
  wirra::Message message = wirra::test::Edit<Params>(
      wirra::test::CaptureMessage<SimpleCacheEntry>(
          [](auto& proxy) { proxy.WriteData(0, 0, Bytes{1, 2}, true, base::DoNothing()); }),
      [](Params* p) { p->data.Set(nullptr); });
  Entry target;
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<SimpleCacheEntry>(&target, message));
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // Had the handler run, this truncating write would have left two bytes in stream 0.
  EXPECT_TRUE(target.streams[0].empty());
}

}  // namespace
}  // namespace network::wirram
