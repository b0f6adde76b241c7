# Installs the build into a fresh prefix and plays the installed game from an unrelated folder:
# every desktop file is where the desktop looks for it, and the game finds its installed assets.
#
#   cmake -DBUILD_DIR=build -DVERSION=0.1.0 -P tests/install/InstallTree.cmake
string(RANDOM LENGTH 8 tag)
set(root "${BUILD_DIR}/install-test-${tag}")
set(prefix "${root}/prefix")
set(elsewhere "${root}/elsewhere")
file(REMOVE_RECURSE "${root}")
file(MAKE_DIRECTORY "${elsewhere}")

function(fail message)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${message}")
endfunction()

# Runs the installed game from ${elsewhere}, without $FROG_ASSETS, and keeps its output.
function(run_game out_var err_var code_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FROG_ASSETS "${prefix}/bin/frogclimb" ${ARGN}
    WORKING_DIRECTORY "${elsewhere}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 120)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  fail("cmake --install failed: ${err}")
endif()

set(expected
  bin/frogclimb
  share/frogclimb/assets/scenes/game.json
  share/frogclimb/assets/sprites/frog_idle.svg
  share/applications/io.tavlo.frogclimb.desktop
  share/metainfo/io.tavlo.frogclimb.metainfo.xml
  share/icons/hicolor/scalable/apps/io.tavlo.frogclimb.svg
  share/doc/frogclimb/copyright
  share/doc/frogclimb/changelog.gz)
find_program(HELP2MAN help2man)
if(HELP2MAN)
  list(APPEND expected share/man/man6/frogclimb.6.gz)
endif()
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/io.tavlo.frogclimb.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${prefix}/${f}")
    fail("not installed: ${f}")
  endif()
endforeach()

# The desktop's own checkers, where the machine has them.
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} "${prefix}/share/applications/io.tavlo.frogclimb.desktop"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    fail("desktop-file-validate: ${out}${err}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net --explain "${prefix}/share/metainfo/io.tavlo.frogclimb.metainfo.xml"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR "${out}${err}" MATCHES "(^|\n)[EWIP]: ")
    fail("appstreamcli validate: ${out}${err}")
  endif()
endif()

# The desktop entry starts the installed game by its path, and names the class of its window.
file(STRINGS "${prefix}/share/applications/io.tavlo.frogclimb.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${prefix}/bin/frogclimb")
  fail("the desktop entry says ${exec}, not Exec=${prefix}/bin/frogclimb")
endif()
file(STRINGS "${prefix}/share/applications/io.tavlo.frogclimb.desktop" class REGEX "^StartupWMClass=")
if(NOT class STREQUAL "StartupWMClass=io.tavlo.frogclimb")
  fail("the desktop entry's window class: ${class}")
endif()

run_game(out err code --version)
if(NOT code EQUAL 0 OR NOT out STREQUAL "frogclimb ${VERSION}\n")
  fail("--version gave \"${out}\" (exit ${code}) ${err}")
endif()

run_game(out err code --headless --bot perfect --levels 1 --seed 3 --store "${root}/store")
string(JSON levels ERROR_VARIABLE jerr GET "${out}" levels_completed)
string(JSON errors ERROR_VARIABLE jerr2 GET "${out}" errors_logged)
if(NOT code EQUAL 0 OR NOT levels EQUAL 1 OR NOT errors EQUAL 0)
  fail("the installed game did not play a level (exit ${code}): ${out}${err}")
endif()

# The scene it played is the installed one: a broken installed scene is refused by its installed path.
file(WRITE "${prefix}/share/frogclimb/assets/scenes/game.json" "{ broken")
run_game(out err code --headless --bot perfect --levels 1 --seed 3 --store "${root}/store")
string(FIND "${err}" "${prefix}/share/frogclimb/assets/scenes/game.json" at)
if(code EQUAL 0 OR at EQUAL -1)
  fail("the installed game did not read its installed scene (exit ${code}): ${err}")
endif()

file(REMOVE_RECURSE "${root}")
