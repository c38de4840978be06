// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_host.h"

#include <chafa.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/byte_budget.h"
#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/cell_writer.h"
#include "hosts/terminal/pixel_picture.h"
#include "hosts/terminal/terminal_answers.h"
#include "hosts/terminal/terminal_colors.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/capture/screenshot.h"
#include "platform/end_signals.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/key_press_reader.h"
#include "platform/pc_keyboard/pause_hold.h"
#include "platform/pc_keyboard/press_on_program_thread.h"
#include "platform/pixel_store.h"

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kInput = STDIN_FILENO;

// Frames a second at most: fewer over SSH, where every byte crosses the network.
constexpr milliseconds kFrameInterval{1000 / 30};
constexpr milliseconds kRemoteFrameInterval{1000 / 10};
// Over SSH the frames of a doodle in motion keep to this many bytes a second (a link of
// 1 Mbit/s takes 125,000), saving up at most a frame interval's worth: a frame writes the
// rows of cells that changed, in turn from where the last one stopped, while the budget
// lasts. A picture that stands still (at a key wait) is written whole at once.
constexpr std::size_t kRemoteBytesPerSecond = 100'000;
constexpr std::size_t kRemoteBytesSaved = kRemoteBytesPerSecond / 10;
// Frames are spaced at least this many times the time it took to make the last.
constexpr int kMostFrameShare = 20;
// The largest whole factor pixel graphics show the picture at.
constexpr int kMostPixelScale = 16;
// How long the terminal has to answer the questions asked at start.
constexpr milliseconds kAnswerWait{500};
// How long a frame still being written may hold up the end of the run.
constexpr milliseconds kLastFrameWait{300};
// How long a paste still coming in may hold it up (it ends sooner when the paste pauses).
constexpr milliseconds kLongestPasteReadOut{5000};
// The longest a key wait sleeps before it looks at the signals' flags again.
constexpr milliseconds kLongestIdle{100};
// The attention points are spaced to come about this often while the loop runs.
constexpr std::chrono::microseconds kAttentionPeriod{1000};
constexpr std::uint64_t kMostPollsBetweenAttention = std::uint64_t{1} << 24;

bool IsSet(const Environment& environment, const char* name) {
  const std::optional<std::string> value = environment(name);
  return value && !value->empty();
}

// Inside tmux or screen: pixel graphics would have to pass through them, so none are used.
bool InsideMultiplexer(const Environment& environment) {
  const std::string term = environment("TERM").value_or("");
  return IsSet(environment, "TMUX") || IsSet(environment, "STY") || term.starts_with("screen") ||
         term.starts_with("tmux");
}

// Whether libchafa knows the terminal (by TERM and the variables terminals set) to have
// the 256-colour palette.
bool KnownToHave256Colors(const Environment& environment) {
  static constexpr const char* kNames[] = {
      "TERM",   "COLORTERM",  "TERM_PROGRAM", "VTE_VERSION", "KITTY_WINDOW_ID", "KONSOLE_VERSION",
      "MLTERM", "WT_SESSION", "TMUX",         "STY"};
  std::vector<std::string> entries;
  for (const char* name : kNames) {
    if (const std::optional<std::string> value = environment(name)) {
      entries.push_back(std::string(name) + "=" + *value);
    }
  }
  std::vector<gchar*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp.data());
  const bool has = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256) != FALSE;
  chafa_term_info_unref(info);
  return has;
}

class TerminalHost final : public Host {
 public:
  TerminalHost(const Environment& environment, LivePace& pace, Process& process,
               TerminalSymbols symbols, bool unattended)
      : environment_(environment),
        pace_(pace),
        process_(process),
        unattended_(unattended),
        frame_interval_(IsSet(environment, "SSH_CONNECTION") ? kRemoteFrameInterval
                                                             : kFrameInterval),
        symbols_(symbols) {
    if (IsSet(environment, "SSH_CONNECTION")) {
      budget_.emplace(kRemoteBytesPerSecond, kRemoteBytesSaved, Clock::now());
    }
  }
  ~TerminalHost() override { GiveBackDisplay(); }

