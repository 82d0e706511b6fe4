# Bare SDL2 programs that open the game's window and do nothing else: the yardsticks for the
# cold start (bare_window: present once and quit) and for idle frames (bare_loop, and
# copy_loop: a whole-window picture copied each frame, the least a new frame costs).
foreach(peer bare_window bare_loop copy_loop)
  add_executable(${peer} ${CMAKE_CURRENT_SOURCE_DIR}/peers/${peer}.cpp)
  ml_strict(${peer})
  target_link_libraries(${peer} PRIVATE PkgConfig::SDL2)
  set_target_properties(${peer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
