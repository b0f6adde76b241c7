#pragma once

namespace app {

// --list-components: every scene-file component type, its operations, and each field with its kind
// of value, unit, range and value in a new component.
int ListComponents();

}  // namespace app
