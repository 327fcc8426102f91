# The game's folders are layers, bottom first. Each folder is its own library that links the one
# below it, and each sees only its own headers and those of the folders below: its include root
# (${CMAKE_BINARY_DIR}/include-roots/<folder>) holds links to exactly those folders, and the
# engine's root holds only engine/. An include of a higher folder therefore fails to compile
# ("No such file or directory"). A folder that does not exist yet gets an empty library, and its
# link is made already, so the folder works at its place as soon as it appears.
set(BURROWFIG_GAME_LAYERS common progress screens audio services device world puzzle assets flow)

# A folder outside the order would be compiled into no library.
file(GLOB game_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*)
foreach(folder ${game_folders})
  get_filename_component(folder_name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT folder_name IN_LIST BURROWFIG_GAME_LAYERS)
    message(FATAL_ERROR "game/${folder_name} has no place in BURROWFIG_GAME_LAYERS (cmake/GameLayers.cmake)")
  endif()
endforeach()

set(BURROWFIG_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# An include root named `name` with a link to each of `folders` (paths below the source tree).
function(burrowfig_include_root name)
  set(root ${BURROWFIG_INCLUDE_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

burrowfig_include_root(engine engine)
target_include_directories(burrowfig_engine PUBLIC ${BURROWFIG_INCLUDE_ROOTS}/engine)

set(visible "")
set(below burrowfig_engine)
foreach(layer ${BURROWFIG_GAME_LAYERS})
  list(APPEND visible game/${layer})
  burrowfig_include_root(${layer} ${visible})
  set(target burrowfig_game_${layer})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/${layer}/*.cpp)
  if(NOT srcs)
    file(WRITE ${CMAKE_BINARY_DIR}/${target}_empty.cpp "")
    set(srcs ${CMAKE_BINARY_DIR}/${target}_empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${BURROWFIG_INCLUDE_ROOTS}/${layer})
  target_compile_options(${target} PRIVATE ${BURROWFIG_WARNINGS})
  target_link_libraries(${target} PUBLIC ${below})
  set(below ${target})
endforeach()


# The whole game, for the tools, the app and the tests.
add_library(burrowfig_game INTERFACE)
target_link_libraries(burrowfig_game INTERFACE ${below})

# Also checks the headers that no file of their own layer compiles.
string(REPLACE ";" "," layer_list "${BURROWFIG_GAME_LAYERS}")
add_test(NAME layer_includes COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYERS=${layer_list}
  -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
