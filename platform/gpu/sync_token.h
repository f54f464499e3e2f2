#ifndef GPU_SYNC_TOKEN_H_
#define GPU_SYNC_TOKEN_H_

#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>
#include <type_traits>

#include "gpu/command_buffer_id.h"
#include "gpu/gl_types.h"

namespace gpu {

// A point in one command stream: work that waits on the token runs after the
// stream has released |release_count|. A token carries data when its
// namespace is not kInvalid. The verified flag says that the producer's flush
// up to this point is known to the service, so the token may cross to another
// process.
class SyncToken {
 public:
  // A token without data.
  constexpr SyncToken() = default;
  constexpr SyncToken(CommandBufferNamespace namespace_id,
                      CommandBufferId command_buffer_id,
                      uint64_t release_count)
      : namespace_id_(namespace_id),
        command_buffer_id_(command_buffer_id),
        release_count_(release_count) {}

  // Replaces the three fields and clears the verified flag.
  void Set(CommandBufferNamespace namespace_id,
           CommandBufferId command_buffer_id,
           uint64_t release_count);
  // Back to a token without data, unverified.
  void Clear();

  constexpr bool HasData() const {
    return namespace_id_ != CommandBufferNamespace::kInvalid;
  }

  // Marks the token verified. Only a token with data can be verified.
  void SetVerifyFlush();
  constexpr bool verified_flush() const { return verified_flush_; }

  constexpr CommandBufferNamespace namespace_id() const { return namespace_id_; }
  constexpr CommandBufferId command_buffer_id() const {
    return command_buffer_id_;
  }
  constexpr uint64_t release_count() const { return release_count_; }

  // The token's storage as the GL interfaces pass it: they fill or verify a
  // token in place through these bytes.
  GLbyte* GetData() { return reinterpret_cast<GLbyte*>(this); }
  const GLbyte* GetConstData() const { return reinterpret_cast<const GLbyte*>(this); }
  // The token whose storage GetData() gave; for the interfaces' side.
  static SyncToken* FromData(GLbyte* data) { return reinterpret_cast<SyncToken*>(data); }
  static const SyncToken* FromData(const GLbyte* data) {
    return reinterpret_cast<const SyncToken*>(data);
  }

  // "SyncToken(<namespace>, 0x<command buffer id in hex>, <release count>)"
  // with ", verified" before the closing parenthesis when verified, or
  // "SyncToken(none)" without data.
  std::string ToDebugString() const;

  // All four fields count, so equal tokens order equal; the order is by
  // namespace, command buffer id, release count, then unverified first.
  friend constexpr bool operator==(const SyncToken&, const SyncToken&) = default;
  friend constexpr std::strong_ordering operator<=>(const SyncToken& a,
                                                    const SyncToken& b) {
    if (auto c = a.namespace_id_ <=> b.namespace_id_; c != 0)
      return c;
    if (auto c = a.command_buffer_id_.GetUnsafeValue() <=>
                 b.command_buffer_id_.GetUnsafeValue();
        c != 0) {
      return c;
    }
    if (auto c = a.release_count_ <=> b.release_count_; c != 0)
      return c;
    return a.verified_flush_ <=> b.verified_flush_;
  }

 private:
  bool verified_flush_ = false;
  CommandBufferNamespace namespace_id_ = CommandBufferNamespace::kInvalid;
  CommandBufferId command_buffer_id_;
  uint64_t release_count_ = 0;
};

static_assert(std::is_standard_layout_v<SyncToken> && std::is_trivially_copyable_v<SyncToken>,
              "sync tokens travel as their bytes");

std::ostream& operator<<(std::ostream& out, const SyncToken& token);

struct SyncTokenHash {
  size_t operator()(const SyncToken& token) const;
};

}  // namespace gpu

template <>
struct std::hash<gpu::SyncToken> {
  size_t operator()(const gpu::SyncToken& token) const {
    return gpu::SyncTokenHash()(token);
  }
};

#endif  // GPU_SYNC_TOKEN_H_
