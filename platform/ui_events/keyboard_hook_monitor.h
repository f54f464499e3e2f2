#ifndef UI_EVENTS_KEYBOARD_HOOK_MONITOR_H_
#define UI_EVENTS_KEYBOARD_HOOK_MONITOR_H_

#include "base/observer_list.h"
#include "base/observer_list_types.h"

namespace ui {

class KeyboardHookObserver : public base::CheckedObserver {
 public:
  virtual void OnHookRegistered() = 0;
  virtual void OnHookUnregistered() = 0;
};

// Whether a keyboard hook is registered in this process. One thread (the
// UI thread).
class KeyboardHookMonitor {
 public:
  static KeyboardHookMonitor* GetInstance();

  void AddObserver(KeyboardHookObserver* observer);
  void RemoveObserver(KeyboardHookObserver* observer);
  bool IsActive() const { return active_; }

  void NotifyHookRegistered();
  void NotifyHookUnregistered();

 private:
  bool active_ = false;
  base::ObserverList<KeyboardHookObserver> observers_;
};

}  // namespace ui

#endif  // UI_EVENTS_KEYBOARD_HOOK_MONITOR_H_
