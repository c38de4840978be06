// SPDX-License-Identifier: GPL-2.0-or-later
// What AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer and ThreadSanitizer are told
// when a program of a sanitizer build starts (the build adds this file to each program; the
// variables ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS still come on top).
//
// Two leaks belong to system libraries that the window host starts, not to this program, and
// are not reported:
// - libdbus keeps buffers until dbus_shutdown(), which SDL never calls, since it cannot know
//   whether anything else in the process still uses the bus;
// - Mesa's GLX driver, loaded where SDL starts an OpenGL renderer, keeps a buffer it
//   allocates once. Its stack reaches that library only through a driver unloaded again
//   before the report, without frame pointers, so allocations are traced by the full
//   unwinder (slower, but this program allocates almost nothing once it runs).

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ASAN 1
#endif

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MORVANE_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define MORVANE_TSAN 1
#endif

#ifdef MORVANE_TSAN

extern "C" {

// The first report of a race ends the program with a failure, as with the other sanitizers.
__attribute__((visibility("default"), used)) const char* __tsan_default_options() {
  return "halt_on_error=1:second_deadlock_stack=1";
}

}  // extern "C"

#endif

#ifdef MORVANE_ASAN

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1:strict_init_order=1:fast_unwind_on_malloc=0";
}

// A suppressed leak is not worth a word on standard error, which the tests read.
__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

}  // extern "C"

#endif
