# The desktop package. `cmake --install` puts the binary in bin/, the desktop module (the window's
# commands) in lib/burrowfig, the assets (the source tree's and the generated art and sound) in
# share/burrowfig/assets, where the installed binary looks for them, a desktop entry in
# share/applications and its icon in share/icons. `cpack -G DEB` makes a Debian package of the
# same files for /usr, its library dependencies found by dpkg-shlibdeps.
include(GNUInstallDirs)

set(burrowfig_installed_assets ${CMAKE_INSTALL_DATADIR}/burrowfig/assets)
install(TARGETS burrowfig RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window's commands: the binary opens the module from ../lib/burrowfig (app::RunInDesktopModule).
if(TARGET burrowfig_desktop_module)
  install(TARGETS burrowfig_desktop_module LIBRARY DESTINATION lib/burrowfig)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${burrowfig_installed_assets})
install(DIRECTORY ${BURROWFIG_GENERATED_ASSETS_DIR}/sprites ${BURROWFIG_GENERATED_ASSETS_DIR}/sounds
  DESTINATION ${burrowfig_installed_assets})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/burrowfig.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is the snake's head, as the window's is. It is 160 pixels square, a size the hicolor
# theme has no folder for; an icon directly in an icons base folder is found at any size, under
# /usr and under a user's ~/.local alike.
install(FILES ${BURROWFIG_GENERATED_ASSETS_DIR}/sprites/snake_head_idle.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons RENAME burrowfig.png)

set(CPACK_PACKAGE_NAME burrowfig)
set(CPACK_PACKAGE_VENDOR "Burrowfig")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Snake puzzle game: steer the snake through 70 levels to the exit")
set(CPACK_PACKAGE_CONTACT "Burrowfig developers <burrowfig@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the desktop renderer opens by path (Latin, and CJK for the win text), and libcurl, which
# the game opens at its first transfer (so dpkg-shlibdeps cannot see it; 7.85 for the protocol list).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, libcurl4 (>= 7.85.0)")
set(CPACK_PACKAGE_DESCRIPTION "Burrowfig is a single-player puzzle game. You steer a snake through \
hand-made levels seen from the side: it eats apples and grows, pushes stones, falls when nothing \
holds it up, and wins by reaching the exit.")
include(CPack)
