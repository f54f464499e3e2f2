// The multicast-DNS responder, the net log and the HTTP cache backend's
// file operations over real pipes: a real file handed to the log exporter
// is written on the other side, the cache's operations run on a real
// directory, and the values each side refuses never reach it.

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/http_cache_backend_file_operations.wirram.h"
#include "services/network/public/wirram/mdns_responder.wirram.h"
#include "services/network/public/wirram/net_log.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

// Both ends of every pipe live on the test's one thread, so calls and replies are only queued
// until Run is called. Expectations about the far side belong after a Run. Refusal takes the other
// route: it hands a captured message directly to the implementation's dispatch code, with no pipe
// between them.
class NetLogTest : public testing::Test {
 protected:
  void Run() { task_environment_.RunUntilIdle(); }

  // Dispatches |message| to |impl|; the code of the refusal, if any.
  template <typename X, typename Impl>
  std::optional<ValidationError> Refusal(Impl* impl, wirra::Message message) {
    // The capture must exist before Dispatch, because it records the reports made while it is in
    // scope. An accepted message gives nullopt, so a test can tell acceptance from every refusal
    // code.
    wirra::test::ScopedValidationReportCapture capture;
    if (wirra::test::Dispatch<X>(impl, message))
      return std::nullopt;
    return capture.last_code();
  }

  // As a fixture member it is built before the test body and destroyed after it, so the remotes
  // and receivers local to a test never outlive it.
  base::test::TaskEnvironment task_environment_;
};

// Gives IPv4 addresses a fixed name with true and other addresses an empty name with false, so the
// two reply values can be checked in both states. Each address that arrives is recorded, which
// lets a test show that a refused request never got here.
class Responder : public MdnsResponder {
 public:
  void CreateNameForAddress(const net::IPAddress& address,
                            CreateNameForAddressCallback callback) override {
    names.push_back(address);
    std::move(callback).Run(address.IsIPv4() ? "a1b2.local" : "", address.IsIPv4());
  }
  void RemoveNameForAddress(const net::IPAddress&, RemoveNameForAddressCallback callback) override {
    // The two flags differ on purpose to the test: were they swapped on the way back, the
    // expectation on `removed` would fail.
    std::move(callback).Run(false, true);
  }
  std::vector<net::IPAddress> names;
};

