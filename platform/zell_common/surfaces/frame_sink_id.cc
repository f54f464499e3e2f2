/*
 * Hashes a frame sink id by feeding the client id, then the sink id, to one IdHasher, and prints
 * both as unsigned decimals, for streams too.
 */
#include "zell_common/surfaces/frame_sink_id.h"

#include <ostream>

#include "base/strings/stringprintf.h"
#include "zell_common/id_hash.h"

namespace zell {

size_t FrameSinkId::hash() const {
  IdHasher hasher;
  hasher.Add(client_id_);
  hasher.Add(sink_id_);
  return hasher.Fast();
}

std::string FrameSinkId::ToString() const {
  return base::StringPrintf("FrameSinkId(%u, %u)", client_id_, sink_id_);
}

std::ostream& operator<<(std::ostream& out, const FrameSinkId& id) {
  return out << id.ToString();
}

}  // namespace zell
