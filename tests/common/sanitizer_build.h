// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zeltest {

// Built with AddressSanitizer, whose shadow memory needs more address space
// than a memory limit for a test leaves.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitizerBuild = true;
#else
inline constexpr bool addressSanitizerBuild = false;
#endif
#else
inline constexpr bool addressSanitizerBuild = false;
#endif

}  // namespace zeltest
