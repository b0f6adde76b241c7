/*
 * Turns the JSON description of a scene or a template into live objects, checking everything the
 * first time and remembering what it learned. The first build goes through Builder::Object, which
 * creates each object while it fills an ObjectPlan; later builds go through Builder::Replay, which
 * follows the plan without the checks. Both end in Finish, which runs the calls that field codecs
 * put off until all objects exist. A plan is kept only once its build has succeeded, and it points
 * into the document, so the document must stay unchanged for as long as the plan is used.
 */
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneFile.h"

namespace engine {

using nlohmann::json;

// An object description as a build found it: its checks passed, its type names and field names
// looked up, its transform decoded. The fields keep their place in the document (in its order,
// "enabled" among them), since references and templates resolve anew at each build.
struct SceneFile::ObjectPlan {
    // If set is empty, Replay reads value again through info. "enabled" has no info but does have
    // a set, so Replay never follows a null info.
    struct Field {
        const std::string* key;
        const FieldInfo* info;  // null: the component's "enabled"
        const json* value;
        std::function<void(engine::Component&)> set;  // the value read at the first build, if it is one
    };
    // The type name is kept as the document spells it, which may be an alias, so that messages on
    // a replay match those of the first build.
    struct Component {
        const ComponentType* type = nullptr;
        const std::string* file = nullptr;  // the file that holds its values
        std::string typeName;
        std::vector<Field> fields;
    };
    std::string name, path;
    const std::string* file = nullptr;  // the file that holds the description
    std::optional<bool> active;
    std::optional<int> layer;
    const std::string* layerName = nullptr;  // a layer given by name
    std::optional<Vector3> position;
    std::optional<float> rotation;
    std::optional<Vector3> scale;
    std::vector<Component> components;
    std::vector<ObjectPlan> children;
};

namespace {
// Gives an empty view for anything without a text name. The view points into the document and must
// not outlive it.
std::string_view NameOf(const json& spec) {
    if (!spec.is_object()) return {};
    auto it = spec.find("name");
    return it != spec.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                               : std::string_view();
}

using ObjectPlan = SceneFile::ObjectPlan;

// Carries one build. The context is a copy, but its deferred list belongs to the caller and must
// outlive the builder. Code after a ctx.Fail relies on that call not returning, and the context
// fields are set before each check so that the message names the right place.
struct Builder {
    const SceneFile& file;
    Scene& target;
    LoadContext ctx;
    std::vector<SceneObject*> built;
    bool noteSources = false;  // a scene's own objects, not template copies made at run time

    // Builds from the description, checking everything, and writes what it learned into plan.
    SceneObject& Object(const json& spec, SceneObject* parent, const std::string& parentPath, ObjectPlan& plan,
                        int depth = 1, const std::string* parentFile = nullptr) {
        plan.file = file.FileOf(spec);
        // An object without a file of its own takes its parent's, and a root takes the scene
        // file's name.
        if (!plan.file) plan.file = parentFile ? parentFile : &file.DisplayName();
        ctx.file = *plan.file;
        ctx.object = parentPath;
        ctx.component.clear();
        ctx.field.clear();
        if (!spec.is_object()) ctx.Fail("expected an object description");
        if (depth > MaxSceneDepth) {
            ctx.field = "children";
            ctx.Fail("objects nest deeper than " + std::to_string(MaxSceneDepth) + " levels");
        }
        auto nameIt = spec.find("name");
        if (nameIt == spec.end() || !nameIt->is_string()) {
            ctx.field = "name";
            ctx.Fail("every object needs a \"name\" text");
        }
        plan.name = nameIt->get<std::string>();
        plan.path = parentPath.empty() ? plan.name : parentPath + "/" + plan.name;
        const std::string& path = plan.path;
        ctx.object = path;
        SceneObject& o = target.CreateObject(plan.name, parent);
        // Parents are noted before their children; BuildTemplate goes through this list backwards
        // to undo a failed copy.
        built.push_back(&o);
        // Set before any field is read, so codecs already see the root of the copy while its own
        // components are being built.
        if (!parent && ctx.templateName.size() && !ctx.instanceRoot) ctx.instanceRoot = &o;
        if (noteSources) target.NoteSource(o, *plan.file);

        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            ctx.field = key;
            const json& v = it.value();
            if (key == "name" || key == "components" || key == "children") continue;
            if (key == "active") {
                bool active = true;
                FieldCodec<bool>::Read(active, v, ctx);
                plan.active = active;
            } else if (key == "layer") {
                int layer = 0;
                if (v.is_string()) {
                    // Both the name and the number are kept: the number serves this build, the
                    // name is looked up again by Replay.
                    plan.layerName = &v.get_ref<const std::string&>();
                    layer = NamedLayer(*plan.layerName);
                } else {
                    FieldCodec<int>::Read(layer, v, ctx);
                    if (layer < 0 || layer >= Layers::Count) ctx.Fail("layer out of range");
                }
                plan.layer = layer;
            } else if (key == "position") {
                Vector3 p;
                FieldCodec<Vector3>::Read(p, v, ctx);
                plan.position = p;
            } else if (key == "rotation") {
                float r = 0.0f;
                FieldCodec<float>::Read(r, v, ctx);
                plan.rotation = r;
            } else if (key == "scale") {
                plan.scale = ReadObjectScale(v, ctx);
            } else {
                ctx.Fail("unknown object field");
            }
        }
        // The values were only gathered above; applying them in one place gives the first build
        // and a replay the same order, whatever the order in the document.
        Place(o, plan, plan.layer);

