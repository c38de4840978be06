// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace morvane {

// A key's place on a PC keyboard (the US 101/102-key layout), which is how every host
// names the keys it sees before the PC keyboard's rules (key_translation.h) read them.
// A host maps its own events here: a window its scan codes, a page its KeyboardEvent.code,
// a terminal its escape sequences.
// clang-format off: the keys stand in rows, as on the keyboard.
enum class KeyPosition {
  kNone,  // a key a PC keyboard does not have (F13, media keys, ...)
  // The typing area.
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  k0,
  kMinus,
  kEquals,
  kLeftBracket,
  kRightBracket,
  kSemicolon,
  kQuote,
  kBackquote,
  kBackslash,
  kComma,
  kPeriod,
  kSlash,
  kIsoBackslash,  // the extra key beside the left Shift on 102-key keyboards
  kIsoHash,       // the extra key beside Enter on 102-key keyboards
  kSpace,
  kEnter,
  kEscape,
  kTab,
  kBackspace,
  // The function keys.
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  // The separate cursor block.
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kUp,
  kDown,
  kLeft,
  kRight,
  // The numeric pad.
  kPad0,
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  kPadPoint,
  kPadSlash,
  kPadStar,
  kPadMinus,
  kPadPlus,
  kPadEnter,
  // Keys that change how others read, and the lock keys.
  kLeftShift,
  kRightShift,
  kLeftCtrl,
  kRightCtrl,
  kLeftAlt,
  kRightAlt,
  kLeftSystem,
  kRightSystem,  // the Windows (or Command) keys
  kCapsLock,
  kNumLock,
  kScrollLock,
  // Keys the program never receives as keys of their own.
  kPrintScreen,
  kSysReq,
  kPause,
  kMenu,
};
// clang-format on

// The shift states held at a press, and the lock states. AltGr counts as Alt.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;

  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

}  // namespace morvane
