// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_press_reader.h"

#include <optional>

#include "platform/pc_keyboard/key_translation.h"

namespace morvane {

namespace {

using Kind = KeyPressReader::Action::Kind;
using P = KeyPosition;

// Whether the key is the one that types `character` on the user's layout; by its place on
// the US keyboard when the host does not know what it types.
bool Types(KeyPosition position, char32_t typed, char32_t character, KeyPosition us_place) {
  return typed != 0 ? typed == character : position == us_place;
}

// The host's own keys held with Ctrl and Alt (Shift may be down too, as the US keyboard
// needs it for the plus sign): what they mean, or kNothing for any other press.
Kind HostKeyWithCtrlAlt(KeyPosition position, char32_t typed, KeyModifiers modifiers) {
  if (!modifiers.ctrl || !modifiers.alt) return Kind::kNothing;
  if (Types(position, typed, U's', P::kS)) return Kind::kScreenshot;
  if (Types(position, typed, U'r', P::kR)) return Kind::kRecord;
  if (position == P::kPadMinus || Types(position, typed, U'-', P::kMinus)) return Kind::kSlower;
  if (position == P::kPadPlus || Types(position, typed, U'+', P::kEquals) ||
      Types(position, typed, U'=', P::kEquals)) {
    return Kind::kFaster;
  }
  return Kind::kNothing;
}

}  // namespace

KeyPressReader::Action KeyPressReader::Press(KeyPosition position, char32_t typed,
                                             KeyModifiers modifiers, bool repeat) {
  if (IsFullScreenSwitch(position, modifiers)) {
    alt_number_.Cancel();
    return {repeat ? Kind::kNothing : Kind::kFullScreen, {}};
  }
  if (position == KeyPosition::kPrintScreen || position == KeyPosition::kSysReq) {
    return {position == KeyPosition::kPrintScreen && !repeat ? Kind::kScreenshot : Kind::kNothing,
            {}};
  }
  if (IsBreakPress(position, modifiers)) {
    alt_number_.Cancel();
    return {Kind::kBreak, {}};
  }
  if (position == P::kPause) {
    alt_number_.Cancel();
    return {repeat ? Kind::kNothing : Kind::kPause, {}};
  }
  if (const Kind host_key = HostKeyWithCtrlAlt(position, typed, modifiers);
      host_key != Kind::kNothing) {
    alt_number_.Cancel();
    return {repeat ? Kind::kNothing : host_key, {}};
  }
  if (IsModifierKey(position)) return {};
  if (const std::optional<int> digit = AltPadDigit(position, modifiers)) {
    alt_number_.Digit(*digit);
    return {};
  }
  alt_number_.Cancel();
  if (const std::optional<Key> key = TranslateKey(position, typed, modifiers)) {
    return {Kind::kKey, *key};
  }
  return {};
}

KeyPressReader::Action KeyPressReader::Release(KeyPosition position) {
  if (!IsAltKey(position)) return {};
  if (const std::optional<Key> key = alt_number_.AltReleased()) return {Kind::kKey, *key};
  return {};
}

}  // namespace morvane
