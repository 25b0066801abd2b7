/*
 * Turns text commands into synthetic pointer, key and acceleration input. RegisterInputCommands
 * pairs each handler with a check of its arguments, and the handlers that read numbers rely on
 * that check having passed, since they do not test the text again. The tap handlers differ in how
 * they find a pixel; they all end in Tap, which queues the press and builds the answer. Objects
 * and labels get their pixel from ScreenPointOf, which chooses between the canvas and the main
 * camera.
 */
#include "engine/automation/input_commands.h"

#include "engine/automation/commands.h"
#include "engine/base/number_text.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/messages/object_lookup.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// All arguments from `first` on must be numbers.
Status Numbers(const CommandLine& line, size_t count, const std::string& usage) {
    if (Status counted = ExpectArguments(line, count, count, usage); !counted) return counted;
    for (size_t i = 0; i < count; ++i) {
        if (!ParseFloat(line.argument(i)))
            return Status::Error("not a number: " + line.argument(i) + " (" + usage + ")");
    }
    return Status::Ok();
}

// Dereferences the parse result untested, so it is valid only for an argument that Numbers has
// already accepted.
float Number(const CommandLine& line, size_t i) { return *ParseFloat(line.argument(i)); }

// The argument as given, or the rest of the line when it has unquoted spaces.
std::string WholeArgument(const CommandLine& line) {
    return line.argumentCount() == 1 ? line.argument(0) : line.Rest(0);
}

Answer Tap(Vec2 screen, GameObject* aimedAt = nullptr) {
    InputSystem& input = InstallInput();
    // Picked before the tap is queued, so `reaches` describes the scene at this moment; it is null
    // when nothing is hit. `object` is what the command aimed at, and the two differ when
    // something else covers the pixel.
    const InputSystem::PressTarget reaches = input.Pick(screen);
    input.syntheticPointer().Tap(screen);
    nlohmann::json fields = {{"screen", {screen.x, screen.y}},
                             {"reaches", reaches ? nlohmann::json(reaches.object->path()) : nlohmann::json()}};
    if (aimedAt) fields["object"] = aimedAt->path();
    return Answer::Ok(fields);
}

Answer TapWorld(const CommandLine& line, const CommandContext&) {
    const Camera* camera = Camera::main();
    if (!camera) return Answer::Error("no main camera to see the world point through");
    return Tap(camera->WorldToScreenPoint({Number(line, 0), Number(line, 1), 0}).xy());
}

Answer TapScreen(const CommandLine& line, const CommandContext&) { return Tap({Number(line, 0), Number(line, 1)}); }

// Tries the narrowest match first: the text as a path, then an object whose whole name equals it,
// then the part after the last slash. `Menu/Play` thus ends as a search for `Play` when the first
// two find nothing.
GameObject* FindByPathOrName(const std::string& path) {
    World& world = World::Current();
    if (GameObject* o = FindObjectForCommand(world, path, false)) return o;
    // A name may itself contain a slash, so the uncut text is compared before the last segment is
    // taken.
    if (GameObject* o = world.FindFirst([&](GameObject& g) { return g.name() == path; })) return o;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return nullptr;
    const std::string name = path.substr(slash + 1);
    return world.FindFirst([&](GameObject& g) { return g.name() == name; });
}

Answer TapObject(const CommandLine& line, const CommandContext&) {
    const std::string path = WholeArgument(line);
    GameObject* object = FindByPathOrName(path);
    if (!object) return Answer::Error("no active object " + path);
    const Result<Vec2> screen = ScreenPointOf(*object);
    if (!screen) return Answer::Error(screen.error());
    return Tap(*screen, object);
}

Answer TapLabel(const CommandLine& line, const CommandContext&) {
    const std::string text = WholeArgument(line);
    GameObject* label = FindVisibleLabel(text);
    if (!label) return Answer::Error("no visible label reads " + text);
    const Result<Vec2> screen = ScreenPointOf(*label);
    if (!screen) return Answer::Error(screen.error());
    return Tap(*screen, label);
}

Answer Swipe(const CommandLine& line, const CommandContext&) {
    const Vec2 from{Number(line, 0), Number(line, 1)}, to{Number(line, 2), Number(line, 3)};
    const float seconds = Number(line, 4);
    // Numbers checks only the count and the format, so the sign has to be refused here. Zero
    // seconds is accepted.
    if (seconds < 0) return Answer::Error("a swipe cannot take less than no time");
    InstallInput().syntheticPointer().Drag(from, to, seconds);
    return Answer::Ok({{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"seconds", seconds}});
}

Status CheckKey(const CommandLine& line) {
    if (Status counted = ExpectArguments(line, 1, 1, "NAME"); !counted) return counted;
    // Text can be present and still normalize to nothing, so the normalized form is tested rather
    // than the argument.
    if (Input::NormalizeKeyName(line.argument(0)).empty()) return Status::Error("a key needs a name");
    return Status::Ok();
}