  bool CanShowPicture(std::string& why) override;
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;

 private:
  void AskTerminal();
  void Refit();
  void TakeBackTerminal();
  void Suspend();
  void HoldWhilePaused(Keyboard& keyboard);
  void LookAtSignals();
  void DrawIfDue(Clock::time_point now);
  void EndAsInterrupted(Keyboard& keyboard);
  void SaveScreenshotNow();
  void ReadOutPaste();
  void ReadKeys(Keyboard& keyboard, Clock::time_point now);
  void Act(Keyboard& keyboard, const TerminalEvent& event);
  void ScheduleAttention(Keyboard& keyboard, Clock::time_point now);
  bool PictureChanged() const;
  // Draws a frame of at most about `allowance` bytes: the whole picture, or the rows of cells
  // that changed while it lasts.
  void DrawFrame(Clock::time_point now, std::size_t allowance);
  void AppendCells(std::string& out, std::size_t allowance);
  // Writes what it can of the frame without waiting; true once all of it is written.
  bool WritePending();
  // Whether the terminal has read everything written to it.
  bool Drained() const;

  const Environment environment_;
  LivePace& pace_;
  Process& process_;
  const bool unattended_;  // any key ends the run
  const milliseconds frame_interval_;
  EndSignals end_signals_;
  TerminalSession session_;
  int output_ = -1;  // the terminal of standard output, opened anew so as not to block

  // What the terminal has and how it is drawn.
  bool synchronized_ = false;
  std::optional<PixelProtocol> pixels_;
  std::unique_ptr<PixelPicture> pixel_picture_;
  ColorDepth depth_ = ColorDepth::kAnsi16;
  int columns_ = 80;
  int rows_ = 24;
  const TerminalSymbols symbols_;
  BlockLayout layout_;
  std::unique_ptr<CellPicture> cells_;
  std::unique_ptr<CellWriter> writer_;

  // The picture and the frames.
  const PixelStore* store_ = nullptr;
  Palette palette_{};
  std::unique_ptr<PixelStore> shown_ = std::make_unique<PixelStore>();
  bool redraw_all_ = true;
  std::vector<bool> rows_owed_;       // the rows of cells that changed and are not yet written
  int next_row_ = 0;                  // where the next frame begins to write them
  std::optional<ByteBudget> budget_;  // over SSH
  bool at_key_wait_ = false;          // the program waits for a key: its picture stands still
  Clock::time_point next_frame_at_{};
  std::string frame_;
  std::size_t frame_written_ = 0;

  // The keyboard.
  TerminalInput input_;
  KeyPressReader presses_;
  std::string typed_early_;  // keys that came with the answers at start
  PauseHold pause_;
  // What went wrong with a screenshot, said once the terminal is given back (written now,
  // it would land in the picture).
  std::string screenshot_errors_;
  std::uint64_t polls_between_attention_ = 1;
  Clock::time_point last_attention_at_{};
};

bool TerminalHost::CanShowPicture(std::string& why) {
  if (session_.entered()) return true;
  if (!StandardStreamsAreTerminal()) {
    why = "standard input and standard output are not both a terminal";
    return false;
  }
  const std::string term = environment_("TERM").value_or("");
  if (term.empty() || term == "dumb") {
    why = term.empty() ? "the terminal's kind is not known (TERM is not set)"
                       : "the terminal (TERM=dumb) cannot place its cursor";
    return false;
  }
  const char* name = ttyname(STDOUT_FILENO);
  output_ = name != nullptr ? open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (output_ < 0) {
    why = std::string("the terminal cannot be opened: ") + std::strerror(errno);
    return false;
  }
  if (!session_.Enter(kInput, output_, why)) {
    close(output_);
    output_ = -1;
    return false;
  }
  AskTerminal();
  depth_ = ChooseColorDepth(environment_, KnownToHave256Colors(environment_));
  Refit();
  return true;
}

