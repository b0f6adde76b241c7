# Writes the page's service worker from its template (web/sw.js): every file of the page with its
# SHA-256, and the build's name, the start of a hash over them all, which names the worker's cache.
# Precompressed copies (.br, .gz) are the same files to the page and are left out.
#
#   cmake -DPAGE=build-web/page -DTEMPLATE=web/sw.js -P cmake/WebWorker.cmake
file(GLOB names RELATIVE ${PAGE} ${PAGE}/*)
list(SORT names)
set(entries)
set(all "")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${PAGE}/${name} OR name STREQUAL "sw.js" OR name MATCHES "\\.(br|gz)$")
    continue()
  endif()
  file(SHA256 ${PAGE}/${name} sha)
  list(APPEND entries "  \"${name}\": \"${sha}\"")
  string(APPEND all "${name} ${sha}\n")
endforeach()
list(JOIN entries ",\n" files)
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} text)
string(REPLACE "@FROG_BUILD@" ${build} text "${text}")
string(REPLACE "@FROG_FILES@" "{\n${files}\n}" text "${text}")
file(WRITE ${PAGE}/sw.js "${text}")
message(STATUS "service worker for build ${build}")
