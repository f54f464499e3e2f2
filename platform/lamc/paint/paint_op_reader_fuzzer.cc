/*
 * Feeds arbitrary bytes to PaintOpReader and checks that reading and writing agree. Input that is
 * rejected must give a null filter and ends the run. Accepted input goes through write, read and
 * write again, and a non-null filter then has its rectangle mapping and text output exercised.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "lamc/paint/paint_filter.h"
#include "lamc/paint/paint_op_reader.h"
#include "lamc/paint/paint_op_writer.h"

namespace {

std::vector<uint8_t> Write(const lamc::PaintFilter* filter) {
  // GetFilterSize has to be an upper bound on the serialized size: a smaller value would make the
  // writer invalid and trip the CHECK. The vector is then trimmed to the bytes really written.
  std::vector<uint8_t> out(lamc::PaintFilter::GetFilterSize(filter));
  lamc::PaintOpWriter writer(out.data(), out.size(), lamc::PaintOpWriter::SerializeOptions(), true);
  writer.Write(filter, gfx::Transform());
  CHECK(writer.valid());
  CHECK_LE(writer.size(), out.size());
  out.resize(writer.size());
  return out;
}

}  // namespace

// Reads one paint filter. What reads must write, read back to an equal
// tree and write again to the same bytes; its geometry queries must run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> scratch;
  lamc::PaintOpReader::DeserializeOptions options;
  options.scratch_buffer = &scratch;
  lamc::PaintOpReader reader(data, size, options, true);
  kv_sp<lamc::PaintFilter> filter;
  reader.Read(&filter);
  if (!reader.valid()) {
    CHECK(!filter);
    return 0;
  }
  CHECK_LE(reader.remaining_bytes(), size);
  const std::vector<uint8_t> first = Write(filter.get());

  lamc::PaintOpReader again(first.data(), first.size(), options, true);
  kv_sp<lamc::PaintFilter> copy;
  again.Read(&copy);
  CHECK(again.valid());
  // The buffer holds exactly one filter, so bytes left over would mean that reader and writer
  // disagree on the layout.
  CHECK_EQ(again.remaining_bytes(), 0u);
  CHECK(lamc::PaintFilter::Equals(filter.get(), copy.get()));
  // Compared with the first output, not with the input, which may hold trailing bytes or a
  // negative zero in an absent crop.
  CHECK(Write(copy.get()) == first);

  if (filter) {
    (void)filter->MapRect(gfx::RectF(0, 0, 100, 100), gfx::Transform());
    (void)filter->MapRectReverse(gfx::RectF(0, 0, 100, 100), gfx::Transform::MakeScale(2));
    (void)filter->ToString();
  }
  return 0;
}
