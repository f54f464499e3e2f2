/*
 * Counts what a channel holds and refuses requests past its limits. TryTake raises an item's count
 * and hands out a Ticket, whose destruction or reassignment lowers it again through Return.
 * Texture bytes have no ticket: a successful TryChargeBytes must be matched by a ReleaseBytes of
 * the same amount. One lock guards both kinds of count.
 */
#include "gpu/channel_budget.h"

#include <utility>

#include "base/check_op.h"

namespace gpu {

// static
const char* ChannelBudget::ItemName(Item item) {
  switch (item) {
    case Item::kCommandBuffer:
      return "command buffers";
    case Item::kDecoderProvider:
      return "decoder providers";
    case Item::kDecoder:
      return "decoders";
    case Item::kEncoder:
      return "encoders";
  }
  return "";
}

ChannelBudget::Ticket::Ticket() = default;

ChannelBudget::Ticket::Ticket(scoped_refptr<ChannelBudget> budget, Item item)
    : budget_(std::move(budget)), item_(item) {}

// The move empties the source's budget pointer, so its destructor returns nothing and the item is
// counted once.
ChannelBudget::Ticket::Ticket(Ticket&& other)
    : budget_(std::move(other.budget_)), item_(other.item_) {}

ChannelBudget::Ticket& ChannelBudget::Ticket::operator=(Ticket&& other) {
  if (this != &other) {
    // Gives back the item held so far before taking over the other one.
    Return();
    budget_ = std::move(other.budget_);
    item_ = other.item_;
  }
  return *this;
}

ChannelBudget::Ticket::~Ticket() {
  Return();
}

void ChannelBudget::Ticket::Return() {
  if (!budget_)
    return;
  {
    base::AutoLock lock(budget_->lock_);
    uint32_t& held = budget_->held_[static_cast<int>(item_)];
    CHECK_GT(held, 0u);
    --held;
  }
  // Dropped after the lock's scope ends, because this may be the last reference and would destroy
  // the lock with the budget.
  budget_ = nullptr;
}

ChannelBudget::ChannelBudget(const ChannelLimits& limits) : limits_(limits) {}

ChannelBudget::~ChannelBudget() = default;

uint32_t ChannelBudget::LimitOf(Item item) const {
  switch (item) {
    case Item::kCommandBuffer:
      return limits_.command_buffers;
    case Item::kDecoderProvider:
      return limits_.decoder_providers;
    case Item::kDecoder:
      return limits_.decoders;
    case Item::kEncoder:
      return limits_.encoders;
  }
  return 0;
}

ChannelBudget::Ticket ChannelBudget::TryTake(Item item) {
  {
    base::AutoLock lock(lock_);
    uint32_t& held = held_[static_cast<int>(item)];
    if (held >= LimitOf(item))
      return Ticket();
    ++held;
  }
  return Ticket(this, item);
}

uint32_t ChannelBudget::held(Item item) const {
  base::AutoLock lock(lock_);
  return held_[static_cast<int>(item)];
}

bool ChannelBudget::TryChargeBytes(uint64_t bytes) {
  base::AutoLock lock(lock_);
  // Subtracting avoids the wrap that adding a huge request could cause; bytes_ never exceeds the
  // limit.
  if (bytes > limits_.texture_bytes - bytes_)
    return false;
  bytes_ += bytes;
  return true;
}

void ChannelBudget::ReleaseBytes(uint64_t bytes) {
  base::AutoLock lock(lock_);
  CHECK_LE(bytes, bytes_);
  bytes_ -= bytes;
}

uint64_t ChannelBudget::bytes() const {
  base::AutoLock lock(lock_);
  return bytes_;
}

}  // namespace gpu
