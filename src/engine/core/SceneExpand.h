#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Turns the hand-edited form of a scene document into the plain form the builder reads:
//   {"include": "pieces/x.json"}  in a list of objects or templates stands for the object (or list of
//                                 objects) in that file, read from the scenes folder only;
//   {"name": "Ground", "copy": "$Platform", "position": [...], "override": {"Look/Middle":
//       {"SpriteRenderer": {"Sprite": "..."}}}}
//                                 is the template's object under a new name, its object fields replaced,
//                                 component fields overridden by child path ("." is the copy itself,
//                                 "Sky*" every child whose name begins "Sky";
//                                 "SpriteRenderer#2" the second of that type there, plain the first),
//                                 "$Platform/..." paths pointing at the copy, further "components" and
//                                 "children" appended. A template may itself be a copy of another.
//   "." and "./Part/Child"        in a piece (or an object or template of the file itself) name that
//                                 object and its parts, wherever the piece is included.
// Throws SceneFileError naming the file, the object and the field.
nlohmann::json ExpandSceneDocument(nlohmann::json doc, const std::string& displayName,
                                   const std::filesystem::path& scenesFolder);

}  // namespace engine
