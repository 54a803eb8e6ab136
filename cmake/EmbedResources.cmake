# Embeds the files and values listed in resources/resources.list into the programs.
#
# Included from the top-level CMakeLists, this file defines talvane_embed_resources(<target>)
# and one object library holding the generated data, built once and linked into every
# program that asks for it. Run with `cmake -P`, the same file is the generator that turns
# the manifest into C++ (at build time, so a changed image rebuilds the data).
#
# Manifest lines: <'type'> <id> <name> <kind> <value...>, with kinds
#   file <path relative to resources/>
#   string <text>                      (stored with its terminating null byte)
#   uint32 <number>
#   version <major> <middle> <minor> <variety> <internal> "<short>" "<long>"
# Blank lines and lines starting with # are ignored.

cmake_minimum_required(VERSION 3.25)

# Parses the manifest into the lists RES_TYPES, RES_IDS, RES_NAMES, RES_KINDS, RES_VALUES
# (version values joined with |). Stops with an error on a malformed line or a missing file.
function(_talvane_parse_manifest manifest resourceDir)
  set(types)
  set(ids)
  set(names)
  set(kinds)
  set(values)
  set(seenIds)
  set(seenNames)
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "${manifest} is missing: the game would have no images")
  endif()
  file(STRINGS "${manifest}" lines ENCODING UTF-8)
  set(lineNumber 0)
  foreach(line IN LISTS lines)
    math(EXPR lineNumber "${lineNumber} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES ";")
      message(FATAL_ERROR "${manifest}:${lineNumber}: semicolons are not allowed in the manifest")
    endif()
    if(NOT line MATCHES "^'(....)'[ \t]+(-?[0-9]+)[ \t]+([^ \t\"\\\\]+)[ \t]+([a-z0-9]+)[ \t]+(.+)$")
      message(FATAL_ERROR "${manifest}:${lineNumber}: cannot read this resource line: ${line}")
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(id "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    set(kind "${CMAKE_MATCH_4}")
    set(value "${CMAKE_MATCH_5}")
    if(kind STREQUAL "file")
      if(NOT EXISTS "${resourceDir}/${value}" OR IS_DIRECTORY "${resourceDir}/${value}")
        message(FATAL_ERROR "${manifest}:${lineNumber}: resource file '${value}' is missing")
      endif()
    elseif(kind STREQUAL "string")
      if(value MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${manifest}:${lineNumber}: quotes and backslashes are not allowed")
      endif()
    elseif(kind STREQUAL "uint32")
      if(NOT value MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${manifest}:${lineNumber}: uint32 needs a decimal number")
      endif()
    elseif(kind STREQUAL "version")
      if(NOT value MATCHES "^([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+\"([^\"\\\\]*)\"[ \t]+\"([^\"\\\\]*)\"$")
        message(FATAL_ERROR "${manifest}:${lineNumber}: version needs five numbers and two quoted texts")
      endif()
      string(LENGTH "${CMAKE_MATCH_6}" shortLength)
      string(LENGTH "${CMAKE_MATCH_7}" longLength)
      if(shortLength GREATER 63 OR longLength GREATER 255)
        message(FATAL_ERROR "${manifest}:${lineNumber}: version text too long")
      endif()
      set(value "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}|${CMAKE_MATCH_4}|${CMAKE_MATCH_5}|${CMAKE_MATCH_6}|${CMAKE_MATCH_7}")
    else()
      message(FATAL_ERROR "${manifest}:${lineNumber}: unknown resource kind '${kind}'")
    endif()
    # Lookups return the first match, so a second resource with the same key would be dead.
    if("${type}|${id}" IN_LIST seenIds OR "${type}|${name}" IN_LIST seenNames)
      message(FATAL_ERROR "${manifest}:${lineNumber}: another '${type}' resource has this id or name")
    endif()
    list(APPEND seenIds "${type}|${id}")
    list(APPEND seenNames "${type}|${name}")
    list(APPEND types "${type}")
    list(APPEND ids "${id}")
    list(APPEND names "${name}")
    list(APPEND kinds "${kind}")
    list(APPEND values "${value}")
  endforeach()
  set(RES_TYPES "${types}" PARENT_SCOPE)
  set(RES_IDS "${ids}" PARENT_SCOPE)
  set(RES_NAMES "${names}" PARENT_SCOPE)
  set(RES_KINDS "${kinds}" PARENT_SCOPE)
  set(RES_VALUES "${values}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- Generator: -DMANIFEST=... -DRESOURCE_DIR=... -DOUTPUT=...
  _talvane_parse_manifest("${MANIFEST}" "${RESOURCE_DIR}")
  set(code "// Generated from resources/resources.list; do not edit.\n")
  string(APPEND code "#include <AppFileInfo.h>\n#include <EmbeddedResources.h>\n\n")
  string(APPEND code "namespace {\n\n")
  set(table "")
  list(LENGTH RES_TYPES count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(GET RES_TYPES ${i} type)
      list(GET RES_IDS ${i} id)
      list(GET RES_NAMES ${i} name)
      list(GET RES_KINDS ${i} kind)
      list(GET RES_VALUES ${i} value)
      string(HEX "${type}" typeHex)
      set(symbol "kResource${i}")
      if(kind STREQUAL "file")
        file(READ "${RESOURCE_DIR}/${value}" hex HEX)
        string(LENGTH "${hex}" hexLength)
        if(hexLength EQUAL 0)
          string(APPEND code "const unsigned char ${symbol}[1] = {0};\n")
          set(size 0)
        else()
          math(EXPR size "${hexLength} / 2")
          # 16 bytes a line, then every byte as 0x.., so the source stays readable.
          string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
          string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
          string(APPEND code "// ${value}\nconst unsigned char ${symbol}[] = {\n${hex}\n};\n\n")
        endif()
        string(APPEND table "\t{0x${typeHex}u, ${id}, \"${name}\", ${symbol}, ${size}},\n")
      elseif(kind STREQUAL "string")
        string(APPEND code "const char ${symbol}[] = \"${value}\";\n")
        string(APPEND table "\t{0x${typeHex}u, ${id}, \"${name}\", ${symbol}, sizeof(${symbol})},\n")
      elseif(kind STREQUAL "uint32")
        string(APPEND code "const uint32 ${symbol} = ${value}u;\n")
        string(APPEND table "\t{0x${typeHex}u, ${id}, \"${name}\", &${symbol}, sizeof(${symbol})},\n")
      elseif(kind STREQUAL "version")
        string(REPLACE "|" ";" parts "${value}")
        list(GET parts 0 major)
        list(GET parts 1 middle)
        list(GET parts 2 minor)
        list(GET parts 3 variety)
        list(GET parts 4 internal)
        list(GET parts 5 shortInfo)
        list(GET parts 6 longInfo)
        # The application's and the system's version, in that order.
        set(one "{${major}u, ${middle}u, ${minor}u, ${variety}u, ${internal}u, \"${shortInfo}\", \"${longInfo}\"}")
        string(APPEND code "const version_info ${symbol}[2] = {\n\t${one},\n\t${one}\n};\n")
        string(APPEND table "\t{0x${typeHex}u, ${id}, \"${name}\", ${symbol}, sizeof(${symbol})},\n")
      endif()
    endforeach()
  endif()
  if(count GREATER 0)
    string(APPEND code "\nconst BPrivate::EmbeddedResource kTable[] = {\n${table}};\n\n")
    # Registered before main(); the object is linked into the program whole, being an
    # object library's.
    string(APPEND code "[[maybe_unused]] const bool sRegistered\n")
    string(APPEND code "\t= (BPrivate::SetEmbeddedResources(kTable, ${count}), true);\n")
  endif()
  string(APPEND code "\n}\t// namespace\n")
  # Only touch the output when it changed, so unrelated edits do not relink everything.
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
  else()
    set(previous "")
  endif()
  if(NOT previous STREQUAL code)
    file(WRITE "${OUTPUT}" "${code}")
  endif()
  return()
endif()

# ---- Build side
get_filename_component(_talvane_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TALVANE_RESOURCE_DIR "${_talvane_root}/resources")
set(TALVANE_RESOURCE_MANIFEST "${TALVANE_RESOURCE_DIR}/resources.list")
set(_talvane_resource_source "${CMAKE_BINARY_DIR}/generated/EmbeddedResourceData.cpp")

# Check the manifest now (a missing file fails the configure) and learn what to depend on.
_talvane_parse_manifest("${TALVANE_RESOURCE_MANIFEST}" "${TALVANE_RESOURCE_DIR}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_FILE}" "${TALVANE_RESOURCE_MANIFEST}")
set(_talvane_resource_depends "${CMAKE_CURRENT_LIST_FILE}" "${TALVANE_RESOURCE_MANIFEST}")
list(LENGTH RES_KINDS _talvane_resource_count)
if(_talvane_resource_count GREATER 0)
  math(EXPR _last "${_talvane_resource_count} - 1")
  foreach(i RANGE ${_last})
    list(GET RES_KINDS ${i} kind)
    if(kind STREQUAL "file")
      list(GET RES_VALUES ${i} value)
      list(APPEND _talvane_resource_depends "${TALVANE_RESOURCE_DIR}/${value}")
    endif()
  endforeach()
endif()

add_custom_command(
  OUTPUT "${_talvane_resource_source}"
  COMMAND "${CMAKE_COMMAND}"
    "-DMANIFEST=${TALVANE_RESOURCE_MANIFEST}"
    "-DRESOURCE_DIR=${TALVANE_RESOURCE_DIR}"
    "-DOUTPUT=${_talvane_resource_source}"
    -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS ${_talvane_resource_depends}
  COMMENT "Embedding resources"
  VERBATIM)

add_library(talvane_resources OBJECT "${_talvane_resource_source}")
# The data registers itself with the storage kit, which every program that embeds it links.
target_link_libraries(talvane_resources PUBLIC platform_storage)

# Links the embedded resources into a program; they register themselves with the storage kit
# before main(), so a program that never calls this still links and simply has no resources.
function(talvane_embed_resources target)
  target_link_libraries(${target} PRIVATE talvane_resources)
endfunction()
