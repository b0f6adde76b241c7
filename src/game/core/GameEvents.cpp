#include "game/core/GameEvents.h"
