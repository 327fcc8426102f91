# The web page: the game on the web host, compiled with Emscripten (emcmake cmake; scripts/web.sh
# does the whole build). The page's assets are packed by scripts/web.sh into BURROWFIG_WEB_ASSETS
# (the source tree's assets, sprites, sounds as Ogg Vorbis) and preloaded into the page's file system at /assets.

set(BURROWFIG_WEB_ASSETS "" CACHE PATH "Folder of the page's packed assets")
if(NOT IS_DIRECTORY "${BURROWFIG_WEB_ASSETS}/levels")
  message(FATAL_ERROR "No packed assets at '${BURROWFIG_WEB_ASSETS}' (scripts/web.sh packs them)")
endif()

# The packed assets hold the level files and the generated art and sound in one folder, /assets
# of the page's file system (game/common/AssetFolders.cpp).

file(GLOB web_host_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/web/Web*.cpp)
add_library(burrowfig_web_host STATIC ${web_host_srcs})
target_compile_options(burrowfig_web_host PRIVATE ${BURROWFIG_WARNINGS})
target_link_libraries(burrowfig_web_host PUBLIC burrowfig_engine)

# The browser's half of the host: drawing, sound, input and storage; the page's fetch; vibration,
# notifications and links.
set(web_js_libraries ${CMAKE_SOURCE_DIR}/engine/host/web/WebHost.js ${CMAKE_SOURCE_DIR}/engine/host/web/WebHttp.js
  ${CMAKE_SOURCE_DIR}/engine/host/web/WebDevice.js)
# Before the game starts: the data folder from IndexedDB and the font; the page's services.json;
# a level the page's link carries.
set(web_pre_js ${CMAKE_SOURCE_DIR}/engine/host/web/WebHostPreRun.js ${CMAKE_SOURCE_DIR}/engine/host/web/WebServicesPreRun.js
  ${CMAKE_SOURCE_DIR}/web/SharedLevel.js)
# SHELL: keeps each option with its file (link options are otherwise de-duplicated one by one).
list(TRANSFORM web_js_libraries PREPEND "SHELL:--js-library " OUTPUT_VARIABLE web_js_library_options)
list(TRANSFORM web_pre_js PREPEND "SHELL:--pre-js " OUTPUT_VARIABLE web_pre_js_options)
set(web_shell ${CMAKE_SOURCE_DIR}/web/index.html)
# The assets are packed at link time: a changed asset links the page again.
file(GLOB_RECURSE web_asset_files CONFIGURE_DEPENDS ${BURROWFIG_WEB_ASSETS}/*)

file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.cpp)
add_executable(burrowfig_web ${web_srcs})
target_include_directories(burrowfig_web PRIVATE ${CMAKE_SOURCE_DIR})  # the top, as the app is
target_compile_options(burrowfig_web PRIVATE ${BURROWFIG_WARNINGS})
target_link_libraries(burrowfig_web PRIVATE burrowfig_web_host burrowfig_game burrowfig_engine)
set_target_properties(burrowfig_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
  LINK_DEPENDS "${web_js_libraries};${web_pre_js};${web_shell};${web_asset_files}")
target_link_options(burrowfig_web PRIVATE
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -lidbfs.js ${web_js_library_options} ${web_pre_js_options} --shell-file ${web_shell}
  "SHELL:--preload-file ${BURROWFIG_WEB_ASSETS}@/assets")
