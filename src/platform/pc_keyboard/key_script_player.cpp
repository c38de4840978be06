// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_script_player.h"

#include "platform/keyboard.h"
#include "platform/process.h"

namespace morvane {

void KeyScriptPlayer::Attend(Keyboard& keyboard) {
  const std::uint64_t poll = keyboard.polls();
  // Parse gives release points that never decrease, so stopping at the first item not yet due is
  // enough. Items sharing a point go in together.
  while (next_item_ < script_.items.size() && script_.items[next_item_].release_at <= poll) {
    const KeyScript::Item& item = script_.items[next_item_++];
    if (item.is_break) {
      keyboard.RaiseBreak();
    } else {
      keyboard.Type(item.key);
    }
  }
  if (next_item_ < script_.items.size()) {
    keyboard.SetAttentionAt(script_.items[next_item_].release_at);
  } else if (poll < script_.end_at) {
    // Only a trailing count leads here: "space,+1000" releases its key at 1 and ends at 1001.
    keyboard.SetAttentionAt(script_.end_at);
  } else if (keyboard.queue_empty()) {
    process_.WriteError("morvane: key script ended\n");
    keyboard.RequestEnd();
  } else {
    // Keys are still queued, so look again at the next poll.
    keyboard.SetAttentionAt(poll + 1);
  }
}

}  // namespace morvane
