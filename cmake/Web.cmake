# The web build (scripts/web): Emscripten, with SDL2, SDL2_image, SDL2_ttf, freetype and Box2D built
# from Debian's sources into FROG_WEB_PREFIX, Emscripten's own OpenAL, and header-only libraries
# taken from the system one folder at a time (the whole /usr/include would hide Emscripten's).
set(FROG_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web build's libraries")
set(FROG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(FROG_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# How the game's code is built (scripts/web bench, and the headless bot's time under node): -Os makes the
# page 6 % smaller but the game's own work a third slower, so -O3 stays.
set(FROG_WEB_OPTIMIZE "-O3" CACHE STRING "The optimisation level of the web build (-O3, -O2, -Os, -Oz)")
# wasm: WebAssembly's own exception handling; js: exceptions through JavaScript, where every call that
# may throw goes out to an invoke_ wrapper and back.
set(FROG_WEB_EXCEPTIONS "wasm" CACHE STRING "How the web build throws: wasm or js")
set_property(CACHE FROG_WEB_EXCEPTIONS PROPERTY STRINGS wasm js)
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REGEX REPLACE "-O[0-9sz]" "${FROG_WEB_OPTIMIZE}" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
endforeach()
if(FROG_WEB_EXCEPTIONS STREQUAL "wasm")
  set(FROG_WEB_EH -fwasm-exceptions)
elseif(FROG_WEB_EXCEPTIONS STREQUAL "js")
  set(FROG_WEB_EH -fexceptions)
else()
  message(FATAL_ERROR "FROG_WEB_EXCEPTIONS is wasm or js, not '${FROG_WEB_EXCEPTIONS}'")
endif()
add_compile_options(${FROG_WEB_EH} -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
# libc++'s leaner std::function: a small callable that copies as bytes shares one copy and destroy
# instead of a class of its own with five virtual functions and a type name. The engine makes several
# per component field; the .wasm is 32 KB smaller compressed. It changes std::function's layout, which
# is safe here: every part of the page that holds one is built with this flag (the system libraries and
# the cached ones hold none).
add_compile_definitions(_LIBCPP_ABI_OPTIMIZED_FUNCTION)
add_link_options(${FROG_WEB_EH})

# scripts/web names the prefix by how the libraries were built: in a new one they are looked for again.
if(NOT FROG_WEB_PREFIX STREQUAL FROG_WEB_PREFIX_SEARCHED)
  foreach(found SDL2_DIR SDL2_ttf_DIR SDL2_image_DIR box2d_DIR freetype_DIR FREETYPE_INCLUDE_DIR_freetype2
                FREETYPE_INCLUDE_DIR_ft2build FREETYPE_LIBRARY_RELEASE FREETYPE_LIBRARY_DEBUG)
    unset(${found} CACHE)
  endforeach()
  set(FROG_WEB_PREFIX_SEARCHED "${FROG_WEB_PREFIX}" CACHE INTERNAL "")
endif()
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

# The app's icons, drawn from the game's SVG icon by the same rasteriser as the desktop's (svg_to_png,
# built here to run under node). The maskable one, and the one for iPhones, fill the whole square with
# the sky and keep the picture inside the middle circle that any mask leaves: the phone cuts the shape.
function(frog_web_icons page)
  add_executable(svg_to_png ${CMAKE_SOURCE_DIR}/tools/svg_to_png.cpp)
  target_link_libraries(svg_to_png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  set_target_properties(svg_to_png PROPERTIES SUFFIX .js)
  target_link_options(svg_to_png PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
  set(svg ${CMAKE_SOURCE_DIR}/assets/icon/io.tavlo.frogclimb.svg)
  file(READ ${svg} text)
  string(REGEX MATCH "<rect [^>]*rx=[^>]*/>" backing "${text}")
  if(NOT backing)
    message(FATAL_ERROR "${svg}: its rounded backing <rect rx=...> is gone; the maskable icon is made from it")
  endif()
  string(REPLACE "${backing}" "<rect width=\"256\" height=\"256\" fill=\"url(#sky)\"/><g transform=\"translate(40.96 40.96) scale(0.68)\">" text "${text}")
  string(REPLACE "</svg>" "</g></svg>" text "${text}")
  set(full ${CMAKE_BINARY_DIR}/icon-maskable.svg)
  file(WRITE ${full}.new "${text}")
  file(COPY_FILE ${full}.new ${full} ONLY_IF_DIFFERENT)
  # zopflipng packs each icon smaller, pixel for pixel the same (8 KB less for the service worker to fetch).
  find_program(FROG_ZOPFLIPNG zopflipng)
  set(pngs)
  foreach(icon "${svg};icon-192.png;192" "${svg};icon-512.png;512" "${full};icon-maskable-512.png;512"
               "${full};apple-touch-icon.png;180")
    list(GET icon 0 from)
    list(GET icon 1 name)
    list(GET icon 2 size)
    if(FROG_ZOPFLIPNG)
      add_custom_command(OUTPUT ${page}/${name}
        COMMAND svg_to_png ${from} ${CMAKE_BINARY_DIR}/${name} ${size}
        COMMAND ${FROG_ZOPFLIPNG} -y ${CMAKE_BINARY_DIR}/${name} ${page}/${name}
        DEPENDS svg_to_png ${from} VERBATIM)
    else()
      add_custom_command(OUTPUT ${page}/${name} COMMAND svg_to_png ${from} ${page}/${name} ${size}
        DEPENDS svg_to_png ${from} VERBATIM)
    endif()
    list(APPEND pngs ${page}/${name})
  endforeach()
  add_custom_target(frog_web_icons ALL DEPENDS ${pngs})
endfunction()

# Debian's python3, which has Debian's fontTools (another python3 may come first in PATH).
find_program(FROG_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(FROG_PYTHON python3 REQUIRED)

# The fonts cut to the characters the scenes and the code write (tools/font_cut.py fails the build when
# the cut font lacks one): about 20 KB each instead of 700.
function(frog_web_fonts out_var)
  set(system /usr/share/fonts/truetype/dejavu)
  set(cut ${CMAKE_BINARY_DIR}/fonts)
  file(GLOB_RECURSE scenes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(outputs)
  foreach(face DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${cut}/${face}.ttf
      COMMAND ${CMAKE_COMMAND} -E make_directory ${cut}
      COMMAND ${FROG_PYTHON} ${CMAKE_SOURCE_DIR}/tools/font_cut.py --scenes ${CMAKE_SOURCE_DIR}/assets/scenes
              --sources ${CMAKE_SOURCE_DIR}/src ${system}/${face}.ttf --out ${cut}/${face}.ttf
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/font_cut.py ${system}/${face}.ttf ${scenes} ${sources}
      COMMENT "Cutting ${face} to the game's characters" VERBATIM)
    list(APPEND outputs ${cut}/${face}.ttf)
  endforeach()
  add_custom_target(frog_web_fonts DEPENDS ${outputs})
  set(${out_var} ${cut} PARENT_SCOPE)
endfunction()

# The music as the page ships it (tools/page_music.py): resampled to 16 kHz and encoded at Vorbis quality 0,
# 82 KB less for the first visit; the desktop plays the original files. The page reads
# them at the originals' paths. Sets the packager's options for them in options_var, the copies in files_var.
function(frog_web_music options_var files_var)
  file(GLOB music CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/music_*.ogg)
  set(dir ${CMAKE_BINARY_DIR}/page-music)
  set(outputs)
  set(options "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/audio/music_*.ogg")
  foreach(clip IN LISTS music)
    get_filename_component(name ${clip} NAME)
    add_custom_command(OUTPUT ${dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${FROG_PYTHON} ${CMAKE_SOURCE_DIR}/tools/page_music.py ${clip} ${dir}/${name}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/page_music.py ${clip}
      COMMENT "The page's copy of ${name}" VERBATIM)
    list(APPEND outputs ${dir}/${name})
    list(APPEND options "SHELL:--preload-file ${dir}/${name}@/assets/audio/${name}")
  endforeach()
  add_custom_target(frog_web_music DEPENDS ${outputs})
  set(${options_var} ${options} PARENT_SCOPE)
  set(${files_var} ${outputs} PARENT_SCOPE)
endfunction()

# The page: index.html beside frogclimb.js, .wasm and .data (the assets and the cut fonts, at the paths
# the game reads them from), each with its .br and .gz for the server. The same frogclimb.js runs
# headless under node.
function(frog_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  set(fonts /usr/share/fonts/truetype/dejavu)
  frog_web_fonts(cut)
  frog_web_music(music music_files)
  add_dependencies(${target} frog_web_fonts frog_web_music)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${cut}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${cut}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    ${music} "SHELL:--exclude-file *.md")
  # A link straight to .html fails at -O1 and above in this Emscripten: the page is our own.
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${page}/index.html COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${page}/manifest.webmanifest COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icon/io.tavlo.frogclimb.svg ${page}/icon.svg COPYONLY)
  frog_web_icons(${page})
  # The service worker lists every file of the page with its hash: written once they all are.
  add_custom_target(frog_web_worker ALL
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
            -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
    VERBATIM)
  add_dependencies(frog_web_worker ${target} frog_web_icons)
  # The assets are packed at link time: a changed asset links again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets} ${cut}/DejaVuSans.ttf ${cut}/DejaVuSans-Bold.ttf
    ${music_files})
  # Last: every file of the page is there. A file made after this target only needs a dependency on it
  # to be compressed too (add_dependencies(frog_page_compressed ...)).
  add_custom_target(frog_page_compressed ALL
    COMMAND ${FROG_PYTHON} ${CMAKE_SOURCE_DIR}/tools/compress_page.py ${page}
    COMMENT "Compressing the page (brotli, gzip)" VERBATIM)
  add_dependencies(frog_page_compressed ${target} frog_web_icons frog_web_worker)
endfunction()
