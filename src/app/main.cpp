#include "app/App.h"

#ifndef __EMSCRIPTEN__
#include <box2d/b2_timer.h>

// Box2D times every phase of every step with the wall clock, for b2World::GetProfile, which the game
// never reads; those clock reads were a fifth of a headless bot run. The game's own definitions of
// the timer take the place of libbox2d's (the library calls them through the dynamic linker), so
// only this executable is changed: the benchmarks keep Box2D as it is built.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

int main(int argc, char** argv) { return app::Main(argc, argv); }
