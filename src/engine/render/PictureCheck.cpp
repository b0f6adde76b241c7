#include "engine/render/PictureCheck.h"

#include "engine/render/Sprite.h"

namespace engine {

PictureCheck::PictureCheck(Engine& engine) : _engine(engine) { _engine.AddService(this); }

PictureCheck::~PictureCheck() { _engine.RemoveService(this); }

void PictureCheck::Look(const std::string& place, const SpriteSource& picture) {
    if (!_seen.insert(&picture).second) return;
    // An SVG's text is not looked at further: its rasteriser draws what it can of any text, broken or not.
    if (picture.isSvg && !picture.svgText.empty()) return;
    if (!picture.Surface())
        _faults.push_back(place + ": Cannot load sprite '" + picture.fullPath + "': " + picture.decodeProblem);
}

}  // namespace engine
