// SPDX-License-Identifier: GPL-2.0-or-later
// Included before every source of the page's build: what the web toolchain's C++ library
// (libc++ 13) lacks of C++20 and the program uses, made from the compiler's own builtins.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
