#pragma once
// Where a local service does its background work: on a worker thread of its own, or, in a
// build without threads (the web page, which then runs on any static host), as main-loop
// work: jobs that run at the start of a frame (Engine::Post), in the same order and at the
// same times a worker would run them.

namespace ml {

enum class ServiceWork { Thread, MainLoop };

#if defined(__EMSCRIPTEN__)
inline constexpr ServiceWork kDefaultServiceWork = ServiceWork::MainLoop;
#else
inline constexpr ServiceWork kDefaultServiceWork = ServiceWork::Thread;
#endif

}  // namespace ml
