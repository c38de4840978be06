// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <string>

#include "platform/palette.h"

namespace morvane {

class Keyboard;
class Recording;
struct PixelStore;

// What a host provides in place of the PC's display and keyboard firmware: each member is
// one that hosts answer differently. The services reach a host only through this and the
// other platform pieces; what is the same on every host (the enhanced keyboard) is a plain
// fact of the platform layer instead.
class Host {
 public:
  virtual ~Host() = default;

  // Whether a 640x480 16-colour picture can be shown at all; decided once at start.
  // When it cannot, `why` names the cause in a few words.
  virtual bool CanShowPicture(std::string& why) = 0;
  // The graphics mode is selected: from now on the host shows this store through the
  // palette, every change promptly, until the display is given back.
  virtual void ShowPicture(const PixelStore& store, const Palette& palette) = 0;
  // The display goes back to how it was found: the picture is no longer shown.
  // Called once at the end of every run, whether or not the picture was shown.
  virtual void GiveBackDisplay() = 0;

  // Called from a poll once the keyboard's attention point is reached: deliver what is
  // due (keys, the break request, the end of input) and set the next attention point.
  virtual void Attend(Keyboard& keyboard) = 0;
  // Called between the polls of a key wait that found nothing: block until the host
  // may have something for the keyboard. A scripted host returns at once.
  virtual void IdleUntilInput(Keyboard& keyboard) = 0;
  // The same, returning by `until` at the latest (a key wait of the unattended mode, which
  // lasts a set time). A host whose IdleUntilInput may block for long must override it;
  // one whose idling returns soon (a script's at once, a terminal's within a tenth of a
  // second) may keep this, and a host around another passes it on.
  virtual void IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) {
    (void)until;
    IdleUntilInput(keyboard);
  }

  // Called once before the run with the run's recording (platform/capture/recording.h):
  // true from a host that shows whole frames on a thread of its own (a window), which from
  // its first picture to the end offers the recording the frames it presents and starts and
  // stops it with its own key; false from any other, recorded at the attention points.
  virtual bool RecordsItsOwnFrames(Recording& recording) {
    (void)recording;
    return false;
  }
};

}  // namespace morvane
