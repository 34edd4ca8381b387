/*
 * Builds scene objects and components from JSON and keeps the last parsed file for reuse. A load
 * from a path goes through parse and document, a load from text parses it directly, and both meet
 * in loadObjects; fillFromTemplate starts from an object that already exists. Each of these makes
 * a Loader for one call. The Loader builds depth first, a template before the entry that names it,
 * and queues object references until the building is done. Bad pieces are counted and skipped
 * while the rest goes on.
 */
#include "engine/data/SceneFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// A value as an error line quotes it: cut short, since a file may hold anything there.
std::string brief(const Json& value) {
    std::string text = value.dump();
    // 57 bytes and three dots make 60, so a quoted value stays within 60: a dump of 61 bytes loses
    // its last four.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

/// A reference field waiting for every object of the file to exist.
struct PendingReference {
    // resolve asks this Ref for the component again and drops the reference when it gets null.
    Ref<Component> component;
    const FieldSpec* field = nullptr;
    std::string className;
    std::string objectPath;
    // A copy, so the queue does not point into the document.
    Json value;
};

/// Components are created once the whole file is built, as for a template.
struct Batch {
    // Whether an engine exists is asked once and remembered, so endBatch is called exactly when
    // beginBatch was.
    Batch() : active(Engine::hasCurrent()) {
        if (active) Engine::current().beginBatch();
    }
    // Also runs when an exception leaves the scope, so a load that fails midway still closes its
    // batch.
    ~Batch() {
        if (active) Engine::current().endBatch();
    }
    // A copy would call endBatch a second time for a single beginBatch.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool active;
};

// State of a single load. The error and object counts, the queue and the list of made components
// are not reset, so an instance serves one call of run or runTemplate.
class Loader {
public:
    Loader(const std::string& label, Scene& scene, const ComponentRegistry& registry)
        : label_(label), scene_(scene), registry_(registry) {}

    SceneFileResult run(const Json& document) {
        SceneFileResult result;
        // The list is the one part a document must have. Without it the result has parsed false,
        // one error and no roots, while an empty list gives parsed true and no errors.
        if (!document.is_object() || !document.contains("objects") ||
            !document.at("objects").is_array()) {
            error("", "objects", "missing or not a list; nothing loaded");
            result.errors = errors_;
            return result;
        }
        result.parsed = true;
        if (auto t = document.find("templates"); t != document.end()) {
            if (t->is_object())
                templates_ = &*t;
            else
                error("", "templates", "must map names to objects; left out");
        }
        {
            // This scope closes after the resolve loop, so endBatch comes when the reference
            // fields have been handled as well.
            Batch batch;
            // Top-level entries alone may use "parent". One placed under an existing object that
            // way is still listed in the result's roots.
            for (const Json& entry : document.at("objects"))
                if (SceneObject* o = object(entry, nullptr, true)) result.roots.push_back(o);
            // Runs after the whole list is built, so the first entry may refer to an object made
            // by the last.
            for (PendingReference& p : pending_) resolve(p);
        }
        result.errors = errors_;
        return result;
    }

    /// Fills `root` from the document's template `name`. References resolve below `root`
    /// first, so every copy of a template points at its own parts.
    SceneFileResult runTemplate(const Json& document, std::string_view name, SceneObject& root,
                                bool report) {
        // Set before the first possible error, since error() reads it to decide between logging
        // and counting alone.
        report_ = report;
        base_ = &root;
        SceneFileResult result;
        const Json* tmpl = nullptr;
        if (document.is_object())
            if (auto t = document.find("templates"); t != document.end() && t->is_object()) {
                templates_ = &*t;
                if (auto n = t->find(name); n != t->end() && n->is_object()) tmpl = &*n;
            }
        if (!tmpl) {
            error(std::string(name), "template", "no such template; nothing made");
            result.errors = errors_;
            return result;
        }
        result.parsed = true;
        {
            Batch batch;
            // Depth 1 marks the entry as a template, so a "template" key inside it is followed.
            // The root keeps its own name because fill skips "name".
            fill(*tmpl, root, SceneFile::pathOf(root), 1);
            for (PendingReference& p : pending_) resolve(p);
        }
        result.roots.push_back(&root);
        result.errors = errors_;
        return result;
    }

private:
    void error(const std::string& objectPath, const std::string& field,
               const std::string& problem) {
        // Counting comes before the report check, so a silent run returns the same total as a
        // logged one.
        ++errors_;
        if (!report_) return;
        auto cut = [](const std::string& t) {
            return t.size() > 120 ? t.substr(0, 117) + "..." : t;
        };
        Log::error("{}: object '{}', field '{}': {}", label_, cut(objectPath), cut(field),
                   cut(problem));
    }

    // Builds one entry and, through fill, everything below it. Each check that can refuse the
    // entry comes before the object is created, so a refused entry leaves nothing in the scene and
    // returns null.
    SceneObject* object(const Json& entry, SceneObject* parent, bool topLevel) {
        // Stands in for the path until the name is known: a nameless child of Canvas is reported
        // as "Canvas/?".
        const std::string where = parent ? SceneFile::pathOf(*parent) + "/?" : "?";
        if (!entry.is_object()) {
            error(where, "", "an object entry must be a JSON object; left out");
            return nullptr;
        }
        // Looked up before the name, because the template may supply it.
        const Json* tmpl = templateOf(entry, where);
        const Json* name = nullptr;
        if (auto it = entry.find("name"); it != entry.end())
            name = &*it;
        else if (tmpl)
            if (auto t = tmpl->find("name"); t != tmpl->end()) name = &*t;
        // The entry's own name wins over the template's. A name of the wrong kind in the entry is
        // an error even when the template has a good one.
        if (!name || !name->is_string() || name->get<std::string>().empty()) {
            error(where, "name", "missing or not a text; object left out");
            return nullptr;
        }
        if (topLevel && entry.contains("parent")) {
            // Unlike a reference field, this is looked up at once, so the parent must have been in
            // the scene before the load or stand earlier in the list.
            const Json& p = entry.at("parent");
            SceneObject* found =
                p.is_string() ? SceneFile::find(scene_, p.get<std::string>()) : nullptr;
            if (!found)
                error(name->get<std::string>(), "parent",
                      "no object at " + brief(p) + "; made a root instead");
            parent = found;
        }
        // Refused objects raise the count too, which keeps the report to one line: object 20001
        // logs it, and object 20002 is dropped silently.
        if (++objects_ > kMaxObjects) {
            // Templates can multiply a small file; a bound keeps a bad one from eating memory.
            if (objects_ == kMaxObjects + 1)
                error(name->get<std::string>(), "",
                      "more than 20000 objects; this and the rest left out");
            return nullptr;
        }
        SceneObject* o = parent ? parent->createChild(name->get<std::string>())
                                : scene_.createObject(name->get<std::string>());
        const std::string path = SceneFile::pathOf(*o);
        // The template goes first so the entry can override it: tag "Enemy" in the template and
        // "Boss" in the entry end as "Boss". Components and children are not replaced but add up.
        // Depth 0 tells fill that the entry's template has already been applied.
        if (tmpl) fill(*tmpl, *o, path, 1);
        fill(entry, *o, path, 0);
        return o;
    }

    /// The template an entry names, or null (an unknown one is an error line).
    const Json* templateOf(const Json& entry, const std::string& where) {
        auto it = entry.find("template");
        // Having no "template" key is normal and raises no error.
        if (it == entry.end()) return nullptr;
        if (it->is_string() && templates_) {
            auto t = templates_->find(it->get<std::string>());
            if (t != templates_->end() && t->is_object()) return &*t;
        }
        // The name makes the error line easier to trace, but it may be absent or not a text at
        // this point, hence the fallback to the path.
        std::string name = entry.contains("name") && entry.at("name").is_string()
                               ? entry.at("name").get<std::string>()
                               : where;
        error(name, "template", "no template " + brief(*it) + "; made without it");
        return nullptr;
    }

    /// Sets what `entry` says on `o`: a template's own template first (nested up to a few
    /// levels, so a loop of templates ends), then its fields, components and children.
    void fill(const Json& entry, SceneObject& o, const std::string& path, int depth) {
        // The inner template is applied before this one's own keys, so in a chain the outermost
        // value is written last and wins.
        if (depth > 0 && entry.contains("template")) {
            if (depth > kTemplateDepth)
                error(path, "template", "templates nest too deep; left out");
            else if (const Json* inner = templateOf(entry, path))
                fill(*inner, o, path, depth + 1);
        }
        for (const auto& [key, value] : entry.items()) {
            // These keys are not plain settings. "components", "fields" and "children" are handled
            // after the loop in a fixed order, as items() runs in key order and not in the order
            // of the file. A "parent" on a nested entry is passed over here without an error line.
            if (key == "name" || key == "children" || key == "components" || key == "parent" ||
                key == "template" || key == "fields")
                continue;
            if (key == "tag") {
                if (value.is_string())
                    o.setTag(value.get<std::string>());
                else
                    error(path, key, "must be a text; left out");
            } else if (key == "active") {
                if (value.is_boolean())
                    o.setActive(value.get<bool>());
                else
                    error(path, key, "must be a boolean; left out");
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3 v{0.f};
                std::string problem = readVector(value, 3, v);
                // readVector may have written some parts before it failed, so the vector is not
                // used and the object keeps its old value.
                if (!problem.empty()) {
                    error(path, key, problem + "; left out");
                    continue;
                }
                if (key == "position")
                    o.setLocalPosition(v);
                else if (key == "rotation")
                    o.setLocalEulerAngles(v);
                else
                    o.setLocalScale(v);
            } else {
                error(path, key, "unknown object field; left out");
            }
        }
        // Made before "fields" is read, so that block can also reach components listed in the same
        // entry.
        if (auto it = entry.find("components"); it != entry.end()) {
            if (!it->is_array())
                error(path, "components", "must be a list; left out");
            else
                for (const Json& c : *it) component(c, o, path);
        }
        if (auto it = entry.find("fields"); it != entry.end()) overrides(*it, o, path);
        if (auto it = entry.find("children"); it != entry.end()) {
            // The check is on the level about to be opened: an object 64 levels below the top is
            // still made, but its own children are refused.
            if (!it->is_array())
                error(path, "children", "must be a list; left out");
            else if (depth_ >= kNestingDepth)
                error(path, "children", "objects nest deeper than 64; left out");
            else {
                // Counts the "children" lists open at this moment, not objects, so siblings share
                // a level. A template that contains itself as a child is stopped by this limit
                // too, as each child starts again at template depth 1.
                ++depth_;
                for (const Json& c : *it) object(c, &o, false);
                --depth_;
            }
        }
    }

    /// "fields": {"Class": {"field": value}} sets fields of a component the object already
    /// has (from its template), the first of that class.
    void overrides(const Json& block, SceneObject& o, const std::string& path) {
        if (!block.is_object()) {
            error(path, "fields", "must map class names to fields; left out");
            return;
        }
        for (const auto& [className, fields] : block.items()) {
            const ComponentSpec* kind = registry_.find(className);
            Component* target = nullptr;
            // Searches what this load made, in order of creation, so of two components of one
            // class on the object the earlier is set. Components the object had before the load
            // are not found.
            if (kind)
                for (const auto& [owner, made] : made_)
                    if (owner == &o && made.first == className) {
                        target = made.second;
                        break;
                    }
            // One message covers three cases: a class the registry does not know, no component of
            // that class made on this object, and a value that is not a map of fields.
            if (!target || !fields.is_object()) {
                error(path, className, "no such component on the object to set; left out");
                continue;
            }
            for (const auto& [key, value] : fields.items())
                setField(*kind, *target, key, value, path);
        }
    }

    void component(const Json& entry, SceneObject& o, const std::string& path) {
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        // The type is read only after both tests pass, as entry.end() stands for "not an object"
        // as well as for "no such key".
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            error(path, "type", "a component needs a class name; left out");
            return;
        }
        const std::string className = type->get<std::string>();
        const ComponentSpec* kind = registry_.find(className);
        // A registered class without a create function is reported like an unknown one.
        if (!kind || !kind->create) {
            error(path, className, "unknown component class; left out");
            return;
        }
        // From here on the component stays on the object, even if each of its fields turns out to
        // be bad.
        Component* c = kind->create(o);
        // Recorded under the class name as the file spells it, which is what a later "fields"
        // block is compared with.
        made_.push_back({&o, {className, c}});
        for (const auto& [key, value] : entry.items())
            if (key != "type") setField(*kind, *c, key, value, path);
    }

    // Routes one key to its way of being set: "enabled" directly, records to their own reader,
    // object references to the queue, and other types through read and the field's setter.
    void setField(const ComponentSpec& kind, Component& c, const std::string& key,
                  const Json& value, const std::string& path) {
        const std::string fieldName = kind.name + "." + key;
        // Tested before the class's own fields, so it works for every component class, and a
        // declared field of that name would not be reached.
        if (key == "enabled") {
            if (value.is_boolean())
                c.setEnabled(value.get<bool>());
            else
                error(path, fieldName, "must be a boolean; left out");
            return;
        }
        const FieldSpec* field = kind.field(key);
        if (!field) {
            error(path, fieldName, "unknown field; left out");
            return;
        }
        // The field reads its JSON itself and reports through the callback, so one value can give
        // several error lines. The part it passes is appended to "Class.field" to show where the
        // problem is.
        if (field->type == FieldType::Records) {
            field->records(c, value, [&](const std::string& part, const std::string& problem) {
                error(path, fieldName + part, problem + "; left out");
            });
            return;
        }
        if (field->type == FieldType::Object || field->type == FieldType::ObjectList) {
            // The object named here may not exist yet. Class name and path are kept with the value
            // so that a late error line reads like an immediate one.
            pending_.push_back({&c, field, kind.name, path, value});
            return;
        }
        FieldValue v;
        std::string problem = read(*field, value, v);
        // An empty text means success throughout. The setter is called only for a value that read
        // accepted, and may still refuse it with a text of its own.
        if (problem.empty()) problem = field->set(c, v);
        if (!problem.empty()) error(path, fieldName, problem + "; left out");
    }

    void resolve(PendingReference& p) {
        Component* c = p.component.get();
        if (!c) return;
        const std::string fieldName = p.className + "." + p.field->name;
        FieldValue v;
        auto lookup = [&](const Json& j, SceneObject*& out) -> std::string {
            // JSON null is a valid "no object" and leaves `out` as it was. In a list it keeps its
            // place: ["A", null, "B"] gives three entries, the middle one null.
            if (j.is_null()) return {};
            if (!j.is_string()) return "must be an object path";
            // `base_` is set for template fills alone. If two copies of a template each have a
            // part "Icon", each finds its own here before the scene-wide search could return the
            // first one.
            if (base_) out = base_->find(j.get<std::string>());
            if (!out) out = SceneFile::find(scene_, j.get<std::string>());
            if (!out) return "no object '" + j.get<std::string>() + "'";
            return {};
        };
        std::string problem;
        if (p.field->type == FieldType::Object) {
            problem = lookup(p.value, v.object);
        } else if (!p.value.is_array()) {
            problem = "must be a list of object paths";
        } else {
            for (const Json& j : p.value) {
                SceneObject* o = nullptr;
                problem = lookup(j, o);
                // One bad path rejects the whole list: the setter is not called, so the component
                // never receives a shortened one.
                if (!problem.empty()) break;
                v.objects.push_back(o);
            }
        }
        if (problem.empty()) problem = p.field->set(*c, v);
        if (!problem.empty()) error(p.objectPath, fieldName, problem + "; left out");
    }

    // Every number goes through a double and is checked before any conversion, so a huge
    // or fractional value never reaches an integer cast.
    static std::string readNumber(const Json& j, double& out) {
        if (!j.is_number()) return "must be a number";
        out = j.get<double>();
        // The bound lies a little below the largest float, about 3.4e38, so a number that passes
        // fits a float: 1e39 is refused here instead of becoming infinite later.
        if (!std::isfinite(out) || std::fabs(out) > 3.0e38) return "must be a finite number";
        return {};
    }

    // Writes each part as soon as it is read, so after an error `out` may be half filled: [1, "x",
    // 3] sets the first part and then fails. With size 2 the third part is left alone.
    static std::string readVector(const Json& j, std::size_t size, Vec3& out) {
        if (!j.is_array() || j.size() != size)
            return size == 2 ? "must be [x, y]" : "must be [x, y, z]";
        for (std::size_t i = 0; i < size; ++i) {
            double d = 0.0;
            std::string problem = readNumber(j.at(i), d);
            if (!problem.empty()) return problem;
            out[static_cast<int>(i)] = static_cast<float>(d);
        }
        return {};
    }

    // Checks the JSON against the field's type and fills the matching member of `v`. Lists are
    // appended to, so the caller passes a fresh value.
    static std::string read(const FieldSpec& f, const Json& j, FieldValue& v) {
        auto range = [&](double d) -> std::string {
            // Both limits are allowed values.
            if (d < f.min || d > f.max) return "out of range " + trim(f.min) + " to " + trim(f.max);
            return {};
        };
        double d = 0.0;
        switch (f.type) {
            case FieldType::Bool:
                if (!j.is_boolean()) return "must be a boolean";
                v.boolean = j.get<bool>();
                return {};
            case FieldType::Int: {
                std::string problem = readNumber(j, d);
                if (!problem.empty()) return problem;
                // Judged by value and not by spelling: 3.0 is accepted as 3, while 3.5 is refused.
                if (d != std::trunc(d)) return "must be a whole number";
                // The field's limits are narrowed to what an int holds, so the cast below is
                // defined even for wider ones. With a maximum of 1e12, `hi` becomes 2147483647 and
                // 3000000000 is refused.
                const double lo = std::max(f.min, -2147483648.0);
                const double hi = std::min(f.max, 2147483647.0);
                if (d < lo || d > hi) return "out of range " + trim(lo) + " to " + trim(hi);
                v.integer = static_cast<int>(d);
                return {};
            }
            case FieldType::Float: {
                std::string problem = readNumber(j, d);
                if (problem.empty()) problem = range(d);
                v.number = static_cast<float>(d);
                return problem;
            }
            case FieldType::Pair:
                return readVector(j, 2, v.vector);
            case FieldType::Triple:
                return readVector(j, 3, v.vector);
            case FieldType::Colour: {
                if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                    return "must be [r, g, b] or [r, g, b, a]";
                // Starts opaque, so a list of three leaves alpha at 1: [1, 0, 0] becomes 1, 0, 0,
                // 1.
                float c[4] = {1.f, 1.f, 1.f, 1.f};
                for (std::size_t i = 0; i < j.size(); ++i) {
                    std::string problem = readNumber(j.at(i), d);
                    if (!problem.empty()) return problem;
                    // Out-of-range parts are refused, not clamped, so colours written as 0 to 255
                    // show up as errors.
                    if (d < 0.0 || d > 1.0) return "colour parts go from 0 to 1";
                    c[i] = static_cast<float>(d);
                }
                v.color = Color{c[0], c[1], c[2], c[3]};
                return {};
            }
            case FieldType::String:
                if (!j.is_string()) return "must be a text";
                v.text = j.get<std::string>();
                return {};
            case FieldType::FloatList:
                // An empty list is accepted and gives an empty value.
                if (!j.is_array()) return "must be a list of numbers";
                v.numbers.reserve(j.size());
                for (const Json& x : j) {
                    std::string problem = readNumber(x, d);
                    if (!problem.empty()) return problem;
                    v.numbers.push_back(static_cast<float>(d));
                }
                return {};
            case FieldType::TextList:
                if (!j.is_array()) return "must be a list of texts";
                for (const Json& x : j) {
                    if (!x.is_string()) return "must be a list of texts";
                    v.texts.push_back(x.get<std::string>());
                }
                return {};
            // setField handles these three types before it would call read, so no value is
            // expected here.
            case FieldType::Object:
            case FieldType::ObjectList:
            case FieldType::Records:
                return {};
        }
        return "unreadable";
    }

    // A stream prints six significant digits and no trailing zeros: 0.5 stays "0.5", but
    // 2147483647 appears in an error line as 2.14748e+09.
    static std::string trim(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }

    // A reference, not a copy: the caller's label has to outlive the Loader, which holds here
    // because each Loader lives within one statement.
    const std::string& label_;
    Scene& scene_;
    const ComponentRegistry& registry_;
    // Templates fill at depths 1 to 9, as the check in fill is made before going one deeper. One
    // that names itself is thus applied nine times and then gives one error line.
    static constexpr int kTemplateDepth = 8;
    // Deeper files would only exhaust the stack of the recursive build.
    static constexpr int kNestingDepth = 64;
    // The error text in object() spells this number out, as the one in fill does for the nesting
    // depth, so a change here needs the text changed too.
    static constexpr int kMaxObjects = 20000;
    int depth_ = 0;
    int objects_ = 0;
    std::vector<PendingReference> pending_;
    // Null when the document has no usable "templates"; each "template" key is then an error line.
    const Json* templates_ = nullptr;
    // The components this load made, by object and class, for "fields" to find.
    std::vector<std::pair<SceneObject*, std::pair<std::string, Component*>>> made_;
    int errors_ = 0;
    // Set while filling a template's root: references look below it first.
    SceneObject* base_ = nullptr;
    bool report_ = true;
};

}  // namespace

