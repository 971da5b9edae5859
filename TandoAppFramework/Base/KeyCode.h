#pragma once

// Key codes as the key-held table and the key handlers number them.

namespace Tando {

enum KeyCode {
    KEYCODE_UNKNOWN = 0,
    KEYCODE_TAB = 0x09,
    KEYCODE_SHIFT = 0x10,
    KEYCODE_LEFT = 0x25,
    KEYCODE_UP = 0x26,
    KEYCODE_RIGHT = 0x27,
    KEYCODE_DOWN = 0x28,
};

} // namespace Tando
