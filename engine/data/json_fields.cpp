/*
 * Carries bound fields between components and JSON. For a dump, the component passes its fields to
 * a DumpVisitor, which adds each value to the container on top of a stack. For a write, SetField
 * wraps the value in a one-key object and lets FieldReader apply it, with WorldResolver turning
 * reference paths into live objects. Faults come back as a list of FieldError, which Describe
 * joins into one message.
 */
#include "engine/data/json_fields.h"

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/data/field_reader.h"
#include "engine/data/object_builder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

using nlohmann::json;

// Tries 6 to 9 significant digits and stops at the first text that reads back as `f`; 9 are enough
// for any finite float. 0.1f stops at 6 with "0.1", while 16777216 needs 8, since 7 digits give
// 16777220. Parsing the text as a double, instead of widening `f`, is what keeps the extra digits
// out of the JSON.
json FloatJson(float f) {
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (static_cast<float>(std::strtod(buf, nullptr)) == f) break;
    }
    return std::strtod(buf, nullptr);
}

namespace {

class DumpVisitor final : public FieldVisitor {
public:
    // The bottom of the stack is the caller's value, which must outlive the visitor.
    explicit DumpVisitor(json& out) { stack_.push_back(&out); }

    void Field(const char* name, int32_t& v) override { Put(name, v); }
    void Field(const char* name, float& v) override { Put(name, FloatJson(v)); }
    void Field(const char* name, bool& v) override { Put(name, v); }
    void Field(const char* name, std::string& v) override { Put(name, v); }
    void Field(const char* name, Vec2& v) override { Put(name, json::array({FloatJson(v.x), FloatJson(v.y)})); }
    void Field(const char* name, Vec3& v) override {
        Put(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}));
    }
    void Field(const char* name, Color& v) override {
        Put(name, json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}));
    }
    void Field(const char* name, RefField& v) override {
        GameObject* target = v.target();
        Put(name, target ? json(target->path()) : json(nullptr));
    }
    // An asset with a JSON key is wrapped, as in {"prefab": path}; one without is a bare string,
    // and an empty path is null.
    void Field(const char* name, AssetField& v) override {
        const std::string key = v.jsonKey();
        if (v.path().empty()) Put(name, nullptr);
        else if (key.empty()) Put(name, v.path());
        else Put(name, json{{key, v.path()}});
    }
    // Elements land in the local array while it is on top. The pop must come before Put, or the
    // list would be added to itself instead of to its enclosing container.
    void Field(const char* name, ListField& v) override {
        json list = json::array();
        stack_.push_back(&list);
        for (size_t i = 0; i < v.size(); ++i) v.VisitElement(*this, i);
        stack_.pop_back();
        Put(name, std::move(list));
    }
    void Field(const char* name, StructField& v) override {
        json record = json::object();
        stack_.push_back(&record);
        v.VisitFields(*this);
        stack_.pop_back();
        Put(name, std::move(record));
    }

private:
    // The container decides the form: in an array the name is ignored and the value appended, in
    // an object the name is the key.
    void Put(const char* name, json value) {
        json& top = *stack_.back();
        if (top.is_array()) top.push_back(std::move(value));
        else top[name] = std::move(value);
    }
    std::vector<json*> stack_;
};

// `set` names objects of the running world: an active one by name or path first, then any
// object by path (a panel that is still hidden, say).
class WorldResolver final : public RefResolver {
public:
    bool Resolve(const std::string& path, const std::string&, GameObject*& out, std::string& expected) override {
        World* world = World::CurrentOrNull();
        out = world ? world->Find(path) : nullptr;
        if (!out && world) out = FindInWorld(*world, path);
        if (out) return true;
        expected = "the path of an object (\"" + path + "\" names none)";
        return false;
    }
};

// Drops the leading slash, so a fault at "/speed" reads "speed: expected a number"; SetField puts
// the type name and a dot before it.
std::string Describe(const std::vector<FieldError>& errors) {
    std::string text;
    for (const FieldError& e : errors) {
        if (!text.empty()) text += "; ";
        text += (e.pointer.empty() ? std::string("/") : e.pointer.substr(1)) + ": expected " + e.expected;
    }
    return text;
}

}  // namespace

// Works one character at a time, so the "~" of an escape is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string PointerEscape(const std::string& key) {
    if (key.find_first_of("~/") == std::string::npos) return key;
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

json DumpFields(Component& component) {
    json out = json::object();
    DumpVisitor visitor(out);
    component.Fields(visitor);
    return out;
}

Status SetField(Component& component, const std::string& field, const json& value) {
    // A list holding one pair that starts with a string becomes an object: field "speed" with
    // value 3 gives {"speed": 3}.
    const json data = {{field, value}};
    WorldResolver world;
    std::vector<FieldError> errors;
    // Check on a scratch copy first, so a fault deep in a list leaves the real one untouched.
    const ComponentType& type = component.GetType();
    if (type.create) {
        std::unique_ptr<Component> scratch = type.create();
        FieldReader(data, "", {true, &world}, errors).Read(*scratch);
    }
    // Reached with an empty list only if the trial found no fault; the same list then gathers
    // faults from the real write.
    if (errors.empty()) FieldReader(data, "", {false, &world}, errors).Read(component);
    if (errors.empty()) return Status::Ok();
    return Status::Error(component.typeName() + "." + Describe(errors));
}

}  // namespace engine
