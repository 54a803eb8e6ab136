# One warning set for all our own targets.
add_library(talvane_warnings INTERFACE)
target_compile_options(talvane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-multichar)  # four-character message codes are part of the API
if(TALVANE_WERROR)
  target_compile_options(talvane_warnings INTERFACE -Werror)
endif()