        if (auto comps = spec.find("components"); comps != spec.end()) {
            ctx.field = "components";
            if (!comps->is_array()) ctx.Fail("expected a list of components");
            if (comps->size() > MaxSceneList) ctx.Fail("more than " + std::to_string(MaxSceneList) + " components");
            // The new plan entry is passed by reference. That holds because plan.components does
            // not grow again until the call returns.
            for (const json& c : *comps) Component(o, c, path, plan.components.emplace_back(), *plan.file);
            // A component may come from another file, so the context is set back to the object's
            // own.
            ctx.file = *plan.file;
        }
        if (auto children = spec.find("children"); children != spec.end()) {
            ctx.object = path;
            ctx.component.clear();
            ctx.field = "children";
            if (!children->is_array()) ctx.Fail("expected a list of objects");
            if (children->size() > MaxSceneList) ctx.Fail("more than " + std::to_string(MaxSceneList) + " children");
            std::set<std::string_view> names;
            for (const json& child : *children) {
                OnlyOnce(names, child, path, *plan.file);
                // The recursion fills the child's own entry and never adds to plan.children, so
                // the reference to that entry stays good. Depth starts at 1 for a root and is
                // checked on entry.
                Object(child, &o, path, plan.children.emplace_back(), depth + 1, plan.file);
            }
            ctx.file = *plan.file;
        }
        return o;
    }

    void Component(SceneObject& o, const json& spec, const std::string& path, ObjectPlan::Component& plan,
                   const std::string& objectFile) {
        // The address kept here is that of the long-lived file name behind the object's plan, not
        // of a local copy.
        plan.file = file.FileOf(spec) ? file.FileOf(spec) : &objectFile;
        ctx.file = *plan.file;
        ctx.object = path;
        ctx.component.clear();
        ctx.field = "components";
        if (!spec.is_object()) ctx.Fail("expected a component description");
        auto typeIt = spec.find("type");
        if (typeIt == spec.end() || !typeIt->is_string()) {
            ctx.field = "type";
            ctx.Fail("every component needs a \"type\"");
        }
        plan.typeName = typeIt->get<std::string>();
        const std::string& typeName = plan.typeName;
        ctx.component = typeName;
        const ComponentType* type = Registry::Find(typeName);
        if (!type) {
            ctx.field = "type";
            ctx.Fail("unknown component \"" + typeName + "\"");
        }
        plan.type = type;
        // Components find each other by type on their object, so a second copy of one would be
        // ambiguous (two movers of one body fight over it): refuse it unless the type allows it.
        if (!type->repeatable)
            for (const auto& existing : o.Components())
                if (std::type_index(typeid(*existing)) == type->type) {
                    // The exact class is compared, not the name: a second copy given under an
                    // alias is refused too, while a class derived from the existing one is not.
                    ctx.field = "type";
                    ctx.Fail("the object already has a " + typeName);
                }
        engine::Component& c = o.Attach(type->make(), false);
        // nlohmann::json keeps object keys sorted, so fields are applied in key order and not as
        // typed in the file.
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            ctx.object = path;
            ctx.component = typeName;
            ctx.field = key;
            if (key == "type") continue;
            if (key == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::Read(enabled, it.value(), ctx);
                c.SetEnabled(enabled);
                // The value is captured, so a replay sets it without reading the JSON again.
                plan.fields.push_back(
                    {&key, nullptr, &it.value(), [enabled](engine::Component& e) { e.SetEnabled(enabled); }});
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (!field) ctx.Fail("unknown field");
            // A plain value is read and range-checked once into a setter, which is used now and on
            // each replay. Other fields, such as those resolved against the scene, go through read
            // each time and keep an empty set.
            if (field->prepare) {
                std::function<void(engine::Component&)> set = field->prepare(it.value(), ctx);
                set(c);
                plan.fields.push_back({&key, field, &it.value(), std::move(set)});
            } else {
                field->read(c, it.value(), ctx);
                plan.fields.push_back({&key, field, &it.value(), {}});
            }
        }
    }

