#pragma once
// The one place that includes the coroutine header, so that a toolchain with only
// <experimental/coroutine> needs a change here alone.

#if __has_include(<coroutine>)
#include <coroutine>
namespace ml::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ml::coro
#else
#include <experimental/coroutine>
namespace ml::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ml::coro
#endif
