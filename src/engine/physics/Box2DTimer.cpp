// Box2D times every phase of every step with the wall clock, for b2World::GetProfile, which nothing
// here reads; those clock reads cost about 40 % of a bare step. These definitions take the place of
// libbox2d's (the library calls them through the dynamic linker) in every program built on the
// engine: the game, its tests and both sides of every benchmark, so a bench's floor runs Box2D as the
// game does. The web build links Box2D statically, with its own.
#ifndef __EMSCRIPTEN__
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
