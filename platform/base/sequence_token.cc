/*
 * Hands out unique sequence tokens and tracks the one current on each thread.
 */
#include "base/sequence_token.h"

#include <atomic>

namespace base {

namespace {
std::atomic<int64_t> g_next_token{0};
thread_local SequenceToken g_current_token;
}  // namespace

// static
SequenceToken SequenceToken::Create() {
  // Only uniqueness matters, so relaxed ordering is enough. Counting starts at 0 and stays clear
  // of the invalid value -1.
  return SequenceToken(g_next_token.fetch_add(1, std::memory_order_relaxed));
}

// static
SequenceToken SequenceToken::GetForCurrentThread() {
  return g_current_token;
}

namespace internal {

ScopedSetSequenceTokenForCurrentThread::ScopedSetSequenceTokenForCurrentThread(
    const SequenceToken& token)
    : previous_(g_current_token) {
  g_current_token = token;
}

ScopedSetSequenceTokenForCurrentThread::~ScopedSetSequenceTokenForCurrentThread() {
  // Restoring the saved token lets scopes nest.
  g_current_token = previous_;
}

}  // namespace internal
}  // namespace base
