/*
 * Keeps a played game as data and plays it back. During a game Recorder fills a Recording with
 * frame lengths and touches, ToText and FromText carry it through JSON, and Replayer injects the
 * touches again. Both sides number frames by engine::Time::FrameCount, so the touches line up only
 * if the counts run alike. StateHash boils a game's state down to a short string, so that two
 * endings can be compared.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"

namespace app {

namespace {
using Report = engine::TouchService::InputReport;
// The order must follow the numeric values of InputReport: ToText indexes this table by the kind,
// and FromText casts the index back.
constexpr const char* Kinds[] = {"down", "move", "up", "back"};
// FromText accepts this number alone, so raise it when the layout changes.
constexpr int FormatVersion = 1;
}  // namespace

// Frames are stored as runs, so the counts are added: {0.016, 3} and {0.02, 2} make 5 frames.
std::int64_t Recording::FrameCount() const {
    std::int64_t n = 0;
    for (const auto& [seconds, count] : frames) n += count;
    return n;
}

std::string Recording::ToText() const {
    nlohmann::json j;
    j["frogclimb_recording"] = FormatVersion;
    j["seed"] = seed;
    j["window"] = {width, height};
    j["settings"] = settings;
    auto& f = j["frames"] = nlohmann::json::array();
    for (const auto& [seconds, count] : frames) f.push_back({seconds, count});
    auto& in = j["inputs"] = nlohmann::json::array();
    // Each touch is written as frame, kind, id, x, y, and FromText reads them back by position.
    for (const Input& i : inputs)
        in.push_back({i.frame, Kinds[static_cast<int>(i.kind)], i.touchId, i.position.x, i.position.y});
    j["state_hash"] = stateHash;
    return j.dump() + "\n";
}

Recording Recording::FromText(const std::string& text, const std::string& file) {
    auto bad = [&](const std::string& what) {
        return std::invalid_argument(file + ": not a frogclimb recording (" + what + ")");
    };
    // With exceptions off, broken text gives a discarded value. That is not an object, so it ends
    // in the header message below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("frogclimb_recording", 0) != FormatVersion)
        throw bad("no version " + std::to_string(FormatVersion) + " header");
    Recording r;
    try {
        r.seed = j.at("seed").get<std::uint64_t>();
        r.width = j.at("window").at(0).get<int>();
        r.height = j.at("window").at(1).get<int>();
        if (r.width < 16 || r.height < 16 || r.width > 8192 || r.height > 8192) throw bad("window size");
        r.settings = j.at("settings").get<std::map<std::string, std::int32_t>>();
        std::int64_t total = 0;
        for (const auto& f : j.at("frames")) {
            const double seconds = f.at(0).get<double>();
            const std::int64_t count = f.at(1).get<std::int64_t>();
            // NaN, infinite and negative lengths are refused, and so is a run of no frames.
            if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 10.0 || count < 1 ||
                count > (std::int64_t{1} << 40))
                throw bad("a frame length");
            total += count;
            r.frames.emplace_back(seconds, count);
        }
        std::int64_t last = 0;
        for (const auto& i : j.at("inputs")) {
            Input in;
            in.frame = i.at(0).get<std::int64_t>();
            const std::string kind = i.at(1).get<std::string>();
            const auto k = std::find(std::begin(Kinds), std::end(Kinds), kind);
            if (k == std::end(Kinds)) throw bad("unknown input \"" + kind + "\"");
            in.kind = static_cast<Report>(k - std::begin(Kinds));
            in.touchId = i.at(2).get<int>();
            in.position = {i.at(3).get<float>(), i.at(4).get<float>()};
            // Equal frames are fine, falling ones are not, because Replayer walks the list once.
            // With 5 frames in total the valid numbers are 0 to 4; last starts at 0, so negatives
            // fail too.
            if (in.frame < last || in.frame >= total) throw bad("inputs out of frame order");
            last = in.frame;
            r.inputs.push_back(in);
        }
        r.stateHash = j.at("state_hash").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        // A missing key or a wrong type ends up here. The bad() errors thrown inside the try are
        // of another type and pass through unchanged.
        throw bad(e.what());
    }
    return r;
}

// Keeps references to both arguments, so they must outlive the recorder. The observer captures
// this, which is why the destructor replaces it with an empty one.
Recorder::Recorder(engine::TouchService& touches, Recording& into) : _touches(touches), _rec(into) {
    _touches.SetReportObserver([this](Report kind, int id, engine::Vector2 p) {
        _rec.inputs.push_back({static_cast<std::int64_t>(engine::Time::FrameCount()), kind, id, p});
    });
}

Recorder::~Recorder() { _touches.SetReportObserver({}); }

void Recorder::ProcessInput() {
    const double seconds = engine::Time::RealDeltaTime();
    // Lengths are compared exactly, so merging loses nothing: 0.016, 0.016, 0.02 become {0.016, 2}
    // and {0.02, 1}.
    if (!_rec.frames.empty() && _rec.frames.back().first == seconds)
        ++_rec.frames.back().second;
    else
        _rec.frames.emplace_back(seconds, 1);
}

void Replayer::ProcessInput() {
    const auto frame = static_cast<std::int64_t>(engine::Time::FrameCount());
    auto& touches = engine::TouchService::Instance();
    // _next only moves forward, so each touch is handed over once, and several may fall in one
    // frame.
    for (; _next < _rec.inputs.size() && _rec.inputs[_next].frame <= frame; ++_next) {
        const Recording::Input& in = _rec.inputs[_next];
        switch (in.kind) {
            // The touch service gives the injected touch an id of its own, so later moves and ups
            // are translated through _ids.
            case Report::Down: _ids[in.touchId] = touches.InjectDown(in.position); break;
            case Report::Move:
                // Tested first because operator[] would insert id 0 for a touch that never went
                // down.
                if (_ids.count(in.touchId)) touches.InjectMove(_ids[in.touchId], in.position);
                break;
            case Report::Up:
                if (_ids.count(in.touchId)) touches.InjectUp(_ids[in.touchId]);
                _ids.erase(in.touchId);
                break;
            case Report::Back: engine::Input::PressBack(); break;
        }
    }
}

// Writes positions, score and stored values into one text and hashes that. Any change to the
// text's layout changes the hash of the same state, so earlier recordings would no longer agree.
std::string StateHash(engine::Scene& scene, std::int32_t score) {
    // Found by the names a scene file gives their types, not by their classes.
    auto positionsOf = [&](const char* typeName) {
        std::vector<std::pair<float, float>> out;
        const engine::ComponentType* type = engine::Registry::Find(typeName);
        // An unregistered type name adds no positions; the hash is still made.
        if (!type) return out;
        // Matches the exact dynamic type, so objects of a derived class are left out.
        for (engine::Component* c : scene.ComponentList())
            if (c && std::type_index(typeid(*c)) == type->type) {
                const engine::Vector3 p = c->Owner().GetTransform().Position();
                out.emplace_back(p.x, p.y);
            }
        // Sorted by y, then x, so the order of the component list doesn't affect the hash.
        std::sort(out.begin(), out.end(),
                  [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        return out;
    };
    std::string text;
    char buf[64];
    for (const auto& [label, type] : {std::pair{"frog", "FrogMover"}, std::pair{"platform", "PlatformDestroyer"}})
        for (const auto& [x, y] : positionsOf(type)) {
            std::snprintf(buf, sizeof buf, "%s %.3f %.3f;", label, x, y);
            text += buf;
        }
    text += "score " + std::to_string(score) + ";";
    for (const auto& [key, value] : engine::Store::Shared().Values()) text += key + "=" + std::to_string(value) + ";";
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    // Padded with zeros to 16 hex digits, so the length is constant.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace app
