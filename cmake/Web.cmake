# The web build (scripts/web): Emscripten, with SDL2, SDL2_image, SDL2_ttf, freetype and Box2D built
# from Debian's sources into FROG_WEB_PREFIX, Emscripten's own OpenAL, and header-only libraries
# taken from the system one folder at a time (the whole /usr/include would hide Emscripten's).
set(FROG_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web build's libraries")
set(FROG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(FROG_BUILD_BENCH OFF CACHE BOOL "" FORCE)

add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
add_link_options(-fexceptions)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
find_package(freetype CONFIG)
# Static installs name their targets -static only.
foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static"
             "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static")
  list(GET pair 0 name)
  list(GET pair 1 static)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endforeach()

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

set(FROG_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${FROG_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(EXISTS /usr/include/${dir})
    file(CREATE_LINK /usr/include/${dir} ${FROG_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FROG_WEB_INCLUDE})

# The page: index.html beside frogclimb.js, .wasm and .data (the assets and the font, at the paths the
# game reads them from). The same frogclimb.js runs headless under node.
function(frog_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--exclude-file *.md")
  # A link straight to .html fails at -O1 and above in this Emscripten: the page is our own.
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${page}/index.html COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icon/io.tavlo.frogclimb.svg ${page}/icon.svg COPYONLY)
  # The assets are packed at link time: a changed asset links again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
