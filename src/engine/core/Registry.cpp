/*
 * Keeps one program-wide set of tables describing component types, and answers lookups by name,
 * alias or C++ type. Registry::Add fills the name and type tables; the description it returns then
 * takes fields through AddField. Field and operation lookups search a type's own entries first,
 * then follow its base through the registry.
 */
#include "engine/core/Registry.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
    // Holds the type rather than a pointer to its description, so an alias may be added before its
    // type; until then the alias finds nothing.
    std::map<std::string, std::type_index, std::less<>> aliases;
};
Tables& Get() {
    // Built on the first call, so registrations made during static initialisation find the tables
    // ready whatever order they run in.
    static Tables tables;
    return tables;
}
}  // namespace

FieldInfo& ComponentType::AddField(std::string name, std::string (*kind)(), FieldInfo::Show show, FieldInfo::Read read,
                                   FieldInfo::Prepare prepare) {
    FieldInfo& field = fields.emplace_back();
    field.name = std::move(name);
    field.kind = kind;
    field.show = std::move(show);
    field.read = std::move(read);
    field.prepare = std::move(prepare);
    return field;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    // The base is looked up at each call, so it may be registered after the derived type. An
    // unregistered base ends the search with null.
    if (base)
        if (const ComponentType* b = Registry::Find(*base); b && b != this) return b->FindField(field);
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::FindOperation(std::string_view operation) const {
    if (auto it = operations.find(operation); it != operations.end()) return &it->second;
    if (base)
        if (const ComponentType* b = Registry::Find(*base); b && b != this) return b->FindOperation(operation);
    return nullptr;
}

const std::function<void(Component&, const std::string&)>* ComponentType::FindTextOperation(
    std::string_view operation) const {
    if (auto it = textOperations.find(operation); it != textOperations.end()) return &it->second;
    if (base)
        if (const ComponentType* b = Registry::Find(*base); b && b != this) return b->FindTextOperation(operation);
    return nullptr;
}

const ComponentType* Registry::Find(std::string_view name) {
    auto& t = Get();
    if (auto it = t.byName.find(name); it != t.byName.end()) return it->second.get();
    // Reached only when no type has this name, so a real name wins over an equal alias.
    if (auto it = t.aliases.find(name); it != t.aliases.end()) return Find(it->second);
    return nullptr;
}

void Registry::AddAlias(std::string alias, std::type_index type) {
    Get().aliases.insert_or_assign(std::move(alias), type);
}

const ComponentType* Registry::Find(std::type_index type) {
    auto& t = Get();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

ComponentType& Registry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make) {
    auto& t = Get();
    auto entry = std::make_unique<ComponentType>(ComponentType{name, type, std::move(make), {}, {}, std::nullopt, {}});
    // Moving the unique_ptr into the map leaves the description at the same address, so this
    // reference and the pointer in byType stay valid.
    ComponentType& ref = *entry;
    t.byName[name] = std::move(entry);
    t.byType[type] = &ref;
    return ref;
}

std::vector<const ComponentType*> Registry::All() {
    std::vector<const ComponentType*> out;
    // The map is ordered, so types come out sorted by name; aliases are not listed.
    for (auto& [name, type] : Get().byName) out.push_back(type.get());
    return out;
}

}  // namespace engine
