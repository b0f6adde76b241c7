/*
 * Checks that animator clips reach the engine's drawing components, first in their fields and then
 * in a rendered picture. The first test is a table: each row is spliced into a small JSON scene,
 * loaded into a new engine, advanced half a second and compared as text. The second test draws
 * through the render fixture with game time frozen and compares one pixel for each of two update
 * modes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace frogtest {
namespace {

// Two decimals hide float noise, so a blended colour can be compared as text with the table, for
// example "0.50 0.00 0.50 1.00".
std::string Describe(const engine::Color& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", c.r, c.g, c.b, c.a);
    return text;
}

// Adds nothing to the render fixture; it gives the picture test its own suite name.
class AnimDrawing : public RenderTest {};

// Each drawing property, half way through a one-second clip on the object "Thing".
TEST(AnimDrawingTracks, DriveColourAlphaAndSprite) {
    // Red turning to blue: at 0.5 s each channel is half way, which gives (0.5, 0, 0.5) with alpha
    // still 1.
    const char* red = R"([[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]])";
    const char* fade = "[[0, 1], [1, 0]]";
    // Sprites cannot be blended, so the latest key reached counts: at 0.5 s that is the jump from
    // 0.4, as the landing at 0.8 is still to come.
    const char* frames =
        R"([[0, "sprites/frog_idle.svg"], [0.4, "sprites/frog_jump.svg"], [0.8, "sprites/frog_land.svg"]])";
    auto sprite = [](engine::SceneObject& o) { return o.GetComponent<engine::SpriteRenderer>()->Color; };
    auto image = [](engine::SceneObject& o) { return o.GetComponent<engine::Image>()->Color; };
    auto text = [](engine::SceneObject& o) { return o.GetComponent<engine::Text>()->Color; };
    // The observer turns whatever the track drives, be it a colour, a path or a number, into text,
    // so one expected column serves all rows.
    struct Case {
        const char* components;  // besides the animator
        const char* property;
        const char* keys;
        std::function<std::string(engine::SceneObject&)> observe;
        const char* expected;
    };
    // Some rows start out green to tell the tracks apart: a colour track must replace every
    // channel, while an alpha track must leave the green alone and give "0.00 1.00 0.00 0.50".
    const Case cases[] =
        {
            {R"({"type": "SpriteRenderer", "Color": [0, 1, 0, 1]})", "color", red,
             [&](auto& o) { return Describe(sprite(o)); }, "0.50 0.00 0.50 1.00"},
            {R"({"type": "SpriteRenderer", "Color": [0, 1, 0, 1]})", "alpha", fade,
             [&](auto& o) { return Describe(sprite(o)); }, "0.00 1.00 0.00 0.50"},
            {R"({"type": "SpriteRenderer"})", "sprite", frames,
             [](auto& o) { return o.template GetComponent<engine::SpriteRenderer>()->Sprite.Path(); },
             "sprites/frog_jump.svg"},
            {R"({"type": "Image"})", "color", red, [&](auto& o) { return Describe(image(o)); }, "0.50 0.00 0.50 1.00"},
            {R"({"type": "Image", "Color": [0, 1, 0, 1]})", "alpha", fade, [&](auto& o) { return Describe(image(o)); },
             "0.00 1.00 0.00 0.50"},
            {R"({"type": "Image"})", "sprite", frames,
             [](auto& o) { return o.template GetComponent<engine::Image>()->Sprite.Path(); }, "sprites/frog_jump.svg"},
            {R"({"type": "Text"})", "color", red, [&](auto& o) { return Describe(text(o)); }, "0.50 0.00 0.50 1.00"},
            {R"({"type": "Text"})", "alpha", fade, [&](auto& o) { return Describe(text(o)); }, "1.00 1.00 1.00 0.50"},
            {R"({"type": "CanvasGroup"})", "alpha", fade,
             [](auto& o) { return std::to_string(o.template GetComponent<engine::CanvasGroup>()->Alpha).substr(0, 4); },
             "0.50"},
            // With two carriers a plain name goes to the first; a qualified one picks its component.
            {R"({"type": "Image"}, {"type": "CanvasGroup"})", "alpha", fade,
             [&](auto& o) {
        // Both alphas are shown, so a track that wrote to the wrong component or to both would
        // fail.
        return Describe(image(o)) + " / " +
               std::to_string(o.template GetComponent<engine::CanvasGroup>()->Alpha).substr(0, 4);
             },
             "1.00 1.00 1.00 0.50 / 1.00"},
            {R"({"type": "Image"}, {"type": "CanvasGroup"})", "CanvasGroup.alpha", fade,
             [&](auto& o) {
        // Here the image must keep its full alpha although it comes first in the list.
        return Describe(image(o)) + " / " +
               std::to_string(o.template GetComponent<engine::CanvasGroup>()->Alpha).substr(0, 4);
             },
             "1.00 1.00 1.00 1.00 / 0.50"},
               };
    for (const Case& c : cases) {
        // A new engine for each row keeps one row's scene and clock out of the next.
        engine::Engine fresh;
        auto file =
            engine::SceneFile::Parse(std::string(R"({"scene": "t", "objects": [{"name": "Thing", "components": [)") +
                                         c.components + R"(, {"type": "Animator", "States": {"Play": {"length": 1,
                                                 "tracks": [{"property": ")" +
                                         c.property + R"(", "keys": )" + c.keys + "}]}}}]}]}",
                                     "anim.json");
        fresh.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        fresh.LoadSceneNow("t");
        fresh.Advance(0.5);
        EXPECT_EQ(c.observe(*fresh.ActiveScene().Find("Thing")), c.expected) << c.components << " " << c.property;
    }
}

// A red square fading out over blue, half way: the picture shows it while the game is frozen only
// for an animator on real time.
TEST_F(AnimDrawing, FadeShowsInThePictureWhileFrozenOnlyOnRealTime) {
    struct Case {
        const char* mode;
        int red;
        int blue;
    };
    // At half alpha, red over blue gives 255 × 0.5 = 127.5 in both channels, hence 128 and 127. On
    // the frozen game clock the clip stays at its first key, so the square is still opaque red.
    for (const Case& c : {Case{"RealTime", 128, 127}, Case{"Normal", 255, 0}}) {
        Load(std::string(R"({"scene":"t","objects":[
          {"name":"Cam","components":[{"type":"Camera","OrthographicSize":9.6,"BackgroundColor":[0,0,1]}]},
          {"name":"Box","components":[
            {"type":"SpriteRenderer","Sprite":"sprites/white_pixel.svg","Size":[4,4],"Color":[1,0,0,1]},
            {"type":"Animator","UpdateMode":")") +
             c.mode + R"(","States":{"Fade":{"tracks":[{"property":"alpha","keys":[[0,1],[1,0]]}]}}}]}]})");
        // With a scale of 0 the half second below passes only in real time.
        engine::Time::SetTimeScale(0.0f);
        engine.Advance(0.5);
        // Neither the camera nor the box is given a position, so the square lies in the middle of
        // the view, and the sampled pixel has to fall inside it.
        const engine::Rgba8 p = Pixel(54, 96);
        // The tolerance of 2 takes up rounding in the blend. The cast to int prints the channel as
        // a number, not as a character.
        EXPECT_LE(std::abs(p.r - c.red), 2) << c.mode << ": red " << int(p.r);
        EXPECT_LE(std::abs(p.b - c.blue), 2) << c.mode << ": blue " << int(p.b);
    }
}

}  // namespace
}  // namespace frogtest
