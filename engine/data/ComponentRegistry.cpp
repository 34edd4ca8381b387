/*
 * Builds the table that maps component class names to their settable fields, and answers lookups
 * on it. The table is filled once, on the first call of global(). Most setters take a typed
 * FieldValue, apply it to the component and return an empty text, or return a message and leave
 * the component as it was. The animator's states, transitions and parameters instead come as raw
 * JSON, are read entry by entry, and have their bad entries passed to a report callback. Order
 * matters twice: transitions are checked against states already on the animator, and a height
 * field mesh is built from a collider already on the object.
 */
#include "engine/data/ComponentRegistry.h"

#include <cmath>

#include <nlohmann/json.hpp>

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
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// The empty text that means success. It is a std::string object rather than a literal so that a
// lambda returning it deduces std::string, which must match the type of the lambda's error
// returns.
const std::string kOk;

// Appends the fields the colliders have in common. The builder refers to the registry entry, so
// these land after whatever the caller has declared: a box ends up with size, trigger, center.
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
    // A renderer without a material starts from a default one, so the material fields can come in
    // any order and each edit keeps what earlier ones set. Other holders of the old pointer still
    // see the old values.
    Material m = r.material ? *r.material : Material{};
    edit(m);
    r.material = std::make_shared<const Material>(std::move(m));
    return kOk;
}

// Picks a mesh by its exact name. On an unknown name or a missing height field it returns before
// assigning, so the renderer keeps the mesh it had.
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
        // A grid needs two columns to have a cell at all. The collider's "grid" field takes no
        // fewer, so this also catches a collider that is present but not yet filled.
        if (!field || field->columns() < 2) return "no height field listed before it";
        // Taken as a copy because its vertices are moved below.
        Mesh m = *meshes::heightField(field->heights(), field->columns(), field->rows(),
                                      field->cellSize());
        // The mesh is centred; the collider's corner sits at the object's origin.
        const Vec3 shift(0.5f * field->cellSize().x * static_cast<float>(field->columns() - 1), 0.f,
                         0.5f * field->cellSize().y * static_cast<float>(field->rows() - 1));
        // With 5 columns and a cell width of 2 the shift in x is 0.5 * 2 * 4 = 4, so vertices from
        // -4 to 4 now run from 0 to 8. The y of cellSize is the cell's depth and shifts z.
        for (Vec3& p : m.positions) p += shift;
        // The copied bounds still describe the centred mesh, so they must be computed again after
        // the shift.
        m.computeBounds();
        r.mesh = std::make_shared<const Mesh>(std::move(m));
    } else
        return "unknown mesh '" + n + "'";
    return kOk;
}

// ---- the animator's states, transitions and parameters ----

using Json = nlohmann::json;

/// A number of an entry, checked before any conversion; false (and `problem`) when bad.
bool entryNumber(const Json& entry, const char* key, double fallback, double min, double max,
                 double& out, std::string& problem) {
    auto it = entry.find(key);
    // A missing key is no error. The fallback is taken as it is, without a check against min and
    // max.
    if (it == entry.end()) {
        out = fallback;
        return true;
    }
    // The type test must come first: asking nlohmann::json for a double from a text throws.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        problem = std::string("'") + key + "' must be a number";
        return false;
    }
    // Written before the range test, so after a failure `out` may hold the refused value. A caller
    // that carries on must reset it, as readState does for the opacity.
    out = it->get<double>();
    // Both ends are allowed: an opacity of 1 passes, while 1.5 gives "'opacity' must be from 0 to
    // 1".
    if (out < min || out > max) {
        problem = std::string("'") + key + "' must be from " +
                  std::to_string(static_cast<int>(min)) +
                  (std::isinf(max) ? " up" : " to " + std::to_string(static_cast<int>(max)));
        return false;
    }
    return true;
}

// The highest layer index, itself allowed, so layers run from 0 to 15. It is a double because
// entryNumber compares doubles.
constexpr double kLastLayer = 15;

// Reads the optional layer, 0 when absent. JSON numbers may carry a fraction: 2.0 is taken as 2,
// 2.5 is refused. The range is checked before the cast, and `layer` is left untouched on failure.
bool entryLayer(const Json& entry, int& layer, std::string& problem) {
    double d = 0.0;
    if (!entryNumber(entry, "layer", 0.0, 0.0, kLastLayer, d, problem)) return false;
    if (d != std::trunc(d)) {
        problem = "'layer' must be a whole number";
        return false;
    }
    layer = static_cast<int>(d);
    return true;
}

// Returns a message for the first key outside the known ones, or an empty text. Callers make sure
// beforehand that the entry is an object; on a list, items() would give the indexes as keys.
std::string unknownKey(const Json& entry, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : entry.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return "unknown key '" + key + "'";
    }
    return {};
}

