// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/key_press_reader.h"

#include <optional>

#include "platform/key_translation.h"

namespace morvane {

namespace {

using Kind = KeyPressReader::Action::Kind;

}  // namespace

KeyPressReader::Action KeyPressReader::Press(KeyPosition position, char32_t typed,
                                             KeyModifiers modifiers, bool repeat) {
  // While the combination is held, its repeats give nothing, so the screen does not switch back
  // and forth.
  if (IsFullScreenSwitch(position, modifiers)) {
    alt_number_.Cancel();
    return {repeat ? Kind::kNothing : Kind::kFullScreen, {}};
  }
  // Both keys end here without a Cancel, so an Alt number under way is kept; SysReq and repeats
  // give nothing.
  if (position == KeyPosition::kPrintScreen || position == KeyPosition::kSysReq) {
    return {position == KeyPosition::kPrintScreen && !repeat ? Kind::kScreenshot : Kind::kNothing,
            {}};
  }
  if (IsBreakPress(position, modifiers)) {
    alt_number_.Cancel();
    return {Kind::kBreak, {}};
  }
  // Has to come before the Cancel below, or a repeating Alt would drop the digits gathered so far.
  if (IsModifierKey(position)) return {};
  // Digits only gather here; the key they make comes from Release, when Alt goes up.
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
