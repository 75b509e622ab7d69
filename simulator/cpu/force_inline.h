#pragma once
// The interpreters force every opcode's code, and the helpers it calls, into
// one dispatch function: that is where the simulator's speed comes from. Under
// the address and thread sanitizers that one function costs the compiler over
// a minute, and speed is not what those builds are for, so there the compiler
// chooses what to inline.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KIT_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KIT_SANITIZED_BUILD 1
#endif

#ifdef KIT_SANITIZED_BUILD
#define KIT_FORCE_INLINE
#else
#define KIT_FORCE_INLINE __attribute__((always_inline))
#endif
