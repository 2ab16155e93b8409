/*
 * Translates Windows-style virtual-key codes into X keysyms and absolute pointer coordinates back
 * into pixels, as pure functions without state. Contiguous code ranges become keysyms by offset
 * before the switch handles single keys, and any code neither covers yields a pair of zeros.
 */
#include "platform/KeyMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// The keysyms the table uses, by their X11 names (the numbers are the same under X11 and xkbcommon).
constexpr unsigned long XK_0 = 0x30;
constexpr unsigned long XK_Alt_L = 0xffe9;
constexpr unsigned long XK_Alt_R = 0xffea;
constexpr unsigned long XK_BackSpace = 0xff08;
constexpr unsigned long XK_Caps_Lock = 0xffe5;
constexpr unsigned long XK_Control_L = 0xffe3;
constexpr unsigned long XK_Control_R = 0xffe4;
constexpr unsigned long XK_Delete = 0xffff;
constexpr unsigned long XK_Down = 0xff54;
constexpr unsigned long XK_End = 0xff57;
constexpr unsigned long XK_Escape = 0xff1b;
constexpr unsigned long XK_F1 = 0xffbe;
constexpr unsigned long XK_Home = 0xff50;
constexpr unsigned long XK_Insert = 0xff63;
constexpr unsigned long XK_KP_0 = 0xffb0;
constexpr unsigned long XK_KP_Add = 0xffab;
constexpr unsigned long XK_KP_Decimal = 0xffae;
constexpr unsigned long XK_KP_Divide = 0xffaf;
constexpr unsigned long XK_KP_Multiply = 0xffaa;
constexpr unsigned long XK_KP_Subtract = 0xffad;
constexpr unsigned long XK_Left = 0xff51;
constexpr unsigned long XK_Next = 0xff56;
constexpr unsigned long XK_Pause = 0xff13;
constexpr unsigned long XK_Prior = 0xff55;
constexpr unsigned long XK_Return = 0xff0d;
constexpr unsigned long XK_Right = 0xff53;
constexpr unsigned long XK_Shift_L = 0xffe1;
constexpr unsigned long XK_Shift_R = 0xffe2;
constexpr unsigned long XK_Super_L = 0xffeb;
constexpr unsigned long XK_Super_R = 0xffec;
constexpr unsigned long XK_Tab = 0xff09;
constexpr unsigned long XK_Up = 0xff52;
constexpr unsigned long XK_a = 0x61;
constexpr unsigned long XK_space = 0x20;

}  // namespace

std::array<unsigned long, 2> KeysymsForVirtualKey(int vk) {
    // Digit codes equal their ASCII characters and so do the digit keysyms, so '7' becomes 0x37.
    if (vk >= '0' && vk <= '9') {
        return {XK_0 + static_cast<unsigned long>(vk - '0'), 0};
    }
    // Letter codes are uppercase ASCII but map to the lowercase keysyms, so 'C' (0x43) becomes
    // 0x61 + 2 = 0x63.
    if (vk >= 'A' && vk <= 'Z') {
        return {XK_a + static_cast<unsigned long>(vk - 'A'), 0};
    }
    // Codes 0x60 to 0x69 become the ten keypad digits: 0x63 gives XK_KP_0 + 3 = 0xffb3.
    if (vk >= 0x60 && vk <= 0x69) {
        return {XK_KP_0 + static_cast<unsigned long>(vk - 0x60), 0};
    }
    // Codes 0x70 to 0x87 cover 24 function keys counted from XK_F1: 0x7B gives 0xffbe + 11 =
    // 0xffc9.
    if (vk >= 0x70 && vk <= 0x87) {
        return {XK_F1 + static_cast<unsigned long>(vk - 0x70), 0};
    }
    switch (vk) {
        case 0x08:
            return {XK_BackSpace, 0};
        case 0x09:
            return {XK_Tab, 0};
        case 0x0D:
            return {XK_Return, 0};
        // The side-neutral modifier codes return both sides, so either key being down counts; the
        // sided codes 0xA0 to 0xA5 below return just one.
        case 0x10:
            return {XK_Shift_L, XK_Shift_R};
        case 0x11:
            return {XK_Control_L, XK_Control_R};
        case 0x12:
            return {XK_Alt_L, XK_Alt_R};
        case 0x13:
            return {XK_Pause, 0};
        case 0x14:
            return {XK_Caps_Lock, 0};
        case 0x1B:
            return {XK_Escape, 0};
        case 0x20:
            return {XK_space, 0};
        case 0x21:
            return {XK_Prior, 0};
        case 0x22:
            return {XK_Next, 0};
        case 0x23:
            return {XK_End, 0};
        case 0x24:
            return {XK_Home, 0};
        case 0x25:
            return {XK_Left, 0};
        case 0x26:
            return {XK_Up, 0};
        case 0x27:
            return {XK_Right, 0};
        case 0x28:
            return {XK_Down, 0};
        case 0x2D:
            return {XK_Insert, 0};
        case 0x2E:
            return {XK_Delete, 0};
        case 0x5B:
            return {XK_Super_L, 0};
        case 0x5C:
            return {XK_Super_R, 0};
        case 0x6A:
            return {XK_KP_Multiply, 0};
        case 0x6B:
            return {XK_KP_Add, 0};
        case 0x6D:
            return {XK_KP_Subtract, 0};
        case 0x6E:
            return {XK_KP_Decimal, 0};
        case 0x6F:
            return {XK_KP_Divide, 0};
        case 0xA0:
            return {XK_Shift_L, 0};
        case 0xA1:
            return {XK_Shift_R, 0};
        case 0xA2:
            return {XK_Control_L, 0};
        case 0xA3:
            return {XK_Control_R, 0};
        case 0xA4:
            return {XK_Alt_L, 0};
        case 0xA5:
            return {XK_Alt_R, 0};
        // Any other code, including the mouse-button codes of VirtualKey, maps to no key.
        default:
            return {0, 0};
    }
}

int AbsoluteToPixel(int32_t normalized, int extent) {
    // With extent 0 the clamp's upper bound would fall below its lower one, and with extent 1
    // there is only pixel 0, so both return 0 at once.
    if (extent <= 1) {
        return 0;
    }
    // Example for a 1920-pixel extent: pixel 1000 was sent as trunc(65535.0 / 1919 × 1000) =
    // 34150, and 34150 × 1919 / 65535 ≈ 999.98 rounds back to 1000.
    const double pixel = std::round(static_cast<double>(normalized) * (extent - 1) / 65535.0);
    // Clamping keeps out-of-range input on the screen: a negative value gives 0 and anything past
    // 65535 gives extent - 1.
    return static_cast<int>(std::clamp(pixel, 0.0, static_cast<double>(extent - 1)));
}
