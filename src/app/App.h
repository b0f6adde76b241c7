/*
 * Declares the entry function, which takes arguments like main's and returns an int.
 */
#pragma once

namespace app {
int Main(int argc, char** argv);
}