void TerminalHost::AskTerminal() {
  session_.WriteAll(kTerminalQuestions);
  std::string answered;
  TerminalAnswers answers;
  const auto until = Clock::now() + kAnswerWait;
  for (auto now = Clock::now(); now < until && !answers.complete; now = Clock::now()) {
    pollfd in{kInput, POLLIN, 0};
    const auto wait = std::chrono::ceil<milliseconds>(until - now).count();
    if (poll(&in, 1, static_cast<int>(wait)) <= 0) continue;
    char bytes[256];
    const ssize_t got = read(kInput, bytes, sizeof bytes);
    if (got > 0) answered.append(bytes, static_cast<std::size_t>(got));
    answers = ReadAnswers(answered);
  }
  answers = ReadAnswers(answered);
  typed_early_ = answers.other;
  synchronized_ = answers.synchronized;
  if (!InsideMultiplexer(environment_)) {
    if (answers.kitty) {
      pixels_ = PixelProtocol::kKitty;
    } else if (answers.sixel) {
      pixels_ = PixelProtocol::kSixel;
    }
  }
}

void TerminalHost::Refit() {
  winsize size{};
  int pixel_width = 0;
  int pixel_height = 0;
  if (ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
    pixel_width = size.ws_xpixel;
    pixel_height = size.ws_ypixel;
  }
  layout_ = FitBlocks(columns_, rows_);
  // Pixel graphics where the whole picture fits, pixel for pixel; half blocks otherwise.
  // Kitty scales the image itself, at no cost; a sixel image scaled is sent at its size,
  // which over SSH its budget does not allow.
  const int most_scale = pixels_ == PixelProtocol::kSixel && budget_ ? 1 : kMostPixelScale;
  const std::optional<PixelPlacement> placement =
      FitPixels(columns_, rows_, pixel_width, pixel_height, most_scale);
  if (pixels_ && placement) {
    pixel_picture_ = std::make_unique<PixelPicture>(*pixels_, palette_, *placement);
    layout_.left = placement->left;
    layout_.top = placement->top;
  } else {
    pixel_picture_.reset();
  }
  cells_ = std::make_unique<CellPicture>(layout_, symbols_);
  writer_ = std::make_unique<CellWriter>(depth_, palette_, symbols_);
  writer_->Resize(columns_, rows_);
  rows_owed_.assign(static_cast<std::size_t>(layout_.rows), true);
  next_row_ = 0;
  redraw_all_ = true;
}

void TerminalHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  store_ = &store;
  palette_ = palette;
  Refit();
}

void TerminalHost::GiveBackDisplay() {
  if (!session_.entered()) return;
  // The frame under way is finished if the terminal takes it soon; the session's leaving
  // ends whatever is left open otherwise.
  const auto until = Clock::now() + kLastFrameWait;
  while (!WritePending() && Clock::now() < until) {
    pollfd out{output_, POLLOUT, 0};
    poll(&out, 1, 10);
  }
  if (pixel_picture_) session_.WriteAll(pixel_picture_->Removal());
  ReadOutPaste();
  session_.Leave();
  close(output_);
  output_ = -1;
  if (!screenshot_errors_.empty()) process_.WriteError(screenshot_errors_);
  screenshot_errors_.clear();
}

void TerminalHost::ReadOutPaste() {
  // A paste still coming in is read to its end (or its pause), so that no part of it reaches
  // the shell; what has come of it is in the input already, or waiting to be read. The rest
  // of the input is discarded as the terminal is given back.
  const auto until = Clock::now() + kLongestPasteReadOut;
  for (;;) {
    char bytes[4096];
    const ssize_t got = read(kInput, bytes, sizeof bytes);
    const Clock::time_point now = Clock::now();
    if (now >= until) return;
    if (got > 0) {
      input_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), now);
      while (input_.Next(now)) {
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (!input_.InPaste()) return;
    pollfd in{kInput, POLLIN, 0};
    const auto wait = std::chrono::ceil<milliseconds>(TerminalInput::kPasteWait).count();
    if (poll(&in, 1, static_cast<int>(wait)) <= 0) return;
  }
}

