// Transferable directories through a real pipe: an open directory handle
// works on the other side, a path arrives as a path, unknown tags are
// refused.

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/wirram/test/directory_carrier.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network_test::wirram {
namespace {

// Reads |name| below the directory: through the handle when one came,
// else under the path.
class Carrier : public DirectoryCarrier {
 public:
  void ReadFile(network::TransferableDirectory directory, const std::string& name,
                ReadFileCallback callback) override {
    // Counts each call that gets this far, so the end of the test can tell that refused messages
    // did not.
    ++calls;
    std::string contents;
    // The handle branch reads at most the 64 bytes of the buffer, while the path branch below
    // reads the whole file; the three bytes of "jar" fit both.
    if (directory.HasValidHandle()) {
      handles_received = true;
      // Taking the handle moves the descriptor into a ScopedFD, which closes it when this block
      // ends.
      base::ScopedFD dir = directory.TakeHandle().Take();
      // Opening relative to the descriptor needs no path of the directory, which is what shows
      // that the received handle itself works.
      base::ScopedFD file(openat(dir.get(), name.c_str(), O_RDONLY | O_CLOEXEC));
      char buffer[64];
      // A failed open and a failed read both give -1 and are answered with nullopt; an empty file
      // gives 0 and is answered with an empty string.
      const ssize_t n = file.is_valid() ? read(file.get(), buffer, sizeof(buffer)) : -1;
      std::move(callback).Run(n >= 0 ? std::optional(std::string(buffer, static_cast<size_t>(n)))
                                     : std::nullopt);
      return;
    }
    std::move(callback).Run(base::ReadFileToString(directory.path().Append(name), &contents)
                                ? std::optional(contents)
                                : std::nullopt);
  }
  int calls = 0;
  bool handles_received = false;
};

TEST(TransferableDirectoryTest, HandleAndPathBothReachTheDirectory) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("cookies"), "jar"));
  Carrier carrier;
  wirra::Remote<DirectoryCarrier> remote;
  wirra::Receiver<DirectoryCarrier> receiver(&carrier, remote.BindNewPipeAndPassReceiver());

  // The outer optional tells whether the reply ran at all, the inner one whether the file could be
  // read.
  std::optional<std::optional<std::string>> by_handle, by_path;
  // Each callback holds a bare pointer to its result, so the result must live until the reply has
  // run.
  auto keep = [](std::optional<std::optional<std::string>>* out) {
    return base::BindOnce(
        [](std::optional<std::optional<std::string>>* o, const std::optional<std::string>& c) {
          *o = c;
        },
        out);
  };
  base::ScopedFD fd(open(dir.GetPath().value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(fd.is_valid());
  remote->ReadFile(network::TransferableDirectory(wirra::PlatformHandle(std::move(fd))), "cookies",
                   keep(&by_handle));
  // Call and reply travel as tasks, so nothing may be checked before the queue has drained.
  task_environment.RunUntilIdle();
  EXPECT_TRUE(carrier.handles_received);
  EXPECT_EQ(by_handle, std::optional<std::string>("jar"));

  // Cleared so that the next check speaks of the second call alone.
  carrier.handles_received = false;
  remote->ReadFile(network::TransferableDirectory(dir.GetPath()), "cookies", keep(&by_path));
  task_environment.RunUntilIdle();
  EXPECT_FALSE(carrier.handles_received);
  EXPECT_EQ(by_path, std::optional<std::string>("jar"));

  using Params = internal::DirectoryCarrier_ReadFile_Params_Data;
  // Each edit spoils one thing in a message that was written from a path, so the path member is
  // the one in use when "null path" clears it.
  struct Case {
    const char* name;
    void (*edit)(Params*);
    wirra::internal::ValidationError code;
  } cases[] = {
      {"unknown tag", [](Params* p) { p->directory.tag = 2; },
       wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
      {"null path", [](Params* p) { p->directory.data.f_path.Set(nullptr); },
       wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = wirra::test::Edit<Params>(
        wirra::test::CaptureMessage<DirectoryCarrier>([&](auto& proxy) {
          proxy.ReadFile(network::TransferableDirectory(dir.GetPath()), "x", base::DoNothing());
        }),
        c.edit);
    // Made after the message is written, so it sees the reports of the dispatch below.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<DirectoryCarrier>(&carrier, message));
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.code == wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG) {
      EXPECT_NE(capture.last_text().find("unknown tag in TransferableDirectory"), std::string::npos);
    }
  }
  // The two calls over the pipe count; the two edited messages were refused before ReadFile.
  EXPECT_EQ(carrier.calls, 2);
}

}  // namespace
}  // namespace network_test::wirram
