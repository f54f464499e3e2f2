#ifndef UI_EVENTS_KEYBOARD_EVENT_COUNTER_H_
#define UI_EVENTS_KEYBOARD_EVENT_COUNTER_H_

#include <atomic>
#include <cstdint>
#include <set>

#include "ui_events/keyboard_codes.h"

namespace ui {

enum class EventType { kKeyPressed, kKeyReleased };

// Counts key presses from key-down and key-up events: a key-down of a key
// that is not down counts once, repeats do not. OnKeyboardEvent on one
// thread; GetKeyPressCount from any.
class KeyboardEventCounter {
 public:
  KeyboardEventCounter();
  KeyboardEventCounter(const KeyboardEventCounter&) = delete;
  KeyboardEventCounter& operator=(const KeyboardEventCounter&) = delete;
  ~KeyboardEventCounter();

  void OnKeyboardEvent(EventType event, KeyboardCode key_code);
  uint32_t GetKeyPressCount() const;

 private:
  std::set<KeyboardCode> pressed_keys_;
  std::atomic<uint32_t> total_key_presses_{0};
};

}  // namespace ui

#endif  // UI_EVENTS_KEYBOARD_EVENT_COUNTER_H_
