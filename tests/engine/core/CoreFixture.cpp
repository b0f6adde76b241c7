/*
 * Registers both test components by type name for JSON scenes, with the probe's Label as a
 * settable field.
 */
#include "CoreFixture.h"

#include "engine/core/Registry.h"

namespace {
const engine::Registration<coretest::Probe> g_probe("CoreProbe",
                                                    [](auto& t) { t.Field("Label", &coretest::Probe::Label); });
const engine::Registration<coretest::PingListener> g_listener("CorePingListener");
}  // namespace
