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
}  // namespace kv

// Size and offset checks that hold on every 32-bit target (the shipped build).
#define KV_ASSERT_SIZE(type, bytes) \
    static_assert(!kv::k32BitTarget || sizeof(type) == (bytes), #type " size")
#define KV_ASSERT_OFFSET(type, field, bytes) \
    static_assert(!kv::k32BitTarget || offsetof(type, field) == (bytes), #type "." #field " offset")
