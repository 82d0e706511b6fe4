# The album: opening it with every level drawn, and a frame of a drawing's replay.
ml_add_bench(bench_album SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/album_bench.cpp LIBS ml_boot ml_scenes ml_platform_sdl)
add_dependencies(bench_album ml_assets)
