#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// What a scene-set field holds in a scene file.
enum class FieldType {
    Bool,
    Int,
    Float,
    Pair,
    Triple,
    Colour,
    String,
    FloatList,
    Object,
    ObjectList,
    TextList,
    /// A list or table of entries the class reads itself (an animator's states).
    Records
};

const char* fieldTypeName(FieldType type);

/// A field's value as read from a scene file; only the member of the field's type is set.
/// Object fields hold the resolved objects (null for an empty reference).
struct FieldValue {
    bool boolean = false;
    int integer = 0;
    float number = 0.f;
    Vec3 vector{0.f};
    Color color = Color::white();
    std::string text;
    std::vector<std::string> texts;
    std::vector<float> numbers;
    SceneObject* object = nullptr;
    std::vector<SceneObject*> objects;
};

/// Where a records field reports a bad entry: `part` names it below the field ("[2].to"),
/// `problem` what was wrong; the loader logs each as its own error line.
using RecordReport = std::function<void(const std::string& part, const std::string& problem)>;

/// One scene-set field of a component class. `set` returns an empty text when it took the
/// value, or what was wrong with it (the loader logs it and leaves the field out).
struct FieldSpec {
    std::string name;
    FieldType type = FieldType::Bool;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::function<std::string(Component&, const FieldValue&)> set;
    /// For `Records` fields: takes the file's value, keeps the good entries and reports
    /// each bad one.
    std::function<void(Component&, const nlohmann::json&, const RecordReport&)> records;
};

/// A component class as scenes name it: a factory and its scene-set fields in order.
struct ComponentSpec {
    std::string name;
    std::function<Component*(SceneObject&)> create;
    std::vector<FieldSpec> fields;

    const FieldSpec* field(std::string_view fieldName) const;
};

template <typename T>
class ComponentSpecBuilder;

/// Maps the class names used in scene files to their factories and field tables. The
/// loader, the validator and tools read the same table.
class ComponentRegistry {
public:
    /// The process-wide registry, holding the engine's own components from the start.
    static ComponentRegistry& global();

    template <typename T>
    ComponentSpecBuilder<T> add(std::string name);
    const ComponentSpec* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentSpec, std::less<>> specs_;
};

/// Declares the fields of one class; each `field` call names a member and reads its type.
template <typename T>
class ComponentSpecBuilder {
public:
    explicit ComponentSpecBuilder(ComponentSpec& entry) : spec_(entry) {}

    ComponentSpecBuilder& field(std::string name, bool T::*member) {
        return add(std::move(name), FieldType::Bool, [member](T& c, const FieldValue& v) {
            c.*member = v.boolean;
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, int T::*member,
                                int min = std::numeric_limits<int>::min(),
                                int max = std::numeric_limits<int>::max()) {
        return add(
            std::move(name), FieldType::Int,
            [member](T& c, const FieldValue& v) {
                c.*member = v.integer;
                return std::string();
            },
            min, max);
    }
    ComponentSpecBuilder& field(std::string name, float T::*member,
                                double min = -std::numeric_limits<double>::infinity(),
                                double max = std::numeric_limits<double>::infinity()) {
        return add(
            std::move(name), FieldType::Float,
            [member](T& c, const FieldValue& v) {
                c.*member = v.number;
                return std::string();
            },
            min, max);
    }
    ComponentSpecBuilder& field(std::string name, Vec2 T::*member) {
        return add(std::move(name), FieldType::Pair, [member](T& c, const FieldValue& v) {
            c.*member = Vec2(v.vector.x, v.vector.y);
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, Vec3 T::*member) {
        return add(std::move(name), FieldType::Triple, [member](T& c, const FieldValue& v) {
            c.*member = v.vector;
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, Color T::*member) {
        return add(std::move(name), FieldType::Colour, [member](T& c, const FieldValue& v) {
            c.*member = v.color;
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, std::string T::*member) {
        return add(std::move(name), FieldType::String, [member](T& c, const FieldValue& v) {
            c.*member = v.text;
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, Ref<SceneObject> T::*member) {
        return add(std::move(name), FieldType::Object, [member](T& c, const FieldValue& v) {
            c.*member = v.object;
            return std::string();
        });
    }
    ComponentSpecBuilder& field(std::string name, std::vector<Ref<SceneObject>> T::*member) {
        return add(std::move(name), FieldType::ObjectList, [member](T& c, const FieldValue& v) {
            (c.*member).assign(v.objects.begin(), v.objects.end());
            return std::string();
        });
    }
    /// A reference to a component: the path names its object, which must carry one.
    template <typename C>
    requires std::is_base_of_v<Component, C> ComponentSpecBuilder& field(std::string name,
                                                                         Ref<C> T::*member,
                                                                         std::string className) {
        return add(std::move(name), FieldType::Object,
                   [member, className](T& c, const FieldValue& v) {
                       if (!v.object) {
                           c.*member = nullptr;
                           return std::string();
                       }
                       C* target = v.object->getComponent<C>();
                       if (!target) return "'" + v.object->name() + "' has no " + className;
                       c.*member = target;
                       return std::string();
                   });
    }
    /// A field the class sets through its own operation (a collider's size, a mesh by name).
    ComponentSpecBuilder& property(std::string name, FieldType type,
                                   std::function<std::string(T&, const FieldValue&)> set,
                                   double min = -std::numeric_limits<double>::infinity(),
                                   double max = std::numeric_limits<double>::infinity()) {
        return add(std::move(name), type, std::move(set), min, max);
    }

    /// A field of entries the class reads itself; each bad entry is reported and left out.
    ComponentSpecBuilder& records(
        std::string name,
        std::function<void(T&, const nlohmann::json&, const RecordReport&)> read) {
        FieldSpec f;
        f.name = std::move(name);
        f.type = FieldType::Records;
        f.records = [read = std::move(read)](Component& c, const nlohmann::json& value,
                                             const RecordReport& report) {
            read(static_cast<T&>(c), value, report);
        };
        spec_.fields.push_back(std::move(f));
        return *this;
    }

private:
    ComponentSpecBuilder& add(std::string name, FieldType type,
                              std::function<std::string(T&, const FieldValue&)> set,
                              double min = -std::numeric_limits<double>::infinity(),
                              double max = std::numeric_limits<double>::infinity()) {
        FieldSpec f;
        f.name = std::move(name);
        f.type = type;
        f.min = min;
        f.max = max;
        f.set = [set = std::move(set)](Component& c, const FieldValue& v) {
            return set(static_cast<T&>(c), v);
        };
        spec_.fields.push_back(std::move(f));
        return *this;
    }

    ComponentSpec& spec_;
};

template <typename T>
ComponentSpecBuilder<T> ComponentRegistry::add(std::string name) {
    ComponentSpec& entry = specs_[name];
    entry = ComponentSpec{};
    entry.name = std::move(name);
    if constexpr (std::is_default_constructible_v<T>)
        entry.create = [](SceneObject& o) -> Component* { return o.addComponent<T>(); };
    return ComponentSpecBuilder<T>(entry);
}

}  // namespace engine