Answer Key(const CommandLine& line, const CommandContext&) {
    // Press and release are fed back to back in one call; spreading them over two frames is left
    // to Input.
    Input::FeedKey(line.argument(0), true);
    Input::FeedKey(line.argument(0), false);
    return Answer::Ok({{"key", Input::NormalizeKeyName(line.argument(0))}});
}

Answer Tilt(const CommandLine& line, const CommandContext&) {
    const Vec3 g{Number(line, 0), Number(line, 1), Number(line, 2)};
    Input::SetAcceleration(g);
    return Answer::Ok({{"acceleration", {g.x, g.y, g.z}}});
}

Status CheckText(const CommandLine& line, const std::string& usage) {
    if (line.argumentCount() == 0) return Status::Error("needs " + usage);
    return Status::Ok();
}

// Aims at the middle of the rectangle instead of the transform's position, which can lie on an
// edge or corner depending on the pivot.
Vec2 RectCentre(const RectTransform& rt) {
    const Rect r = rt.rect();
    return rt.LocalToScreen(r.center());
}

bool TextIsVisible(const Text& t) {
    // The alpha tested includes the fade of the enclosing canvas groups, so a label whose own
    // colour is opaque does not count while its group is faded out. A Text without a canvas does
    // not count either.
    return t.isActiveAndEnabled() && t.canvas() && t.DrawnColor(CanvasGroup::Effective(*t.gameObject()).alpha).a > 0;
}

}  // namespace

Result<Vec2> ScreenPointOf(GameObject& object) {
    // Both parts are needed for the canvas route: a RectTransform with no Canvas on it or above it
    // is placed through the camera like any world object.
    if (auto* rt = object.GetComponent<RectTransform>(); rt && object.GetComponentInParent<Canvas>()) {
        // Layout changed earlier in the frame may not have reached the rectangles yet, so it is
        // brought up to date before the rectangle is read.
        Canvas::ForceUpdateCanvases();
        return RectCentre(*rt);
    }
    const Camera* camera = Camera::main();
    if (!camera) return Status::Error("no main camera to see " + object.path() + " through");
    Vec3 world = object.transform().position();
    // A collider without a shape falls through to the renderer, and a renderer whose bounds have
    // no width leaves the transform's position in use.
    if (auto* collider = object.GetComponent<Collider2D>(); collider && collider->hasShape()) {
        world = Vec3(collider->bounds().center());
    } else if (auto* renderer = object.GetComponent<Renderer>(); renderer && renderer->worldBounds().width > 0) {
        world = Vec3(renderer->worldBounds().center());
    }
    return camera->WorldToScreenPoint(world).xy();
}

GameObject* FindVisibleLabel(const std::string& text) {
    // The first match in ActiveObjects order wins, so when several labels read the same the others
    // are not reported. The comparison is exact, including case and spaces.
    for (GameObject* o : ActiveObjects(World::Current())) {
        for (const Text* t : o->GetComponents<Text>()) {
            if (t->text == text && TextIsVisible(*t)) return o;
        }
        for (const TextMesh* m : o->GetComponents<TextMesh>()) {
            if (m->text == text && m->isActiveAndEnabled() && m->color.a > 0) return o;
        }
    }
    return nullptr;
}

// The count given to Numbers must cover the highest index its handler reads: Swipe reads arguments
// 0 to 4, so its check asks for 5. Change a handler and its check together.
void RegisterInputCommands() {
    Commands::Add("tap-world", {.run = TapWorld, .check = [](const CommandLine& l) { return Numbers(l, 2, "X Y"); },
                                .usage = "X Y"});
    Commands::Add("tap-screen", {.run = TapScreen, .check = [](const CommandLine& l) { return Numbers(l, 2, "X Y"); },
                                 .usage = "X Y"});
    Commands::Add("tap-object",
                  {.run = TapObject, .check = [](const CommandLine& l) { return CheckText(l, "PATH"); }, .usage = "PATH"});
    Commands::Add("tap-label",
                  {.run = TapLabel, .check = [](const CommandLine& l) { return CheckText(l, "TEXT"); }, .usage = "TEXT"});
    Commands::Add("swipe", {.run = Swipe,
                            .check = [](const CommandLine& l) { return Numbers(l, 5, "X0 Y0 X1 Y1 SECONDS"); },
                            .usage = "X0 Y0 X1 Y1 SECONDS"});
    Commands::Add("key", {.run = Key, .check = CheckKey, .usage = "NAME"});
    Commands::Add("tilt",
                  {.run = Tilt, .check = [](const CommandLine& l) { return Numbers(l, 3, "AX AY AZ"); }, .usage = "AX AY AZ"});
}

}  // namespace engine
