# Which of our libraries each library may link: the kit graph. A library may use what its row
# lists and, through those, what they list; nothing else. Rows go from the bottom up and a row
# names only libraries above it in this file, so the graph has no cycle. After every target is
# defined, talvane_check_kit_graph() stops the configure on any link the table does not allow,
# in the libraries and in their tests.
#
# A new library of ours gets a row here (and a display one goes into the chooser's row).

set(TALVANE_KITS
  platform_kernel platform_storage talvane_resources platform_app platform_translation platform_media
  platform_render platform_display_common platform_interface platform_controls
  platform_display_headless platform_display_sdl platform_display_wayland platform_display
  platform
  talvane_test_main talvane_test_windows talvane_test_alerts talvane_test_headless)

set(TALVANE_KIT_USES_platform_kernel "")
set(TALVANE_KIT_USES_platform_storage platform_kernel)
set(TALVANE_KIT_USES_talvane_resources platform_storage)
set(TALVANE_KIT_USES_platform_app platform_kernel platform_storage)
set(TALVANE_KIT_USES_platform_translation platform_storage)
set(TALVANE_KIT_USES_platform_media platform_storage)
set(TALVANE_KIT_USES_platform_render platform_translation)
set(TALVANE_KIT_USES_platform_display_common platform_app platform_render)
set(TALVANE_KIT_USES_platform_interface
  platform_app platform_render platform_translation platform_display_common)
set(TALVANE_KIT_USES_platform_controls platform_interface)
set(TALVANE_KIT_USES_platform_display_headless platform_interface platform_display_common)
set(TALVANE_KIT_USES_platform_display_sdl platform_interface platform_display_common)
set(TALVANE_KIT_USES_platform_display_wayland platform_interface platform_display_common)
set(TALVANE_KIT_USES_platform_display
  platform_display_headless platform_display_sdl platform_display_wayland)
set(TALVANE_KIT_USES_platform
  platform_display platform_display_sdl platform_display_wayland platform_display_headless
  platform_controls
  platform_interface platform_display_common platform_render platform_media
  platform_translation platform_storage platform_app platform_kernel)
# The test kit: a main and files for every kit; windows on the headless screen; alerts.
set(TALVANE_KIT_USES_talvane_test_main platform_kernel)
set(TALVANE_KIT_USES_talvane_test_windows
  talvane_test_main platform_interface platform_display_headless)
set(TALVANE_KIT_USES_talvane_test_alerts talvane_test_windows platform_controls)
set(TALVANE_KIT_USES_talvane_test_headless platform_display_headless)

# What the tests of a kit may link besides the kit itself: only the test kit's parts and, from
# the storage kit up, the embedded resources. The
# interface and controls tests draw their windows on the headless screen, the one display
# they see; the game's tests are not limited.
set(TALVANE_KIT_TESTS_platform_kernel talvane_test_main)
set(TALVANE_KIT_TESTS_platform_storage talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_app talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_translation talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_media talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_render talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_display_common talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_interface talvane_test_windows talvane_test_headless
  talvane_resources)
set(TALVANE_KIT_TESTS_platform_controls talvane_test_alerts talvane_test_headless
  talvane_resources)
set(TALVANE_KIT_TESTS_platform_display_sdl talvane_test_main talvane_resources)
set(TALVANE_KIT_TESTS_platform_display_wayland talvane_test_main talvane_resources)

# Everything a library may reach: its row, and theirs.
function(talvane_kit_closure out)
  set(result)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending kit)
    if(kit IN_LIST result)
      continue()
    endif()
    list(APPEND result ${kit})
    list(APPEND pending ${TALVANE_KIT_USES_${kit}})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Our libraries that the target links directly, generator expressions unwrapped.
function(_talvane_linked_kits target out)
  get_target_property(type ${target} TYPE)
  set(items)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
  if(usage)
    list(APPEND items ${usage})
  endif()
  set(kits)
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,]+,(.+)>$" "\\1" item "${item}")
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
    if(item IN_LIST TALVANE_KITS)
      list(APPEND kits ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES kits)
  set(${out} ${kits} PARENT_SCOPE)
endfunction()

function(_talvane_refuse_links target allowed what)
  _talvane_linked_kits(${target} linked)
  foreach(kit IN LISTS linked)
    if(NOT kit IN_LIST allowed)
      message(FATAL_ERROR "${target} links ${kit}, which ${what} may not use "
        "(the kit graph is in cmake/KitGraph.cmake)")
    endif()
  endforeach()
endfunction()

# The tests of a kit, for the check; talvane_add_tests records them.
function(talvane_kit_test target kit)
  set_property(GLOBAL APPEND PROPERTY talvane_kit_tests "${target}|${kit}")
endfunction()

function(talvane_check_kit_graph)
  set(below)
  foreach(kit IN LISTS TALVANE_KITS)
    foreach(used IN LISTS TALVANE_KIT_USES_${kit})
      if(NOT used IN_LIST below)
        message(FATAL_ERROR "cmake/KitGraph.cmake: ${kit} uses ${used}, which is not below it")
      endif()
    endforeach()
    list(APPEND below ${kit})
    if(TARGET ${kit})
      _talvane_refuse_links(${kit} "${TALVANE_KIT_USES_${kit}}" "it")
    endif()
  endforeach()
  get_property(tests GLOBAL PROPERTY talvane_kit_tests)
  foreach(entry IN LISTS tests)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 kit)
    if(NOT DEFINED TALVANE_KIT_TESTS_${kit})
      message(FATAL_ERROR "cmake/KitGraph.cmake: no row says what the tests of ${kit} may link")
    endif()
    talvane_kit_closure(allowed ${kit} ${TALVANE_KIT_TESTS_${kit}})
    _talvane_refuse_links(${target} "${allowed}" "a test of ${kit}")
  endforeach()
endfunction()
