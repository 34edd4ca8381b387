#include "engine/data/ComponentRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

const std::string kOk;

template <typename T>
void colliderFields(ComponentSpecBuilder<T>& b) {
    b.property("trigger", FieldType::Bool, [](T& c, const FieldValue& v) {
         c.setTrigger(v.boolean);
         return kOk;
     }).property("center", FieldType::Triple, [](T& c, const FieldValue& v) {
        c.setCenter(v.vector);
        return kOk;
    });
}

/// A renderer's material is shared and immutable: each field makes a changed copy.
template <typename F>
std::string editMaterial(MeshRenderer& r, F&& edit) {
    Material m = r.material ? *r.material : Material{};
    edit(m);
    r.material = std::make_shared<const Material>(std::move(m));
    return kOk;
}

std::string setMesh(MeshRenderer& r, const FieldValue& v) {
    const std::string& n = v.text;
    if (n == "box")
        r.mesh = meshes::box();
    else if (n == "sphere")
        r.mesh = meshes::sphere();
    else if (n == "capsule")
        r.mesh = meshes::capsule();
    else if (n == "cylinder")
        r.mesh = meshes::cylinder();
    else if (n == "plane")
        r.mesh = meshes::plane();
    else if (n == "ring")
        r.mesh = meshes::ring();
    else if (n == "heightField") {
        // The terrain's own heights, from the height field collider listed before it.
        auto* field = r.object()->getComponent<HeightFieldCollider>();
        if (!field || field->columns() < 2) return "no height field listed before it";
        Mesh m = *meshes::heightField(field->heights(), field->columns(), field->rows(),
                                      field->cellSize());
        // The mesh is centred; the collider's corner sits at the object's origin.
        const Vec3 shift(0.5f * field->cellSize().x * static_cast<float>(field->columns() - 1), 0.f,
                         0.5f * field->cellSize().y * static_cast<float>(field->rows() - 1));
        for (Vec3& p : m.positions) p += shift;
        m.computeBounds();
        r.mesh = std::make_shared<const Mesh>(std::move(m));
    } else
        return "unknown mesh '" + n + "'";
    return kOk;
}

