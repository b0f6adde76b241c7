# What `cmake --install` puts where, and the Debian package that CPack makes of it (scripts/package,
# which passes -DCMAKE_INSTALL_BINDIR=games: Debian keeps games in /usr/games).

set(FROG_HOMEPAGE "https://tavlo.io/frogclimb/" CACHE STRING "The game's web page, for the AppStream metainfo")

# The icon theme's PNG sizes, rendered from the SVG icon with the game's own rasteriser.
add_executable(svg_to_png tools/svg_to_png.cpp)
target_link_libraries(svg_to_png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(FROG_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/io.tavlo.frogclimb.svg)
set(FROG_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/io.tavlo.frogclimb.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND svg_to_png ${FROG_ICON_SVG} ${png} ${size}
    DEPENDS svg_to_png ${FROG_ICON_SVG} VERBATIM)
  list(APPEND FROG_ICON_PNGS ${png})
endforeach()
add_custom_target(frog_icons ALL DEPENDS ${FROG_ICON_PNGS})
configure_file(dist/io.tavlo.frogclimb.metainfo.xml.in io.tavlo.frogclimb.metainfo.xml @ONLY)

# The Debian changelog names the version it describes; a new version starts with a new entry there.
file(STRINGS dist/changelog FROG_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT FROG_CHANGELOG_TOP MATCHES "^frogclimb \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/changelog starts with \"${FROG_CHANGELOG_TOP}\": add an entry for ${PROJECT_VERSION}")
endif()
set(FROG_DOCS ${CMAKE_CURRENT_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${FROG_DOCS}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FROG_DOCS}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/dist/changelog > ${FROG_DOCS}/changelog.gz
  DEPENDS dist/changelog)
set(FROG_DOC_FILES ${FROG_DOCS}/changelog.gz)

# The manual page, from --help and --version, where help2man is installed (scripts/package has it),
# dated with the release so that the same sources make the same page.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  execute_process(COMMAND date -u -d ${FROG_RELEASE_DATE} +%s OUTPUT_VARIABLE FROG_RELEASE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_custom_command(OUTPUT ${FROG_DOCS}/frogclimb.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FROG_DOCS}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${FROG_RELEASE_EPOCH} SDL_VIDEODRIVER=dummy
            ${HELP2MAN} --no-info --section 6 --name "one-touch climbing game"
            --include ${CMAKE_CURRENT_SOURCE_DIR}/dist/frogclimb.h2m --output ${FROG_DOCS}/frogclimb.6
            $<TARGET_FILE:frogclimb>
    COMMAND gzip -9nf ${FROG_DOCS}/frogclimb.6
    DEPENDS frogclimb dist/frogclimb.h2m VERBATIM)
  list(APPEND FROG_DOC_FILES ${FROG_DOCS}/frogclimb.6.gz)
  install(FILES ${FROG_DOCS}/frogclimb.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no manual page (scripts/setup package installs it)")
endif()
add_custom_target(frog_docs ALL DEPENDS ${FROG_DOC_FILES})

install(TARGETS frogclimb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${FROG_ASSET_DIR} PATTERN "*.md" EXCLUDE)
# The desktop entry starts the game by its installed path, which need not be in PATH (/usr/games,
# a prefix of one's own); the prefix is known only when installing.
set(FROG_ENTRY ${CMAKE_CURRENT_BINARY_DIR}/desktop/io.tavlo.frogclimb.desktop)
install(CODE "
  file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/dist/io.tavlo.frogclimb.desktop.in\" entry)
  string(REPLACE \"@FROG_EXEC@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/frogclimb\" entry \"\${entry}\")
  file(WRITE \"${FROG_ENTRY}\" \"\${entry}\")")
install(FILES ${FROG_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/io.tavlo.frogclimb.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${FROG_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES dist/copyright ${FROG_DOCS}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: a package for Debian 12 whose library dependencies dpkg-shlibdeps works out.
set(CPACK_PACKAGE_NAME frogclimb)
set(CPACK_PACKAGE_VENDOR tavlo)
set(CPACK_PACKAGE_CONTACT "frogclimb maintainers <maintainers@frogclimb.invalid>" CACHE STRING "Package maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch climbing game")
file(READ dist/description CPACK_PACKAGE_DESCRIPTION)  # wrapped as Debian shows it
set(CPACK_PACKAGE_HOMEPAGE_URL ${FROG_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
