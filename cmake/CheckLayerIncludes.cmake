# Checks every include of the source tree against the layers: the engine includes no game, tool or
# app code, the tools no app code, and a game folder includes only itself and the folders below it
# in the layer graph (GameLayerGraph.cmake).
# The include roots stop such includes in the files a layer compiles; this also covers headers
# that only higher layers include. Run as
#   cmake -DSOURCE_DIR=<tree> -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/GameLayerGraph.cmake)
set(layers ${BURROWFIG_GAME_LAYERS})
set(failures "")

function(check_file file allowed_regex what)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(included MATCHES "^(engine|game|tools|app)/" AND NOT included MATCHES "${allowed_regex}")
      string(APPEND failures "\n  ${rel} includes ${included}: ${what}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE engine_files ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp)
foreach(file ${engine_files})
  check_file(${file} "^engine/" "the engine includes only engine headers")
endforeach()

file(GLOB_RECURSE tool_files ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
foreach(file ${tool_files})
  check_file(${file} "^(engine|game|tools)/" "the tools include no app code")
endforeach()

foreach(layer ${layers})
  string(REPLACE ";" "|" alternatives "${BURROWFIG_LAYER_SEES_${layer}}")
  file(GLOB_RECURSE layer_files ${SOURCE_DIR}/game/${layer}/*.h ${SOURCE_DIR}/game/${layer}/*.cpp)
  foreach(file ${layer_files})
    check_file(${file} "^(engine/|game/(${alternatives})/)" "game/${layer} may include the engine and game/{${alternatives}}")
  endforeach()
endforeach()

file(GLOB game_folders LIST_DIRECTORIES true ${SOURCE_DIR}/game/*)
foreach(folder ${game_folders})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT name IN_LIST layers)
    set(failures "${failures}\n  game/${name} has no place in the layer graph")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layer graph:${failures}")
endif()
list(LENGTH engine_files engine_count)
string(REPLACE ";" ", " layer_text "${layers}")
message(STATUS "Includes follow the layer graph (engine: ${engine_count} files; game layers: ${layer_text})")
