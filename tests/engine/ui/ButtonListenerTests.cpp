/*
 * Checks how the OnClick entries of a Button in scene JSON find their object, component and
 * operation. Build splices the entries into a scene and loads it, which is where bad ones throw;
 * Opener records what a click delivers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Button.h"

namespace {

// A target in a dotted namespace, with an operation that takes a text.
class Opener : public engine::Component {
public:
    std::vector<std::string> opened;
    int pokes = 0;
    void Open(const std::string& text) { opened.push_back(text); }
    void Poke() { ++pokes; }
};
engine::Registration<Opener> reg("test.ns.Opener",
                                 [](auto& t) { t.Operation("Open", &Opener::Open).Operation("Poke", &Opener::Poke); });

engine::Scene& Build(engine::Engine& engine, const std::string& listeners) {
    // Object and type names both contain dots, so entries cannot be split by counting them:
    // Links.v2.test.ns.Opener.Poke means object Links.v2, type test.ns.Opener, operation Poke.
    const std::string json = R"({"scene":"t","objects":[{"name":"Links.v2","components":[{"type":"test.ns.Opener"}]},
        {"name":"Btn","components":[{"type":"Button","OnClick":[)" +
                             listeners + "]}]}]}";
    auto file = engine::SceneFile::Parse(json, "t.json");
    // The engine keeps this builder after Build returns, so file is captured by value.
    engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
    engine.LoadSceneNow("t");
    return engine.ActiveScene();
}

TEST(ButtonListener, DottedComponentNamesAndTextArgumentsReachTheirOperation) {
    engine::Engine engine;
    engine::Scene& s = Build(engine, R"("Links.v2.test.ns.Opener.Poke",
        {"call": "Links.v2.test.ns.Opener.Open", "argument": "https://example.org/a?b=c d"},
        {"call": "Links.v2.test.ns.Opener.Open", "argument": ""})");
    s.Find("Btn")->GetComponent<engine::Button>()->Click();
    const Opener& o = *s.Find("Links.v2")->GetComponent<Opener>();
    EXPECT_EQ(o.pokes, 1);
    EXPECT_EQ(o.opened, (std::vector<std::string>{"https://example.org/a?b=c d", ""}));
}

// Refused while the scene is built, without a click: text for an operation that takes none, no
// text for one that needs it (in both entry forms), and a number in place of text.
TEST(ButtonListener, TextArgumentsNeedAnOperationThatTakesOne) {
    for (const char* bad : {R"({"call": "Links.v2.test.ns.Opener.Poke", "argument": "x"})",
                            R"("Links.v2.test.ns.Opener.Open")", R"({"call": "Links.v2.test.ns.Opener.Open"})",
                            R"({"call": "Links.v2.test.ns.Opener.Open", "argument": 3})"}) {
        engine::Engine engine;
        EXPECT_THROW(Build(engine, bad), engine::SceneFileError) << bad;
    }
}

}  // namespace
