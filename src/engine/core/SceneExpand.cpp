/*
 * Rewrites a scene document so that includes, copies and self-references are gone before the
 * builder reads it. ExpandSceneDocument drives one Expander: List walks a list and pulls in
 * included pieces, Object stamps where a description was written and goes down into its children,
 * and Copy merges a template with the changes made to it. The order matters: self-references
 * become full paths first, then templates are expanded in two rounds, then objects, which copy
 * from the finished templates. The trailing "/." marks are removed last, since re-pointing a copy
 * depends on them.
 */
#include "engine/core/SceneExpand.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/SceneText.h"

namespace engine {

using nlohmann::json;

namespace {

// Counts the includes open at one time, not those in the whole document.
constexpr int MaxIncludeDepth = 16;
constexpr std::uintmax_t MaxPieceBytes = 16u << 20;

// The view points into j, so it lasts only while that string is neither changed nor destroyed. A
// value that is no object, a missing key and a value that is no text all give an empty view.
std::string_view NameOf(const json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

// ExpandSceneDocument sets the phase from outside: while templates is null, copies are left alone,
// and inTemplates decides whether paths get a "$" in front. The two vectors are stacks of what is
// open right now, pushed before a recursive call and popped after it.
struct Expander {
    std::string file;
    std::filesystem::path folder;
    const json* templates = nullptr;     // the expanded templates, once known
    bool inTemplates = false;            // paths inside a template start with "$Name"
    std::vector<std::string> including;  // open includes, for cycles
    std::vector<std::string> copying;    // templates being expanded for a copy of a copy, for cycles

    [[noreturn]] void Fail(const std::string& where, const std::string& object, const std::string& field,
                           const std::string& message) const {
        std::string w = where;
        if (!object.empty()) w += ": object '" + object + "'";
        if (!field.empty()) w += ", field '" + field + "'";
        throw SceneFileError(w + ": " + message);
    }

    // Only plain relative names below the scenes folder: no absolute paths, no "..", no way out
    // through a link.
    json ReadPiece(const std::string& where, const std::string& object, const std::string& name) {
        const std::filesystem::path rel(name);
        // A backslash is refused by hand because only some platforms treat it as a separator, and
        // the same file should mean the same everywhere.
        bool plain = !name.empty() && rel.is_relative() && !rel.has_root_name() && name.find('\\') == std::string::npos;
        for (const auto& part : rel)
            if (part == ".." || part == ".") plain = false;
        if (!plain) Fail(where, object, "include", "\"" + name + "\" is not a relative path inside the scenes folder");
        std::error_code ec;
        // weakly_canonical follows links, so the comparison below sees where the piece really lies
        // and not how its path is spelled.
        const auto root = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
        const auto path = std::filesystem::weakly_canonical(root / rel, ec);
        // Compares whole path parts, not characters: with the root /a/scenes, the path
        // /a/scenes2/x.json differs at the last part of the root and is refused. The root has to
        // be used up completely for the path to be inside.
        const auto inside = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
        if (ec || inside.first != root.end())
            Fail(where, object, "include", "\"" + name + "\" leads outside the scenes folder");
        if (!std::filesystem::is_regular_file(path, ec))
            Fail(where, object, "include", "cannot read \"" + name + "\" (not a regular file)");
        // On an error file_size returns the largest uintmax_t, so a size that cannot be read is
        // refused here as well.
        if (std::filesystem::file_size(path, ec) > MaxPieceBytes)
            Fail(where, object, "include", "\"" + name + "\" is larger than 16 MiB");
        // Only includes that are still open are compared, so one piece may be included several
        // times side by side.
        if (std::find(including.begin(), including.end(), name) != including.end())
            Fail(where, object, "include", "\"" + name + "\" includes itself");
        // The stack holds the includes around this one, so with 16 open the next is refused.
        if (static_cast<int>(including.size()) >= MaxIncludeDepth)
            Fail(where, object, "include", "includes nest deeper than " + std::to_string(MaxIncludeDepth));
        const std::string display = PieceName(name);
        return ParseSceneText(ReadSceneText(path.string(), display), display);
    }

    // A piece as messages name it: where it lies beside the scene file.
    std::string PieceName(const std::string& name) const { return (folder / name).string(); }

    // A list of objects (objects, templates or children) with its includes and copies expanded; the
    // list is taken apart for it.
    json List(json list, const std::string& where, const std::string& parentPath, int depth) {
        if (!list.is_array()) return list;  // the builder says what is wrong
        json out = json::array();
        // The elements are moved out one by one; list must not be read again afterwards.
        for (json& spec : list) {
            if (spec.is_object() && spec.contains("include")) {
                if (spec.size() != 1)
                    Fail(where, parentPath, "include", "an include stands alone, without other fields");
                const json& name = *spec.find("include");
                if (!name.is_string()) Fail(where, parentPath, "include", "expected a file name text");
                const std::string piece = name.get<std::string>();
                json content = ReadPiece(where, parentPath, piece);
                including.push_back(piece);
                json items = json::array();
                if (content.is_array())
                    items = std::move(content);
                else
                    items.push_back(std::move(content));
                // Done before the nested List call, while includes inside the piece are still
                // unread, so that their "." later gets its own deeper path. With parentPath "Hud"
                // and a piece named "Panel", "./Button" becomes "Hud/Panel/Button", or
                // "$Hud/Panel/Button" inside a template.
                for (json& item : items)
                    if (const std::string_view own = NameOf(item, "name"); !own.empty()) {
                        const std::string path = (parentPath.empty() ? "" : parentPath + "/") + std::string(own);
                        Relative(item, inTemplates ? "$" + path : path);
                    }
                // The piece's name goes along as where, so messages and origins point at the
                // piece. The depth stays the same because an include adds no level to the object
                // tree.
                for (json& o : List(std::move(items), PieceName(piece), parentPath, depth)) out.push_back(std::move(o));
                including.pop_back();
                // Tested after each include, when the list has grown by an amount this file does
                // not show.
                if (out.size() > MaxSceneList)
                    Fail(where, parentPath, "include", "more than " + std::to_string(MaxSceneList) + " objects");
            } else {
                out.push_back(Object(std::move(spec), where, parentPath, depth));
            }
        }
        return out;
    }

    // Gives back a description without a usable name unchanged, since no path can be built for it.
    // Otherwise it stamps origins, makes the copy if one is asked for, and then expands the
    // children of the result, which include those that came from the template.
    json Object(json spec, const std::string& where, const std::string& parentPath, int depth) {
        const auto name = spec.is_object() ? spec.find("name") : spec.end();
        if (!spec.is_object() || name == spec.end() || !name->is_string()) return spec;
        const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name->get<std::string>();
        // The first file to hold the description is where it is written (a later round keeps it).
        if (!spec.contains(scenetext::OriginKey)) spec[scenetext::OriginKey] = where;
        // Read back rather than taken from where: in the second round where is the scene file,
        // while the stored origin may be a piece.
        const std::string here = spec[scenetext::OriginKey].get<std::string>();
        if (auto cs = spec.find("components"); cs != spec.end() && cs->is_array())
            for (json& c : *cs)
                if (c.is_object() && !c.contains(scenetext::OriginKey)) c[scenetext::OriginKey] = here;
        // This also ends the recursion when a child of a template copies that same template, a
        // case the copying stack does not follow.
        if (depth > MaxSceneDepth) return spec;  // the builder refuses the depth
        // Copies inside templates wait for the second round, when every template is known.
        if (spec.contains("copy") && !templates) return spec;
        json o = spec.contains("copy") ? Copy(spec, here, path) : std::move(spec);
        if (auto c = o.find("children"); c != o.end()) *c = List(std::move(*c), here, path, depth + 1);
        return o;
    }

    // Builds the copy in layers: the template's content, its paths turned to the copy, then the
    // fields of spec on top. The result has no "copy" key, so it is not expanded as a copy again.
    json Copy(const json& spec, const std::string& where, const std::string& path) {
        const json& from = spec["copy"];
        if (!from.is_string() || from.get<std::string>().rfind('$', 0) != 0 ||
            from.get<std::string>().find('/') != std::string::npos)
            Fail(where, path, "copy", "expected a template name \"$Name\"");
        const std::string name = from.get<std::string>().substr(1);
        const json* source = nullptr;
        // With two templates of one name the last is taken here; SceneFile::Parse refuses such a
        // file afterwards.
        if (templates)
            for (const json& t : *templates)
                if (NameOf(t, "name") == name) source = &t;
        if (!source) Fail(where, path, "copy", "no template \"" + name + "\"");
        json o;
        if (source->contains("copy")) {
            // A variant of a variant: expand the template it copies first, under its own name.
            if (auto loop = std::find(copying.begin(), copying.end(), name); loop != copying.end()) {
                // If A copies B and B copies A, expanding A opens B, then A, and then meets B
                // again: the message reads "B -> A -> B".
                std::string circle;
                for (; loop != copying.end(); ++loop) circle += *loop + " -> ";
                Fail(where, path, "copy", "the templates copy each other in a circle: " + circle + name);
            }
            copying.push_back(name);
            // The inner copy must write its paths as "$name/...", because that is the form RePoint
            // looks for just below.
            const bool wasInTemplates = std::exchange(inTemplates, true);
            o = Copy(*source, where, name);
            inTemplates = wasInTemplates;
            copying.pop_back();
        } else {
            o = *source;
        }
        // Runs before the fields of spec are merged, so only text that came from the template is
        // changed. For a copy "Ground" of "$Platform", "$Platform/Look" becomes "Ground/Look", or
        // "$Ground/Look" inside a template.
        RePoint(o, "$" + name, inTemplates ? "$" + path : path);
        // nlohmann::json walks its keys in sorted order, so "children" and "components" are
        // appended before "override" is applied. An override can therefore reach appended entries,
        // and they count for "Type#N".
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            if (key == "copy") continue;
            if (key == "override") {
                Override(o, it.value(), where, path);
            } else if (key == "components" || key == "children") {
                if (!it.value().is_array()) Fail(where, path, key, "expected a list");
                json& list = o[key];
                // Where the template has no such list, operator[] has just made a null; push_back
                // needs an array.
                if (!list.is_array()) list = json::array();
                for (const json& x : it.value()) list.push_back(x);
            } else {
                // The value is replaced whole, not merged. The copy's name and origin arrive this
                // way too.
                o[key] = it.value();
            }
        }
        return o;
    }

    // Inside a piece, "." is the piece's own object and "./Panel/Button" a part of it, wherever the
    // piece is included; the builder reads them as the paths they stand for.
    static void Relative(json& j, const std::string& self) {
        // Only values are visited, never keys, so the "." key of an override keeps its meaning.
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // "Name/." keeps the form of a path into the piece, so a copy re-points it like the others.
            if (s == ".")
                j = self + "/.";
            else if (s.rfind("./", 0) == 0)
                j = self + s.substr(1);
        } else if (j.is_array() || j.is_object()) {
            for (auto& x : j) Relative(x, self);
        }
    }

