/*
 * Hashes a bundle id by feeding the client id and then the bundle id to one IdHasher, and prints
 * the same pair as unsigned decimals, for streams as well.
 */
#include "zell_common/surfaces/frame_sink_bundle_id.h"

#include <ostream>

#include "base/strings/stringprintf.h"
#include "zell_common/id_hash.h"

namespace zell {

size_t FrameSinkBundleId::hash() const {
  IdHasher hasher;
  hasher.Add(client_id_);
  hasher.Add(bundle_id_);
  return hasher.Fast();
}

std::string FrameSinkBundleId::ToString() const {
  return base::StringPrintf("FrameSinkBundleId(%u, %u)", client_id_,
                            bundle_id_);
}

std::ostream& operator<<(std::ostream& out, const FrameSinkBundleId& id) {
  return out << id.ToString();
}

}  // namespace zell
