# Shared settings for the project's own targets.

# ml_strict(target): warnings on and treated as errors for our own code.
function(ml_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
endfunction()

if(ML_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where the game looks for its assets when run from the build tree.
set(ML_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
