#ifndef UI_EVENTS_KEYBOARD_CODES_H_
#define UI_EVENTS_KEYBOARD_CODES_H_

#include <cstdint>

namespace ui {

// Key codes; the values are the Windows virtual-key codes.
enum KeyboardCode : int32_t {
  VKEY_UNKNOWN = 0,
  VKEY_BACK = 0x08,
  VKEY_RETURN = 0x0D,
  VKEY_SHIFT = 0x10,
  VKEY_SPACE = 0x20,
  VKEY_A = 0x41,
  VKEY_Z = 0x5A,
};

// The identity on 0..255; VKEY_UNKNOWN otherwise.
inline KeyboardCode KeyboardCodeForWindowsKeyCode(uint16_t windows_key_code) {
  return windows_key_code <= 0xFF ? static_cast<KeyboardCode>(windows_key_code) : VKEY_UNKNOWN;
}

}  // namespace ui

#endif  // UI_EVENTS_KEYBOARD_CODES_H_
