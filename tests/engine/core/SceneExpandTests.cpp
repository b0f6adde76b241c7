/*
 * Checks how scene text is expanded into full objects: "copy" repeats a template with differences,
 * and "include" puts the objects of another file in its place. Some tests compare the expanded
 * document itself; others build it into a world and check that references lead to the right
 * objects. The refusal tests feed in faulty text and look for the file, object and field in the
 * error's message. The templates written here use component types registered under their scene
 * names, and tests that need files on disk write them to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"

namespace {

using coretest::Probe;
using coretest::World;
namespace fs = std::filesystem;
using nlohmann::json;

// Has a number, a text, a reference to an object and a reference to a template, so one component
// shows how a copy treats plain values and both kinds of reference.
class Parts : public engine::Component {
public:
    float Speed = 0.0f;                       // world units per second
    std::string Text;                         // shown text
    engine::Ref<engine::SceneObject> Target;  // any object
    engine::Template Copy;                    // what is copied
};
const engine::Registration<Parts> g_parts("CoreParts", [](auto& t) {
    t.Field("Speed", &Parts::Speed)
        .Field("Text", &Parts::Text)
        .Field("Target", &Parts::Target)
        .Field("Copy", &Parts::Copy);
});

// Repeatable, so an object may carry several and an override picks one by number.
class Coat : public engine::Component {
public:
    std::string Label;  // which coat
};
const engine::Registration<Coat> g_coat("CoreCoat", [](auto& t) { t.Field("Label", &Coat::Label).Repeatable(); });

// The probe stands between the two coats, so counting by type differs from counting by place:
// CoreCoat#2 is the third component in the list.
const char* CoatedTemplate =
    R"({"name": "Coated", "components": [{"type": "CoreCoat", "Label": "inner"}, {"type": "CoreProbe", "Label": "p"},
                                           {"type": "CoreCoat", "Label": "outer"}]})";

// Uses "$Piece" in two ways. Followed by a path it means a part of the object itself and has to
// move with each copy; alone it names the template and has to stay as written.
const char* PieceTemplate =
    R"({"name": "Piece", "components": [{"type": "CoreParts", "Speed": 1, "Target": "$Piece/Look/Face",
      "Copy": "$Piece"}],
   "children": [{"name": "Look", "children": [{"name": "Face", "components": [{"type": "CoreProbe", "Label": "face"}]}]}]})";

// A scene folder of its own, removed afterwards.
struct Folder {
    // The seed and the test's name keep tests that run side by side out of each other's files.
    // There is a current test only while one is running, so a Folder can be made only inside a
    // test body.
    fs::path root = fs::temp_directory_path() /
                    ("frog-expand-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        // Clears what an earlier run with the same name may have left behind if it ended before
        // its destructor.
        fs::remove_all(root);
        fs::create_directories(root / "pieces");
    }
    ~Folder() { fs::remove_all(root); }
    // Replaces a file of that name and returns its full path. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before a test loads it. Folders
    // are not created here, so a name may only lie in the root or in "pieces".
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / name) << text;
        return (root / name).string();
    }
};

// Ground stands inside Holder, so its Target has to become the full path
// "Holder/Ground/Look/Face". The overrides change one field each and leave the others, and the
// object's own component is added after the template's.
TEST(SceneFileCopy, IsTheTemplateUnderItsNameWithItsDifferences) {
    const std::string text = std::string(R"({"scene": "t", "templates": [)") + PieceTemplate + R"(], "objects": [
        {"name": "Holder", "children": [
          {"name": "Ground", "copy": "$Piece", "position": [0, -3], "scale": [2, 1],
           "override": {".": {"CoreParts": {"Text": "ground"}}, "Look/Face": {"CoreProbe": {"Label": "ground face"}}},
           "components": [{"type": "CoreProbe", "Label": "extra"}]}]}]})";
    auto file = engine::SceneFile::Parse(text, "copy.json");
    const json ground = file->Document()["objects"][0]["children"][0];
    const json expected = json::parse(R"({"name": "Ground", "position": [0, -3], "scale": [2, 1],
        "components": [{"type": "CoreParts", "Speed": 1, "Text": "ground", "Target": "Holder/Ground/Look/Face", "Copy": "$Piece"},
                       {"type": "CoreProbe", "Label": "extra"}],
        "children": [{"name": "Look", "children": [{"name": "Face", "components": [{"type": "CoreProbe", "Label": "ground face"}]}]}]})");
    // The whole object is compared, so a "copy" or "override" key left over from the expansion
    // would fail it. Key order plays no part in this, but the order of components and children
    // does.
    EXPECT_EQ(ground, expected) << ground.dump(1);
    // Guards against overrides being written into the template itself, where later copies would
    // pick them up.
    EXPECT_EQ(file->Document()["templates"][0], json::parse(PieceTemplate)) << "the template itself stays as it was";

    World w([file](engine::Scene& s) { file->Build(s); });
    auto& parts = w.Get<Parts>("Holder/Ground");
    EXPECT_EQ(parts.Target.Get(), &w.Object("Holder/Ground/Look/Face")) << "the copy points at its own parts";
    EXPECT_EQ(parts.Copy.Name(), "Piece") << "\"$Piece\" still names the template";
    EXPECT_EQ(w.Object("Holder/Ground").GetTransform().LocalPosition(), engine::Vector3(0, -3, 0));
}

// Piece's own "$Piece/Look/Face" must be rewritten to start at the outer template, giving
// "$Pair/Left/Look/Face". Only then can a copy of Pair made at run time find the face within
// itself.
TEST(SceneFileCopy, InsideATemplatePointsAtTheOuterCopy) {
    auto file = engine::SceneFile::Parse(std::string(R"({"scene": "t", "templates": [)") + PieceTemplate +
                                             R"(, {"name": "Pair", "children": [{"name": "Left", "copy": "$Piece"}]}],
        "objects": [{"name": "Holder", "components": [{"type": "CoreParts", "Copy": "$Pair"}]}]})",
                                         "pair.json");
    EXPECT_EQ(file->Document()["templates"][1]["children"][0]["components"][0]["Target"], "$Pair/Left/Look/Face");
    World w([file](engine::Scene& s) { file->Build(s); });
    engine::SceneObject& pair = w.Get<Parts>("Holder").Copy.Instantiate(engine::Vector3(1, 0, 0));
    auto* left = pair.GetTransform().Find("Left");
    ASSERT_NE(left, nullptr);
    // Compares addresses within this one instantiated pair, so a Target that led to some other
    // object's face would fail.
    EXPECT_EQ(left->Owner().GetComponent<Parts>()->Target.Get(), &left->Find("Look")->Find("Face")->Owner());
}

// A type without a number means the first of that type, and "#2" the second. So "inner" becomes
// "first" and "outer" becomes "second", while the probe between them keeps its label.
TEST(SceneFileCopy, OverridesTheNthComponentOfAType) {
    auto file = engine::SceneFile::Parse(std::string(R"({"scene": "t", "templates": [)") + CoatedTemplate +
                                             R"(], "objects": [{"name": "C", "copy": "$Coated",
        "override": {".": {"CoreCoat#2": {"Label": "second"}, "CoreCoat": {"Label": "first"}}}}]})",
                                         "coats.json");
    EXPECT_EQ(file->Document()["objects"][0]["components"], json::parse(R"([{"type": "CoreCoat", "Label": "first"},
        {"type": "CoreProbe", "Label": "p"}, {"type": "CoreCoat", "Label": "second"}])"));
    World w([file](engine::Scene& s) { file->Build(s); });
    std::vector<std::string> labels;
    for (auto* c : w.Object("C").GetComponents<Coat>()) labels.push_back(c->Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"first", "second"}));
}

// "Sky*" is every child whose name begins "Sky": a stack names its sky once for all its sky pieces.
TEST(SceneFileCopy, OverridesEveryChildWhoseNameBeginsAsGiven) {
    auto file = engine::SceneFile::Parse(R"({"scene": "t", "templates": [{"name": "Stack", "children": [
        {"name": "Sky", "components": [{"type": "CoreProbe", "Label": "day"}]},
        {"name": "SkyLeft", "components": [{"type": "CoreProbe", "Label": "day"}]},
        {"name": "Sun", "components": [{"type": "CoreProbe", "Label": "sun"}]}]}],
      "objects": [{"name": "Night", "copy": "$Stack", "override": {"Sky*": {"CoreProbe": {"Label": "night"}}}}]})",
                                         "stacks.json");
    World w([file](engine::Scene& s) { file->Build(s); });
    // The star may stand for nothing, so "Sky" itself is matched along with "SkyLeft". "Sun" does
    // not begin that way and keeps its label.
    EXPECT_EQ(w.Get<Probe>("Night/Sky").Label, "night");
    EXPECT_EQ(w.Get<Probe>("Night/SkyLeft").Label, "night");
    EXPECT_EQ(w.Get<Probe>("Night/Sun").Label, "sun");
}

// Differences pile up along Piece, Red, DarkRed and G, and the nearest one wins. The face label
// goes from "face" to "red face" to "dark face", the text "red" comes through from Red untouched,
// and Speed 2 is G's own. Target is led to the new root at each stage.
TEST(SceneFileCopy, OfAVariantHasTheVariantsDifferencesAndItsOwn) {
    auto file = engine::SceneFile::Parse(std::string(R"({"scene": "t", "templates": [)") + PieceTemplate + R"(,
        {"name": "Red", "copy": "$Piece", "override": {".": {"CoreParts": {"Text": "red"}}, "Look/Face": {"CoreProbe": {"Label": "red face"}}}},
        {"name": "DarkRed", "copy": "$Red", "override": {"Look/Face": {"CoreProbe": {"Label": "dark face"}}}}],
        "objects": [{"name": "G", "copy": "$DarkRed", "override": {".": {"CoreParts": {"Speed": 2}}}}]})",
                                         "variants.json");
    const json& doc = file->Document();
    EXPECT_EQ(doc["templates"][2]["components"][0]["Target"], "$DarkRed/Look/Face");
    const json expected = json::parse(R"({"name": "G",
        "components": [{"type": "CoreParts", "Speed": 2, "Text": "red", "Target": "G/Look/Face", "Copy": "$Piece"}],
        "children": [{"name": "Look", "children": [{"name": "Face", "components": [{"type": "CoreProbe", "Label": "dark face"}]}]}]})");
    EXPECT_EQ(doc["objects"][0], expected) << doc["objects"][0].dump(1);
    World w([file](engine::Scene& s) { file->Build(s); });
    EXPECT_EQ(w.Get<Parts>("G").Target.Get(), &w.Object("G/Look/Face"));
}

// The circle has to be found while parsing, since expanding it would never end. The message sets
// out from B, the template that A's "copy" names, and follows the chain until B comes round again.
TEST(SceneFileCopy, RefusesTemplatesThatCopyEachOtherInACircle) {
    try {
        engine::SceneFile::Parse(
            R"({"scene": "t", "templates": [{"name": "A", "copy": "$B"}, {"name": "B", "copy": "$C"},
            {"name": "C", "copy": "$A"}], "objects": []})",
            "circle.json");
        ADD_FAILURE() << "accepted";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "circle.json: object 'A', field 'copy': the templates copy each other in a circle: B -> C -> A -> B"),
            std::string::npos)
            << e.what();
    }
}

TEST(SceneFileInclude, ReadsPiecesFromTheScenesFolder) {
    Folder f;
    f.Write("pieces/piece.json", PieceTemplate);
    // Paths count from the scene's folder even inside a piece, so this one says "pieces/bulb.json"
    // although it lies beside that file. A piece may also be a list, and its objects then take the
    // place of the one include: Lamp and Bulb both end up at the top level.
    f.Write("pieces/lights.json", R"([{"name": "Lamp"}, {"include": "pieces/bulb.json"}])");
    f.Write("pieces/bulb.json", R"({"name": "Bulb", "components": [{"type": "CoreProbe", "Label": "bulb"}]})");
    const std::string scene = f.Write("scene.json", R"({"scene": "t", "templates": [{"include": "pieces/piece.json"}],
        "objects": [{"include": "pieces/lights.json"}, {"name": "Ground", "copy": "$Piece"},
                    {"name": "Room", "children": [{"include": "pieces/bulb.json"}]}]})");
    auto file = engine::SceneFile::Load(scene);
    World w([file](engine::Scene& s) { file->Build(s); });
    for (const char* path : {"Lamp", "Bulb", "Room/Bulb", "Ground/Look/Face"})
        EXPECT_NE(w.Scene().Find(path), nullptr) << path;
    EXPECT_EQ(w.Get<Parts>("Ground").Target.Get(), &w.Object("Ground/Look/Face"));
}

// Each refusal names the file, the object and the field.
TEST(SceneFileInclude, RefusesWhatLeavesTheFolderOrCannotBeRead) {
    Folder f;
    f.Write("pieces/loop.json", R"({"name": "Loop", "children": [{"include": "pieces/loop.json"}]})");
    f.Write("pieces/broken.json", R"({"name": )");
    fs::create_directories(f.root.parent_path() / "frog-expand-outside");
    // The outside file exists and holds a valid object, so refusing it has to come from where it
    // lies and not from a failed read.
    std::ofstream(f.root.parent_path() / "frog-expand-outside" / "x.json") << R"({"name": "Out"})";
    std::error_code ec;
    // The link lies inside the folder but leads out of it. Its path looks harmless as text, so the
    // refusal has to come from where the path really ends.
    fs::create_directory_symlink(f.root.parent_path() / "frog-expand-outside", f.root / "pieces" / "link", ec);
    struct Case {
        std::string object;
        std::vector<std::string> mentions;
    };
    // Each case is one child of Holder, with the pieces of text its message must contain. A "." or
    // ".." part in a path is refused as such, even in "pieces/./loop.json", which would stay
    // inside the folder. A number past the last component of a type is told how many there are.
    std::vector<Case> cases = {
        {R"({"include": "/etc/passwd"})", {"object 'Holder'", "field 'include'", "not a relative path"}},
        {R"({"include": "../frog-expand-outside/x.json"})", {"field 'include'", "not a relative path"}},
        {R"({"include": "pieces/./loop.json"})", {"field 'include'", "not a relative path"}},
        {R"({"include": "pieces/link/x.json"})", {"field 'include'", "outside the scenes folder"}},
        {R"({"include": "pieces/missing.json"})", {"field 'include'", "pieces/missing.json"}},
        {R"({"include": "pieces"})", {"field 'include'", "not a regular file"}},
        {R"({"include": "pieces/loop.json"})", {"pieces/loop.json: object 'Holder/Loop'", "includes itself"}},
        {R"({"include": "pieces/broken.json"})", {"pieces/broken.json", "malformed"}},
        {R"({"include": 3})", {"field 'include'", "file name"}},
        {R"({"include": "pieces/loop.json", "name": "X"})", {"field 'include'", "stands alone"}},
        {R"({"name": "G", "copy": "$Nothing"})", {"object 'Holder/G'", "field 'copy'", "Nothing"}},
        {R"({"name": "G", "copy": "Piece"})", {"object 'Holder/G'", "field 'copy'", "$Name"}},
        {R"({"name": "G", "copy": "$Piece", "override": {"Look/Nose": {"CoreProbe": {}}}})",
         {"object 'Holder/G'", "field 'override/Look/Nose'", "no child"}},
        {R"({"name": "G", "copy": "$Piece", "override": {"Look/No*": {"CoreProbe": {}}}})",
         {"object 'Holder/G'", "field 'override/Look/No*'", "no child"}},
        {R"({"name": "G", "copy": "$Piece", "override": {"Look": {"CoreProbe": {"Label": "x"}}}})",
         {"object 'Holder/G'", "field 'override/Look/CoreProbe'", "no CoreProbe"}},
        {R"({"name": "G", "copy": "$Piece", "override": {".": {"CoreParts": {"type": "CoreProbe"}}}})",
         {"field 'override/./CoreParts/type'"}},
        {R"({"name": "G", "copy": "$Piece", "override": {".": {"CoreParts": {"Sped": 2}}}})",
         {"object 'Holder/G'", "component 'CoreParts'", "field 'Sped'"}},
        {R"({"name": "G", "copy": "$Coated", "override": {".": {"CoreCoat#3": {"Label": "x"}}}})",
         {"object 'Holder/G'", "field 'override/./CoreCoat#3'", "has 2 CoreCoat there, not 3"}},
        {R"({"name": "G", "copy": "$Coated", "override": {".": {"CoreProbe#2": {"Label": "x"}}}})",
         {"field 'override/./CoreProbe#2'", "has 1 CoreProbe there, not 2"}},
        {R"({"name": "G", "copy": "$Coated", "override": {".": {"CoreLamp#1": {"Label": "x"}}}})",
         {"field 'override/./CoreLamp#1'", "no CoreLamp"}},
    };
    // The number after "#" has to be a plain count from 1. Zero, a leading zero, a sign, letters,
    // nothing at all, a second "#", a missing type and a number too long for 32 bits are all
    // answered with the expected form, Type#N.
    for (const char* key : {"CoreCoat#0", "CoreCoat#02", "CoreCoat#", "CoreCoat#x", "CoreCoat#1#2", "#1", "CoreCoat#-1",
                            "CoreCoat#99999999999"})
        cases.push_back(
            {std::string(R"({"name": "G", "copy": "$Coated", "override": {".": {")") + key + R"(": {"Label": "x"}}}})",
             {"object 'Holder/G'", std::string("field 'override/./") + key + "'", "Type#N"}});
    for (const Case& c : cases) {
        // Both templates go into each scene, so a case can copy either. The same file is written
        // anew for each case.
        const std::string scene = f.Write(
            "scene.json", std::string(R"({"scene": "t", "templates": [)") + PieceTemplate + ", " + CoatedTemplate +
                              R"(], "objects": [{"name": "Holder", "children": [)" + c.object + "]}]}");
        try {
            auto file = engine::SceneFile::Load(scene);
            engine::Scene s("check");
            // A fault may come to light while loading or only when the objects are built, so both
            // steps stand inside the try and either may throw.
            file->Build(s);
            ADD_FAILURE() << c.object << " was accepted";
        } catch (const engine::SceneFileError& e) {
            for (const std::string& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.object << "\n" << e.what();
        }
    }
    fs::remove_all(f.root.parent_path() / "frog-expand-outside");
}

// A fault written in a piece names the piece, not the scene file that includes it, then the object.
TEST(SceneFileInclude, AFaultInAPieceNamesThePiece) {
    struct Case {
        const char* piece;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {R"({"name": "Bad", "components": [{"type": "CoreParts", "Sped": 1}]})",
         {"object 'Holder/Bad'", "component 'CoreParts'", "field 'Sped'"}},
        {R"({"name": "Bad", "components": [{"type": "CoreParts", "Target": "Holder/Nowhere"}]})",
         {"object 'Holder/Bad'", "field 'Target'", "Holder/Nowhere"}},
        {R"({"name": "Bad", "children": [{"name": "Deep", "colour": "red"}]})",
         {"object 'Holder/Bad/Deep'", "field 'colour'"}},
        {"{\"name\": \"Bad\",\n \"components\": [\n  {\"type\": \"CoreParts\",, \"Speed\": 1}]}",
         {"malformed JSON", "line 3"}},
        {R"({"name": "Bad", "components": [{"type": "CoreParts", "Speed": 1, "Speed": 2}]})",
         {"object 'Bad'", "\"Speed\" is written twice"}},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case starts from an empty folder and the one before it has
        // already been removed.
        Folder f;
        const std::string piece = f.Write("pieces/bad.json", c.piece);
        const std::string scene = f.Write("scene.json", R"({"scene": "t", "objects": [{"name": "Fine"},
            {"name": "Holder", "children": [{"include": "pieces/bad.json"}]}]})");
        try {
            auto file = engine::SceneFile::Load(scene);
            engine::Scene s("check");
            file->Build(s);
            ADD_FAILURE() << c.piece << " was accepted";
        } catch (const engine::SceneFileError& e) {
            const std::string message = e.what();
            // A backward search that starts at position 0 can match only there, so the result 0
            // means the message begins with the piece's full path.
            EXPECT_EQ(message.rfind(piece + ": ", 0), 0u) << "begins with the piece: " << message;
            for (const std::string& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << m << "\n" << message;
        }
    }
}

// What the file beside a fault's object is: the piece for the piece's objects, the scene file for its own.
TEST(SceneFileInclude, TheSceneFilesOwnObjectsAroundAPieceNameTheSceneFile) {
    Folder f;
    f.Write("pieces/good.json", R"({"name": "Good"})");
    // The faulty object comes right after an include in the same list, so the name of the piece
    // must not carry over to the sibling that follows it.
    const std::string scene = f.Write("scene.json", R"({"scene": "t", "objects": [
        {"name": "Holder", "children": [{"include": "pieces/good.json"}, {"name": "Mine", "colour": "red"}]}]})");
    try {
        auto file = engine::SceneFile::Load(scene);
        engine::Scene s("check");
        file->Build(s);
        ADD_FAILURE() << "accepted";
    } catch (const engine::SceneFileError& e) {
        // The prefix holds the object's path as well as the file, so a message that named the
        // scene file but blamed Holder or Good would fail too.
        EXPECT_EQ(std::string(e.what()).rfind(scene + ": object 'Holder/Mine'", 0), 0u) << e.what();
    }
}

}  // namespace
