#ifndef GPU_CHANNEL_BUDGET_H_
#define GPU_CHANNEL_BUDGET_H_

#include <stdint.h>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"

namespace gpu {

// What one client's GPU channel may hold at once. A request past a limit
// is refused; what the channel held goes back as the objects holding it go.
struct ChannelLimits {
  // Texels of the textures of the channel's command buffers (a 4096x4096
  // picture in three one-byte planes is 48 MiB).
  uint64_t texture_bytes = uint64_t{256} << 20;
  uint32_t command_buffers = 32;
  // Decoder providers bound on the channel's command buffers.
  uint32_t decoder_providers = 32;
  // Accelerated video decoders the channel's providers made.
  uint32_t decoders = 8;
  // Accelerated video encoders one encoder provider made: a client reaches
  // encoders through a provider the browser asks the GPU service for, not
  // through its channel, so each provider counts its own.
  uint32_t encoders = 8;
};

// The count of one channel against its limits, shared by what the channel
// made (command buffers, their texture stores, media objects), which may
// outlive the channel. Thread-safe.
class ChannelBudget : public base::RefCountedThreadSafe<ChannelBudget> {
 public:
  enum class Item { kCommandBuffer, kDecoderProvider, kDecoder, kEncoder };
  static const char* ItemName(Item item);

  // One item held against a budget, given back when the ticket goes.
  // Empty when the budget refused it.
  class Ticket {
   public:
    Ticket();
    Ticket(Ticket&& other);
    Ticket& operator=(Ticket&& other);
    ~Ticket();
    explicit operator bool() const { return !!budget_; }

   private:
    friend class ChannelBudget;
    Ticket(scoped_refptr<ChannelBudget> budget, Item item);
    void Return();

    scoped_refptr<ChannelBudget> budget_;
    Item item_ = Item::kCommandBuffer;
  };

  explicit ChannelBudget(const ChannelLimits& limits = ChannelLimits());
  ChannelBudget(const ChannelBudget&) = delete;
  ChannelBudget& operator=(const ChannelBudget&) = delete;

  const ChannelLimits& limits() const { return limits_; }
  // One more `item`; an empty ticket (nothing held) at its limit.
  Ticket TryTake(Item item);
  uint32_t held(Item item) const;

  // `bytes` more of textures; false, and nothing charged, past the limit.
  bool TryChargeBytes(uint64_t bytes);
  void ReleaseBytes(uint64_t bytes);
  uint64_t bytes() const;

 private:
  friend class base::RefCountedThreadSafe<ChannelBudget>;
  ~ChannelBudget();
  uint32_t LimitOf(Item item) const;

  const ChannelLimits limits_;
  mutable base::Lock lock_;
  uint64_t bytes_ = 0;
  uint32_t held_[4] = {};
};

}  // namespace gpu

#endif  // GPU_CHANNEL_BUDGET_H_
