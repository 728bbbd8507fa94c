#pragma once
// The coroutine library under one name: C++20's <coroutine> where the standard library has it,
// else the Coroutines TS header that older libc++ (the browser toolchain's) still ships, whose
// types are the same under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sl::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace sl::co
#else
#include <experimental/coroutine>
namespace sl::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace sl::co
#endif
