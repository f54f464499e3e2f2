/*
 * Changes, prints and hashes the point that a token names. Setting a new point drops the verified
 * flag, so verification has to follow each Set().
 */
#include "gpu/sync_token.h"

#include <ostream>
#include <sstream>

#include "base/check.h"
#include "base/hash/hash.h"

namespace gpu {

void SyncToken::Set(CommandBufferNamespace namespace_id,
                    CommandBufferId command_buffer_id,
                    uint64_t release_count) {
  namespace_id_ = namespace_id;
  command_buffer_id_ = command_buffer_id;
  release_count_ = release_count;
  verified_flush_ = false;
}

void SyncToken::Clear() {
  *this = SyncToken();
}

void SyncToken::SetVerifyFlush() {
  CHECK(HasData()) << "only a sync token with data can be verified";
  verified_flush_ = true;
}

std::string SyncToken::ToDebugString() const {
  if (!HasData())
    return "SyncToken(none)";
  std::ostringstream out;
  // The stream stays in hex until std::dec: without it a release count of 17 would print as 11.
  out << "SyncToken(" << namespace_id_ << ", 0x" << std::hex
      << command_buffer_id_.GetUnsafeValue() << std::dec << ", "
      << release_count_ << (verified_flush_ ? ", verified)" : ")");
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const SyncToken& token) {
  return out << token.ToDebugString();
}

size_t SyncTokenHash::operator()(const SyncToken& token) const {
  // Packs the four fields that operator== compares, so equal tokens hash equal. Hashing the object
  // itself could take in padding bytes, which may differ between equal tokens.
  uint8_t bytes[18];
  const uint64_t id = token.command_buffer_id().GetUnsafeValue();
  const uint64_t release = token.release_count();
  bytes[0] = static_cast<uint8_t>(token.namespace_id());
  for (int i = 0; i < 8; ++i) {
    bytes[1 + i] = static_cast<uint8_t>(id >> (8 * i));
    bytes[9 + i] = static_cast<uint8_t>(release >> (8 * i));
  }
  bytes[17] = token.verified_flush() ? 1 : 0;
  return base::FastHash(bytes);
}

}  // namespace gpu
