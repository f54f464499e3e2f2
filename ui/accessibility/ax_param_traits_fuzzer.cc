// Reads accessibility records from pickled bytes with the legacy message
// traits. The first byte picks the record; the rest is the pickle payload.
// A record that reads must log, write and read back again.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/check.h"
#include "base/logging.h"
#include "base/pickle.h"
#include "ui/accessibility/ax_param_traits.h"

namespace {

template <class P>
void ReadRecord(const base::Pickle& pickle) {
  base::PickleIterator iter(pickle);
  P value;
  if (!IPC::ReadParam(&pickle, &iter, &value))
    return;
  std::string text;
  IPC::LogParam(value, &text);

  base::Pickle written;
  IPC::WriteParam(&written, value);
  base::PickleIterator reread(written);
  P copy;
  CHECK(IPC::ReadParam(&written, &reread, &copy));
  CHECK(reread.ReachedEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;
  if (size == 0)
    return 0;
  base::Pickle pickle;
  pickle.WriteBytes(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      ReadRecord<ui::AXTreeUpdate>(pickle);
      break;
    case 1:
      ReadRecord<ui::AXEvent>(pickle);
      break;
    case 2:
      ReadRecord<ui::AXNodeData>(pickle);
      break;
    case 3:
      ReadRecord<ui::AXTreeData>(pickle);
      break;
    default:
      ReadRecord<ui::AXRelativeBounds>(pickle);
      break;
  }
  return 0;
}
