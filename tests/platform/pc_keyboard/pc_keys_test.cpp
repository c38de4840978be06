// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/pc_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "support/key_text.h"

namespace morvane {
namespace {

using testing::kNoKey;
using testing::Show;

// What each read function gives for a name.
struct NameCase {
  // Matched exactly as written: the rows at the end of the table show that capitals, a leading
  // blank, a second modifier or a missing base name give no key.
  const char* name;
  // What KeyForName itself gives, character code first and scan code second. It is kNoKey where
  // the name is unknown or the keyboard ignores the combination, as with ctrl+1.
  std::optional<Key> enhanced;
  // What ReadThroughStandard leaves of the enhanced key. kNoKey beside a real enhanced key means
  // that the standard read does not deliver it: f11 is 00/85 in the one column and nothing in the
  // other.
  std::optional<Key> standard;
};

TEST(PcKeysTest, NamesThroughBothReadFunctions) {
  // Ctrl with a letter gives the low five bits of its code: a is 61 hex, so ctrl+a is 01 and
  // ctrl+z is 1A. Where the character is 00 the scan code alone tells the key, so a modifier may
  // change it: f1 is 3B, shift+f1 54, ctrl+f1 5E and alt+f1 68.
  const NameCase cases[] = {
      // Letters.
      {"a", Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"shift+a", Key{0x41, 0x1E}, Key{0x41, 0x1E}},
      {"ctrl+a", Key{0x01, 0x1E}, Key{0x01, 0x1E}},
      {"alt+a", Key{0x00, 0x1E}, Key{0x00, 0x1E}},
      {"ctrl+c", Key{0x03, 0x2E}, Key{0x03, 0x2E}},
      {"q", Key{0x71, 0x10}, Key{0x71, 0x10}},
      {"shift+m", Key{0x4D, 0x32}, Key{0x4D, 0x32}},
      {"ctrl+z", Key{0x1A, 0x2C}, Key{0x1A, 0x2C}},
      {"alt+p", Key{0x00, 0x19}, Key{0x00, 0x19}},
      // Digits.
      {"1", Key{0x31, 0x02}, Key{0x31, 0x02}},
      {"0", Key{0x30, 0x0B}, Key{0x30, 0x0B}},
      {"shift+1", Key{0x21, 0x02}, Key{0x21, 0x02}},
      {"shift+2", Key{0x40, 0x03}, Key{0x40, 0x03}},
      {"shift+6", Key{0x5E, 0x07}, Key{0x5E, 0x07}},
      {"shift+0", Key{0x29, 0x0B}, Key{0x29, 0x0B}},
      {"ctrl+2", Key{0x00, 0x03}, Key{0x00, 0x03}},
      {"ctrl+6", Key{0x1E, 0x07}, Key{0x1E, 0x07}},
      {"ctrl+1", kNoKey, kNoKey},
      {"ctrl+0", kNoKey, kNoKey},
      {"alt+1", Key{0x00, 0x78}, Key{0x00, 0x78}},
      {"alt+9", Key{0x00, 0x80}, Key{0x00, 0x80}},
      {"alt+0", Key{0x00, 0x81}, Key{0x00, 0x81}},
      // Space, enter, esc, tab, backspace.
      {"space", Key{0x20, 0x39}, Key{0x20, 0x39}},
      {"alt+space", Key{0x20, 0x39}, Key{0x20, 0x39}},
      {"enter", Key{0x0D, 0x1C}, Key{0x0D, 0x1C}},
      {"shift+enter", Key{0x0D, 0x1C}, Key{0x0D, 0x1C}},
      {"ctrl+enter", Key{0x0A, 0x1C}, Key{0x0A, 0x1C}},
      {"alt+enter", Key{0x00, 0x1C}, kNoKey},
      {"esc", Key{0x1B, 0x01}, Key{0x1B, 0x01}},
      {"ctrl+esc", Key{0x1B, 0x01}, Key{0x1B, 0x01}},
      {"alt+esc", Key{0x00, 0x01}, kNoKey},
      {"tab", Key{0x09, 0x0F}, Key{0x09, 0x0F}},
      {"shift+tab", Key{0x00, 0x0F}, Key{0x00, 0x0F}},
      {"ctrl+tab", Key{0x00, 0x94}, kNoKey},
      {"alt+tab", Key{0x00, 0xA5}, kNoKey},
      {"backspace", Key{0x08, 0x0E}, Key{0x08, 0x0E}},
      {"shift+backspace", Key{0x08, 0x0E}, Key{0x08, 0x0E}},
      {"ctrl+backspace", Key{0x7F, 0x0E}, Key{0x7F, 0x0E}},
      {"alt+backspace", Key{0x00, 0x0E}, kNoKey},
      // Function keys.
      {"f1", Key{0x00, 0x3B}, Key{0x00, 0x3B}},
      {"shift+f1", Key{0x00, 0x54}, Key{0x00, 0x54}},
      {"ctrl+f1", Key{0x00, 0x5E}, Key{0x00, 0x5E}},
      {"alt+f1", Key{0x00, 0x68}, Key{0x00, 0x68}},
      {"f10", Key{0x00, 0x44}, Key{0x00, 0x44}},
      {"shift+f10", Key{0x00, 0x5D}, Key{0x00, 0x5D}},
      {"ctrl+f10", Key{0x00, 0x67}, Key{0x00, 0x67}},
      {"alt+f10", Key{0x00, 0x71}, Key{0x00, 0x71}},
      {"f11", Key{0x00, 0x85}, kNoKey},
      {"f12", Key{0x00, 0x86}, kNoKey},
      {"shift+f11", Key{0x00, 0x87}, kNoKey},
      {"ctrl+f12", Key{0x00, 0x8A}, kNoKey},
      {"alt+f12", Key{0x00, 0x8C}, kNoKey},
      // The separate cursor block.
      {"home", Key{0xE0, 0x47}, Key{0x00, 0x47}},
      {"up", Key{0xE0, 0x48}, Key{0x00, 0x48}},
      {"pgdn", Key{0xE0, 0x51}, Key{0x00, 0x51}},
      {"del", Key{0xE0, 0x53}, Key{0x00, 0x53}},
      {"shift+left", Key{0xE0, 0x4B}, Key{0x00, 0x4B}},
      {"ctrl+left", Key{0xE0, 0x73}, Key{0x00, 0x73}},
      {"ctrl+pgup", Key{0xE0, 0x84}, Key{0x00, 0x84}},
      {"ctrl+end", Key{0xE0, 0x75}, Key{0x00, 0x75}},
      {"ctrl+up", Key{0xE0, 0x8D}, kNoKey},
      {"ctrl+down", Key{0xE0, 0x91}, kNoKey},
      {"ctrl+ins", Key{0xE0, 0x92}, kNoKey},
      {"ctrl+del", Key{0xE0, 0x93}, kNoKey},
      {"alt+home", Key{0x00, 0x97}, kNoKey},
      {"alt+right", Key{0x00, 0x9D}, kNoKey},
      {"alt+del", Key{0x00, 0xA3}, kNoKey},
      // Punctuation: ctrl gives a control character only below 60 hex; alt with most of
      // them only on the enhanced keyboard.
      {"minus", Key{0x2D, 0x0C}, Key{0x2D, 0x0C}},
      {"shift+minus", Key{0x5F, 0x0C}, Key{0x5F, 0x0C}},
      {"ctrl+minus", Key{0x1F, 0x0C}, Key{0x1F, 0x0C}},
      {"alt+minus", Key{0x00, 0x82}, Key{0x00, 0x82}},
      {"shift+equals", Key{0x2B, 0x0D}, Key{0x2B, 0x0D}},
      {"ctrl+equals", kNoKey, kNoKey},
      {"alt+equals", Key{0x00, 0x83}, Key{0x00, 0x83}},
      {"ctrl+lbracket", Key{0x1B, 0x1A}, Key{0x1B, 0x1A}},
      {"alt+rbracket", Key{0x00, 0x1B}, kNoKey},
      {"shift+semicolon", Key{0x3A, 0x27}, Key{0x3A, 0x27}},
      {"quote", Key{0x27, 0x28}, Key{0x27, 0x28}},
      {"backquote", Key{0x60, 0x29}, Key{0x60, 0x29}},
      {"ctrl+backslash", Key{0x1C, 0x2B}, Key{0x1C, 0x2B}},
      {"shift+comma", Key{0x3C, 0x33}, Key{0x3C, 0x33}},
      {"alt+period", Key{0x00, 0x34}, kNoKey},
      {"ctrl+slash", kNoKey, kNoKey},
      // Not names of keys.
      {"", kNoKey, kNoKey},
      {"f0", kNoKey, kNoKey},
      {"f13", kNoKey, kNoKey},
      {"f01", kNoKey, kNoKey},
      {"f1x", kNoKey, kNoKey},
      {"ctrl+", kNoKey, kNoKey},
      {"shift+shift+a", kNoKey, kNoKey},
      {"ctrl+alt+del", kNoKey, kNoKey},
      {"A", kNoKey, kNoKey},
      {"Space", kNoKey, kNoKey},
      {"SHIFT+a", kNoKey, kNoKey},
      {"shift-a", kNoKey, kNoKey},
      {" a", kNoKey, kNoKey},
      {"ab", kNoKey, kNoKey},
      {"!", kNoKey, kNoKey},
      {"break", kNoKey, kNoKey},
      {"ctrl+break", kNoKey, kNoKey},
  };
  for (const NameCase& c : cases) {
    const std::optional<Key> key = KeyForName(c.name);
    EXPECT_EQ(Show(key), Show(c.enhanced)) << '"' << c.name << '"';
    // ReadThroughStandard takes a key, not an optional, so a name without a key stays without one
    // here and its row needs kNoKey in both columns.
    const std::optional<Key> standard = key ? ReadThroughStandard(*key) : std::nullopt;
    EXPECT_EQ(Show(standard), Show(c.standard)) << '"' << c.name << '"';
  }
}

// Spelled out here rather than taken from KeyBaseNames, so that BaseNamesAreEveryName compares two
// separate lists. There are 74 names: 26 letters, 10 digits, 12 function keys and 26 words. A key
// added to the keyboard's list must be added here too.
std::vector<std::string> AllBaseNames() {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  // No leading zero and nothing outside 1 to 12, in step with the table above, where f0, f01 and
  // f13 are not names.
  for (int n = 1; n <= 12; ++n) names.push_back("f" + std::to_string(n));
  for (const char* name :
       {"space",     "enter",     "esc",    "tab",      "backspace", "up",        "down",
        "left",      "right",     "home",   "end",      "pgup",      "pgdn",      "ins",
        "del",       "minus",     "equals", "lbracket", "rbracket",  "semicolon", "quote",
        "backquote", "backslash", "comma",  "period",   "slash"}) {
    names.emplace_back(name);
  }
  return names;
}

// Over every name: the prefixed name and the lookup by modifier agree, every key but the
// ctrl+digits the keyboard ignores exists, and no two names held with the same modifier give
// the same key (which a slip in a table of scan codes would make).
TEST(PcKeysTest, EveryNameWithEveryModifier) {
  struct Modifier {
    KeyModifier modifier;
    // Empty for kNone, so that the name looked up is then the base name alone.
    const char* prefix;
  };
  const Modifier modifiers[] = {{KeyModifier::kNone, ""},
                                {KeyModifier::kShift, "shift+"},
                                {KeyModifier::kCtrl, "ctrl+"},
                                {KeyModifier::kAlt, "alt+"}};
  for (const Modifier& m : modifiers) {
    // A new map for each modifier, because the same key under two modifiers is right: enter and
    // shift+enter are both 0D/1C.
    std::map<std::string, std::string> name_of_key;
    for (const std::string& base : AllBaseNames()) {
      const std::string name = m.prefix + base;
      // KeyFor takes the base name and the modifier apart, KeyForName the two joined as text. Both
      // ways must end at the same key, or both at none.
      const std::optional<Key> key = KeyFor(base, m.modifier);
      EXPECT_EQ(Show(key), Show(KeyForName(name))) << name;
      // Eight of the ten digits are ignored with ctrl. The other two have keys: ctrl+2 is 00/03
      // and ctrl+6 is 1E/07.
      const bool ctrl_digit =
          base.size() == 1 && base[0] >= '0' && base[0] <= '9' && base != "2" && base != "6";
      // The punctuation left out of this list does have a key with ctrl, for example minus with
      // 1F, lbracket with 1B and backslash with 1C.
      const bool ctrl_punctuation = base == "equals" || base == "semicolon" || base == "quote" ||
                                    base == "backquote" || base == "comma" || base == "period" ||
                                    base == "slash";
      // Only ctrl has ignored keys; with no modifier, shift or alt, all 74 names must give one.
      const bool ignored = m.modifier == KeyModifier::kCtrl && (ctrl_digit || ctrl_punctuation);
      EXPECT_EQ(key.has_value(), !ignored) << name;
      // Names without a key all show as the same text, so they would collide in the map if they
      // went on.
      if (!key) continue;
      // When the key is already there, emplace changes nothing and returns the earlier entry, so
      // the message can give both names. Sharing one code is no clash: ctrl+esc is 1B/01 and
      // ctrl+lbracket 1B/1A.
      const auto [it, added] = name_of_key.emplace(Show(key), name);
      EXPECT_TRUE(added) << name << " and " << it->second << " both give " << Show(key);
    }
  }
}

// The list that completions are made from is the list above, no name more or less.
TEST(PcKeysTest, BaseNamesAreEveryName) {
  const std::vector<std::string_view> names = KeyBaseNames();
  // Copied into strings so that the two vectors have the same type and can be compared.
  std::vector<std::string> listed(names.begin(), names.end());
  std::vector<std::string> expected = AllBaseNames();
  // Sorting takes the order out of the comparison but keeps duplicates, so a name listed twice
  // still fails.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST(PcKeysTest, StandardReadOfEveryNamedKeyIsAStandardKey) {
  for (const std::string& base : AllBaseNames()) {
    for (const KeyModifier modifier :
         {KeyModifier::kNone, KeyModifier::kShift, KeyModifier::kCtrl, KeyModifier::kAlt}) {
      const std::optional<Key> key = KeyFor(base, modifier);
      if (!key) continue;
      const std::optional<Key> standard = ReadThroughStandard(*key);
      // Not being delivered is a right answer here; which keys that holds for is checked in the
      // table of names above.
      if (!standard) continue;
      // E0 as the character marks the separate cursor block on the enhanced keyboard, and the
      // standard read puts 00 in its place: home goes from E0/47 to 00/47.
      EXPECT_NE(standard->char_code, 0xE0) << base;
      // 84 is ctrl+pgup, the highest scan code that the standard read delivers for a name; f11 at
      // 85 is the first beyond it.
      EXPECT_LE(standard->scan_code, 0x84) << base;
      // For named keys at most the character changes. The keypad's Enter does get another scan
      // code, but it has no name here and is covered below.
      EXPECT_EQ(standard->scan_code, key->scan_code) << base;
    }
  }
}

// Keys that have no name here but that an enhanced keyboard queues: the keypad, the alt
// combinations of punctuation, and keys already in the standard form.
TEST(PcKeysTest, StandardReadOfOtherKeys) {
  // E0 is treated by where it stands. As the scan code it gives way to the main key's code, so
  // 0D/E0 becomes 0D/1C. As the character it turns to 00 only beside a real scan code; in E0/00 it
  // is the typed character itself and must stay.
  const std::pair<Key, std::optional<Key>> cases[] = {
      {Key{0x0D, 0xE0}, Key{0x0D, 0x1C}},  // Keypad Enter.
      {Key{0x0A, 0xE0}, Key{0x0A, 0x1C}},  // Ctrl with keypad Enter.
      {Key{0x2F, 0xE0}, Key{0x2F, 0x35}},  // Keypad slash.
      {Key{0x00, 0xA6}, kNoKey},           // Alt with keypad Enter.
      {Key{0x00, 0x95}, kNoKey},           // Ctrl with keypad slash.
      {Key{0x00, 0x47}, Key{0x00, 0x47}},  // Keypad Home.
      {Key{0x37, 0x47}, Key{0x37, 0x47}},  // Keypad 7.
      {Key{0x00, 0x84}, Key{0x00, 0x84}},  // Ctrl with keypad PgUp.
      {Key{0x2A, 0x37}, Key{0x2A, 0x37}},  // Keypad *.
      {Key{0x5B, 0x1A}, Key{0x5B, 0x1A}},  // [.
      {Key{0xE0, 0x00}, Key{0xE0, 0x00}},  // Character 224 typed with alt on the keypad.
      {Key{0x00, 0x00}, Key{0x00, 0x00}},  // Neither code.
  };
  for (const auto& [key, standard] : cases) {
    EXPECT_EQ(Show(ReadThroughStandard(key)), Show(standard)) << Show(key);
  }
  // Alt with [ ] ; ' ` backslash , . / and keypad * - 5 +: not delivered, though the keys without
  // alt are.
  for (const std::uint8_t scan :
       {0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35, 0x37, 0x4A, 0x4C, 0x4E}) {
    // Character 00 with the scan code of a key that otherwise types something is how the alt
    // combination is queued.
    const Key alt{0x00, scan};
    EXPECT_EQ(Show(ReadThroughStandard(alt)), "no key") << Show(alt);
    // The same scan code with a character is delivered unchanged. 2E stands in for every key's own
    // character, since what counts here is that it is not 00.
    const Key plain{0x2E, scan};
    EXPECT_EQ(Show(ReadThroughStandard(plain)), Show(plain));
  }
}

// Through the standard functions the separate cursor block reads as the pad's cursor keys,
// alone and with ctrl; with Num Lock (or shift) the pad's keys are its digits instead.
TEST(PcKeysTest, PadCursorKeysAreTheCursorBlockWithoutE0) {
  // Each pad key beside the base name of the cursor key that shares its place. The pad's 5 is
  // absent because no base name matches it.
  const std::pair<PadKey, const char*> pad_keys[] = {
      {PadKey::k7, "home"},  {PadKey::k8, "up"},     {PadKey::k9, "pgup"}, {PadKey::k4, "left"},
      {PadKey::k6, "right"}, {PadKey::k1, "end"},    {PadKey::k2, "down"}, {PadKey::k3, "pgdn"},
      {PadKey::k0, "ins"},   {PadKey::kPoint, "del"}};
  for (const auto& [pad, name] : pad_keys) {
    // Only these two modifiers keep the cursor meaning; shift and alt are checked on their own
    // below.
    for (const KeyModifier modifier : {KeyModifier::kNone, KeyModifier::kCtrl}) {
      const std::optional<Key> block = KeyFor(name, modifier);
      // Stops the test here, because the block's key is dereferenced next.
      ASSERT_TRUE(block) << name;
      // Same scan code, character 00 instead of E0: up with ctrl is E0/8D on the block and so
      // 00/8D on the pad.
      const std::optional<Key> expected = Key{0x00, block->scan_code};
      EXPECT_EQ(Show(PadKeyFor(pad, modifier, false)), Show(expected)) << name;
      // The two keys differ only before the standard read. For home both come out as 00/47; for
      // ctrl+up both come out as no key.
      EXPECT_EQ(Show(ReadThroughStandard(*PadKeyFor(pad, modifier, false))),
                Show(ReadThroughStandard(*block)))
          << name;
    }
    // The last argument is the state of Num Lock.
    const std::optional<Key> digit = PadKeyFor(pad, KeyModifier::kNone, true);
    ASSERT_TRUE(digit) << name;
    // The digit keeps the scan code of the cursor key, so only the character tells them apart: the
    // pad's 7 is 37/47 and its Home 00/47.
    EXPECT_EQ(digit->scan_code, KeyFor(name, KeyModifier::kNone)->scan_code) << name;
    EXPECT_TRUE(digit->char_code == '.' || (digit->char_code >= '0' && digit->char_code <= '9'))
        << name;
    EXPECT_EQ(Show(PadKeyFor(pad, KeyModifier::kShift, false)), Show(digit)) << name;
    // Shift reverses Num Lock rather than adding to it: with the light off it gives the digit,
    // with the light on the cursor key again.
    EXPECT_EQ(Show(PadKeyFor(pad, KeyModifier::kShift, true)),
              Show(PadKeyFor(pad, KeyModifier::kNone, false)))
        << name;
    // Alt gives no key on the pad, unlike alt+home on the block, which is 00/97.
    EXPECT_EQ(Show(PadKeyFor(pad, KeyModifier::kAlt, true)), "no key") << name;
  }
}

}  // namespace
}  // namespace morvane