void TerminalHost::Attend(Keyboard& keyboard) {
  const Clock::time_point now = Clock::now();
  ScheduleAttention(keyboard, now);
  LookAtSignals();
  if (!typed_early_.empty()) {
    input_.Feed(typed_early_, now);
    typed_early_.clear();
  }
  ReadKeys(keyboard, now);
  // Looked at after the keys, which may have raised SIGINT themselves (Ctrl+C twice).
  if (EndSignals::Raised()) keyboard.RequestEnd();
  DrawIfDue(now);
  if (pause_.held()) HoldWhilePaused(keyboard);
}

void TerminalHost::LookAtSignals() {
  if (TerminalSession::TakeSuspendRequest()) Suspend();
  if (TerminalSession::TakeContinued()) TakeBackTerminal();
  if (TerminalSession::TakeResized()) Refit();
}

void TerminalHost::DrawIfDue(Clock::time_point now) {
  const bool still = std::exchange(at_key_wait_, false);
  if (store_ == nullptr || !WritePending() || now < next_frame_at_ || !Drained() ||
      !PictureChanged()) {
    return;
  }
  std::size_t allowance = std::numeric_limits<std::size_t>::max();
  if (budget_ && !still) {
    allowance = budget_->Available(now);
    if (allowance == 0) return;
  }
  DrawFrame(now, allowance);
  if (budget_) budget_->Spend(frame_.size());
}

void TerminalHost::HoldWhilePaused(Keyboard& keyboard) {
  // The program's thread is this one: it waits here, reading the keys itself, until one
  // ends the hold. The picture stays shown (drawn anew after a resize or a suspend).
  while (pause_.held()) {
    if (EndSignals::Raised()) {
      pause_.Release();
      keyboard.RequestEnd();
      break;
    }
    IdleUntilInput(keyboard);
    const Clock::time_point now = Clock::now();
    LookAtSignals();
    ReadKeys(keyboard, now);
    DrawIfDue(now);
  }
  if (EndSignals::Raised()) keyboard.RequestEnd();
}

void TerminalHost::ScheduleAttention(Keyboard& keyboard, Clock::time_point now) {
  // The spacing doubles while attention comes too often and halves while it comes too
  // seldom, so it follows the loop's speed without reading the clock in the loop.
  const auto since = now - last_attention_at_;
  if (since < kAttentionPeriod / 2) {
    polls_between_attention_ = std::min(polls_between_attention_ * 2, kMostPollsBetweenAttention);
  } else if (since > kAttentionPeriod * 2) {
    polls_between_attention_ = std::max<std::uint64_t>(polls_between_attention_ / 2, 1);
  }
  last_attention_at_ = now;
  keyboard.SetAttentionAt(keyboard.polls() + polls_between_attention_);
}

void TerminalHost::IdleUntilInput(Keyboard& keyboard) {
  const Clock::time_point now = Clock::now();
  milliseconds wait = kLongestIdle;
  pollfd watched[2] = {{kInput, POLLIN, 0}, {output_, 0, 0}};
  at_key_wait_ = true;
  if (frame_written_ < frame_.size()) {
    watched[1].events = POLLOUT;
  } else if (store_ != nullptr && PictureChanged()) {
    // A frame is owed: at its time, or soon when the terminal has not read the last yet.
    wait = std::min(
        wait, Drained() ? std::chrono::ceil<milliseconds>(next_frame_at_ - now) : milliseconds(5));
  }
  if (const auto deadline = input_.Deadline()) {
    wait = std::min(wait, std::chrono::ceil<milliseconds>(*deadline - now));
  }
  poll(watched, 2, static_cast<int>(std::max<milliseconds::rep>(wait.count(), 0)));
  keyboard.CallAttention();
}

