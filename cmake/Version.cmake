# The game's version has one home: the application version resource in
# resources/resources.list, which the about window shows. Everything else takes it from there:
#   TALVANE_VERSION          major.middle.minor, the project's version
#   TALVANE_RELEASE_VERSION  with the stage of a pre-release after a tilde (1.0.0~beta2), so
#                            it sorts before the final release; the metainfo's and the
#                            Debian package's version
# Included before project(), and run with `cmake -P` by the check of debian/changelog.

function(talvane_read_version manifest)
  file(STRINGS "${manifest}" lines REGEX "^'APPV'")
  list(LENGTH lines count)
  if(NOT count EQUAL 1
      OR NOT lines MATCHES "version[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)")
    message(FATAL_ERROR "${manifest}: needs exactly one 'APPV' version line")
  endif()
  set(version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
  set(variety ${CMAKE_MATCH_4})
  set(internal ${CMAKE_MATCH_5})
  # The variety: development, alpha, beta, gamma, golden master, final.
  set(stages dev alpha beta gamma rc)
  if(variety LESS 5)
    list(GET stages ${variety} stage)
    set(release "${version}~${stage}${internal}")
  else()
    set(release "${version}")
  endif()
  set(TALVANE_VERSION "${version}" PARENT_SCOPE)
  set(TALVANE_RELEASE_VERSION "${release}" PARENT_SCOPE)
endfunction()

# cmake -DCHANGELOG=<debian/changelog> -P Version.cmake: fails unless the package's newest
# entry has this version.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED CHANGELOG)
  talvane_read_version("${CMAKE_CURRENT_LIST_DIR}/../resources/resources.list")
  file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
  if(NOT first MATCHES "^talvane \\(([^)]+)\\) ")
    message(FATAL_ERROR "${CHANGELOG}: the first line names no version of talvane")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL TALVANE_RELEASE_VERSION)
    message(FATAL_ERROR "${CHANGELOG} is at ${CMAKE_MATCH_1}, the game at ${TALVANE_RELEASE_VERSION}")
  endif()
  message(STATUS "debian/changelog is at ${TALVANE_RELEASE_VERSION}")
endif()
