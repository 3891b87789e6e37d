# Sanitizers apply to everything built here; warnings-as-errors only to project targets.
if(QLIX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(QLIX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT QLIX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QLIX_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Adds the project's warning flags to a target.
function(qlix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