    // Paths reach objects by name: of two siblings of one name, one could never be reached.
    void OnlyOnce(std::set<std::string_view>& names, const json& spec, const std::string& parentPath,
                  const std::string& parentFile) {
        // Only siblings share a set, so "A/Door" and "B/Door" may both exist. A spec without a
        // text name is passed over here because Object refuses it with a message of its own.
        const std::string_view name = NameOf(spec);
        if (name.empty() || names.insert(name).second) return;
        ctx.file = file.FileOf(spec) ? *file.FileOf(spec) : parentFile;
        ctx.object = parentPath;
        ctx.component.clear();
        ctx.field = parentPath.empty() ? "objects" : "children";
        ctx.Fail("two objects named \"" + std::string(name) + "\" " +
                 (parentPath.empty() ? std::string("at the top of the scene") : "under '" + parentPath + "'"));
    }

    // Builds what an earlier build learned, in the same order and with the same context for the
    // field codecs (their messages, the references they resolve).
    SceneObject& Replay(const ObjectPlan& plan, SceneObject* parent) {
        // The plan's file, path and names stand in for what Object worked out, so a codec that
        // fails now reports the same place as it would have on the first build.
        ctx.file = *plan.file;
        ctx.object = plan.path;
        ctx.component.clear();
        ctx.field.clear();
        SceneObject& o = target.CreateObject(plan.name, parent);
        built.push_back(&o);
        if (!parent && ctx.templateName.size() && !ctx.instanceRoot) ctx.instanceRoot = &o;
        if (noteSources) target.NoteSource(o, *plan.file);
        // A layer's name is looked up again: another scene file may have named the layers since.
        if (plan.layerName) ctx.field = "layer";
        Place(o, plan, plan.layerName ? NamedLayer(*plan.layerName) : plan.layer);
        // No codec changes the object or the component of the context, so each is set once.
        ctx.object = plan.path;
        for (const ObjectPlan::Component& cp : plan.components) {
            engine::Component& c = o.Attach(cp.type->make(), false);
            ctx.component = cp.typeName;
            ctx.file = *cp.file;
            for (const ObjectPlan::Field& f : cp.fields) {
                // A setter neither fails through the context nor resolves anything, so the field
                // name is set only for values that are read again.
                if (f.set) {
                    f.set(c);
                } else {
                    ctx.field = *f.key;
                    f.info->read(c, *f.value, ctx);
                }
            }
        }
        // Children come after the parent's components, as in Object, so codecs put off their calls
        // in the same order on both ways.
        for (const ObjectPlan& child : plan.children) Replay(child, &o);
        ctx.file = *plan.file;
        return o;
    }

    int NamedLayer(const std::string& name) const {
        // A negative number means that no layer has this name.
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) ctx.Fail("unknown layer \"" + name + "\"");
        return layer;
    }

    // The layer comes as its own argument because Replay may have looked it up anew. Whatever the
    // description leaves out keeps the new object's default.
    static void Place(SceneObject& o, const ObjectPlan& plan, std::optional<int> layer) {
        if (plan.active) o.SetActive(*plan.active);
        if (layer) o.SetLayer(*layer);
        if (plan.position) o.GetTransform().SetLocalPosition(*plan.position);
        if (plan.rotation) o.GetTransform().SetLocalRotation(*plan.rotation);
        if (plan.scale) o.GetTransform().SetLocalScale(*plan.scale);
    }

