# The shipped theme folders sit in a folder "themes" beside the executable, where the
# game looks for them. At build time they are copied beside every executable of the
# build tree (the game, the tests, the benchmarks), so each can find the themes the
# same way. Their install rule is in Install.cmake.

if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/themes)
  message(FATAL_ERROR "${CMAKE_SOURCE_DIR}/themes is missing: the game would have no themes")
endif()

function(_talvane_collect_executables dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    _talvane_collect_executables(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Runs once the whole project is configured, so executables made after this file was
# included (tests, benchmarks) are covered too.
function(_talvane_copy_themes_beside_executables)
  # Runs in the top directory's scope: only names defined everywhere are used here.
  set(source ${CMAKE_SOURCE_DIR}/themes)
  _talvane_collect_executables(${CMAKE_SOURCE_DIR} executables)
  file(GLOB_RECURSE theme_files CONFIGURE_DEPENDS ${source}/*)

  set(dirs "")
  foreach(target ${executables})
    get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT dir)
      get_target_property(dir ${target} BINARY_DIR)
    endif()
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)

  set(stamps "")
  foreach(dir ${dirs})
    set(stamp ${dir}/themes.stamp)
    # Replaced whole, so themes removed from the source tree do not linger.
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/themes
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${dir}/themes
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${theme_files}
      COMMENT "Copying the themes to ${dir}/themes"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()

  add_custom_target(talvane_themes ALL DEPENDS ${stamps})
  foreach(target ${executables})
    add_dependencies(${target} talvane_themes)
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _talvane_copy_themes_beside_executables)
