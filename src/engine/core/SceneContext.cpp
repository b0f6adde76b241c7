/*
 * Turns the text in a scene file's fields into objects, templates and colours, and reports what it
 * cannot read. LoadContext holds where the loader stands; Fail joins that position to the message
 * through Where and throws SceneFileError, so code after a failed check does not run.
 * ResolveObject and ResolveTemplate both take a leading "$" as the mark of a template name. The
 * "layers" handler adds itself to the section table during static initialization.
 */
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/SceneFile.h"

// Where the loader is and what its fields resolve against: its messages, object paths, templates,
// colours and the "layers" section.
namespace engine {

using nlohmann::json;

namespace {
// The -1 for a character that is no hex digit is what the colour reader tests before it accepts a
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const std::string& TemplatePrefix() {
    static const std::string prefix = "$";
    return prefix;
}

}  // namespace

// Both bounds are inclusive. With min 2 and max 4, a count of 5 gives "expected 2 to 4 entries,
// got 5"; equal bounds print a single number.
void FieldEntries::Check(std::size_t count, Entries entries, LoadContext& ctx) {
    if (count >= entries.min && count <= entries.max) return;
    const std::string wanted = entries.min == entries.max
                                   ? std::to_string(entries.min)
                                   : std::to_string(entries.min) + " to " + std::to_string(entries.max);
    ctx.Fail("expected " + wanted + " entries, got " + std::to_string(count));
}

std::string LoadContext::Where() const {
    std::string w = file;
    // The template is named only while no object is set; after that the object's path says enough.
    if (!templateName.empty() && object.empty()) w += ": template '" + templateName + "'";
    if (!object.empty()) w += ": object '" + object + "'";
    if (!component.empty()) w += ", component '" + component + "'";
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

void LoadContext::Fail(const std::string& message) const { throw SceneFileError(Where() + ": " + message); }

SceneObject& LoadContext::ResolveObject(const std::string& written) const {
    // "Path/." is the object at Path (how a piece names itself).
    const bool self = written.size() > 2 && written.compare(written.size() - 2, 2, "/.") == 0;
    const std::string path = self ? written.substr(0, written.size() - 2) : written;
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // the prefix.
    if (path.rfind(TemplatePrefix(), 0) == 0) {
        const std::string rest = path.substr(TemplatePrefix().size());
        const auto slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        // A "$Name" path needs an instance root and must name the template of that instance. The
        // hint about a template field is added when there is no instance root at all.
        if (!instanceRoot || name != templateName)
            Fail("\"" + path + "\" names a template, not an object" +
                 (instanceRoot ? std::string() : std::string(" (use a template field)")));
        SceneObject* o = instanceRoot;
        std::string sub = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        // Takes one child name per turn: for "$Platform/Look/Middle" sub is "Look/Middle", then
        // "Middle", then empty. A missing child makes o null and ends the walk. "$Platform" alone
        // leaves sub empty and gives the root itself.
        while (o && !sub.empty()) {
            const auto s = sub.find('/');
            Transform* child = o->GetTransform().Find(sub.substr(0, s));
            o = child ? &child->Owner() : nullptr;
            sub = s == std::string::npos ? std::string() : sub.substr(s + 1);
        }
        if (!o) Fail("no object \"" + path + "\" in the template");
        return *o;
    }
    SceneObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) Fail("no object \"" + path + "\" in the scene");
    return *o;
}

Template LoadContext::ResolveTemplate(const std::string& path) const {
    // A slash would make this a path to a part of a template rather than the template itself.
    if (path.rfind(TemplatePrefix(), 0) != 0 || path.find('/') != std::string::npos)
        Fail("expected a template name \"$Name\"");
    const std::string name = path.substr(TemplatePrefix().size());
    if (!sceneFile || !sceneFile->FindTemplate(name)) Fail("no template \"" + name + "\"");
    return sceneFile->GetTemplate(name);
}

void FieldCodec<Color>::Read(Color& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Reads two digits per turn, starting after the '#'. "#ff8000" gives 255, 128 and 0,
            // so about 1, 0.502 and 0, and alpha keeps its 1. A bad digit only clears ok; the
            // values are then dropped and the common message below is used.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        ctx.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    for (const auto& v : j)
        if (!v.is_number()) ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha stays 1 when the list has three numbers.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i)
        c[i] = static_cast<float>(SceneNumber(j[i], ctx, "expected a colour [r, g, b, a]"));
    out = {c[0], c[1], c[2], c[3]};
}

namespace {
// "layers": {"bg": 8, ...} names the scene's layers.
const bool g_layersSection = [] {
    RegisterSceneSection("layers", [](const json& j, Scene&, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"name\": index, ...}");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() >= Layers::Count)
                ctx.Fail("layer \"" + it.key() + "\" needs an index from 0 to 31");
            Layers::Define(it.value().get<int>(), it.key());
        }
    });
    return true;
}();
}  // namespace

}  // namespace engine
