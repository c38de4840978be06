// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/pc_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace morvane {

namespace {

// The four forms of one key, indexed by KeyModifier; an empty form queues no key.
using Forms = std::array<std::optional<Key>, 4>;

constexpr Key K(std::uint8_t char_code, std::uint8_t scan_code) {
  return Key{char_code, scan_code};
}

// Character code of the separate cursor block in the enhanced form.
constexpr std::uint8_t kCursorBlockChar = 0xE0;
// The keypad's Enter and slash are queued with this scan code by the enhanced keyboard.
constexpr std::uint8_t kKeypadScan = 0xE0;

// Scan codes of 'a'..'z'.
constexpr std::array<std::uint8_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The digit keys in the order of their scan codes, 02 upwards, with their shifted characters.
constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";

struct NamedKey {
  std::string_view name;
  Forms forms;
};

constexpr std::array<NamedKey, 16> kNamedKeys = {{
    {"space", {K(0x20, 0x39), K(0x20, 0x39), K(0x20, 0x39), K(0x20, 0x39)}},
    {"enter", {K(0x0D, 0x1C), K(0x0D, 0x1C), K(0x0A, 0x1C), K(0x00, 0x1C)}},
    {"esc", {K(0x1B, 0x01), K(0x1B, 0x01), K(0x1B, 0x01), K(0x00, 0x01)}},
    {"tab", {K(0x09, 0x0F), K(0x00, 0x0F), K(0x00, 0x94), K(0x00, 0xA5)}},
    {"backspace", {K(0x08, 0x0E), K(0x08, 0x0E), K(0x7F, 0x0E), K(0x00, 0x0E)}},
    // The punctuation keys of the US layout. Ctrl gives a control character (less 40 hex)
    // only for the keys that have a character from 40 to 5F hex, plain or shifted.
    {"minus", {K('-', 0x0C), K('_', 0x0C), K(0x1F, 0x0C), K(0x00, 0x82)}},
    {"equals", {K('=', 0x0D), K('+', 0x0D), std::nullopt, K(0x00, 0x83)}},
    {"lbracket", {K('[', 0x1A), K('{', 0x1A), K(0x1B, 0x1A), K(0x00, 0x1A)}},
    {"rbracket", {K(']', 0x1B), K('}', 0x1B), K(0x1D, 0x1B), K(0x00, 0x1B)}},
    {"semicolon", {K(';', 0x27), K(':', 0x27), std::nullopt, K(0x00, 0x27)}},
    {"quote", {K('\'', 0x28), K('"', 0x28), std::nullopt, K(0x00, 0x28)}},
    {"backquote", {K('`', 0x29), K('~', 0x29), std::nullopt, K(0x00, 0x29)}},
    {"backslash", {K('\\', 0x2B), K('|', 0x2B), K(0x1C, 0x2B), K(0x00, 0x2B)}},
    {"comma", {K(',', 0x33), K('<', 0x33), std::nullopt, K(0x00, 0x33)}},
    {"period", {K('.', 0x34), K('>', 0x34), std::nullopt, K(0x00, 0x34)}},
    {"slash", {K('/', 0x35), K('?', 0x35), std::nullopt, K(0x00, 0x35)}},
}};

// The separate cursor block: shift gives the plain key, ctrl and alt their own scan codes.
struct CursorKey {
  std::string_view name;
  std::uint8_t plain_scan;
  std::uint8_t ctrl_scan;
  std::uint8_t alt_scan;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"home", 0x47, 0x77, 0x97},
    {"up", 0x48, 0x8D, 0x98},
    {"pgup", 0x49, 0x84, 0x99},
    {"left", 0x4B, 0x73, 0x9B},
    {"right", 0x4D, 0x74, 0x9D},
    {"end", 0x4F, 0x75, 0x9F},
    {"down", 0x50, 0x91, 0xA0},
    {"pgdn", 0x51, 0x76, 0xA1},
    {"ins", 0x52, 0x92, 0xA2},
    {"del", 0x53, 0x93, 0xA3},
}};

// The number of a function key name "f1".."f12", or 0.
int FunctionKeyNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f' || name[1] < '1' || name[1] > '9') {
    return 0;
  }
  int number = name[1] - '0';
  if (name.size() == 3) {
    if (name[2] < '0' || name[2] > '9') return 0;
    number = number * 10 + (name[2] - '0');
  }
  return number <= 12 ? number : 0;
}