void TerminalHost::ReadKeys(Keyboard& keyboard, Clock::time_point now) {
  char bytes[256];
  for (int reads = 0; reads < 16; ++reads) {
    const ssize_t got = read(kInput, bytes, sizeof bytes);
    if (got > 0) {
      input_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), now);
      if (static_cast<std::size_t>(got) < sizeof bytes) break;
    } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      break;
    } else {
      // Nothing waiting (raw mode reads return at once), or an error: the terminal is gone
      // (its hang-up also ends the run through the end signals).
      if (got < 0) keyboard.RequestEnd();
      break;
    }
  }
  while (const std::optional<TerminalEvent> event = input_.Next(now)) Act(keyboard, *event);
}

void TerminalHost::Act(Keyboard& keyboard, const TerminalEvent& event) {
  if (unattended_) {
    keyboard.RequestEnd();
    return;
  }
  switch (event.kind) {
    case TerminalEvent::Kind::kSuspend:
      Suspend();
      return;
    case TerminalEvent::Kind::kPress:
      break;
  }
  const KeyPressReader::Action action =
      presses_.Press(event.position, event.typed, event.modifiers, false);
  using Kind = KeyPressReader::Action::Kind;
  if (action.kind == Kind::kBreak && keyboard.break_requested()) {
    EndAsInterrupted(keyboard);
    return;
  }
  // The hold for Pause begins once this attention point has done its work (Attend).
  if (ActOnPress(action, keyboard, pause_, pace_)) return;
  switch (action.kind) {
    case Kind::kScreenshot:
      SaveScreenshotNow();
      break;
    case Kind::kFullScreen:
      // A terminal's size is its own: there is no full screen to switch to.
    case Kind::kRecord:
      // Recordings start and stop only in a window; here --record records the whole run.
    default:
      break;
  }
}

void TerminalHost::EndAsInterrupted(Keyboard& keyboard) {
  // Ctrl+C again before the program has acted on the first: the terminal's way out at once.
  // The run ends as SIGINT ends it (in raw mode the terminal sends none itself); where the
  // signal is ignored, as under nohup, it ends all the same.
  std::raise(SIGINT);
  keyboard.RequestEnd();
}

void TerminalHost::SaveScreenshotNow() {
  // At an attention point the picture is whole: it is saved as it stands.
  if (store_ == nullptr) return;
  std::string error;
  std::error_code ignored;
  if (!SaveScreenshot(std::filesystem::current_path(ignored), *store_, palette_, error)) {
    screenshot_errors_ += "morvane: screenshot: " + error + "\n";
  }
}

void TerminalHost::Suspend() {
  session_.Suspend();
  TerminalSession::TakeContinued();
  Refit();
}

void TerminalHost::TakeBackTerminal() {
  // Continued after a stop that was not our own: the shell may have had the terminal.
  std::string ignored;
  session_.Leave();
  session_.Enter(kInput, output_, ignored);
  Refit();
}

bool TerminalHost::PictureChanged() const {
  return redraw_all_ || std::find(rows_owed_.begin(), rows_owed_.end(), true) != rows_owed_.end() ||
         std::memcmp(shown_->pixels.data(), store_->pixels.data(), shown_->pixels.size()) != 0;
}