    void Finish() {
        // Run after the whole tree is built, so a field can refer to an object that comes later in
        // the document. A deferred call must not add to this list, since that could invalidate the
        // loop.
        for (auto& fn : *ctx.deferred) fn();
        ctx.deferred->clear();
    }
};
}  // namespace

void SceneFile::Build(Scene& scene) const {
    std::vector<std::function<void()>> deferred;
    LoadContext ctx;
    ctx.file = _name;
    ctx.scene = &scene;
    ctx.sceneFile = this;
    ctx.deferred = &deferred;
    for (auto it = _doc.begin(); it != _doc.end(); ++it) {
        // Sections run on every build, replayed or not, and before the first object is created.
        // Keys without a section handler are skipped here.
        const SceneSection* section = detail::FindSceneSection(it.key());
        if (!section) continue;
        ctx.field = it.key();
        (*section)(it.value(), scene, ctx);
    }
    ctx.field.clear();
    // The context is copied at this point, after the sections have run; the last argument turns on
    // noting of source files.
    Builder b{*this, scene, ctx, {}, true};
    std::shared_ptr<std::vector<ObjectPlan>> learned;
    if (_plan) {
        // A plan exists only after an earlier Build got to its end, so duplicate names and bad
        // fields were already refused then.
        for (const ObjectPlan& plan : *_plan) b.Replay(plan, nullptr);
    } else if (auto objects = _doc.find("objects"); objects != _doc.end()) {
        learned = std::make_shared<std::vector<ObjectPlan>>();
        std::set<std::string_view> names;
        for (const json& spec : *objects) {
            b.OnlyOnce(names, spec, "", _name);
            b.Object(spec, nullptr, "", learned->emplace_back());
        }
    }
    b.Finish();
    // Every template must copy cleanly against this scene, so no copy fails mid-game. The scene
    // is built from the same document at every load, so once is enough.
    if (!_templatesChecked) {
        if (auto t = _doc.find("templates"); t != _doc.end()) {
            // The copies go into a throwaway scene, but their references resolve in the real one,
            // whose objects are complete by now. Each success also stores the template's plan, so
            // later copies are replays.
            Scene scratch("template check");
            for (const json& spec : *t) BuildTemplate(spec["name"].get<std::string>(), scratch, scene);
        }
        _templatesChecked = true;
    }
    // Published last: if a template check throws, _plan stays null and the next Build checks the
    // objects in full again.
    if (learned) _plan = std::move(learned);
}

// The copy is created in scene, while its references are looked up in resolveIn; the two differ
// during the template check. Either the whole copy is built or an exception leaves none of it
// behind.
SceneObject& SceneFile::BuildTemplate(const std::string& name, Scene& scene, Scene& resolveIn) const {
    const auto known = _templatePlans.find(name);
    // A known plan leaves spec null, and that is what picks Replay over Object below.
    const json* spec = known == _templatePlans.end() ? FindTemplate(name) : nullptr;
    if (known == _templatePlans.end() && !spec) throw SceneFileError(_name + ": no template \"" + name + "\"");
    std::vector<std::function<void()>> deferred;
    LoadContext ctx;
    ctx.file = _name;
    ctx.scene = &resolveIn;
    ctx.sceneFile = this;
    ctx.templateName = name;
    ctx.deferred = &deferred;
    Builder b{*this, scene, ctx, {}};
    try {
        std::shared_ptr<ObjectPlan> learned;
        if (spec) learned = std::make_shared<ObjectPlan>();
        SceneObject& root = spec ? b.Object(*spec, nullptr, "", *learned) : b.Replay(*known->second, nullptr);
        b.ctx.instanceRoot = &root;
        b.Finish();
        // Stored only after the deferred calls have passed, so a template that fails there is
        // checked in full at the next attempt.
        if (learned) _templatePlans.emplace(name, std::move(learned));
        return root;
    } catch (...) {
        // Last built goes first, so children are deleted before their parents. Release takes out a
        // single object, which is why each one built has to be visited.
        for (auto it = b.built.rbegin(); it != b.built.rend(); ++it) scene.Release(**it).reset();
        throw;
    }
}

}  // namespace engine