    // Must run after the last copy. RePoint needs a slash after the template's name, so "$Name/."
    // is turned to the copy, while a bare "$Name" would be left as it is.
    static void Plain(json& j) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.size() > 2 && s.compare(s.size() - 2, 2, "/.") == 0) j = s.substr(0, s.size() - 2);
        } else if (j.is_array() || j.is_object()) {
            for (auto& x : j) Plain(x);
        }
    }

    // Paths into the template ("$Name/Look") now name the same part of this copy.
    static void RePoint(json& j, const std::string& prefix, const std::string& path) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // The slash is required for two reasons: "$Name" alone refers to the template and has
            // to stay, and "$Name2/Look" must not be taken for a path into "$Name".
            if (s.size() > prefix.size() && s.rfind(prefix, 0) == 0 && s[prefix.size()] == '/')
                j = path + s.substr(prefix.size());
        } else if (j.is_array() || j.is_object()) {
            for (auto& x : j) RePoint(x, prefix, path);
        }
    }

    // "SpriteRenderer" is the first component of that type, "SpriteRenderer#2" the second.
    std::pair<std::string, int> ComponentKey(const std::string& key, const std::string& where, const std::string& path,
                                             const std::string& field) const {
        const auto hash = key.find('#');
        if (hash == std::string::npos) return {key, 1};
        const std::string type = key.substr(0, hash), digits = key.substr(hash + 1);
        // Zero, leading zeros and signs are refused. Five digits allow at most 99999, which keeps
        // stoi within range.
        const bool number = !digits.empty() && digits.size() <= 5 && digits[0] != '0' &&
                            std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
        if (type.empty() || !number)
            Fail(where, path, field, "expected Type or Type#N, N counting that type's components from 1");
        return {type, std::stoi(digits)};
    }

    // Finds the children a key names, then writes fields into one component of each. The target
    // pointers lead into o and stay valid because the children lists are not changed here.
    void Override(json& o, const json& overrides, const std::string& where, const std::string& path) {
        if (!overrides.is_object())
            Fail(where, path, "override", "expected {\"Child/Path\": {\"Type\": {\"Field\": value}}}");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string field = "override/" + it.key();
            // A part ending in "*" stands for every child whose name begins so ("Sky*": each sky piece).
            std::vector<json*> targets{&o};
            if (it.key() != ".") {
                std::stringstream parts(it.key());
                std::string part;
                // Goes down one level per part: "Look/Sky*" first keeps the children named "Look",
                // then, among their children, those whose names begin with "Sky". A part that is
                // just "*" leaves want empty and matches every child.
                while (std::getline(parts, part, '/')) {
                    const bool prefix = !part.empty() && part.back() == '*';
                    const std::string_view want = prefix ? std::string_view(part).substr(0, part.size() - 1) : part;
                    std::vector<json*> next;
                    for (json* t : targets)
                        if (auto c = t->find("children"); c != t->end() && c->is_array())
                            for (json& child : *c) {
                                const std::string_view name = NameOf(child, "name");
                                if (prefix ? name.substr(0, want.size()) == want : name == want) next.push_back(&child);
                            }
                    if (next.empty()) Fail(where, path, field, "no child \"" + it.key() + "\" in the template");
                    targets = std::move(next);
                }
            }
            if (!it.value().is_object()) Fail(where, path, field, "expected {\"Type\": {\"Field\": value}}");
            for (json* target : targets)
                for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                    const std::string cfield = field + "/" + c.key();
                    if (!c.value().is_object()) Fail(where, path, cfield, "expected {\"Field\": value}");
                    const auto [type, nth] = ComponentKey(c.key(), where, path, cfield);
                    // Searched anew for each target, so every child a "*" matched must have the
                    // component, or the load fails.
                    json* comp = nullptr;
                    int seen = 0;
                    if (auto cs = target->find("components"); cs != target->end() && cs->is_array())
                        for (json& x : *cs)
                            if (!comp && NameOf(x, "type") == type && ++seen == nth) comp = &x;
                    if (!comp && seen == 0) Fail(where, path, cfield, "the template has no " + type + " there");
                    if (!comp)
                        Fail(where, path, cfield,
                             "the template has " + std::to_string(seen) + " " + type + " there, not " +
                                 std::to_string(nth));
                    for (auto f = c.value().begin(); f != c.value().end(); ++f) {
                        if (f.key() == "type")
                            Fail(where, path, cfield + "/type", "an override keeps the component's type");
                        (*comp)[f.key()] = f.value();
                        (*comp)[scenetext::OriginKey] = where;  // its values are now the copy's
                    }
                }
        }
    }
};

}  // namespace

