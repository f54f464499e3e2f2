#ifndef WIRRA_TEST_FIXTURE_VALUES_H_
#define WIRRA_TEST_FIXTURE_VALUES_H_

#include <string.h>

#include "base/memory/platform_shared_memory_region.h"
#include "wirra/test/fixture_record.h"

namespace wirra::test::fixture {

// A valid Outer with every field set: the fence and one handle are real
// shared memory handles (the fence gets handle index 0, the array's handle
// index 1), the endpoint is associated id 42.
inline Outer MakeValidOuter() {
  Outer outer;
  outer.count = 7;
  outer.inner.value = 1;
  outer.inner.next = std::make_unique<Inner>();
  outer.inner.next->value = 2;
  outer.values = {10, 20, 30};
  outer.name = "fixture";
  outer.labels = {{1, "one"}, {2, "two"}};
  outer.choice = Choice{Choice_Data::kNumber, 5, 0, Color::kRed};
  outer.color = Color::kGreen;
  auto fence = base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64);
  outer.fence = PlatformHandle(fence.PassPlatformHandle());
  outer.endpoint = 42;
  outer.pair = std::vector<std::optional<int32_t>>{3, std::nullopt};
  outer.handles.push_back(
      WrapPlatformSharedMemoryRegion(base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64)));
  return outer;
}

template <typename T>
T ReadAt(const Message& message, size_t offset) {
  T value;
  memcpy(&value, message.data() + offset, sizeof(T));
  return value;
}

template <typename T>
void WriteAt(Message& message, size_t offset, T value) {
  memcpy(message.mutable_data() + offset, &value, sizeof(T));
}

// Points the pointer slot at |slot| to the object at |target| (offsets from
// the data start).
inline void PointAt(Message& message, size_t slot, size_t target) {
  WriteAt<uint64_t>(message, slot, target - slot);
}

}  // namespace wirra::test::fixture

#endif  // WIRRA_TEST_FIXTURE_VALUES_H_
