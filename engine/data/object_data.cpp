/*
 * Parses the JSON of objects into an ObjectData tree and gathers faults in a list instead of
 * stopping at the first. ObjectParser handles one object and calls itself for children; component
 * fields are tried on a scratch component while RefCollector notes the reference paths.
 * CheckReferences comes after all roots are parsed, because a path may name an object further down
 * the file. The path rules in IsWorldPath and FindInData also serve the object builder, so
 * checking and building agree on what a path means.
 */
#include "engine/data/object_data.h"

#include "engine/core/component.h"
#include "engine/data/field_reader.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace engine {

using nlohmann::json;

namespace {

// Notes every reference path of a component during the check pass; they are checked against
// the whole file once it is parsed.
class RefCollector final : public RefResolver {
public:
    explicit RefCollector(std::vector<RefUse>& uses) : uses_(uses) {}
    bool Resolve(const std::string& path, const std::string& pointer, GameObject*& out,
                 std::string& expected) override {
        // No object exists yet during the check, so `out` stays null and returning true only means
        // that the form is acceptable. The pointer is kept so that a later fault can name the
        // place.
        out = nullptr;
        if (path.empty() || path == "/") {
            expected = "a non-empty path";
            return false;
        }
        uses_.push_back({path, pointer});
        return true;
    }

private:
    std::vector<RefUse>& uses_;
};

// Parses a single object. The error list is shared by the whole recursion, while `depth` counts
// the levels above this object. A faulty value is reported and, in most cases, the member keeps
// its default, so one run can report several faults.
class ObjectParser {
public:
    ObjectParser(const json& j, const std::string& pointer, ObjectData& out, std::vector<FieldError>& errors,
                 int depth = 0)
        : j_(j), at_(pointer), out_(out), errors_(errors), depth_(depth) {}

    void Parse() {
        out_.pointer = at_;
        if (!j_.is_object()) return Fail(at_, "an object");
        for (auto& [key, value] : j_.items()) {
            const std::string at = at_ + "/" + PointerEscape(key);
            if (key == "name") Name(value, at);
            else if (key == "tag") Tag(value, at);
            else if (key == "layer") Layer(value, at);
            else if (key == "active") Active(value, at);
            else if (key == "transform") ParseTransform(value, at);
            else if (key == "components") ParseComponents(value, at);
            else if (key == "children") ParseChildren(value, at);
            else Fail(at, "a key of an object (name, tag, layer, active, transform, components, children)");
        }
        // Checked apart from the loop, which sees only keys that are present. The fault points at
        // the missing key, such as "/objects/2/name".
        if (!j_.contains("name")) Fail(at_ + "/name", "a name (every object has one)");
    }

private:
    void Fail(const std::string& at, const std::string& expected) { errors_.push_back({at, expected}); }

