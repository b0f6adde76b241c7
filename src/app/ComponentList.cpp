/*
 * Prints a plain-text catalogue of the registered component types to standard output. Each type
 * gets a header line with its operations, then one indented line for each field, and default
 * values are read from a component made just for the listing.
 */
#include "app/ComponentList.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"

namespace app {

namespace {
// Builds the line from whatever the field describes and leaves out the parts it lacks. Entry
// limits of 2 and 2 read "2 entries", while 2 and 5 read "2 to 5 entries".
std::string FieldLine(const engine::FieldInfo& f, const engine::Component* fresh) {
    std::string line = "  " + f.name + ": " + (f.kind ? f.kind() : std::string("value"));
    if (!f.unit.empty()) line += ", " + f.unit;
    if (f.range) line += ", " + engine::DescribeNumber(f.range->min) + " to " + engine::DescribeNumber(f.range->max);
    if (f.entries)
        line += ", " +
                (f.entries->min == f.entries->max
                     ? std::to_string(f.entries->min)
                     : std::to_string(f.entries->min) + " to " + std::to_string(f.entries->max)) +
                " entries";
    // A type without a make function gives no component to read, so its fields are listed without
    // defaults.
    if (fresh && f.show) line += ", default " + f.show(*fresh);
    return line;
}
}  // namespace

int ListComponents() {
    for (const engine::ComponentType* t : engine::Registry::All()) {
        std::string head = t->name + ":";
        if (!t->operations.empty() || !t->textOperations.empty()) {
            head += "  ops:";
            for (const auto& [name, op] : t->operations) head += " " + name;
            for (const auto& [name, op] : t->textOperations) head += " " + name + "(text)";
        }
        std::puts(head.c_str());
        // A new component holds each field's default; inherited fields are listed under their own type.
        const std::unique_ptr<engine::Component> fresh = t->make ? t->make() : nullptr;
        for (const engine::FieldInfo& f : t->fields) std::puts(FieldLine(f, fresh.get()).c_str());
    }
    return 0;
}

}  // namespace app