namespace {
/// The last scene file parsed, kept while the file is unchanged (same size and time): going
/// back to a map parses it again only when it was edited.
struct ParsedFile {
    // Compared as plain text, so two spellings of one file count as different files. There is a
    // single slot: switching between two files parses on each switch.
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    // Shared, so a caller still using a document keeps it alive after the slot has moved on to
    // another file.
    std::shared_ptr<const Json> document;
};
ParsedFile& lastParsed() {
    static ParsedFile cached;
    return cached;
}
}  // namespace

std::shared_ptr<const nlohmann::json> SceneFile::document(const std::string& path,
                                                          bool* unreadable) {
    if (unreadable) *unreadable = false;
    // The error_code overloads keep a missing file from throwing here; opening it below reports
    // the failure.
    std::error_code sizeError, timeError;
    // Size and time are taken before the content is read. If the file changes in between, the
    // stored stamp is the older one and the next call reads the file again.
    const auto size = std::filesystem::file_size(path, sizeError);
    const auto written = std::filesystem::last_write_time(path, timeError);
    ParsedFile& cached = lastParsed();
    if (!sizeError && !timeError && cached.document && cached.path == path && cached.size == size &&
        cached.written == written)
        return cached.document;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (unreadable) *unreadable = true;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    auto document =
        std::make_shared<Json>(Json::parse(content.begin(), content.end(), nullptr, false));
    // Leaves before the slot is written, so a broken file does not displace the last good document
    // and is read afresh on the next call.
    if (document->is_discarded()) return nullptr;
    if (!sizeError && !timeError) cached = {path, size, written, document};
    return document;
}

