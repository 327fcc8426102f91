# Checks every include of the source tree against the layer order: the engine includes no game,
# tool or app code, the tools no app code, and a game folder includes only itself and the folders
# before it in LAYERS.
# The include roots stop such includes in the files a layer compiles; this also covers headers
# that only higher layers include. Run as
#   cmake -DSOURCE_DIR=<tree> -DLAYERS=common,progress,... -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" layers "${LAYERS}")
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

set(visible "")
foreach(layer ${layers})
  list(APPEND visible ${layer})
  string(REPLACE ";" "|" alternatives "${visible}")
  file(GLOB_RECURSE layer_files ${SOURCE_DIR}/game/${layer}/*.h ${SOURCE_DIR}/game/${layer}/*.cpp)
  foreach(file ${layer_files})
    check_file(${file} "^(engine/|game/(${alternatives})/)" "game/${layer} may include the engine and game/{${alternatives}}")
  endforeach()
endforeach()

file(GLOB game_folders LIST_DIRECTORIES true ${SOURCE_DIR}/game/*)
foreach(folder ${game_folders})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT name IN_LIST layers)
    set(failures "${failures}\n  game/${name} has no place in the layer order")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layer order:${failures}")
endif()
list(LENGTH engine_files engine_count)
message(STATUS "Includes follow the layer order (engine: ${engine_count} files; game layers: ${LAYERS})")
