// Parses arbitrary bytes as a tree id. Whatever parses must print back to
// the same id; everything else is the unknown id.

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "ax_base/ax_tree_id.h"
#include "base/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ui::AXTreeID id = ui::AXTreeID::FromString(text);
  const std::string printed = id.ToString();
  CHECK(ui::AXTreeID::FromString(printed) == id);
  if (id == ui::AXTreeIDUnknown()) {
    CHECK(printed.empty());
  } else {
    CHECK(printed.size() == 32 && size == 32);
  }
  return 0;
}