std::shared_ptr<const nlohmann::json> SceneFile::parse(const std::string& path) {
    bool unreadable = false;
    std::shared_ptr<const Json> parsed = document(path, &unreadable);
    if (!parsed) {
        if (unreadable)
            Log::error("{}: the scene file could not be opened; nothing loaded", path);
        else
            Log::error("{}: not valid JSON; nothing loaded", path);
    }
    return parsed;
}

SceneFileResult SceneFile::load(const std::string& path, Scene& scene,
                                const ComponentRegistry& registry) {
    // Held until the load returns, since the Loader points into the document for its templates.
    std::shared_ptr<const Json> parsed = parse(path);
    if (!parsed) {
        SceneFileResult r;
        r.errors = 1;
        return r;
    }
    return loadObjects(*parsed, path, scene, registry);
}

SceneFileResult SceneFile::loadFromString(std::string_view text, const std::string& label,
                                          Scene& scene, const ComponentRegistry& registry) {
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        Log::error("{}: not valid JSON; nothing loaded", label);
        SceneFileResult r;
        r.errors = 1;
        return r;
    }
    return loadObjects(document, label, scene, registry);
}

SceneFileResult SceneFile::loadObjects(const nlohmann::json& document, const std::string& label,
                                       Scene& scene, const ComponentRegistry& registry) {
    try {
        // If this throws, unwinding closes the batch before the handler runs. Objects made up to
        // then stay in the scene.
        return Loader(label, scene, registry).run(document);
    } catch (const std::exception& e) {
        // Every read is checked first; this only keeps a missed case from ending the game.
        Log::error("{}: the scene file could not be read ({}); loaded in part", label, e.what());
        SceneFileResult r;
        r.errors = 1;
        return r;
    }
}