std::optional<Forms> FormsFor(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    const auto letter = static_cast<std::uint8_t>(name[0] - 'a');
    const std::uint8_t scan = kLetterScans[letter];
    return Forms{K(static_cast<std::uint8_t>('a' + letter), scan),
                 K(static_cast<std::uint8_t>('A' + letter), scan),
                 K(static_cast<std::uint8_t>(letter + 1), scan), K(0x00, scan)};
  }
  if (name.size() == 1) {
    const std::size_t index = kDigits.find(name[0]);
    if (index == std::string_view::npos) return std::nullopt;
    const auto scan = static_cast<std::uint8_t>(0x02 + index);
    std::optional<Key> ctrl;
    if (name[0] == '2') ctrl = K(0x00, scan);
    if (name[0] == '6') ctrl = K(0x1E, scan);
    return Forms{K(static_cast<std::uint8_t>(name[0]), scan),
                 K(static_cast<std::uint8_t>(kShiftedDigits[index]), scan), ctrl,
                 K(0x00, static_cast<std::uint8_t>(0x78 + index))};
  }
  if (const int number = FunctionKeyNumber(name); number != 0) {
    if (number <= 10) {
      const auto offset = static_cast<std::uint8_t>(number - 1);
      return Forms{K(0x00, 0x3B + offset), K(0x00, 0x54 + offset), K(0x00, 0x5E + offset),
                   K(0x00, 0x68 + offset)};
    }
    const auto offset = static_cast<std::uint8_t>(number - 11);
    return Forms{K(0x00, 0x85 + offset), K(0x00, 0x87 + offset), K(0x00, 0x89 + offset),
                 K(0x00, 0x8B + offset)};
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.forms;
  }
  for (const CursorKey& key : kCursorKeys) {
    if (key.name == name) {
      return Forms{K(kCursorBlockChar, key.plain_scan), K(kCursorBlockChar, key.plain_scan),
                   K(kCursorBlockChar, key.ctrl_scan), K(0x00, key.alt_scan)};
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<Key> KeyFor(std::string_view base_name, KeyModifier modifier) {
  const std::optional<Forms> forms = FormsFor(base_name);
  if (!forms) return std::nullopt;
  return (*forms)[static_cast<std::size_t>(modifier)];
}

std::vector<std::string_view> KeyBaseNames() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kFunctionKeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                       "f7", "f8", "f9", "f10", "f11", "f12"};
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kLetters.size(); ++i) names.push_back(kLetters.substr(i, 1));
  for (std::size_t i = 0; i < kDigits.size(); ++i) names.push_back(kDigits.substr(i, 1));
  for (std::string_view name : kFunctionKeys) names.push_back(name);
  for (const NamedKey& key : kNamedKeys) names.push_back(key.name);
  for (const CursorKey& key : kCursorKeys) names.push_back(key.name);
  return names;
}

std::optional<Key> KeyForName(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, KeyModifier>, 3> kPrefixes = {{
      {"shift+", KeyModifier::kShift},
      {"ctrl+", KeyModifier::kCtrl},
      {"alt+", KeyModifier::kAlt},
  }};
  for (const auto& [prefix, modifier] : kPrefixes) {
    if (name.starts_with(prefix)) return KeyFor(name.substr(prefix.size()), modifier);
  }
  return KeyFor(name, KeyModifier::kNone);
}

namespace {

// A numeric pad key with a digit (or the point) on it: its character with Num Lock, the
// scan code of both its forms, and the scan code of its ctrl form.
struct PadDigitKey {
  char character;
  std::uint8_t scan;
  std::uint8_t ctrl_scan;
};

// Indexed by PadKey, k0 to kPoint.
constexpr std::array<PadDigitKey, 11> kPadDigitKeys = {{
    {'0', 0x52, 0x92},
    {'1', 0x4F, 0x75},
    {'2', 0x50, 0x91},
    {'3', 0x51, 0x76},
    {'4', 0x4B, 0x73},
    {'5', 0x4C, 0x8F},
    {'6', 0x4D, 0x74},
    {'7', 0x47, 0x77},
    {'8', 0x48, 0x8D},
    {'9', 0x49, 0x84},
    {'.', 0x53, 0x93},
}};

// Indexed by PadKey from kSlash on: the four forms, which Num Lock leaves alone.
constexpr std::array<Forms, 5> kPadOperatorKeys = {{
    {K('/', kKeypadScan), K('/', kKeypadScan), K(0x00, 0x95), K(0x00, 0xA4)},
    {K('*', 0x37), K('*', 0x37), K(0x00, 0x96), K(0x00, 0x37)},
    {K('-', 0x4A), K('-', 0x4A), K(0x00, 0x8E), K(0x00, 0x4A)},
    {K('+', 0x4E), K('+', 0x4E), K(0x00, 0x90), K(0x00, 0x4E)},
    {K(0x0D, kKeypadScan), K(0x0D, kKeypadScan), K(0x0A, kKeypadScan), K(0x00, 0xA6)},
}};

}  // namespace

std::optional<Key> PadKeyFor(PadKey pad, KeyModifier modifier, bool num_lock) {
  const auto index = static_cast<std::size_t>(pad);
  if (index >= kPadDigitKeys.size()) {
    return kPadOperatorKeys[index - kPadDigitKeys.size()][static_cast<std::size_t>(modifier)];
  }
  const PadDigitKey& key = kPadDigitKeys[index];
  switch (modifier) {
    case KeyModifier::kAlt:
      // Alt with a digit types a character by its number (AltNumberEntry); with the
      // point it is nothing.
      return std::nullopt;
    case KeyModifier::kCtrl:
      return K(0x00, key.ctrl_scan);
    case KeyModifier::kShift:
      // Shift turns the pad the other way from Num Lock.
      num_lock = !num_lock;
      break;
    case KeyModifier::kNone:
      break;
  }
  if (num_lock) return K(static_cast<std::uint8_t>(key.character), key.scan);
  return K(0x00, key.scan);
}

}  // namespace morvane
