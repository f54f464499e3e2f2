/*
 * Stands in for a command buffer without any GPU work: texture ids count up from 1 and stay in a
 * set until destroyed, so a test can see which are left. Sync token waits are queued until
 * FinishWaits(), or run inside the call when the test sets the flag for that.
 */
#ifndef MEDIA_GPU_TEST_FAKE_COMMAND_BUFFER_HELPER_H_
#define MEDIA_GPU_TEST_FAKE_COMMAND_BUFFER_HELPER_H_

#include <stdint.h>

#include <set>
#include <utility>
#include <vector>

#include "media/gpu/command_buffer_helper.h"

namespace media::test {

// Textures are ids; sync token waits end when the test says.
class FakeCommandBufferHelper : public CommandBufferHelper {
 public:
  bool MakeContextCurrent() override { return current; }
  uint32_t CreateTexture(uint32_t, uint32_t, int, int, uint32_t, uint32_t) override {
    live.insert(next_id);
    return next_id++;
  }
  void DestroyTexture(uint32_t id) override { live.erase(id); }
  void SetCleared(uint32_t) override {}
  gpu::Mailbox CreateLegacyMailbox(uint32_t) override { return gpu::Mailbox::Generate(); }
  void WaitForSyncToken(const gpu::SyncToken&, base::OnceClosure done) override {
    if (finish_waits_at_once) {
      std::move(done).Run();
      return;
    }
    waits.push_back(std::move(done));
  }
  void FinishWaits() {
    // The list is emptied before any callback runs, so a wait that a callback adds is queued for
    // the next call and does not disturb this loop.
    for (auto& done : std::exchange(waits, {}))
      std::move(done).Run();
  }

  bool current = true;
  bool finish_waits_at_once = false;
  uint32_t next_id = 1;
  std::set<uint32_t> live;
  std::vector<base::OnceClosure> waits;

 private:
  ~FakeCommandBufferHelper() override = default;
};

}  // namespace media::test

#endif  // MEDIA_GPU_TEST_FAKE_COMMAND_BUFFER_HELPER_H_
