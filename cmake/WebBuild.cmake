# The web build: the same sources compiled with emscripten, linked against the libraries
# scripts/web-deps.sh built (SDL2 and friends, fmt, pugixml, nlohmann-json). `make web`
# passes their folder as ML_WEB_DEPS.

if(NOT ML_WEB_DEPS OR NOT EXISTS "${ML_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ML_WEB_DEPS (${ML_WEB_DEPS}) is not a finished scripts/web-deps.sh "
    "folder: build the web version with `make web`")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ML_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${ML_WEB_DEPS})

# No threads: a page with threads needs shared memory, which browsers give only to a page
# served with cross-origin isolation headers. Without them any static host serves it; the
# services' workers run as main-loop work here (platform/services/ServiceWork.h).
# Its libc++ has coroutines only as <experimental/coroutine> (platform/Coroutine.h picks it),
# which clang 14 warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The level parser and the save codec report bad files by exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The SDL libraries by path: a -lSDL2_mixer style flag makes emcc reach for its own
# download-only ports. One target under the name the desktop build's pkg-config gives.
set(_web_lib ${ML_WEB_DEPS}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ML_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${_web_lib}/libSDL2_mixer.a ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libfreetype.a
  ${_web_lib}/libSDL2_image.a ${_web_lib}/libSDL2.a)

set(ML_WEB_OUTPUT_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page is put together")

# ml_web_page(target): the game's executable as the page's script and module, with the
# assets packed beside it and the page itself copied in.
function(ml_web_page target)
  # SDL's audio needs these two of emscripten's library functions. Their names begin with a
  # dollar sign, which no shell or build file passes through unharmed; a file does.
  set(_funcs ${CMAKE_BINARY_DIR}/web-library-functions.json)
  file(WRITE ${_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ML_WEB_OUTPUT_DIR})
  target_link_options(${target} PRIVATE
    -lGL -lidbfs.js
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=134217728"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s MIN_WEBGL_VERSION=1"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_funcs}"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"addRunDependency\",\"removeRunDependency\",\"FS\",\"ccall\",\"HEAPF32\"]"
    "SHELL:--preload-file ${ML_ASSET_DIR}@/assets")
  set(_web ${CMAKE_SOURCE_DIR}/web)
  set(_page_files ${_web}/index.html ${_web}/shell.js ${_web}/manifest.webmanifest
    ${_web}/icon.svg ${_web}/icon-192.png ${_web}/icon-512.png)
  # The assets are packed at link time, so a changed asset links again.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_page_files} ${_assets}
    ${_web}/sw.js ${CMAKE_SOURCE_DIR}/scripts/web-pack.mjs)
  # The service worker and the compressed copies of the files (scripts/web-pack.mjs).
  find_program(ML_NODE node REQUIRED)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page_files} ${ML_WEB_OUTPUT_DIR}
    COMMAND ${ML_NODE} ${CMAKE_SOURCE_DIR}/scripts/web-pack.mjs ${ML_WEB_OUTPUT_DIR} ${_web}/sw.js
    COMMENT "Putting the page together in ${ML_WEB_OUTPUT_DIR}")
endfunction()