SceneFileResult SceneFile::fillFromTemplate(const nlohmann::json& document, std::string_view name,
                                            SceneObject& root, const std::string& label,
                                            const ComponentRegistry& registry, bool report) {
    // The Loader needs a scene for its second reference search and takes it from the root, so this
    // has to be checked before one is made.
    if (!root.scene()) {
        if (report)
            Log::error("{}: template '{}': the object to fill is in no scene; nothing made", label,
                       name);
        SceneFileResult r;
        r.errors = 1;
        return r;
    }
    try {
        return Loader(label, *root.scene(), registry).runTemplate(document, name, root, report);
    } catch (const std::exception& e) {
        if (report)
            Log::error("{}: template '{}' could not be read ({}); made in part", label, name,
                       e.what());
        SceneFileResult r;
        r.errors = 1;
        return r;
    }
}

SceneObject* SceneFile::find(const Scene& scene, std::string_view path) {
    // Cuts the first part off `path`, which it changes: "Canvas/MiniMap/Map" returns "Canvas" and
    // leaves "MiniMap/Map". The last part leaves `path` empty, which ends the walk below.
    auto next = [&path]() {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        return part;
    };
    std::string_view first = next();
    // An empty path or one that starts with a slash finds nothing.
    if (first.empty()) return nullptr;
    SceneObject* at = nullptr;
    // Roots waiting to be destroyed are passed over, so a new root of the same name can be found
    // at once.
    for (const auto& root : scene.roots())
        if (root->name() == first && !root->destroyPending()) {
            at = root.get();
            break;
        }
    // A trailing slash changes nothing: "Canvas/" leaves `path` empty after the first part and
    // returns Canvas.
    while (at && !path.empty()) {
        std::string_view part = next();
        SceneObject* child = nullptr;
        for (std::size_t i = 0; i < at->childCount(); ++i)
            if (at->child(i)->name() == part) {
                child = at->child(i);
                break;
            }
        // A missing part makes this null and stops the loop, so a path that matches halfway gives
        // null and not the last object reached.
        at = child;
    }
    return at;
}

// Walks up from the object and puts each parent's name in front. Siblings of the same name share a
// path, for which find returns the first.
std::string SceneFile::pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace engine
