add_executable(bare_window ${CMAKE_CURRENT_SOURCE_DIR}/coldstart/bare_window.cpp)
ml_strict(bare_window)
target_link_libraries(bare_window PRIVATE PkgConfig::SDL2)
set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
