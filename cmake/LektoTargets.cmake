# Shared settings for every Lekto library and executable.
function(lekto_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  lekto_refresh_automoc(${target})
endfunction()

# Sources are globbed; with Ninja, AUTOMOC reruns only when a header it already knows changes,
# so a new Q_OBJECT header found by a glob would go without moc. Dropping the timestamp at
# configure time makes it look at the current header list again.
function(lekto_refresh_automoc target)
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
endfunction()
