ml_add_bench(bench_engine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_bench.cpp LIBS ml_platform_sdl)
