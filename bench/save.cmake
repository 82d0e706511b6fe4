# Save and load against BinaryFormatter (the peer is timed in the same run when Mono built it).
ml_add_bench(bench_save SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/save_bench.cpp LIBS ml_savefile fmt::fmt)
target_compile_definitions(bench_save PRIVATE ML_NRBF_PEER_EXE="${ML_NRBF_PEER_EXE}" ML_MONO_EXE="${ML_MONO_EXE}")
add_dependencies(bench_save nrbf_peer)
# The mid-game record is the tests' own.
target_include_directories(bench_save PRIVATE ${CMAKE_SOURCE_DIR}/tests)