// A document that is no object comes back unchanged; SceneFile::Parse reports it.
json ExpandSceneDocument(json doc, const std::string& displayName, const std::filesystem::path& scenesFolder) {
    if (!doc.is_object()) return doc;
    // The values follow the order of the fields: templates is null, so copies wait, and
    // inTemplates is true until the objects' turn.
    Expander e{displayName, scenesFolder, nullptr, true, {}, {}};
    // The file's own objects and templates name themselves and their parts as a piece does.
    for (const char* list : {"templates", "objects"})
        if (auto l = doc.find(list); l != doc.end() && l->is_array())
            for (json& spec : *l)
                if (const std::string_view name = NameOf(spec, "name"); !name.empty())
                    Expander::Relative(spec, (std::string(list) == "templates" ? "$" : "") + std::string(name));
    // Templates first, in two rounds: includes, then copies of one template inside another.
    if (auto t = doc.find("templates"); t != doc.end() && t->is_array()) {
        json plain = e.List(std::move(*t), displayName, "", 1);
        e.templates = &plain;
        json done = json::array();
        for (const json& x : plain) done.push_back(e.Object(x, displayName, "", 1));  // a copy: later copies read x
        *t = std::move(done);
        // plain ends with this block, so templates must point at the finished list by now. Objects
        // then copy from templates whose own copies are already made.
        e.templates = &*t;
    }
    e.inTemplates = false;
    // A null templates would make Object leave copies as they are. With an empty list, Copy runs
    // and reports the missing template. It is static so that the pointer stays valid.
    static const json none = json::array();
    if (!e.templates) e.templates = &none;
    if (auto o = doc.find("objects"); o != doc.end()) *o = e.List(std::move(*o), displayName, "", 1);
    // Every copy is made: a piece's "Path/." is plainly the path from here on.
    Expander::Plain(doc);
    return doc;
}

}  // namespace engine