// The position of an entry as reports show it, counted from 0: the third entry is "[2]".
std::string indexed(std::size_t i) {
    return "[" + std::to_string(i) + "]";
}

/// A bad opacity leaves the state in at full opacity (`opacityProblem` says why); any other bad
/// piece leaves the state out.
std::string readState(const Animator& a, const Json& s, Animator::State& out, int& layer,
                      std::string& opacityProblem) {
    if (!s.is_object()) return "a state must be an object";
    if (std::string problem = unknownKey(s, {"name", "length", "layer", "opacity"});
        !problem.empty())
        return problem;
    // An empty name is refused because readTransition takes an empty "from" to mean any state, so
    // a state named that way could not be told apart.
    auto name = s.find("name");
    if (name == s.end() || !name->is_string() || name->get<std::string>().empty())
        return "a state needs a name";
    out.name = name->get<std::string>();
    std::string problem;
    double length = 1.0;
    if (!entryNumber(s, "length", 1.0, 0.0, 1e6, length, problem)) return problem;
    out.length = static_cast<float>(length);
    double opacity = 1.0;
    // The message goes to opacityProblem instead of being returned, which is what keeps the state
    // in. The reset is needed because entryNumber may have stored the refused number.
    if (!entryNumber(s, "opacity", 1.0, 0.0, 1.0, opacity, opacityProblem)) opacity = 1.0;
    out.opacity = static_cast<float>(opacity);
    if (!entryLayer(s, layer, problem)) return problem;
    // The layer has to be read before this test, since names must differ only within a layer:
    // "Idle" may stand on layer 0 and again on layer 1.
    if (a.hasState(out.name, layer)) return "a second state '" + out.name + "'";
    return {};
}

// Adds each good state before reading the next, so readState's duplicate test also sees earlier
// entries of this list. Of two "Idle" states on layer 0, the first stays and the second is
// reported.
void readStates(Animator& a, const Json& value, const RecordReport& report) {
    // An empty part places the problem on the field itself rather than on one of its entries.
    if (!value.is_array()) return report("", "must be a list of states");
    for (std::size_t i = 0; i < value.size(); ++i) {
        Animator::State state;
        int layer = 0;
        std::string opacityProblem;
        if (std::string problem = readState(a, value[i], state, layer, opacityProblem);
            !problem.empty()) {
            report(indexed(i), problem);
            continue;
        }
        // Reached only for a state that is kept. If another piece was bad too, that problem alone
        // has been reported above.
        if (!opacityProblem.empty())
            report(indexed(i), opacityProblem + " (the state is drawn at opacity 1)");
        a.addState(std::move(state), layer);
    }
}

// Fills one condition. Without "mode" the comparison stays at Condition's own default. The
// parameter's name is not looked up on the animator, so it may be one that "parameters" does not
// declare.
std::string readCondition(const Json& c, Animator::Condition& out) {
    if (!c.is_object()) return "a condition must be an object";
    if (std::string problem = unknownKey(c, {"parameter", "mode", "threshold"}); !problem.empty())
        return problem;
    auto parameter = c.find("parameter");
    if (parameter == c.end() || !parameter->is_string() || parameter->get<std::string>().empty())
        return "a condition needs a parameter";
    out.parameter = parameter->get<std::string>();
    if (auto mode = c.find("mode"); mode != c.end()) {
        static const std::pair<const char*, Animator::Compare> kModes[] = {
            {"IsTrue", Animator::Compare::IsTrue},
            {"IsFalse", Animator::Compare::IsFalse},
            {"Greater", Animator::Compare::Greater},
            {"Less", Animator::Compare::Less}};
        bool known = false;
        // Compares the JSON value itself with each text, so a mode that is a number or a list
        // matches none and is refused without a type test of its own. Case counts: "istrue" is
        // unknown.
        for (const auto& [text, compare] : kModes)
            if (*mode == text) {
                out.compare = compare;
                known = true;
            }
        if (!known) return "'mode' must be IsTrue, IsFalse, Greater or Less";
    }
    double threshold = 0.0;
    std::string problem;
    // The bounds lie just inside the range of a float (about 3.4e38), so the cast below stays
    // finite.
    if (!entryNumber(c, "threshold", 0.0, -3.0e38, 3.0e38, threshold, problem)) return problem;
    out.threshold = static_cast<float>(threshold);
    return {};
}

