# The warnings of every tree (the host build, the DOS images, the fuzz
# targets): none is expected, so the test command makes them errors with
# -DTAVLIN_WERROR=ON. Off by default: another compiler may warn where gcc 12
# and clang 14 do not, and a user's build should not stop on it.
option(TAVLIN_WERROR "Stop the build on a compiler warning" OFF)
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
if(TAVLIN_WERROR)
  add_compile_options(-Werror)
endif()
