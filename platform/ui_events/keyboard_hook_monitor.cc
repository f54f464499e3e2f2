/*
 * Holds the process-wide hook state and tells observers when it changes.
 */
#include "ui_events/keyboard_hook_monitor.h"

#include "base/no_destructor.h"

namespace ui {

// static
KeyboardHookMonitor* KeyboardHookMonitor::GetInstance() {
  // NoDestructor skips destruction at exit, so the pointer stays valid during shutdown.
  static base::NoDestructor<KeyboardHookMonitor> instance;
  return instance.get();
}

void KeyboardHookMonitor::AddObserver(KeyboardHookObserver* observer) {
  observers_.AddObserver(observer);
}

void KeyboardHookMonitor::RemoveObserver(KeyboardHookObserver* observer) {
  observers_.RemoveObserver(observer);
}

void KeyboardHookMonitor::NotifyHookRegistered() {
  // Set before the loop so that an observer calling IsActive sees the new state.
  active_ = true;
  for (KeyboardHookObserver& observer : observers_)
    observer.OnHookRegistered();
}

void KeyboardHookMonitor::NotifyHookUnregistered() {
  active_ = false;
  for (KeyboardHookObserver& observer : observers_)
    observer.OnHookUnregistered();
}

}  // namespace ui