/// A transition with a bad condition is left out whole: without it, it would fire at once.
std::string readTransition(const Animator& a, const Json& t, Animator::Transition& out,
                           int& layer) {
    if (!t.is_object()) return "a transition must be an object";
    if (std::string problem =
            unknownKey(t, {"from", "to", "conditions", "duration", "exitTime", "layer"});
        !problem.empty())
        return problem;
    std::string problem;
    // The layer comes first because the state names below are looked up on it.
    if (!entryLayer(t, layer, problem)) return problem;
    // Reads one end of the transition and checks that its state exists on this layer. With "Run"
    // only on layer 0, a "to" of "Run" on layer 1 gives "'to' names no state 'Run' on layer 1".
    auto state = [&](const char* key, bool required, std::string& into) -> std::string {
        auto it = t.find(key);
        // An absent "from" is accepted and leaves the target text as it was constructed.
        if (it == t.end() && !required) return {};
        if (it == t.end() || !it->is_string())
            return std::string("'") + key + "' must name a state";
        into = it->get<std::string>();
        if (into.empty() && !required) return {};  // from any state
        if (!a.hasState(into, layer))
            return std::string("'") + key + "' names no state '" + into + "' on layer " +
                   std::to_string(layer);
        return {};
    };
    if (problem = state("from", false, out.from); !problem.empty()) return problem;
    if (problem = state("to", true, out.to); !problem.empty()) return problem;
    double duration = 0.0;
    if (!entryNumber(t, "duration", 0.0, 0.0, 1e6, duration, problem)) return problem;
    out.duration = static_cast<float>(duration);
    // A flag here, not a time: a number such as 0.9 is refused. When the key is absent,
    // afterStateLength keeps its default.
    if (auto exit = t.find("exitTime"); exit != t.end()) {
        if (!exit->is_boolean()) return "'exitTime' must be a boolean";
        out.afterStateLength = exit->get<bool>();
    }
    // A missing or empty list is accepted and gives a transition without conditions; only a
    // malformed one rejects it.
    if (auto conditions = t.find("conditions"); conditions != t.end()) {
        if (!conditions->is_array()) return "'conditions' must be a list";
        for (std::size_t i = 0; i < conditions->size(); ++i) {
            Animator::Condition c;
            // The first bad condition ends the reading, with its place in front: "condition [1]: a
            // condition needs a parameter".
            if (problem = readCondition((*conditions)[i], c); !problem.empty())
                return "condition " + indexed(i) + ": " + problem;
            out.conditions.push_back(std::move(c));
        }
    }
    return {};
}

// Each transition is checked against the states the animator holds at this moment. One that names
// a state readStates left out is therefore reported and left out as well.
void readTransitions(Animator& a, const Json& value, const RecordReport& report) {
    // Keys are read in name order, so the states are in place before their transitions.
    if (!value.is_array()) return report("", "must be a list of transitions");
    for (std::size_t i = 0; i < value.size(); ++i) {
        Animator::Transition t;
        int layer = 0;
        if (std::string problem = readTransition(a, value[i], t, layer); !problem.empty()) {
            report(indexed(i), problem);
            continue;
        }
        a.addTransition(std::move(t), layer);
    }
}

// The JSON type of the default decides the parameter's type: true makes a bool, while 1 makes a
// float of 1. Numbers beyond 3.0e38 in size are reported, which keeps the conversion to float
// finite.
void readParameters(Animator& a, const Json& value, const RecordReport& report) {
    if (!value.is_object()) return report("", "must map parameter names to their defaults");
    for (const auto& [name, initial] : value.items()) {
        if (initial.is_boolean())
            a.setBool(name, initial.get<bool>());
        else if (initial.is_number() && std::isfinite(initial.get<double>()) &&
                 std::fabs(initial.get<double>()) <= 3.0e38)
            a.setFloat(name, initial.get<float>());
        else
            report("." + name, "a parameter's default must be a boolean or a number");
    }
}

