# The game's folders are layers (cmake/GameLayerGraph.cmake says which sees which). Each folder is
# its own library that links the layers it stands on, and each sees only its own headers and those
# of the layers below it: its include root (${CMAKE_BINARY_DIR}/include-roots/<folder>) holds links
# to exactly those folders, and the engine's root holds only engine/. An include of a folder it may
# not see therefore fails to compile ("No such file or directory"). A folder that does not exist
# yet gets an empty library, and its link is made already, so the folder works at its place as
# soon as it appears.
include(${CMAKE_CURRENT_LIST_DIR}/GameLayerGraph.cmake)

# A folder outside the graph would be compiled into no library.
file(GLOB game_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*)
foreach(folder ${game_folders})
  get_filename_component(folder_name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT folder_name IN_LIST BURROWFIG_GAME_LAYERS)
    message(FATAL_ERROR "game/${folder_name} has no place in BURROWFIG_GAME_LAYERS (cmake/GameLayerGraph.cmake)")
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

set(layer_targets "")
foreach(layer ${BURROWFIG_GAME_LAYERS})
  list(TRANSFORM BURROWFIG_LAYER_SEES_${layer} PREPEND game/ OUTPUT_VARIABLE visible)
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
  set(below burrowfig_engine)
  foreach(on ${BURROWFIG_LAYER_ON_${layer}})
    list(APPEND below burrowfig_game_${on})
  endforeach()
  target_link_libraries(${target} PUBLIC ${below})
  list(APPEND layer_targets ${target})
endforeach()


# The whole game, for the tools, the app and the tests.
add_library(burrowfig_game INTERFACE)
target_link_libraries(burrowfig_game INTERFACE ${layer_targets})

# Also checks the headers that no file of their own layer compiles.
add_test(NAME layer_includes COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
  -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
