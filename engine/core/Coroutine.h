#pragma once
// The one place that knows where the coroutine support lives: <coroutine> with C++20, or
// <experimental/coroutine> on the web toolchain's libc++.
#if __has_include(<coroutine>) && !defined(BURROWFIG_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
