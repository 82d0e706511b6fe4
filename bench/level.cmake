# A level scene's every-frame cost while a long stroke is drawn: logic only, and drawn offscreen.
ml_add_bench(bench_level SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/level_bench.cpp LIBS ml_boot ml_scenes ml_platform_sdl)
add_dependencies(bench_level ml_assets)
