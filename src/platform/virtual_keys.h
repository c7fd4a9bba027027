// SDL keys as Windows virtual-key codes.
#pragma once
#include <SDL_keyboard.h>

namespace vx::platform {

// The virtual-key code a key message carries for a key: letters follow the
// keyboard layout (the key's keycode), everything else the key's position
// (scancode, US layout). Shift, Ctrl and Alt give the generic codes
// (VK_SHIFT, VK_CONTROL, VK_MENU) as in Windows key messages; the numeric
// keypad gives the navigation keys while Num Lock is off. 0: no such key.
int virtual_key(SDL_Scancode scancode, SDL_Keycode keycode, bool num_lock);

// The key that gives a virtual-key code (the left one for the generic
// Shift, Ctrl and Alt codes); SDL_SCANCODE_UNKNOWN for codes no key gives.
SDL_Scancode scancode_of_virtual_key(int code);

// Keys that Windows marks as extended in bit 24 of a key message's lParam
// (the navigation block, arrows, right Ctrl and Alt, keypad Enter and /).
bool is_extended_key(SDL_Scancode scancode);

}  // namespace vx::platform
