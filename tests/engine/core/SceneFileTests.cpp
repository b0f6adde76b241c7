/*
 * Tests how scene files in JSON become running scenes, and how faulty ones are turned away. Text
 * goes through SceneFile::Parse, and the result is built into a scene by a callback given to World
 * or to RegisterScene, so one parsed file can be built many times. The first tests compare built
 * objects, references and template copies with what was written. The refusal tests place one fault
 * in an otherwise sound scene and check the message, and that the scene already running carries
 * on. Probes write their steps to a shared journal, which shows what ran and what did not. The
 * last test covers the time scale and fixed step across loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace {

using coretest::JournalOf;
using coretest::Probe;
using coretest::Put;
using coretest::World;
using Lines = std::vector<std::string>;

// One field of each kind a scene file sets.
class Fields : public engine::Component {
public:
    float Speed = 0.0f;                                   // world units per second
    int Count = 0;                                        // pieces
    bool On = false;                                      // switch
    std::string Text;                                     // shown text
    engine::Vector2 Point;                                // world units
    engine::Color Tint;                                   // RGBA, 0..1
    engine::Ref<engine::SceneObject> Target;              // any object
    // A file writes this as an object path, just as for Target, but it resolves to the Probe on
    // that object. An object that has no Probe makes the load fail, which the
    // ReferenceWithoutTheComponent case checks.
    engine::Ref<Probe> Watcher;                           // a probe on an object
    engine::Template Copy;                                // what is copied
    // Entries are resolved one by one, so an error names the index, such as 'Marks[1]' for the
    // second.
    std::vector<engine::Ref<engine::SceneObject>> Marks;  // objects
    std::vector<engine::Vector2> Path;                    // segment vectors, world units
};
// Registration makes the class known by the "type" string used in the JSON below, and each Field
// call ties a JSON key to a member. A key not listed here is refused as an unknown field, so a new
// member needs its own line before a file can set it.
const engine::Registration<Fields> g_fields("CoreFields", [](auto& t) {
    t.Field("Speed", &Fields::Speed)
        .Field("Count", &Fields::Count)
        .Field("On", &Fields::On)
        .Field("Text", &Fields::Text)
        .Field("Point", &Fields::Point)
        .Field("Tint", &Fields::Tint)
        .Field("Target", &Fields::Target)
        .Field("Watcher", &Fields::Watcher)
        .Field("Copy", &Fields::Copy)
        .Field("Marks", &Fields::Marks)
        .Field("Path", &Fields::Path);
});

// Holder's references name Child and Deep before the file has described them, so they can only be
// resolved once the objects exist. Paths start at a root object, while a leading $ names a
// template. The Piece template refers to itself, to its own Part and to Holder in the scene, which
// gives the copy test one reference of each sort.
const char* GoodFile = R"({"scene": "t",
  "objects": [
    {"name": "Holder", "components": [{"type": "CoreFields", "Speed": 2.5, "Count": 3, "On": true, "Text": "hi",
       "Point": [1, 2], "Tint": "#ff000080", "Target": "Holder/Child", "Watcher": "Holder/Child", "Copy": "$Piece",
       "Marks": ["Holder", "Holder/Child/Deep"], "Path": [[1, 0], [0, 1]]}],
     "children": [{"name": "Child", "active": false, "components": [{"type": "CoreProbe", "Label": "child"}],
                   "children": [{"name": "Deep", "position": [1, 2, 3], "rotation": 30, "scale": [2, 3], "layer": "UI",
                                 "components": [{"type": "CoreProbe", "Label": "deep", "enabled": false}]}]}]}],
  "templates": [
    {"name": "Piece", "components": [{"type": "CoreFields", "Target": "$Piece/Part", "Watcher": "$Piece/Part",
                                      "Marks": ["$Piece", "Holder"], "Copy": "$Piece"}],
     "children": [{"name": "Part", "components": [{"type": "CoreProbe", "Label": "part"}]}]}]})";

// A later load builds from what the first one learned of the file: it must build the same.
TEST(SceneFileBuild, SetsFieldsAndResolvesReferencesByPathAtEveryLoad) {
    // Parsed once and captured by the build callback, so all three loads go through the same
    // SceneFile and whatever it keeps between builds.
    auto file = engine::SceneFile::Parse(GoodFile, "good.json");
    World w([file](engine::Scene& s) { file->Build(s); });
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        // World has already made the first load, so only the second and third are asked for here.
        if (load > 1) w.engine.LoadSceneNow("t");
        // Looked up again in each round, because a load builds new objects and a reference from
        // the round before would not belong to them.
        auto& f = w.Get<Fields>("Holder");
        EXPECT_EQ(f.Speed, 2.5f);
        EXPECT_EQ(f.Count, 3);
        EXPECT_TRUE(f.On);
        EXPECT_EQ(f.Text, "hi");
        EXPECT_EQ(f.Point, engine::Vector2(1, 2));
        // The last two hex digits are alpha: 80 in hex is 128, so the expected value is 128/255
        // and not exactly one half.
        EXPECT_EQ(f.Tint, engine::Color(1, 0, 0, 128 / 255.0f));
        EXPECT_EQ(f.Target.Get(), &w.Object("Holder/Child")) << "inactive objects are found by path";
        // Watcher was written with the same path as Target, yet it must hold the component and not
        // the object.
        EXPECT_EQ(f.Watcher.Get(), w.Object("Holder/Child").GetComponent<Probe>());
        ASSERT_EQ(f.Marks.size(), 2u);
        EXPECT_EQ(f.Marks[0].Get(), &w.Object("Holder"));
        EXPECT_EQ(f.Marks[1].Get(), &w.Object("Holder/Child/Deep"));
        EXPECT_EQ(f.Path, (std::vector<engine::Vector2>{{1, 0}, {0, 1}}));
        EXPECT_FALSE(w.Object("Holder/Child").ActiveSelf());
        // Child is written with "active": false, so its probe must not get an enable step even for
        // a moment during the build.
        EXPECT_TRUE(JournalOf({"child.enable"}).empty()) << "built inactive";
        const engine::SceneObject& deep = w.Object("Holder/Child/Deep");
        EXPECT_EQ(deep.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
        EXPECT_EQ(deep.GetTransform().LocalRotation(), 30.0f);
        // The file gives two numbers, [2, 3], and z is filled in as 1.
        EXPECT_EQ(deep.GetTransform().LocalScale(), engine::Vector3(2, 3, 1));
        EXPECT_EQ(deep.Layer(), engine::Layers::NameToLayer("UI"));
        ASSERT_NE(deep.GetComponent<Probe>(), nullptr);
        EXPECT_FALSE(deep.GetComponent<Probe>()->Enabled());
        // Fields on Holder and a Probe each on Child and Deep make 3. The components described
        // under "templates" must not be counted, and a repeated load must not add to the number.
        EXPECT_EQ(w.Scene().ComponentList().size(), 3u) << "one component of each description, no more";
    }
}

// Checks that a $ path inside a template is resolved afresh for each copy, while a plain path
// keeps pointing at the one object in the scene.
TEST(SceneFileBuild, TemplateCopiesPointAtTheirOwnParts) {
    auto file = engine::SceneFile::Parse(GoodFile, "good.json");
    World w([file](engine::Scene& s) { file->Build(s); });
    ASSERT_TRUE(w.Get<Fields>("Holder").Copy);
    engine::SceneObject& a = w.Get<Fields>("Holder").Copy.Instantiate(engine::Vector3(5, 0, 0));
    // The template's own Copy field names $Piece, so the second copy is made through the first one
    // and not through Holder.
    engine::SceneObject& b = a.GetComponent<Fields>()->Copy.Instantiate(engine::Vector3(-5, 0, 0));  // copies itself
    for (engine::SceneObject* copy : {&a, &b}) {
        auto* f = copy->GetComponent<Fields>();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->Target.Get(), nullptr);
        // Going from the part up to its parent's owner proves which copy it belongs to. Had both
        // copies shared one part, this would fail for at least one of them.
        EXPECT_EQ(&f->Target->GetTransform().Parent()->Owner(), copy) << "\"$Piece/Part\" is this copy's part";
        EXPECT_EQ(f->Watcher.Get(), f->Target->GetComponent<Probe>());
        ASSERT_EQ(f->Marks.size(), 2u);
        EXPECT_EQ(f->Marks[0].Get(), copy) << "\"$Piece\" is this copy";
        // "Holder" has no $, so both copies refer to the same scene object.
        EXPECT_EQ(f->Marks[1].Get(), &w.Object("Holder"));
    }
    EXPECT_EQ(a.GetTransform().Position(), engine::Vector3(5, 0, 0));
    // One create step for the part of each copy. A third entry would mean that the template itself
    // had been brought to life.
    EXPECT_EQ(JournalOf({"part.create"}).size(), 2u);
}

// An object's scale as written, and what a copy of a template written so is made at: one number is
// the same scale both ways, so a picture keeps the shape its size gives it.
TEST(SceneFileBuild, ScaleIsOneNumberOrAVector) {
    struct Case {
        const char* written;
        engine::Vector3 scale;
    };
    // A single number sets x and y and leaves z at 1, so 2.2 gives (2.2, 2.2, 1), and the sign is
    // kept for -0.5. A list of two also leaves z at 1; only a list of three sets it.
    for (const Case& c : {Case{"2.2", {2.2f, 2.2f, 1}}, Case{"-0.5", {-0.5f, -0.5f, 1}}, Case{"[2, 3]", {2, 3, 1}},
                          Case{"[2, 3, 4]", {2, 3, 4}}}) {
        SCOPED_TRACE(c.written);
        // Needs to be a std::string, since two character pointers cannot be joined with +. The
        // same text goes into the object and the template, so both are read from identical input.
        const std::string s = c.written;
        auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": [{"name": "O", "scale": )" + s +
                                                 R"(}], "templates": [{"name": "T", "scale": )" + s +
                                                 R"(}, {"name": "Plain"}]})",
                                             "scale.json");
        World w([file](engine::Scene& sc) { file->Build(sc); });
        EXPECT_EQ(w.Object("O").GetTransform().LocalScale(), c.scale);
        EXPECT_EQ(file->GetTemplate("T").Scale(), c.scale);
        EXPECT_EQ(file->GetTemplate("T").Instantiate().GetTransform().LocalScale(), c.scale);
        // A template with no "scale" key reports one on every axis.
        EXPECT_EQ(file->GetTemplate("Plain").Scale(), engine::Vector3::One());
    }
}

// A scene "good" is running; loading a bad one is refused with one message naming the file, the
// object and the field, and nothing of the bad scene starts; so is every later try (what a load
// learns of a file is kept only from a load that went through).
struct BadFileCase {
    // Also becomes the test's name through the function at the end of the case list, so it must be
    // unique and hold only letters and digits, as GoogleTest demands.
    const char* name;
    std::string text;
    // Pieces that must all occur in the message, in any order. May be empty, as in NotAnObject,
    // where only the file name is checked.
    Lines mentions;
};

// Early comes first and is sound, so its probe labelled "bad" would leave journal entries if
// objects were started before the whole file had been accepted. The broken text lands in Holder's
// children, hence the path 'Holder/Broken' in the expected messages. It may hold several objects
// separated by commas, as the Twin case does.
std::string BadScene(const std::string& broken, const std::string& templates = "[]") {
    return R"({"scene": "bad", "objects": [
        {"name": "Early", "components": [{"type": "CoreProbe", "Label": "bad"}]},
        {"name": "Holder", "children": [)" +
           broken + R"(]}], "templates": )" + templates + "}";
}
// Takes the inside of the component list, so several components separated by commas may be passed,
// as in SecondMoverOnOneBody.
std::string Broken(const std::string& component) { return R"({"name": "Broken", "components": [)" + component + "]}"; }

class SceneFileRefused : public ::testing::TestWithParam<BadFileCase> {};

// Runs once for each entry of the case list below.
TEST_P(SceneFileRefused, WithOneMessageAndTheActiveSceneRuns) {
    World w([](engine::Scene& s) { Put<Probe>(s, "Good"); });
    const BadFileCase& c = GetParam();
    std::string message;
    std::shared_ptr<engine::SceneFile> file;
    try {
        // Some faults are found here and others only when the scene is built. The file stays null
        // when Parse itself throws, and "bad" is then not registered.
        file = engine::SceneFile::Parse(c.text, "bad.json");
        w.engine.RegisterScene("bad", [file](engine::Scene& s) { file->Build(s); });
        w.engine.LoadSceneNow("bad");
    } catch (const engine::SceneFileError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "refused";
    // A second try makes sense only if parsing succeeded. The message must be identical, which
    // would fail if the first, refused build had left something behind that changed the second.
    if (file) {
        std::string again;
        try {
            w.engine.LoadSceneNow("bad");
        } catch (const engine::SceneFileError& e) {
            again = e.what();
        }
        EXPECT_EQ(again, message) << "refused again";
    }
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << m << " in: " << message;
    EXPECT_EQ(w.Scene().Name(), "t");
    EXPECT_TRUE(JournalOf({"bad."}).empty()) << "no step of the bad scene ran";
    // This is the first frame the Good scene gets, so its probe must write both its first step and
    // its frame step. That shows the scene was neither replaced nor stopped by the refused loads.
    w.Frame();
    EXPECT_EQ(JournalOf({"Good.first", "Good.frame"}), (Lines{"Good.first", "Good.frame"}));
}

// Returns the whole template list with its brackets, ready for the second argument of BadScene.
// The child Part gives paths such as $Piece/Part something to hit, and $Piece/Nope something to
// miss.
const std::string PieceTemplate(const std::string& component) {
    return R"([{"name": "Piece", "children": [{"name": "Part"}], "components": [)" + component + "]}]";
}

// Several cases sit near a limit on purpose. 1e39 fits a double but not a float, so it is out of
// range, while 1e400 does not fit a double either and is reported as malformed JSON. 3.4e38 still
// fits a float and 2147483647 a 32-bit int, so those two show that positions and integers have
// tighter bounds than their types. In SecondMoverOnOneBody a probe stands between the two bodies,
// so comparing neighbours alone would not find the repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileRefused,
    ::testing::Values(
        BadFileCase{"UnknownComponent",
                    BadScene(Broken(R"({"type": "NoSuchThing"})")),
                    {"object 'Holder/Broken'", "field 'type'", "NoSuchThing"}},
        BadFileCase{"UnknownField",
                    BadScene(Broken(R"({"type": "CoreFields", "Sped": 1})")),
                    {"object 'Holder/Broken'", "component 'CoreFields'", "field 'Sped'"}},
        BadFileCase{"TextForAnInteger",
                    BadScene(Broken(R"({"type": "CoreFields", "Count": "many"})")),
                    {"object 'Holder/Broken'", "field 'Count'"}},
        BadFileCase{"FractionForAnInteger",
                    BadScene(Broken(R"({"type": "CoreFields", "Count": 1.5})")),
                    {"object 'Holder/Broken'", "field 'Count'"}},
        BadFileCase{"BoolForAFloat",
                    BadScene(Broken(R"({"type": "CoreFields", "Speed": true})")),
                    {"object 'Holder/Broken'", "field 'Speed'"}},
        BadFileCase{"ShortVectorInAList",
                    BadScene(Broken(R"({"type": "CoreFields", "Path": [[1, 0], [1]]})")),
                    {"object 'Holder/Broken'", "field 'Path[1]'"}},
        BadFileCase{"BadColour",
                    BadScene(Broken(R"({"type": "CoreFields", "Tint": "#12345"})")),
                    {"object 'Holder/Broken'", "field 'Tint'"}},
        BadFileCase{"DanglingReference",
                    BadScene(Broken(R"({"type": "CoreFields", "Target": "Holder/Nowhere"})")),
                    {"object 'Holder/Broken'", "field 'Target'", "Holder/Nowhere"}},
        BadFileCase{"DanglingReferenceInAList",
                    BadScene(Broken(R"({"type": "CoreFields", "Marks": ["Holder", "Early/Nope"]})")),
                    {"object 'Holder/Broken'", "field 'Marks[1]'", "Early/Nope"}},
        BadFileCase{"ReferenceWithoutTheComponent",
                    BadScene(Broken(R"({"type": "CoreFields", "Watcher": "Holder"})")),
                    {"object 'Holder/Broken'", "field 'Watcher'", "CoreProbe"}},
        BadFileCase{"MissingTemplate",
                    BadScene(Broken(R"({"type": "CoreFields", "Copy": "$Nothing"})")),
                    {"object 'Holder/Broken'", "field 'Copy'", "Nothing"}},
        BadFileCase{"TemplatePathOutsideATemplate",
                    BadScene(Broken(R"({"type": "CoreFields", "Target": "$Piece/Part"})"),
                             PieceTemplate(R"({"type": "CoreProbe"})")),
                    {"object 'Holder/Broken'", "field 'Target'"}},
        BadFileCase{"ScaleAsText",
                    BadScene(R"({"name": "Broken", "scale": "2"})"),
                    {"object 'Holder/Broken'", "field 'scale'", "expected a number"}},
        BadFileCase{"ScaleOfOneEntry",
                    BadScene(R"({"name": "Broken", "scale": [2]})"),
                    {"object 'Holder/Broken'", "field 'scale'", "[x, y]"}},
        BadFileCase{"HugeScale",
                    BadScene(R"({"name": "Broken", "scale": 1e39})"),
                    {"object 'Holder/Broken'", "field 'scale'", "out of range"}},
        BadFileCase{"UnknownObjectField",
                    BadScene(R"({"name": "Broken", "colour": "red"})"),
                    {"object 'Holder/Broken'", "field 'colour'"}},
        BadFileCase{"BadFieldInATemplate",
                    BadScene(Broken(R"({"type": "CoreProbe"})"), PieceTemplate(R"({"type": "CoreFields", "On": 1})")),
                    {"object 'Piece'", "field 'On'"}},
        BadFileCase{"DanglingPathInATemplate",
                    BadScene(Broken(R"({"type": "CoreProbe"})"),
                             PieceTemplate(R"({"type": "CoreFields", "Target": "$Piece/Nope"})")),
                    {"object 'Piece'", "field 'Target'", "$Piece/Nope"}},
        BadFileCase{"MalformedJson", R"({"scene": "bad", "objects": [{"name": "Early",})", {"malformed", "line 1"}},
        BadFileCase{"KeyWrittenTwice",
                    BadScene(Broken(R"({"type": "CoreFields", "Speed": 1, "Speed": 2})")),
                    {"object 'Holder/Broken'", "component 'CoreFields'", "\"Speed\" is written twice"}},
        BadFileCase{"TwoSiblingsOfOneName",
                    BadScene(R"({"name": "Twin"}, {"name": "Twin"})"),
                    {"object 'Holder'", "two objects named \"Twin\" under 'Holder'"}},
        BadFileCase{"TwoRootsOfOneName",
                    R"({"scene": "bad", "objects": [{"name": "Early"}, {"name": "Early"}]})",
                    {"two objects named \"Early\" at the top"}},
        BadFileCase{"NotAnObject", R"(["scene"])", {}},
        // Numbers and sizes that would overflow, abort the physics library or eat memory later.
        BadFileCase{"FloatBeyondFloat",
                    BadScene(Broken(R"({"type": "CoreFields", "Speed": 1e39})")),
                    {"object 'Holder/Broken'", "field 'Speed'", "out of range"}},
        BadFileCase{"HugePosition",
                    BadScene(R"({"name": "Broken", "position": [0, 3.4e38]})"),
                    {"object 'Holder/Broken'", "field 'position'", "out of range"}},
        BadFileCase{"HugeColour",
                    BadScene(Broken(R"({"type": "CoreFields", "Tint": [1, 1, 1e308]})")),
                    {"field 'Tint'", "out of range"}},
        BadFileCase{"NumberBeyondDouble", BadScene(Broken(R"({"type": "CoreFields", "Speed": 1e400})")), {"malformed"}},
        BadFileCase{"HugeInteger",
                    BadScene(Broken(R"({"type": "CoreFields", "Count": 2147483647})")),
                    {"field 'Count'", "out of range"}},
        BadFileCase{"FieldRange",
                    BadScene(Broken(R"({"type": "ParticleEffect", "Count": 5000})")),
                    {"component 'ParticleEffect'", "field 'Count'", "0 to 1000"}},
        BadFileCase{"NegativeBoxSize",
                    BadScene(Broken(R"({"type": "BoxCollider2D", "Size": [-1, 1]})")),
                    {"field 'Size'", "out of range"}},
        BadFileCase{"BoxOfNoSize",
                    BadScene(Broken(R"({"type": "BoxCollider2D", "Size": [0, 0]})")),
                    {"field 'Size'", "out of range: expected 0.01"}},
        BadFileCase{"UnknownEnumNumber",
                    BadScene(Broken(R"({"type": "Rigidbody2D", "Type": 7})")),
                    {"field 'Type'", "unknown value 7"}},
        BadFileCase{"LongList",
                    BadScene(Broken(R"({"type": "CoreFields", "Path": [)" +
                                    [] {
    std::string l = "[0, 0]";
    // One entry to begin with and 10000 added gives 10001, the shortest list that breaks the limit
    // of 10000.
    for (int i = 0; i < 10000; ++i) l += ", [0, 0]";
    return l;
                    }() + "]}")),
                    {"field 'Path'", "more than 10000"}},
        BadFileCase{"DeepChildren",
                    BadScene([] {
                        std::string o = R"({"name": "Leaf"})";
                        // Each round wraps the object in one more parent. With 70 wrappers around
                        // Leaf, and Holder above them, the nesting is well past the limit of 64.
                        for (int i = 0; i < 70; ++i) o = R"({"name": "N", "children": [)" + o + "]}";
                        return o;
                    }()),
                    {"field 'children'", "deeper than 64"}},
        BadFileCase{"DeepJson",
                    BadScene(Broken(R"({"type": "CoreFields", "Text": )" + std::string(20000, '[') +
                                    std::string(20000, ']') + "}")),
                    {"nested deeper"}},
        BadFileCase{"SecondMoverOnOneBody",
                    BadScene(Broken(R"({"type": "Rigidbody2D"}, {"type": "CoreProbe"}, {"type": "Rigidbody2D"})")),
                    {"object 'Holder/Broken'", "field 'type'", "already has a Rigidbody2D"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A solid box and a trigger box on one object are the usual make-up of a platform with a stop area.
TEST(SceneFileBuild, BoxCollidersMayRepeatOnOneObject) {
    // The counterpart of SecondMoverOnOneBody: a repeated type is refused for Rigidbody2D but must
    // be accepted here, with both boxes kept.
    auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": [{"name": "P", "components": [
        {"type": "BoxCollider2D"}, {"type": "BoxCollider2D", "IsTrigger": true}]}]})",
                                         "boxes.json");
    World w([file](engine::Scene& s) { file->Build(s); });
    EXPECT_EQ(w.Object("P").Components().size(), 2u);
}

// A plain test that runs once and takes no case. It covers a load requested by a component during
// a frame, where no caller is waiting to catch SceneFileError, so the failure has to come out as a
// log line.
TEST(SceneFileRefused, LoadAskedForInAFrameIsOneErrorLine) {
    World w([](engine::Scene& s) { Put<Probe>(s, "Good"); });
    // The wrong type for Count must get through Parse and be found only by Build, since nothing
    // here catches an exception from Parse.
    auto file = engine::SceneFile::Parse(BadScene(Broken(R"({"type": "CoreFields", "Count": "x"})")), "bad.json");
    w.engine.RegisterScene("bad", [file](engine::Scene& s) { file->Build(s); });
    bool asked = false;
    w.Get<Probe>("Good").OnFrame = [&](Probe&) {
        // The flag limits this to one request. Without it the second frame would ask again, and
        // that frame is meant to show the scene running undisturbed.
        if (!asked) engine::LoadScene("bad");
        asked = true;
    };
    engine::LogCapture log;
    w.Frame();
    const Lines errors = log.Texts(engine::LogLevel::Error);
    // Exactly one line: the failure must be neither swallowed nor reported at several levels.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json: object 'Holder/Broken', component 'CoreFields', field 'Count'"),
              std::string::npos)
        << errors[0];
    // Drops the entries of the first frame, so the single Good.frame expected below can only come
    // from the second.
    coretest::Journal().clear();
    w.Frame();
    EXPECT_EQ(w.Scene().Name(), "t");
    EXPECT_EQ(JournalOf({"Good.frame"}), Lines{"Good.frame"});
}

// Whatever speed the last scene left (slow motion, a freeze), the next one starts at normal speed on
// the default step or the step its own file sets; a refused load leaves the running scene's clocks.
TEST(SceneLoadClocks, ASceneStartsAtNormalSpeedAndARefusedOneChangesNothing) {
    World w([](engine::Scene& s) { Put<Probe>(s, "Good"); });
    // Read before any clock is changed, so it holds the step a scene gets when its file sets none.
    const float defaultStep = engine::Time::FixedDeltaTime();
    auto stepped = engine::SceneFile::Parse(R"({"scene": "stepped", "physics": {"fixedStep": 0.02}, "objects": []})",
                                            "stepped.json");
    // Parsed outside EXPECT_THROW, so the test counts on the refusal coming from the build during
    // LoadSceneNow.
    auto bad = engine::SceneFile::Parse(BadScene(Broken(R"({"type": "CoreFields", "Count": "x"})")), "bad.json");
    w.engine.RegisterScene("stepped", [stepped](engine::Scene& s) { stepped->Build(s); });
    w.engine.RegisterScene("bad", [bad](engine::Scene& s) { bad->Build(s); });
    struct Case {
        const char* scene;
        float scale, step;
    };
    // These names serve only as trace labels and are never loaded. Slow motion shrinks the step
    // along with the scale, so it is the case that shows the step being reset. Frozen keeps the
    // default step and tests a scale of zero.
    for (const Case& left : {Case{"slow motion", 0.25f, defaultStep * 0.25f}, Case{"frozen", 0.0f, defaultStep}}) {
        SCOPED_TRACE(left.scene);
        for (const Case& next : {Case{"t", 1.0f, defaultStep}, Case{"stepped", 1.0f, 0.02f}}) {
            // The clocks are set again in every round, because the load at the end of the previous
            // one has reset them.
            engine::Time::SetTimeScale(left.scale);
            engine::Time::SetFixedDeltaTime(left.step);
            // The bad load comes before the good one, while the altered clocks are still in force.
            // If a refused load reset them first and threw later, the next two checks would catch
            // it.
            EXPECT_THROW(w.engine.LoadSceneNow("bad"), engine::SceneFileError);
            EXPECT_EQ(engine::Time::TimeScale(), left.scale);
            EXPECT_EQ(engine::Time::FixedDeltaTime(), left.step);
            w.engine.LoadSceneNow(next.scene);
            EXPECT_EQ(engine::Time::TimeScale(), next.scale) << next.scene;
            // "t" must return to the default step even after slow motion, while "stepped" must get
            // 0.02 from its own "physics" entry, whatever was left before.
            EXPECT_EQ(engine::Time::FixedDeltaTime(), next.step) << next.scene;
        }
    }
}

}  // namespace
