#include "app/App.h"

#include <cstdio>

namespace app {
int Main(int, char**) {
    std::puts("frogclimb");
    return 0;
}
}  // namespace app
