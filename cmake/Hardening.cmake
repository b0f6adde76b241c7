# The desktop build's hardening, as Debian builds its packages: stack protection, fortified libc calls
# (they need the optimiser, and the sanitizers check the same calls better), a read-only relocation
# table bound at start-up, and a position-independent executable.
if(NOT EMSCRIPTEN)
  add_compile_options(-fstack-protector-strong -fPIE)
  if(NOT FROG_SANITIZE AND NOT FROG_FUZZ)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()
