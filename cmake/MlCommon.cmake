# Shared settings for the project's own targets.

# ml_strict(target): warnings on for our own code, and errors with ML_WERROR (the dev, web and
# fuzz presets, and CI's release build; a player's release build is not stopped by a warning
# a newer compiler brings).
function(ml_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(ML_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The fuzz build: every library with the fuzzer's coverage and the sanitizers, so a fuzzer that
# links one explores it (fuzz/CMakeLists.txt).
if(ML_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ML_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where the game looks for its assets when run from the build tree.
set(ML_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
