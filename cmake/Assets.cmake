# Generated art and sound. The generators are small programs of our own; their output goes to
# ${CMAKE_BINARY_DIR}/assets and is regenerated only when a generator is rebuilt.

set(BURROWFIG_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

find_package(ZLIB)

file(GLOB artgen_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(burrowfig_artgen ${artgen_srcs})
target_include_directories(burrowfig_artgen PRIVATE ${CMAKE_SOURCE_DIR})
# The generators run on every asset rebuild, so they are optimised even in Debug builds.
target_compile_options(burrowfig_artgen PRIVATE ${BURROWFIG_WARNINGS} -O2)
target_link_libraries(burrowfig_artgen PRIVATE nlohmann_json::nlohmann_json)
if(ZLIB_FOUND)
  target_link_libraries(burrowfig_artgen PRIVATE ZLIB::ZLIB)
  target_compile_definitions(burrowfig_artgen PRIVATE BURROWFIG_ARTGEN_HAS_ZLIB=1)
endif()

set(burrowfig_sprite_manifest ${BURROWFIG_GENERATED_ASSETS_DIR}/sprites/manifest.json)
add_custom_command(
  OUTPUT ${burrowfig_sprite_manifest}
  COMMAND burrowfig_artgen --out ${BURROWFIG_GENERATED_ASSETS_DIR}/sprites
  DEPENDS burrowfig_artgen
  COMMENT "Drawing sprites into ${BURROWFIG_GENERATED_ASSETS_DIR}/sprites"
  VERBATIM)

file(GLOB soundgen_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
add_executable(burrowfig_soundgen ${soundgen_srcs})
target_include_directories(burrowfig_soundgen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(burrowfig_soundgen PRIVATE ${BURROWFIG_WARNINGS} -O2)

set(burrowfig_sound_names BGM clickbutton win lose eatapple move_stone drop stone_drop thorn stop worm)
set(burrowfig_sound_files "")
foreach(name ${burrowfig_sound_names})
  list(APPEND burrowfig_sound_files ${BURROWFIG_GENERATED_ASSETS_DIR}/sounds/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${burrowfig_sound_files}
  COMMAND burrowfig_soundgen --out ${BURROWFIG_GENERATED_ASSETS_DIR}/sounds
  DEPENDS burrowfig_soundgen
  COMMENT "Synthesising sounds into ${BURROWFIG_GENERATED_ASSETS_DIR}/sounds"
  VERBATIM)

add_custom_target(burrowfig_assets ALL DEPENDS ${burrowfig_sprite_manifest} ${burrowfig_sound_files})

# The source tree's asset folders are linked beside the generated ones, so that the build's
# binaries find all their assets in one folder near them (game/common/AssetFolders.cpp), as an
# installed binary does in share/burrowfig/assets, and no path of the build is compiled in.
file(MAKE_DIRECTORY ${BURROWFIG_GENERATED_ASSETS_DIR})
file(GLOB burrowfig_source_asset_folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/assets/*)
foreach(folder ${burrowfig_source_asset_folders})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT EXISTS ${BURROWFIG_GENERATED_ASSETS_DIR}/${name})
    file(CREATE_LINK ${folder} ${BURROWFIG_GENERATED_ASSETS_DIR}/${name} SYMBOLIC)
  endif()
endforeach()

# The app and the tests are defined after this file is included, so their dependencies on the
# generated assets are added once the whole directory has been read.
cmake_language(DEFER CALL add_dependencies burrowfig burrowfig_assets)
cmake_language(DEFER CALL add_dependencies burrowfig_tests burrowfig_assets)
