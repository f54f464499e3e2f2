/*
 * Defines two plain value types and the functions that pickle, unpickle and log them. Write and
 * Read have to handle the same fields in the same order, since nothing in the pickle names them. A
 * false return from Read refuses the value, even when the bytes themselves could be decoded.
 */
#ifndef TOOLS_WIRRAM_BINDINGS_TESTS_CPP_NATIVE_TYPES_H_
#define TOOLS_WIRRAM_BINDINGS_TESTS_CPP_NATIVE_TYPES_H_

// Hand-written types carried as [Native] structs, with their legacy
// parameter traits.

#include <string>
#include <utility>

#include "base/memory/unsafe_shared_memory_region.h"
#include "base/pickle.h"
#include "ipc/ipc_message.h"
#include "ipc/ipc_param_traits.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirram_test {

// Coordinates of 0 and above.
struct LegacyPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const LegacyPoint&, const LegacyPoint&) = default;
};

// A label and, optionally, shared memory travelling as an attachment.
struct LegacyBuffer {
  std::string label;
  base::UnsafeSharedMemoryRegion region;
};

}  // namespace wirram_test

namespace IPC {

template <>
struct ParamTraits<wirram_test::LegacyPoint> {
  using param_type = wirram_test::LegacyPoint;
  static void Write(base::Pickle* m, const param_type& p) {
    WriteParam(m, p.x);
    WriteParam(m, p.y);
  }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    // The && chain stops at the first read that fails and tests the signs last. The pair (3, -1)
    // decodes but is refused, with r already overwritten.
    return ReadParam(m, iter, &r->x) && ReadParam(m, iter, &r->y) && r->x >= 0 && r->y >= 0;
  }
  static void Log(const param_type& p, std::string* l) {
    l->append("(");
    LogParam(p.x, l);
    l->append(", ");
    LogParam(p.y, l);
    l->append(")");
  }
};

// The writer duplicates the region, so the value keeps its own.
template <>
struct ParamTraits<wirram_test::LegacyBuffer> {
  using param_type = wirram_test::LegacyBuffer;
  static void Write(base::Pickle* m, const param_type& p) {
    WriteParam(m, p.label);
    // The flag goes ahead of the attachment so that the reader knows whether to ask for one.
    WriteParam(m, p.region.IsValid());
    if (p.region.IsValid()) {
      // Attachments belong to Message, not to Pickle, so the pickle passed in must really be a
      // Message.
      static_cast<Message*>(m)->WriteAttachment(wirra::WrapPlatformSharedMemoryRegion(
          base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(p.region.Duplicate())));
    }
  }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    bool has_region;
    if (!ReadParam(m, iter, &r->label) || !ReadParam(m, iter, &has_region))
      return false;
    // Without a region the value is complete; r->region is not touched.
    if (!has_region)
      return true;
    wirra::ScopedHandle handle;
    if (!static_cast<const Message*>(m)->ReadAttachment(iter, &handle))
      return false;
    r->region = base::UnsafeSharedMemoryRegion::Deserialize(
        wirra::UnwrapPlatformSharedMemoryRegion(std::move(handle)));
    // A handle that arrives but does not unwrap to a usable region still fails the read.
    return r->region.IsValid();
  }
  static void Log(const param_type& p, std::string* l) { l->append(p.label); }
};

}  // namespace IPC

#endif  // TOOLS_WIRRAM_BINDINGS_TESTS_CPP_NATIVE_TYPES_H_