void registerEngineComponents(ComponentRegistry& r) {
    auto box = r.add<BoxCollider>("BoxCollider");
    box.property("size", FieldType::Triple, [](BoxCollider& c, const FieldValue& v) {
        if (v.vector.x <= 0.f || v.vector.y <= 0.f || v.vector.z <= 0.f)
            return std::string("each side must be above 0");
        c.setSize(v.vector);
        return kOk;
    });
    colliderFields(box);
    auto sphere = r.add<SphereCollider>("SphereCollider");
    sphere.property(
        "radius", FieldType::Float,
        [](SphereCollider& c, const FieldValue& v) {
            c.setRadius(v.number);
            return kOk;
        },
        1e-3, 1e6);
    colliderFields(sphere);
    auto capsule = r.add<CapsuleCollider>("CapsuleCollider");
    capsule.property("size", FieldType::Pair, [](CapsuleCollider& c, const FieldValue& v) {
        if (v.vector.x <= 0.f || v.vector.y < 2.f * v.vector.x)
            return std::string("needs a radius above 0 and a height of at least two radii");
        c.setDimensions(v.vector.x, v.vector.y);
        return kOk;
    });
    colliderFields(capsule);
    auto field = r.add<HeightFieldCollider>("HeightFieldCollider");
    field.property("grid", FieldType::FloatList, [](HeightFieldCollider& c, const FieldValue& v) {
        // [columns, rows, cell width, cell depth, heights row by row...]
        const auto& n = v.numbers;
        if (n.size() < 8) return std::string("needs columns, rows, cell size and heights");
        const float cols = n[0], rows = n[1];
        if (cols < 2.f || rows < 2.f || cols > 1025.f || rows > 1025.f ||
            cols != static_cast<float>(static_cast<int>(cols)) ||
            rows != static_cast<float>(static_cast<int>(rows)))
            return std::string("columns and rows must be whole numbers from 2 to 1025");
        if (n[2] <= 0.f || n[3] <= 0.f) return std::string("cell size must be above 0");
        const auto count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
        if (n.size() - 4 != count)
            return "holds " + std::to_string(n.size() - 4) + " heights for a grid of " +
                   std::to_string(count);
        c.setHeights(static_cast<int>(cols), static_cast<int>(rows),
                     std::vector<float>(n.begin() + 4, n.end()), Vec2(n[2], n[3]));
        return kOk;
    });
    colliderFields(field);
    r.add<RigidBody>("RigidBody")
        .property(
            "mass", FieldType::Float,
            [](RigidBody& b, const FieldValue& v) {
                b.setMass(v.number);
                return kOk;
            },
            1e-3, 1e7)
        .property("kinematic", FieldType::Bool,
                  [](RigidBody& b, const FieldValue& v) {
                      b.setKinematic(v.boolean);
                      return kOk;
                  })
        .property("useGravity", FieldType::Bool,
                  [](RigidBody& b, const FieldValue& v) {
                      b.setUseGravity(v.boolean);
                      return kOk;
                  })
        .property(
            "linearDamping", FieldType::Float,
            [](RigidBody& b, const FieldValue& v) {
                b.setDamping(v.number, b.angularDamping());
                return kOk;
            },
            0.0, 1.0)
        .property(
            "angularDamping", FieldType::Float,
            [](RigidBody& b, const FieldValue& v) {
                b.setDamping(b.linearDamping(), v.number);
                return kOk;
            },
            0.0, 1.0)
        .property("freezeRotation", FieldType::Bool, [](RigidBody& b, const FieldValue& v) {
            b.setFreezeRotation(v.boolean);
            return kOk;
        });
    r.add<MeshRenderer>("MeshRenderer")
        .property("mesh", FieldType::String, setMesh)
        .property("color", FieldType::Colour,
                  [](MeshRenderer& m, const FieldValue& v) {
                      return editMaterial(m, [&](Material& x) { x.color = v.color; });
                  })
        .property("material", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      return editMaterial(m, [&](Material& x) { x.name = v.text; });
                  })
        .property("texture", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      return editMaterial(m, [&](Material& x) { x.texture = v.text; });
                  })
        .property("shading", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      Shading s = Shading::Lit;
                      if (v.text == "Unlit")
                          s = Shading::Unlit;
                      else if (v.text == "Terrain")
                          s = Shading::Terrain;
                      else if (v.text != "Lit")
                          return "unknown shading '" + v.text + "'";
                      return editMaterial(m, [&](Material& x) { x.shading = s; });
                  })
        .property(
            "renderQueue", FieldType::Int,
            [](MeshRenderer& m, const FieldValue& v) {
                return editMaterial(m, [&](Material& x) { x.renderQueue = v.integer; });
            },
            0, 5000);
    r.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("anchoredPosition", &UiRect::anchoredPosition);
    r.add<Image>("Image")
        .property("sprite", FieldType::String,
                  [](Image& i, const FieldValue& v) {
                      i.sprite = makeSprite(v.text);
                      return kOk;
                  })
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount, 0.0, 1.0)
        .field("raycastTarget", &Image::raycastTarget);
    r.add<Mask>("Mask");
    r.add<Canvas>("Canvas").field("screenSize", &Canvas::screenSize);
    r.add<Text>("Text").field("text", &Text::text);
    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, 1.0, 179.0)
        .field("nearClip", &Camera::nearClip, 1e-4, 1e6)
        .field("farClip", &Camera::farClip, 1e-3, 1e7);
    r.add<AudioSource>("AudioSource")
        .field("volume", &AudioSource::volume, 0.0, 1.0)
        .field("loop", &AudioSource::loop)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .property("clip", FieldType::String,
                  [](AudioSource& a, const FieldValue& v) {
                      // A generated sound where there is one of that name, else a silent
                      // stand-in one second long.
                      if (v.text.empty())
                          a.clip = nullptr;
                      else if (AudioClipPtr made = ClipSynth::named(v.text))
                          a.clip = std::move(made);
                      else
                          a.clip = makeClip(v.text, 1.f);
                      return kOk;
                  })
        .field("pitch", &AudioSource::pitch, 0.01, 10.0)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance, 0.0, 1e6)
        .field("maxDistance", &AudioSource::maxDistance, 0.0, 1e6);
    r.add<Animator>("Animator")
        .property("controller", FieldType::String, [](Animator& a, const FieldValue& v) {
            return a.useController(v.text) ? kOk : "no animator controller '" + v.text + "'";
        });
}

}  // namespace

const char* fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return "a boolean";
        case FieldType::Int:
            return "a whole number";
        case FieldType::Float:
            return "a number";
        case FieldType::Pair:
            return "[x, y]";
        case FieldType::Triple:
            return "[x, y, z]";
        case FieldType::Colour:
            return "[r, g, b, a]";
        case FieldType::String:
            return "a text";
        case FieldType::FloatList:
            return "a list of numbers";
        case FieldType::Object:
            return "an object path";
        case FieldType::ObjectList:
            return "a list of object paths";
        case FieldType::TextList:
            return "a list of texts";
    }
    return "?";
}

const FieldSpec* ComponentSpec::field(std::string_view fieldName) const {
    for (const FieldSpec& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerEngineComponents(r);
        return r;
    }();
    return registry;
}

const ComponentSpec* ComponentRegistry::find(std::string_view name) const {
    auto it = specs_.find(name);
    return it == specs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& entry : specs_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
