# One warning set for all our own targets.
add_library(talvane_warnings INTERFACE)
target_compile_options(talvane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-multichar  # four-character message codes are part of the API
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(talvane_warnings INTERFACE -Wshadow=local)
else()
  target_compile_options(talvane_warnings INTERFACE -Wshadow-uncaptured-local
    -Wno-gnu-zero-variadic-macro-arguments)
endif()
if(TALVANE_WERROR)
  target_compile_options(talvane_warnings INTERFACE -Werror)
endif()
