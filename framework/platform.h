// Calling convention, export marking and layout checks shared by every module.
#pragma once

#include <cstddef>
#include <cstdint>

// Every routine the host calls and every host operation the module calls uses
// stdcall on 32-bit Windows. The macro sits in every function-pointer type, so a
// callback declared without it does not convert to the type and fails to compile.
// The 32-bit x86 Linux build (preset `i386`, for counting the 32-bit code's
// instructions under an emulator) uses it too, so that its code is the
// shipped build's.
#if defined(_WIN32) && !defined(_WIN64)
#define KV_CALL __stdcall
#elif defined(__i386__)
#define KV_CALL __attribute__((stdcall))
#else
#define KV_CALL
#endif

#if defined(_WIN32)
#define KV_EXPORT __declspec(dllexport)
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif

namespace kv {
// Record layouts are exact where the host reads them: on 32-bit targets.
inline constexpr bool k32BitTarget = sizeof(void*) == 4;

// A value computed in SSE registers, returned to the host. A 32-bit callback
// returns its double on the x87 stack; left to itself the compiler makes a
// stack frame in every callback to move the value there. It moves through one
// static slot instead, with no frame. The host calls a module's callbacks on
// its one gauge thread, and nothing runs between the store and the load.
// Elsewhere the value stays in its register. A constant, or a value loaded
// from memory (a body marked kLoadedValue), the x87 stack loads directly.
[[gnu::always_inline]] inline double returned(double value) {
#if defined(__i386__)
    if (__builtin_constant_p(value)) return value;
    static double slot;
    slot = value;
    return *static_cast<volatile double*>(&slot);
#else
    return value;
#endif
}
}  // namespace kv

// Size and offset checks that hold on every 32-bit target (the shipped build).
#define KV_ASSERT_SIZE(type, bytes) \
    static_assert(!kv::k32BitTarget || sizeof(type) == (bytes), #type " size")
#define KV_ASSERT_OFFSET(type, field, bytes) \
    static_assert(!kv::k32BitTarget || offsetof(type, field) == (bytes), #type "." #field " offset")
