#pragma once
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

// Parses the text of a scene file or a piece. Refuses, naming the file: malformed JSON (with the
// line and column the parser stopped at), nesting deeper than the loader walks, and a key written
// twice in one object (JSON would keep the last one without a word).
nlohmann::json ParseSceneText(const std::string& text, const std::string& displayName);

// Reads a whole scene file or piece; a file that cannot be read says why.
std::string ReadSceneText(const std::string& path, const std::string& displayName);

// The file each object description of an expanded document was written in, by the description's
// address in that document.
using SceneOrigins = std::unordered_map<const nlohmann::json*, std::string>;

namespace scenetext {
// The mark the expansion leaves on an object description for the file it came from; TakeOrigins
// removes every one.
inline constexpr const char* OriginKey = "\x01origin";
// Moves the marks of the document's objects, templates and their children into a table.
SceneOrigins TakeOrigins(nlohmann::json& doc);
}  // namespace scenetext

}  // namespace engine