void TerminalHost::DrawFrame(Clock::time_point now, std::size_t allowance) {
  frame_.clear();
  frame_written_ = 0;
  if (synchronized_) frame_ += "\x1b[?2026h";
  if (redraw_all_) {
    writer_->Clear(frame_);
    // The picture stands on black, whatever colour the terminal's own background is.
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        const bool in_picture = !pixel_picture_ && row >= layout_.top &&
                                row < layout_.top + layout_.rows && column >= layout_.left &&
                                column < layout_.left + layout_.columns;
        if (!in_picture) writer_->Put(column, row, {0, 0}, frame_);
      }
    }
  }
  if (pixel_picture_) {
    frame_ +=
        "\x1b[" + std::to_string(layout_.top + 1) + ';' + std::to_string(layout_.left + 1) + 'H';
    pixel_picture_->Append(*store_, frame_);
    std::memcpy(shown_->pixels.data(), store_->pixels.data(), shown_->pixels.size());
    std::fill(rows_owed_.begin(), rows_owed_.end(), false);
  } else {
    AppendCells(frame_, allowance);
  }
  if (synchronized_) frame_ += "\x1b[?2026l";
  redraw_all_ = false;
  // A whole image takes milliseconds to make on the program's thread (a sixel image scaled,
  // kitty's PNG): frames are spaced so that making them takes a twentieth of the time at most.
  const Clock::duration made_in = Clock::now() - now;
  next_frame_at_ = now + std::max<Clock::duration>(frame_interval_, kMostFrameShare * made_in);
  WritePending();
}

void TerminalHost::AppendCells(std::string& out, std::size_t allowance) {
  cells_->Update(*store_, redraw_all_ ? nullptr : shown_.get());
  for (int row = 0; row < layout_.rows; ++row) {
    if (cells_->RowChanged(row)) rows_owed_[static_cast<std::size_t>(row)] = true;
  }
  // The rows owed, in turn, while the allowance lasts (at least one); the writer leaves out
  // the cells of a row that are still the same. A row written is shown as the picture now
  // has it; the rest stay owed, and as they were shown.
  const int band_height = 2 * layout_.block;
  const int first = next_row_;
  for (int i = 0; i < layout_.rows && (i == 0 || out.size() < allowance); ++i) {
    const int row = (first + i) % layout_.rows;
    if (!rows_owed_[static_cast<std::size_t>(row)]) continue;
    rows_owed_[static_cast<std::size_t>(row)] = false;
    next_row_ = (row + 1) % layout_.rows;
    const int y = row * band_height;
    const int height = std::min(band_height, PixelStore::kHeight - y);
    if (height > 0) {
      const std::size_t offset = static_cast<std::size_t>(y) * PixelStore::kWidth;
      std::memcpy(shown_->pixels.data() + offset, store_->pixels.data() + offset,
                  static_cast<std::size_t>(height) * PixelStore::kWidth);
    }
    for (int column = 0; column < layout_.columns; ++column) {
      const PictureCell cell = cells_->At(*store_, column, row);
      if (cell.character != 0) {
        writer_->PutCharacter(layout_.left + column, layout_.top + row, cell.character,
                              cell.colors.top, cell.colors.bottom, out);
      } else {
        writer_->Put(layout_.left + column, layout_.top + row, cell.colors, out);
      }
    }
  }
}

bool TerminalHost::WritePending() {
  while (frame_written_ < frame_.size()) {
    const ssize_t written =
        write(output_, frame_.data() + frame_written_, frame_.size() - frame_written_);
    if (written > 0) {
      frame_written_ += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      // Full (EAGAIN): the rest goes at a later attention point. Gone (EIO after a
      // hang-up): the frame is dropped, and the end signal ends the run.
      if (written < 0 && errno != EAGAIN) frame_written_ = frame_.size();
      return frame_written_ == frame_.size();
    }
  }
  return true;
}

bool TerminalHost::Drained() const {
  int queued = 0;
  return ioctl(output_, TIOCOUTQ, &queued) != 0 || queued == 0;
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const Environment& environment, LivePace& pace,
                                       Process& process, TerminalSymbols symbols, bool unattended) {
  return std::make_unique<TerminalHost>(environment, pace, process, symbols, unattended);
}

bool StandardStreamsAreTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

}  // namespace morvane