    void Name(const json& v, const std::string& at) {
        // The type test must come first, since get_ref throws on a value that is not a string. An
        // empty name could not be written as a part of a path.
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) return Fail(at, "a non-empty string");
        out_.name = v.get<std::string>();
        if (out_.name.find('/') != std::string::npos) Fail(at, "a name without \"/\" (paths use it)");
    }
    void Tag(const json& v, const std::string& at) {
        if (!v.is_string()) return Fail(at, "a string");
        out_.tag = v.get<std::string>();
    }
    void Layer(const json& v, const std::string& at) {
        // The kind is tested before get, which throws on a value that is not a number. 3.0 is
        // refused because it is stored as a float. An unsigned value too large for int64_t turns
        // negative in the conversion and so fails the lower bound.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
            return Fail(at, "an integer from 0 to 31");
        out_.layer = v.get<int>();
    }
    void Active(const json& v, const std::string& at) {
        if (!v.is_boolean()) return Fail(at, "true or false");
        out_.active = v.get<bool>();
    }
    void ParseTransform(const json& v, const std::string& at) {
        if (!v.is_object()) return Fail(at, "an object (position, rotation, scale)");
        for (auto& [key, value] : v.items()) {
            const std::string k = at + "/" + PointerEscape(key);
            if (key == "position") {
                // Read into a local array so that a fault leaves the position as it was. The
                // preset fills a missing third number: [4, 5] gives z 0.
                float n[3] = {0, 0, 0};
                if (!ReadNumbers(value, 2, 3, n)) Fail(k, "[x, y, z]");
                else out_.position = {n[0], n[1], n[2]};
            } else if (key == "rotation") {
                if (!ReadFloat(value, out_.rotation)) Fail(k, "a number (degrees about z)");
            } else if (key == "scale") {
                // Preset to 1 instead of 0, so that [2, 2] keeps z at 1 and does not flatten the
                // object.
                float n[3] = {1, 1, 1};
                if (!ReadNumbers(value, 2, 3, n)) Fail(k, "[x, y, z]");
                else out_.scale = {n[0], n[1], n[2]};
            } else {
                Fail(k, "a key of a transform (position, rotation, scale)");
            }
        }
    }
    void ParseComponents(const json& v, const std::string& at) {
        if (!v.is_array()) return Fail(at, "an array of components");
        for (size_t i = 0; i < v.size(); ++i) ParseComponent(v[i], at + "/" + std::to_string(i));
    }
    void ParseComponent(const json& v, const std::string& at) {
        if (!v.is_object()) return Fail(at, "a component ({\"type\": name, \"fields\": {...}})");
        // Unknown keys are reported without giving up on the component, so its type and fields are
        // still checked.
        for (auto& [key, value] : v.items()) {
            if (key != "type" && key != "fields" && key != "enabled")
                Fail(at + "/" + PointerEscape(key), "a key of a component (type, enabled, fields)");
        }
        auto type = v.find("type");
        // Without a usable type there is no scratch component to check the fields on, so these
        // faults end the component here.
        if (type == v.end() || !type->is_string()) return Fail(at + "/type", "the name of a component type");
        const std::string typeName = type->get<std::string>();
        const ComponentType* found = ComponentRegistry::Find(typeName);
        if (!found) return Fail(at + "/type", "a registered component type (\"" + typeName + "\" is none)");
        // Guards the call of create below; it also means that parsed data holds only types that
        // can be constructed.
        if (!found->create) return Fail(at + "/type", "a component type that scene data can make");
        ComponentData data;
        data.type = found;
        // Set even when there is no "fields" key; it is the base for pointers in this check and
        // again in ObjectBuilder::ApplyFields.
        data.pointer = at + "/fields";
        if (auto fields = v.find("fields"); fields != v.end()) data.fields = *fields;
        if (auto enabled = v.find("enabled"); enabled != v.end()) {
            if (enabled->is_boolean()) data.enabled = enabled->get<bool>();
            else Fail(at + "/enabled", "true or false");
        }
        // Check the fields on a scratch component: kinds, unknown names, reference forms.
        std::unique_ptr<Component> scratch = found->create();
        // The collector writes straight into data.refs, so the read has to finish before `data` is
        // moved into the list.
        RefCollector refs(data.refs);
        FieldReader(data.fields, data.pointer, {true, &refs}, errors_).Read(*scratch);
        out_.components.push_back(std::move(data));
    }
    void ParseChildren(const json& v, const std::string& at) {
        if (!v.is_array()) return Fail(at, "an array of objects");
        // Deeper trees than any scene needs would only exhaust the stack of the code that walks them.
        if (depth_ >= kMaxDepth && !v.empty()) {
            return Fail(at, "no deeper nesting (at most " + std::to_string(kMaxDepth) + " levels of children)");
        }
        // Sized once before the loop, because each child parser holds a reference to its element
        // and growing the vector would leave it dangling.
        out_.children.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            ObjectParser(v[i], at + "/" + std::to_string(i), out_.children[i], errors_, depth_ + 1).Parse();
        }
    }

    static constexpr int kMaxDepth = 64;
    const json& j_;
    const std::string at_;
    ObjectData& out_;
    std::vector<FieldError>& errors_;
    int depth_;
};

