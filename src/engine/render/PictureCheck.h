#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct SpriteSource;

// A check of every picture that scene files name (--check-scenes): while an engine has one, each
// PNG is decoded whole as the file is read. Play decodes one only when it is first drawn, where a
// body broken behind a whole header shows only as a picture missing. Each picture that cannot be
// decoded is one fault, at the first place that names it.
class PictureCheck : public EngineService {
public:
    explicit PictureCheck(Engine& engine);  // adds itself to the engine
    ~PictureCheck() override;
    PictureCheck(const PictureCheck&) = delete;
    PictureCheck& operator=(const PictureCheck&) = delete;

    // place: where the loader is ("FILE: object 'PATH', component 'TYPE', field 'F'").
    void Look(const std::string& place, const SpriteSource& picture);
    // "PLACE: Cannot load sprite 'FILE': WHY", in the order found.
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    Engine& _engine;
    std::set<const SpriteSource*> _seen;
    std::vector<std::string> _faults;
};

}  // namespace engine
