# Headless environment for tests, benchmarks and CI: no display, no sound card needed.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export SDL_RENDER_VSYNC=0
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"; chmod 700 "$XDG_RUNTIME_DIR"; export XDG_RUNTIME_DIR
fi
FROG_TEST_HOME="$(mktemp -d)"
export XDG_DATA_HOME="$FROG_TEST_HOME/data"
export XDG_CACHE_HOME="$FROG_TEST_HOME/cache"
