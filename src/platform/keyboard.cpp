// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/keyboard.h"

#include <algorithm>
#include <array>

#include "platform/host.h"
#include "platform/run_watcher.h"

namespace morvane {

namespace {

// Character code of the separate cursor block in the enhanced form.
constexpr std::uint8_t kCursorBlockChar = 0xE0;

// Alt combinations with character 0 that only the enhanced keyboard makes, although their
// scan codes are within the standard range: alt with esc, backspace and enter, and alt with
// the punctuation and keypad keys that the older keyboards gave nothing for.
constexpr std::array<std::uint8_t, 16> kEnhancedOnlyAltScans = {
    0x01, 0x0E, 0x1C, 0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35, 0x37, 0x4A, 0x4C, 0x4E};

// The keypad's Enter and slash are queued with this scan code by the enhanced keyboard.
constexpr std::uint8_t kKeypadScan = 0xE0;
// The highest scan code that the standard functions deliver.
constexpr std::uint8_t kLastStandardScan = 0x84;

}  // namespace

Key Keyboard::TakeKey() {
  const Key key = queue_.front();
  queue_.pop_front();
  has_news_ = !queue_.empty() || end_requested_;
  watcher_.KeyTaken(polls_);
  return key;
}

void Keyboard::IdleUntilInput() {
  host_.IdleUntilInput(*this);
}

void Keyboard::Type(Key key) {
  if (enhanced_) {
    queue_.push_back(key);
  } else if (const auto standard = ReadThroughStandard(key)) {
    queue_.push_back(*standard);
  }
  has_news_ = !queue_.empty() || end_requested_;
}

void Keyboard::Attend() {
  // Cleared before the host looks, so that a call for attention from another thread
  // while the host is delivering is not lost.
  attention_at_.store(kNever, std::memory_order_relaxed);
  host_.Attend(*this);
}

// In order:
// - scan code E0 (the keypad's Enter, 0D or 0A, and slash, 2F) becomes the scan code of the
//   main key: 35 for slash, 1C for anything else;
// - a scan code above 84 is not delivered (F11, F12, ctrl with tab or up/down/ins/del, alt
//   with tab, the cursor block or the keypad);
// - character 0 with one of kEnhancedOnlyAltScans is not delivered;
// - character E0 with a scan code becomes character 0, so the separate cursor block reads
//   as the numeric pad's cursor keys;
// - anything else is delivered unchanged.
std::optional<Key> ReadThroughStandard(Key key) {
  if (key.scan_code == kKeypadScan) {
    key.scan_code = key.char_code == '/' ? 0x35 : 0x1C;
    return key;
  }
  if (key.scan_code > kLastStandardScan) return std::nullopt;
  if (key.char_code == 0x00 && std::find(kEnhancedOnlyAltScans.begin(), kEnhancedOnlyAltScans.end(),
                                         key.scan_code) != kEnhancedOnlyAltScans.end()) {
    return std::nullopt;
  }
  if (key.char_code == kCursorBlockChar && key.scan_code != 0x00) key.char_code = 0x00;
  return key;
}

}  // namespace morvane
