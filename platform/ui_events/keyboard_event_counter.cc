/*
 * Counts key presses by remembering which keys are currently down.
 */
#include "ui_events/keyboard_event_counter.h"

namespace ui {

KeyboardEventCounter::KeyboardEventCounter() = default;
KeyboardEventCounter::~KeyboardEventCounter() = default;

void KeyboardEventCounter::OnKeyboardEvent(EventType event, KeyboardCode key_code) {
  if (event == EventType::kKeyPressed) {
    // The insert fails for a key already held, so down, down, up, down counts two.
    if (pressed_keys_.insert(key_code).second)
      total_key_presses_.fetch_add(1, std::memory_order_relaxed);
  } else {
    pressed_keys_.erase(key_code);
  }
}

uint32_t KeyboardEventCounter::GetKeyPressCount() const {
  return total_key_presses_.load(std::memory_order_relaxed);
}

}  // namespace ui
