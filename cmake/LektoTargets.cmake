# Shared settings for every Lekto library and executable.
function(lekto_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
