#ifndef KELVAR_CORE_KV_IMAGE_FILTER_INTERNAL_H_
#define KELVAR_CORE_KV_IMAGE_FILTER_INTERNAL_H_

// Internal to the image filters: helpers the filter nodes share, and a test
// hook on the memory they take.

#include <cstddef>
#include <cstdint>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"

// Device offset of the local vector (dx, dy), rounded to whole pixels and
// clamped to +-2^30; 0 on an axis whose offset is not finite.
KvIPoint KvFilterDeviceOffset(float dx, float dy, const KvMatrix& ctm);

// Allocates w x h premultiplied native 32-bit pixels for a filter's result
// or intermediate. False for an empty size, one past INT32_MAX / 4 on an
// axis, or when the allocator refuses. Every pixel store of the filters is
// allocated here, but for the blur's scratch (noted below).
bool KvAllocFilterPixels(int64_t w, int64_t h, KvBitmap* bitmap);

// Notes a request for w x h filter pixels for the test hook below. False
// where KvAllocFilterPixels refuses the size without asking the allocator.
bool KvNoteFilterAllocation(int64_t w, int64_t h);

// Allocates area (device space) holding the pixels of src, whose top-left
// sits at origin; transparent where src does not reach.
bool KvFilterCopyArea(const KvBitmap& src, KvIPoint origin, const KvIRect& area, KvBitmap* dst);

// Test hook: the largest size in bytes KvAllocFilterPixels (or a scratch
// buffer noted by KvNoteFilterAllocation) was asked for
// (granted or not) since the last reset, process-wide.
size_t KvImageFilterLargestAllocationForTesting();
void KvResetImageFilterLargestAllocationForTesting();

#endif  // KELVAR_CORE_KV_IMAGE_FILTER_INTERNAL_H_
