/*
 * Turns object data into live objects in two passes. Create walks the tree and records which
 * object came from each ObjectData and which component from each ComponentData. ApplyFields then
 * feeds the recorded field data to FieldReader, and BuildResolver answers its references from
 * those records or from the running world. The records use the addresses of the data, so the data
 * must neither move nor be destroyed between the two calls.
 */
#include "engine/data/object_builder.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/field_reader.h"

namespace engine {

namespace {

// Holds references to the builder's members, so it must not outlive the builder; ApplyFields makes
// one for each run.
class BuildResolver final : public RefResolver {
public:
    BuildResolver(const World& world, const std::vector<ObjectData>& roots, RefScope scope,
                  const std::unordered_map<const ObjectData*, GameObject*>& made)
        : world_(world), roots_(roots), scope_(scope), made_(made) {}

    bool Resolve(const std::string& path, const std::string&, GameObject*& out, std::string& expected) override {
        if (IsWorldPath(path, scope_)) {
            out = FindInWorld(world_, path);
            if (!out) expected = "an object of the scene at \"" + path + "\" when the template is made";
            return out != nullptr;
        }
        const ObjectData* data = FindInData(roots_, path, scope_);
        // Data that was found but never passed through Create has no entry here, and fails like an
        // unknown path.
        auto it = data ? made_.find(data) : made_.end();
        out = it == made_.end() ? nullptr : it->second;
        if (!out) expected = "the path of an object of this file (\"" + path + "\" names none)";
        return out != nullptr;
    }

private:
    const World& world_;
    const std::vector<ObjectData>& roots_;
    RefScope scope_;
    const std::unordered_map<const ObjectData*, GameObject*>& made_;
};

}  // namespace

ObjectBuilder::ObjectBuilder(World& world, const std::vector<ObjectData>& roots, RefScope scope, std::string file)
    : world_(world), roots_(roots), scope_(scope), file_(std::move(file)) {}

// `data` must be an element of the `roots` tree itself, not a copy: references are matched by
// address.
GameObject* ObjectBuilder::Create(const ObjectData& data, Transform* parent) {
    GameObject* object = world_.CreateObject(data.name, parent);
    object->SetTag(data.tag);
    object->SetLayer(data.layer);
    Transform& t = object->transform();
    t.SetLocalPosition(data.position);
    t.SetLocalRotation(data.rotation);
    t.SetLocalScale(data.scale);
    // Inactive before any component exists: its components awake on first activation.
    object->SetActive(data.active);
    made_[&data] = object;
    for (const ComponentData& c : data.components) {
        Component* component = object->AddComponent(*c.type);
        // A component that was not made is left out of the record, so ApplyFields does not touch
        // its fields.
        if (!component) continue;
        component->SetEnabled(c.enabled);  // before Awake: a disabled one gets no OnEnable
        components_.emplace_back(&c, component);
    }
    for (const ObjectData& child : data.children) Create(child, &t);
    return object;
}

// A fault in one component does not stop the others; the faults are logged together at the end and
// the objects stay.
void ObjectBuilder::ApplyFields() {
    BuildResolver resolver(world_, roots_, scope_, made_);
    std::vector<FieldError> errors;
    for (auto& [data, component] : components_) {
        FieldReader(data->fields, data->pointer, {false, &resolver}, errors).Read(*component);
    }
    if (!errors.empty()) Log::Error(DescribeErrors(file_, errors));
}

GameObject* FindInWorld(const World& world, const std::string& path) {
    // A bare name is looked up with a slash in front, "Hud" as "/Hud"; "Hud/Bar" goes through
    // unchanged.
    if (GameObject* active = world.Find(path.find('/') == std::string::npos ? "/" + path : path)) return active;
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    const size_t slash = p.find('/');
    const std::string_view rootName = p.substr(0, slash);
    for (GameObject* root : world.roots()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // Several roots may share a name, so a miss moves on to the next one. For "A/B/C" the root
        // is "A" and the rest "B/C".
        if (GameObject* found = root->Find(p.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