// Follows `rest` one name at a time; an empty `rest` gives `from` itself. Among siblings with the
// same name the first is taken, with no return to try another. For "Branch/Leaf" it finds the
// child "Branch", then looks for "Leaf" among that one's children.
const ObjectData* Descend(const ObjectData& from, std::string_view rest) {
    const ObjectData* current = &from;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        auto it = std::find_if(current->children.begin(), current->children.end(),
                               [&](const ObjectData& c) { return c.name == part; });
        if (it == current->children.end()) return nullptr;
        current = &*it;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return current;
}

void CheckIn(const ObjectData& object, const std::vector<ObjectData>& roots, RefScope scope,
             std::vector<FieldError>& errors) {
    for (const ComponentData& c : object.components) {
        for (const RefUse& use : c.refs) {
            // A world path of a template is passed over, since its target can be known only when
            // the template is made.
            if (IsWorldPath(use.path, scope) || FindInData(roots, use.path, scope)) continue;
            errors.push_back({use.pointer, std::string("the path of an object of this ") +
                                               (scope == RefScope::Scene ? "scene" : "template") + " (\"" +
                                               use.path + "\" names none)"});
        }
    }
    for (const ObjectData& child : object.children) CheckIn(child, roots, scope, errors);
}

}  // namespace

// Counts the object itself as well: a root with two children, one of which has a child, gives 4.
size_t ObjectData::CountObjects() const {
    size_t n = 1;
    for (const ObjectData& c : children) n += c.CountObjects();
    return n;
}

// In a template a leading slash means the running world. In a scene the slash is optional and the
// path stays within the file.
bool IsWorldPath(const std::string& path, RefScope scope) {
    return scope == RefScope::Template && !path.empty() && path[0] == '/';
}

// Tries the first name against the roots and, if one of them lacks the rest of the path, goes on
// to the next of that name. A null result means that nothing matched or that the path was empty or
// just "/".
const ObjectData* FindInData(const std::vector<ObjectData>& roots, const std::string& path, RefScope scope) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    if (p.empty()) return nullptr;
    const size_t slash = p.find('/');
    const std::string_view first = p.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    for (const ObjectData& root : roots) {
        if (root.name != first) continue;
        if (const ObjectData* found = Descend(root, rest)) return found;
    }
    // In a template the path may also start below the root. With root "Tree" and child "Branch3",
    // "Tree/Branch3" is found above and "Branch3" here. The root's name is tried first, so "Tree"
    // gives the root even if a child is called that too.
    if (scope == RefScope::Template) {
        for (const ObjectData& root : roots) {
            if (const ObjectData* found = Descend(root, p)) return found;
        }
    }
    return nullptr;
}

// Adds to `errors` without clearing it, so a caller can parse several objects into one list. After
// a fault `out` may be only partly filled.
void ParseObject(const json& json, const std::string& pointer, ObjectData& out, std::vector<FieldError>& errors) {
    ObjectParser(json, pointer, out, errors).Parse();
}

// `roots` must be the complete list, since each path is searched for in all of it.
void CheckReferences(const std::vector<ObjectData>& roots, RefScope scope, std::vector<FieldError>& errors) {
    for (const ObjectData& root : roots) CheckIn(root, roots, scope, errors);
}

// Gives one line for each fault, such as "a.json: /components/0/type: expected ...", and an empty
// string for no faults.
std::string DescribeErrors(const std::string& file, const std::vector<FieldError>& errors) {
    std::string text;
    for (const FieldError& e : errors) {
        if (!text.empty()) text += "\n";
        text += file + ": " + (e.pointer.empty() ? "/" : e.pointer) + ": expected " + e.expected;
    }
    return text;
}

}  // namespace engine