TEST_F(NetLogTest, MdnsResponderNamesAddresses) {
  Responder responder;
  wirra::Remote<MdnsResponder> remote;
  wirra::Receiver<MdnsResponder> receiver(&responder, remote.BindNewPipeAndPassReceiver());
  std::vector<std::pair<std::string, bool>> created;
  // A repeating callback, since two requests share it. It holds a bare pointer to `created`, which
  // must therefore stay alive until the replies have run.
  auto keep = base::BindRepeating(
      [](std::vector<std::pair<std::string, bool>>* out, const std::string& name, bool flag) {
        out->emplace_back(name, flag);
      },
      &created);
  remote->CreateNameForAddress(net::IPAddress(192, 0, 2, 9), keep);
  remote->CreateNameForAddress(net::IPAddress::IPv6Localhost(), keep);
  std::optional<std::pair<bool, bool>> removed;
  remote->RemoveNameForAddress(
      net::IPAddress(192, 0, 2, 9),
      base::BindOnce([](std::optional<std::pair<bool, bool>>* o, bool a, bool b) { *o = {a, b}; },
                     &removed));
  Run();
  // Replies come back in the order of the requests, so the IPv4 name is first and the empty IPv6
  // answer second.
  EXPECT_EQ(created, (std::vector<std::pair<std::string, bool>>{{"a1b2.local", true}, {"", false}}));
  EXPECT_EQ(removed, std::pair(false, true));

  // A request without an address is refused with its field.
  using Params = internal::MdnsResponder_CreateNameForAddress_Params_Data;
  // Starts from a message the real proxy wrote and clears just the address pointer, so the refusal
  // can only come from that field.
  wirra::Message message = wirra::test::Edit<Params>(
      wirra::test::CaptureMessage<MdnsResponder>([](auto& proxy) {
        proxy.CreateNameForAddress(net::IPAddress(192, 0, 2, 1), base::DoNothing());
      }),
      [](Params* p) { p->address.Set(nullptr); });
  EXPECT_EQ(Refusal<MdnsResponder>(&responder, std::move(message)),
            ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // Still the two addresses sent over the pipe; validation stopped the edited message before it
  // reached the responder.
  EXPECT_EQ(responder.names.size(), 2u);
}

// Writes the constants and, on Stop, the values into the file it was given.
class Exporter : public NetLogExporter, public NetLogProxySink {
 public:
  // Takes ownership of the file and keeps it open for Stop. The reply is 0 for a valid file and -1
  // for an invalid one, and it is sent after the constants are written.
  void Start(base::File file, base::Value::Dict constants, net::NetLogCaptureMode mode,
             uint64_t size_limit, StartCallback callback) override {
    file_ = std::move(file);
    modes.push_back(mode);
    limits.push_back(size_limit);
    Append(constants);
    std::move(callback).Run(file_.IsValid() ? 0 : -1);
  }
  // Closes the file before replying, so once the reply has run the test can read the complete
  // contents from the path.
  void Stop(base::Value::Dict values, StopCallback callback) override {
    Append(values);
    file_.Close();
    std::move(callback).Run(0);
  }
  // Only the phase and the parameters are kept. They are pushed together, so `phases` and
  // `entries` have the same length and matching positions.
  void ReportEntry(uint32_t event_type, uint32_t, uint32_t source_id, base::TimeTicks,
                   net::NetLogEventPhase phase, base::TimeTicks, base::Value params) override {
    phases.push_back(phase);
    entries.push_back(std::move(params));
  }

  std::vector<net::NetLogCaptureMode> modes;
  std::vector<uint64_t> limits;
  std::vector<net::NetLogEventPhase> phases;
  std::vector<base::Value> entries;

 private:
  // Writes one "key=value" line per entry at the file's current position, so the values from Stop
  // follow the constants from Start. A value that is not a string is shown as "?".
  void Append(const base::Value::Dict& dict) {
    for (const auto [key, value] : dict) {
      const std::string line = key + "=" + (value.is_string() ? value.GetString() : "?") + "\n";
      file_.WriteAtCurrentPos(line.data(), static_cast<int>(line.size()));
    }
  }
  base::File file_;
};

TEST_F(NetLogTest, ExporterWritesIntoTheFileItWasHanded) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().AppendASCII("netlog.txt");
  Exporter exporter;
  wirra::Remote<NetLogExporter> remote;
  wirra::Receiver<NetLogExporter> receiver(&exporter, remote.BindNewPipeAndPassReceiver());

  base::Value::Dict constants;
  constants.Set("version", "7");
  std::optional<int32_t> started, stopped;
  // The file is opened on the calling side and its handle moves through the pipe; the exporter
  // never sees the path. What it writes can still be read back by path below.
  remote->Start(base::File(path, base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE),
                std::move(constants), net::NetLogCaptureMode::kEverything, 1 << 20,
                base::BindOnce([](std::optional<int32_t>* o, int32_t r) { *o = r; }, &started));
  base::Value::Dict values;
  values.Set("polled", "yes");
  // Stop is sent without waiting for Start's reply. That works because one pipe delivers its
  // messages in order, so Start has stored the file before Stop appends to it.
  remote->Stop(std::move(values),
               base::BindOnce([](std::optional<int32_t>* o, int32_t r) { *o = r; }, &stopped));
  Run();
  EXPECT_EQ(started, 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(exporter.modes, std::vector{net::NetLogCaptureMode::kEverything});
  // 1 << 20 is 1048576, and it must arrive unchanged as a 64-bit limit.
  EXPECT_EQ(exporter.limits, std::vector<uint64_t>{1 << 20});
  std::string written;
  ASSERT_TRUE(base::ReadFileToString(path, &written));
  EXPECT_EQ(written, "version=7\npolled=yes\n");

  // An invalid file travels as a null record, which the receiver refuses.
  using StartParams = internal::NetLogExporter_Start_Params_Data;
  wirra::Message message = wirra::test::CaptureMessage<NetLogExporter>([](auto& proxy) {
    proxy.Start(base::File(), base::Value::Dict(), net::NetLogCaptureMode::kDefault, 0,
                base::DoNothing());
  });
  // Looks at the record before dispatch to prove that the null was written by the sender, not
  // introduced by an edit.
  EXPECT_TRUE(test::EditRecord<StartParams>(message)->file.is_null());
  EXPECT_EQ(Refusal<NetLogExporter>(&exporter, std::move(message)),
            ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // This message needs a valid file, or the null file would be reported in place of the bad mode.
  // Opening for reading works because the first half of the test created the file. The mode 3 lies
  // one above the largest value the traits accept, 2.
  message = wirra::test::Edit<StartParams>(
      wirra::test::CaptureMessage<NetLogExporter>([&](auto& proxy) {
        proxy.Start(base::File(path, base::File::FLAG_OPEN | base::File::FLAG_READ),
                    base::Value::Dict(), net::NetLogCaptureMode::kDefault, 0, base::DoNothing());
      }),
      [](StartParams* p) { p->capture_mode = 3; });
  EXPECT_EQ(Refusal<NetLogExporter>(&exporter, std::move(message)),
            ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // Only the first Start reached the exporter; neither refused message added a mode.
  EXPECT_EQ(exporter.modes.size(), 1u);
}

TEST_F(NetLogTest, EntriesAndTheirPhases) {
  Exporter sink;
  wirra::Remote<NetLogProxySink> remote;
  wirra::Receiver<NetLogProxySink> receiver(&sink, remote.BindNewPipeAndPassReceiver());
  // Sends one entry for each phase, because the wire and the library number them differently and a
  // plain cast would mix them up.
  for (auto phase : {net::NetLogEventPhase::BEGIN, net::NetLogEventPhase::END, net::NetLogEventPhase::NONE})
    remote->ReportEntry(1, 2, 3, base::TimeTicks(), phase, base::TimeTicks(), base::Value(42));
  Run();
  EXPECT_EQ(sink.phases, (std::vector{net::NetLogEventPhase::BEGIN, net::NetLogEventPhase::END,
                                      net::NetLogEventPhase::NONE}));
  EXPECT_EQ(sink.entries.back(), base::Value(42));

  // The library's none (0) is the wire's NONE (2), not its BEGIN (0).
  using Traits = wirra::EnumTraits<NetLogEventPhase, net::NetLogEventPhase>;
  // Calls the traits directly as well: a round trip alone would also succeed if both directions
  // were wrong in the same way.
  EXPECT_EQ(Traits::ToWirram(net::NetLogEventPhase::NONE), NetLogEventPhase::NONE);
  net::NetLogEventPhase phase;
  ASSERT_TRUE(Traits::FromWirram(NetLogEventPhase::BEGIN, &phase));
  EXPECT_EQ(phase, net::NetLogEventPhase::BEGIN);

  using Params = internal::NetLogProxySink_ReportEntry_Params_Data;
  // Builds a new message for each case, since Edit and Refusal each consume the one they are
  // given.
  auto entry = [] {
    return wirra::test::CaptureMessage<NetLogProxySink>([](auto& proxy) {
      proxy.ReportEntry(1, 2, 3, base::TimeTicks(), net::NetLogEventPhase::BEGIN, base::TimeTicks(),
                        base::Value("x"));
    });
  };
  // Each edit breaks one field of an otherwise good entry, so the expected code belongs to that
  // field. The last case makes the parameters null by setting their size to 0, as they are held
  // inline and not behind a pointer.
  const struct {
    const char* name;
    std::function<void(Params*)> edit;
    ValidationError code;
  } cases[] = {
      {"phase above NONE", [](Params* p) { p->phase = 3; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null start time", [](Params* p) { p->source_start_time.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null params", [](Params* p) { p->params.size = 0; },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal<NetLogProxySink>(&sink, wirra::test::Edit<Params>(entry(), c.edit)), c.code);
  }
  // The three entries sent over the pipe are the only ones; none of the edited messages reached
  // the sink.
  EXPECT_EQ(sink.entries.size(), 3u);
}

// The cache's file operations on a real directory.
class FileOperations : public HttpCacheBackendFileOperations {
 public:
  void CreateDirectory(const base::FilePath& path, CreateDirectoryCallback cb) override {
    std::move(cb).Run(base::CreateDirectory(path));
  }
  void PathExists(const base::FilePath& path, PathExistsCallback cb) override {
    std::move(cb).Run(base::PathExists(path));
  }
  void DirectoryExists(const base::FilePath& path, DirectoryExistsCallback cb) override {
    std::move(cb).Run(base::DirectoryExists(path));
  }
  void OpenFile(const base::FilePath& path, HttpCacheBackendOpenFileFlags flags,
                OpenFileCallback cb) override {
    // The enumeration's values are used directly as base::File flags, so each one must be a valid
    // combination of those bits.
    base::File file(path, static_cast<uint32_t>(flags));
    // The error has to be copied before the file is moved into the reply, as the moved-from file
    // can no longer be relied on for it.
    const base::File::Error error = file.error_details();
    std::move(cb).Run(std::move(file), error);
  }
  void DeleteFile(const base::FilePath& path, HttpCacheBackendDeleteFileMode,
                  DeleteFileCallback cb) override {
    // Counted before the deletion is tried, so the count shows that a call arrived, whatever its
    // result.
    ++deletes;
    std::move(cb).Run(base::DeleteFile(path));
  }
  void RenameFile(const base::FilePath& from, const base::FilePath& to,
                  RenameFileCallback cb) override {
    // base::Move reports only success or failure. A failure is answered with FILE_ERROR_MAX, which
    // the enumeration traits do not carry as itself, to exercise their fallback to FAILED.
    std::move(cb).Run(base::Move(from, to) ? base::File::FILE_OK : base::File::FILE_ERROR_MAX);
  }
  void GetFileInfo(const base::FilePath& path, GetFileInfoCallback cb) override {
    base::File::Info info;
    // A path without information is answered with nullopt, so the blank `info` never looks like a
    // real result.
    std::move(cb).Run(base::GetFileInfo(path, &info) ? std::optional(info) : std::nullopt);
  }
  void StartFileEnumeration(const base::FilePath&, wirra::PendingReceiver<FileEnumerator>) override {}
  void CleanupDirectory(const base::FilePath&, CleanupDirectoryCallback cb) override {
    std::move(cb).Run(true);
  }
  int deletes = 0;
};

TEST_F(NetLogTest, CacheFileOperationsRunOnTheOtherSide) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  FileOperations operations;
  wirra::Remote<HttpCacheBackendFileOperations> remote;
  wirra::Receiver<HttpCacheBackendFileOperations> receiver(&operations,
                                                           remote.BindNewPipeAndPassReceiver());
  const base::FilePath cache = dir.GetPath().AppendASCII("cache");
  std::vector<bool> results;
  auto keep = base::BindRepeating([](std::vector<bool>* out, bool r) { out->push_back(r); }, &results);
  remote->CreateDirectory(cache, keep);
  remote->DirectoryExists(cache, keep);
  // The directory exists by now but nothing has been put in it, hence the expected false for
  // "entry".
  remote->PathExists(cache.AppendASCII("entry"), keep);
  Run();
  EXPECT_EQ(results, (std::vector<bool>{true, true, false}));

  // The file opened there is written here.
  base::File opened;
  // Starts as a failure, so the FILE_OK expected below can only have come from the reply.
  base::File::Error error = base::File::FILE_ERROR_FAILED;
  remote->OpenFile(cache.AppendASCII("entry"), HttpCacheBackendOpenFileFlags::kCreateAndWrite,
                   base::BindOnce(
                       [](base::File* f, base::File::Error* e, base::File file, base::File::Error err) {
                         *f = std::move(file);
                         *e = err;
                       },
                       &opened, &error));
  Run();
  ASSERT_TRUE(opened.IsValid());
  EXPECT_EQ(error, base::File::FILE_OK);
  ASSERT_EQ(opened.WriteAtCurrentPos("cached", 6), 6);
  // Closes the file before asking for its information, and leaves `opened` free to receive the
  // next reply's file.
  opened.Close();

  std::optional<base::File::Info> info;
  remote->GetFileInfo(cache.AppendASCII("entry"),
                      base::BindOnce([](std::optional<base::File::Info>* o,
                                        const std::optional<base::File::Info>& i) { *o = i; },
                                     &info));
  // A missing file: no file and its error; a failed rename the library's
  // out-of-range error, which travels as FAILED.
  remote->OpenFile(cache.AppendASCII("missing"), HttpCacheBackendOpenFileFlags::kOpenAndRead,
                   base::BindOnce(
                       [](base::File* f, base::File::Error* e, base::File file, base::File::Error err) {
                         *f = std::move(file);
                         *e = err;
                       },
                       &opened, &error));
  std::optional<base::File::Error> renamed;
  remote->RenameFile(cache.AppendASCII("missing"), cache.AppendASCII("other"),
                     base::BindOnce([](std::optional<base::File::Error>* o, base::File::Error e) { *o = e; },
                                    &renamed));
  Run();
  ASSERT_TRUE(info);
  // The size is that of "cached", the six bytes written here through the file opened on the other
  // side.
  EXPECT_EQ(info->size, 6);
  EXPECT_FALSE(opened.IsValid());
  EXPECT_EQ(error, base::File::FILE_ERROR_NOT_FOUND);
  // FILE_ERROR_MAX was sent; ToWirram replaced it because it lies outside -16 to 0. The original
  // value is lost, so only FAILED can be expected.
  EXPECT_EQ(renamed, base::File::FILE_ERROR_FAILED);

  using OpenParams = internal::HttpCacheBackendFileOperations_OpenFile_Params_Data;
  using DeleteParams = internal::HttpCacheBackendFileOperations_DeleteFile_Params_Data;
  auto open = [&] {
    return wirra::test::CaptureMessage<HttpCacheBackendFileOperations>([&](auto& proxy) {
      proxy.OpenFile(cache, HttpCacheBackendOpenFileFlags::kOpenAndRead, base::DoNothing());
    });
  };
  auto del = [&] {
    return wirra::test::CaptureMessage<HttpCacheBackendFileOperations>([&](auto& proxy) {
      proxy.DeleteFile(cache, HttpCacheBackendDeleteFileMode::kDefault, base::DoNothing());
    });
  };
  // The flags and the mode are checked against listed values, not by bits. 0x21 | 0x40 gives 0x61,
  // a combination that must be refused as a whole. Modes 2 and -1 try the check with a positive
  // and a negative number.
  const struct {
    const char* name;
    std::function<wirra::Message()> make;
  } refused[] = {
      {"open flags of no listed form",
       [&] { return wirra::test::Edit<OpenParams>(open(), [](OpenParams* p) { p->flags = 0x8000; }); }},
      {"open flags of two forms together",
       [&] { return wirra::test::Edit<OpenParams>(open(), [](OpenParams* p) { p->flags = 0x21 | 0x40; }); }},
      {"delete mode 2",
       [&] { return wirra::test::Edit<DeleteParams>(del(), [](DeleteParams* p) { p->mode = 2; }); }},
      {"delete mode -1",
       [&] { return wirra::test::Edit<DeleteParams>(del(), [](DeleteParams* p) { p->mode = -1; }); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal<HttpCacheBackendFileOperations>(&operations, c.make()),
              ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
  // Checked before the good message below is sent, so it covers the refused deletions alone.
  EXPECT_EQ(operations.deletes, 0);
  // The same message unedited gets through, which shows that the refusals above came from the
  // edits. The count is checked and not the deletion's result, because `cache` is a directory that
  // still holds "entry".
  wirra::Message message = del();
  EXPECT_FALSE(Refusal<HttpCacheBackendFileOperations>(&operations, std::move(message)));
  EXPECT_EQ(operations.deletes, 1);
}

}  // namespace
}  // namespace network::wirram
