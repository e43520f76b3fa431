#pragma once

// TESSARO_ADDRESS_SANITIZER is defined in builds with AddressSanitizer (GCC and clang), whose
// tests skip or shorten what the sanitizer makes too slow or cannot run.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_ADDRESS_SANITIZER 1
#endif
#endif