// Each add() starts an entry, and the calls chained on it append fields in that order. A builder
// holds a reference into the registry's map, whose nodes do not move, so `box` stays valid while
// others are added. Trailing numbers are stored as the field's min and max; the setters do not
// test them themselves.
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
    // A pair arrives in the x and y of `vector`: x is the radius, y the full height including both
    // round ends. A radius of 0.5 needs a height of at least 1, at which the capsule is a sphere.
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
        // Four leading numbers plus the four heights of the smallest grid, 2 by 2. Passing this
        // also makes n[0] to n[3] valid to read.
        if (n.size() < 8) return std::string("needs columns, rows, cell size and heights");
        const float cols = n[0], rows = n[1];
        // The range tests stand before the casts, so only values that fit an int are converted.
        // The round trip then finds fractions: 2.5 becomes 2 and no longer matches.
        if (cols < 2.f || rows < 2.f || cols > 1025.f || rows > 1025.f ||
            cols != static_cast<float>(static_cast<int>(cols)) ||
            rows != static_cast<float>(static_cast<int>(rows)))
            return std::string("columns and rows must be whole numbers from 2 to 1025");
        if (n[2] <= 0.f || n[3] <= 0.f) return std::string("cell size must be above 0");
        // 3 columns and 2 rows need 6 heights, so 10 numbers in all. A list of 9 is refused with
        // "holds 5 heights for a grid of 6".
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
                // setDamping takes both values at once, so each damping field passes the other's
                // current value back in. Otherwise, setting one would overwrite the other.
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
                      // The inner lambda captures by reference, which holds because editMaterial
                      // calls it before returning and does not store it.
                      return editMaterial(m, [&](Material& x) { x.color = v.color; });
                  })
        .property("material", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      // The text becomes the name stored in the material; no material is looked up
                      // by it here.
                      return editMaterial(m, [&](Material& x) { x.name = v.text; });
                  })
        .property("texture", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      return editMaterial(m, [&](Material& x) { x.texture = v.text; });
                  })
        .property("shading", FieldType::String,
                  [](MeshRenderer& m, const FieldValue& v) {
                      Shading s = Shading::Lit;
                      // "Lit" needs no branch because `s` starts there. An unknown name returns
                      // before editMaterial, so no new material is made for it.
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
    // The type of the member pointer picks the `field` overload, and with it the FieldType the
    // value must have. Changing a member's type therefore changes what scenes must write.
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
    // It has no fields to set, but needs its entry for find() to know the name.
    r.add<Mask>("Mask");
    r.add<Canvas>("Canvas").field("screenSize", &Canvas::screenSize);
    r.add<CanvasScaler>("CanvasScaler")
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .property("screenMatchMode", FieldType::String,
                  [](CanvasScaler& c, const FieldValue& v) -> std::string {
                      using Mode = CanvasScaler::ScreenMatchMode;
                      // An unknown mode returns without an assignment, so the scaler keeps its
                      // current one.
                      if (v.text == "MatchWidthOrHeight")
                          c.screenMatchMode = Mode::MatchWidthOrHeight;
                      else if (v.text == "Shrink")
                          c.screenMatchMode = Mode::Shrink;
                      else if (v.text == "Expand")
                          c.screenMatchMode = Mode::Expand;
                      else
                          return "unknown screen match mode '" + v.text + "'";
                      return kOk;
                  })
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, 0.0, 1.0);
    r.add<Text>("Text")
        .field("text", &Text::text)
        .property("horizontalAlign", FieldType::String,
                  [](Text& t, const FieldValue& v) -> std::string {
                      auto a = Text::parseHorizontal(v.text);
                      // A name the parser does not know leaves the alignment as it was.
                      if (!a) return "unknown alignment '" + v.text + "'";
                      t.horizontalAlign = *a;
                      return kOk;
                  })
        .property("verticalAlign", FieldType::String,
                  [](Text& t, const FieldValue& v) -> std::string {
                      auto a = Text::parseVertical(v.text);
                      if (!a) return "unknown alignment '" + v.text + "'";
                      t.verticalAlign = *a;
                      return kOk;
                  });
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
    // These names carry meaning beyond lookup. With keys read in name order, "states" comes before
    // "transitions"; a rename that reversed this would have readTransitions look for states not
    // yet added.
    r.add<Animator>("Animator")
        .property("controller", FieldType::String,
                  [](Animator& a, const FieldValue& v) {
                      return a.useController(v.text) ? kOk
                                                     : "no animator controller '" + v.text + "'";
                  })
        .field("unscaledTime", &Animator::unscaledTime)
        .records("states", readStates)
        .records("transitions", readTransitions)
        .records("parameters", readParameters);
}

}  // namespace

// Returns literals, so the pointer stays valid and callers must not free it. Without a default
// label, a compiler can warn when a new FieldType has no case here.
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
        case FieldType::Records:
            return "a list or table of entries";
    }
    // Reached for a value that matches no enumerator, so the result is not null even then.
    return "?";
}

// Searches in declaration order, so the first of two fields with the same name wins. The pointer
// leads into the `fields` vector and may dangle once another field is appended. Null means no such
// field.
const FieldSpec* ComponentSpec::field(std::string_view fieldName) const {
    for (const FieldSpec& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// A function-local static is initialised once, even when several threads make the first call. The
// reference is not const, so further classes can be added to this same table.
ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerEngineComponents(r);
        return r;
    }();
    return registry;
}

// The map's transparent comparison allows a lookup by string_view without building a std::string.
// The returned pointer survives adding other names, but adding the same name again resets the
// entry it points to.
const ComponentSpec* ComponentRegistry::find(std::string_view name) const {
    auto it = specs_.find(name);
    return it == specs_.end() ? nullptr : &it->second;
}

// Copies the names out in the map's sorted order, not in the order of registration.
std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& entry : specs_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
