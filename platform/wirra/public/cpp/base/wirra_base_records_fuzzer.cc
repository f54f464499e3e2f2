// Feeds arbitrary bytes, with a few real handles beside them, to the
// validators and readers of the base records (held in records of another
// module, as bindings hold them). What reads must write again to a record
// that validates and reads.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <utility>
#include <vector>

#include "base/check.h"
#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "platform/wirra/public/cpp/base/test_records.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/platform_handle.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

namespace wi = ::wirra::internal;
namespace tr = ::wirra_base_test::wirram;

// The kinds of real handle that can be attached to a fuzzed message. They differ in access rights,
// so a record can meet a handle of a kind other than the one it expects.
enum class HandleKind { kReadOnly, kWritable, kUnsafe, kPipe, kReadOnlyFile, kWritableFile };

// Opens the null device, where writes are discarded, with the requested access. If opening fails
// the result is an empty handle, which is still attached and keeps its place in the list.
wirra::ScopedHandle FileHandle(uint32_t access) {
  base::File file(base::FilePath(FILE_PATH_LITERAL("/dev/null")),
                  base::File::FLAG_OPEN | access);
  if (!file.IsValid())
    return wirra::ScopedHandle();
  return wirra::WrapPlatformHandle(
      wirra::PlatformHandle(wirra::PlatformHandle::Scoped(file.TakePlatformFile())));
}

// Creates a new object on each call and hands its ownership to the caller.
wirra::ScopedHandle MakeHandle(HandleKind kind) {
  switch (kind) {
    case HandleKind::kReadOnly:
      return wirra::WrapPlatformSharedMemoryRegion(
          base::ReadOnlySharedMemoryRegion::TakeHandleForSerialization(
              base::ReadOnlySharedMemoryRegion::Create(4096).region));
    case HandleKind::kWritable:
      return wirra::WrapPlatformSharedMemoryRegion(
          base::WritableSharedMemoryRegion::TakeHandleForSerialization(
              base::WritableSharedMemoryRegion::Create(4096)));
    case HandleKind::kUnsafe:
      // This region has 131072 bytes, against 4096 for the other two.
      return wirra::WrapPlatformSharedMemoryRegion(
          base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(
              base::UnsafeSharedMemoryRegion::Create(1 << 17)));
    case HandleKind::kPipe: {
      wirra::MessagePipe pipe;
      // Only one end is kept; the other goes away with the local pipe on return, so the receiver
      // gets an end whose peer is closed.
      return std::move(pipe.handle1);
    }
    case HandleKind::kReadOnlyFile:
      return FileHandle(base::File::FLAG_READ);
    case HandleKind::kWritableFile:
      return FileHandle(base::File::FLAG_READ | base::File::FLAG_WRITE);
  }
  return wirra::ScopedHandle();
}

// Validation must come first: Deserialize works on the payload cast to the record type and relies
// on its layout having been checked. The context is given the payload size and the handle count as
// the bounds for that check.
template <typename T>
bool ValidateAndRead(wirra::Message& message, T* out) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirra_base_test.wirram");
  if (!T::Data_::Validate(message.payload(), &context))
    return false;
  return wi::Serializer<typename T::DataView, T>::Deserialize(
      reinterpret_cast<const typename T::Data_*>(message.payload()), out, &message);
}

// Reads the bytes as a T, and if that works writes the result to a new message and reads it again.
// Input that is refused simply ends the run.
template <typename T>
void Run(base::span<const uint8_t> bytes, std::initializer_list<HandleKind> kinds) {
  if (bytes.empty())
    return;
  // A version 1 header, then the bytes as the payload.
  std::vector<uint8_t> data(32, 0);
  // The header length and version are set and the other 24 bytes stay zero. Five input bytes, for
  // instance, make a 37-byte message.
  const uint32_t header[2] = {32, 1};
  memcpy(data.data(), header, sizeof(header));
  data.insert(data.end(), bytes.begin(), bytes.end());
  std::vector<wirra::ScopedHandle> handles;
  // The order of the kinds fixes the index of each handle in the message.
  for (HandleKind kind : kinds)
    handles.push_back(MakeHandle(kind));
  wirra::Message message = wirra::Message::CreateFromReceivedData(data, std::move(handles), {});

  T first;
  if (!ValidateAndRead(message, &first))
    return;
  wirra::Message again(0, 0, 0, 0, nullptr);
  {
    // The inner scope ends the fragment before the message it writes to is read.
    wi::MessageFragment<typename T::Data_> fragment(again);
    wi::Serializer<typename T::DataView, T>::Serialize(first, fragment);
  }
  T second;
  // A failure here stops the fuzzer, because a value that was accepted once must survive being
  // written. The two values are not compared.
  CHECK(ValidateAndRead(again, &second));
}

}  // namespace

// The first byte selects the record type and the rest becomes the payload: a first byte of 7 gives
// 7 % 5 = 2, so the bytes are tried as a ValueHolder. Input of one byte selects a type but leaves
// an empty payload, which Run ignores.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::ScopedValidationReportCapture capture;  // no logging
  if (size < 1)
    return 0;
  const base::span<const uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      Run<tr::Everything>(bytes,
                          {HandleKind::kReadOnly, HandleKind::kWritable, HandleKind::kUnsafe});
      break;
    case 1:
      Run<tr::BufferHolder>(bytes, {HandleKind::kUnsafe, HandleKind::kReadOnly});
      break;
    case 2:
      // Generic values contain no handles, so none are attached.
      Run<tr::ValueHolder>(bytes, {});
      break;
    case 3:
      Run<tr::ReceiverHolder>(bytes, {HandleKind::kPipe, HandleKind::kPipe});
      break;
    case 4:
      // The writable file comes first and a memory region is mixed in, so the handles offered
      // differ in both type and access.
      Run<tr::FilesAndText>(bytes, {HandleKind::kWritableFile, HandleKind::kReadOnlyFile,
                                    HandleKind::kReadOnlyFile, HandleKind::kUnsafe});
      break;
  }
  return 0;
}
