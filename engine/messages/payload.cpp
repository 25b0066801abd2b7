/*
 * Turns the words of a command, from a given argument on, into one Value. ParsePayload checks the
 * kind word, then how many values follow it, and only then converts them, so an unknown kind is
 * reported as such and not as a wrong count. Objects are looked up in the running world.
 */
#include "engine/messages/payload.h"

#include "engine/base/number_text.h"
#include "engine/core/world.h"
#include "engine/messages/object_lookup.h"

namespace engine {
namespace {

Status Fail(std::string why) { return Status::Error(std::move(why)); }

}  // namespace

Result<Value> ParsePayload(const CommandLine& line, size_t first, bool lookUpObjects) {
    const size_t n = line.argumentCount();
    // A missing payload is no error; it gives a Value of kind none.
    if (first >= n) return Value();
    const std::string& kind = line.argument(first);
    // With first 1 and the arguments Hit vec 1 2 3, n is 5 and 5 - 1 - 1 leaves 3 values.
    const size_t values = n - first - 1;
    const size_t expected = kind == "vec" ? 3 : 1;
    if (kind != "int" && kind != "float" && kind != "bool" && kind != "text" && kind != "vec" && kind != "object")
        return Fail("unknown payload kind " + kind + "; expected " + kPayloadUsage);
    if (values != expected)
        return Fail(kind + " needs " + std::to_string(expected) + (expected == 1 ? " value" : " values") +
                               (kind == "text" ? " (quote a text with spaces)" : ""));
    const std::string& v = line.argument(first + 1);

    if (kind == "int") {
        if (auto i = ParseInt32(v)) return Value(*i);
        return Fail("int needs a whole number from -2147483648 to 2147483647, got " + v);
    }
    if (kind == "float") {
        if (auto f = ParseFloat(v)) return Value(*f);
        return Fail("float needs a number, got " + v);
    }
    if (kind == "bool") {
        if (v == "true") return Value(true);
        if (v == "false") return Value(false);
        return Fail("bool needs true or false, got " + v);
    }
    if (kind == "text") return Value(v);
    if (kind == "vec") {
        float xyz[3];
        for (int i = 0; i < 3; ++i) {
            auto f = ParseFloat(line.argument(first + 1 + i));
            if (!f) return Fail("vec needs three numbers, got " + line.argument(first + 1 + i));
            xyz[i] = *f;
        }
        return Value(Vec3(xyz[0], xyz[1], xyz[2]));
    }
    // Must come before World::Current, as there may be no scene yet; the result is still of kind
    // Object, with an empty Ref.
    if (!lookUpObjects) return Value(Ref<GameObject>());
    GameObject* object = FindObjectForCommand(World::Current(), v, false);
    if (!object) return Fail("no active object " + v);
    return Value(Ref<GameObject>(object));
}

}  // namespace engine
