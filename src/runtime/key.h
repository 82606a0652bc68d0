#pragma once
// The keys of the game scripts, as the Windows virtual-key codes the plugin's KeyPress, KeyDown
// and KeyUp take: s.Press(Key::Escape), s.Down(Key::Digit2).

namespace orvo::runtime {

enum class Key : int {
  Back = 8,
  Tab = 9,
  Return = 13,
  Shift = 16,
  Ctrl = 17,
  Alt = 18,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Delete = 46,
  // The digit keys of the main keyboard ("0" … "9").
  Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The virtual-key code of a key.
constexpr int Code(Key key) { return static_cast<int>(key); }

}  // namespace orvo::runtime
