/*
 * Reads scene text from disk, parses it with extra checks, and collects origin marks from a parsed
 * document. Parsing runs a callback on each parser event, which keeps a stack of the open objects
 * so that an error can name the place. Read, parse and check failures surface as SceneFileError
 * prefixed with the display name. Collecting the marks is a separate pass that changes the
 * document it is given.
 */
#include "engine/core/SceneText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

using nlohmann::json;

namespace {

// What the parser is inside of: enough to name the object that holds a key written twice.
struct OpenObject {
    std::set<std::string> keys;
    std::string lastKey;
    std::string name;  // its "name", once read
    std::string type;  // its "type", once read (a component)
};

// Cuts everything up to the first "] ", and only when the text starts with the library's prefix;
// other messages pass through unchanged.
std::string PlainParseError(const json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the code.
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    return what;
}

}  // namespace

json ParseSceneText(const std::string& text, const std::string& displayName) {
    // The parser itself keeps no deep stack, but everything that walks the document later does.
    constexpr int MaxJsonDepth = 4 * MaxSceneDepth;
    std::vector<OpenObject> open;
    // Lists get an entry here but none in open, so the two stacks can differ in length. Inside a
    // list within an object, open.back() is still that enclosing object.
    std::vector<bool> inObject;  // per open container: an object (true) or a list
    const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        // Runs on each event, so text that is nested too deep is refused during parsing, before
        // any recursive walk such as Take sees the document.
        if (depth > MaxJsonDepth)
            throw SceneFileError(displayName + ": nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
        switch (event) {
            case json::parse_event_t::object_start:
                open.emplace_back();
                inObject.push_back(true);
                break;
            case json::parse_event_t::array_start: inObject.push_back(false); break;
            case json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                if (!inObject.empty()) inObject.pop_back();
                break;
            case json::parse_event_t::array_end:
                if (!inObject.empty()) inObject.pop_back();
                break;
            case json::parse_event_t::key: {
                OpenObject& o = open.back();
                o.lastKey = parsed.get<std::string>();
                // insert reports false when the key is already in this object's set. The same key
                // in a nested or sibling object is fine, since each object has its own set.
                if (!o.keys.insert(o.lastKey).second) {
                    // Joins the names of the open objects from the outside in, skipping unnamed
                    // ones: "A", unnamed, "B" gives "A/B". Only names read before the repeated key
                    // can appear.
                    std::string path;
                    for (const OpenObject& p : open)
                        if (!p.name.empty()) path += (path.empty() ? "" : "/") + p.name;
                    std::string where = displayName;
                    if (!path.empty()) where += ": object '" + path + "'";
                    if (!o.type.empty()) where += ", component '" + o.type + "'";
                    throw SceneFileError(where + ": the key \"" + o.lastKey + "\" is written twice in one object");
                }
                break;
            }
            case json::parse_event_t::value:
                // The inObject test keeps list items out: in "name": ["x"] the last key is still
                // "name", and "x" would otherwise be taken for the object's name.
                if (!inObject.empty() && inObject.back() && parsed.is_string()) {
                    OpenObject& o = open.back();
                    if (o.lastKey == "name") o.name = parsed.get<std::string>();
                    if (o.lastKey == "type") o.type = parsed.get<std::string>();
                }
                break;
        }
        // True keeps the value; returning false would make the parser drop it from the result.
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const json::exception& e) {
        throw SceneFileError(displayName + ": malformed JSON: " + PlainParseError(e));
    }
}

std::string ReadSceneText(const std::string& path, const std::string& displayName) {
    // Cleared first so that an error left by an earlier call is not reported as the reason this
    // open failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved before the message is built, because the string work could change errno. Zero
        // means no reason was given, and the fixed text is used.
        const int error = errno;
        throw SceneFileError(displayName + ": cannot be read: " + (error ? std::strerror(error) : "cannot open it"));
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw SceneFileError(displayName + ": cannot be read: a read error");
    return ss.str();
}

namespace scenetext {

namespace {
void TakeMark(json& o, SceneOrigins& origins) {
    if (!o.is_object()) return;
    if (auto mark = o.find(OriginKey); mark != o.end()) {
        // The text is copied out before the erase, which destroys the value the iterator points
        // to. A mark that is not a string is removed without being recorded.
        if (mark->is_string()) origins[&o] = mark->get<std::string>();
        o.erase(mark);
    }
}

// Visits each object in the list, then its components, then its children by recursion. Entries of
// another shape are passed over.
void Take(json& list, SceneOrigins& origins) {
    if (!list.is_array()) return;
    for (json& o : list) {
        if (!o.is_object()) continue;
        TakeMark(o, origins);
        if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (json& c : *cs) TakeMark(c, origins);
        if (auto c = o.find("children"); c != o.end()) Take(*c, origins);
    }
}
}  // namespace

// The table's keys are addresses inside doc, so they do not match a copy of it and hold only while
// its elements stay where they are.
SceneOrigins TakeOrigins(json& doc) {
    SceneOrigins origins;
    if (!doc.is_object()) return origins;
    for (const char* list : {"objects", "templates"})
        if (auto l = doc.find(list); l != doc.end()) Take(*l, origins);
    return origins;
}

}  // namespace scenetext

}  // namespace engine
