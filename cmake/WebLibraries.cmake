# Third-party libraries of the web build, compiled with emcc from the source trees that
# scripts/web-sources.sh unpacks from Debian's source packages: Box2D as it comes, SQLite as its
# amalgamation. nlohmann/json is header-only; its Debian headers are used as they are.

set(BURROWFIG_BOX2D_SOURCE "" CACHE PATH "Box2D 2.4 source tree")
set(BURROWFIG_SQLITE_SOURCE "" CACHE PATH "Folder holding SQLite's sqlite3.c and sqlite3.h")
if(NOT EXISTS ${BURROWFIG_BOX2D_SOURCE}/include/box2d/box2d.h OR NOT EXISTS ${BURROWFIG_SQLITE_SOURCE}/sqlite3.c)
  message(FATAL_ERROR "The web build needs BURROWFIG_BOX2D_SOURCE and BURROWFIG_SQLITE_SOURCE (scripts/web.sh unpacks them)")
endif()

enable_language(C)

# The game catches exceptions on a few error paths (a bad layout or clip file, a handler that
# throws); Emscripten leaves catching out unless asked, and a throw would end the page instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

file(GLOB_RECURSE box2d_srcs ${BURROWFIG_BOX2D_SOURCE}/src/*.cpp)
add_library(box2d STATIC ${box2d_srcs})
target_include_directories(box2d SYSTEM PUBLIC ${BURROWFIG_BOX2D_SOURCE}/include)
target_include_directories(box2d PRIVATE ${BURROWFIG_BOX2D_SOURCE}/src)
target_compile_options(box2d PRIVATE -O2)
add_library(box2d::box2d ALIAS box2d)

add_library(sqlite3 STATIC ${BURROWFIG_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${BURROWFIG_SQLITE_SOURCE})
# One thread, no extensions to load, no shared cache: what a page needs, at a smaller size.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_DEPRECATED SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(sqlite3 PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS sqlite3)

# Only the nlohmann folder is put on the include path, not the build machine's /usr/include.
find_path(BURROWFIG_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(nlohmann_dir ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${nlohmann_dir})
file(CREATE_LINK ${BURROWFIG_NLOHMANN_INCLUDE}/nlohmann ${nlohmann_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${nlohmann_dir})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
