/*
 * Reads a JSON layout document once per path, caches it, and writes its values onto the components
 * below a canvas. UiLayout::Apply first lets ApplyScaler set up the canvas, then walks the scene's
 * list in file order with one short-lived Entry per item. Each Entry finds or creates its element,
 * sets the fields it knows and aligns text last. Since entries run in order, a later one can
 * override an earlier one or build below an element it created. Bad values are logged and skipped,
 * and no step returns a failure to the caller.
 */
#include "game/scenes/UiLayout.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/util/AssetPath.h"

namespace {

using nlohmann::json;

// Parsed documents by path, kept for the life of the process. A null value records a file that
// could not be used, so a change on disk is not seen until the next run.
std::map<std::string, json> gCache;

// Returns the document, or null when the path gave no JSON object. The pointer refers into gCache
// and stays valid when other files are added, because a std::map does not move its nodes.
const json* LoadFile(const std::string& path) {
    // Every scene load reads the same file; parse it once per run.
    if (auto it = gCache.find(path); it != gCache.end())
        return it->second.is_object() ? &it->second : nullptr;
    // Starts as JSON null, which is what gets cached when the file cannot be opened. Later calls
    // then return null from the lookup above without logging the error again.
    json doc;
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("UI layout {} cannot be read; the canvas keeps its default layout",
                           path);
    } else {
        // With the last argument false a syntax error throws nothing and gives a discarded value.
        // That value is no object either, so broken JSON and a file holding, say, a plain list
        // take the same error branch.
        doc = json::parse(in, nullptr, false);
        if (!doc.is_object()) {
            engine::Log::error(
                "UI layout {} is not a JSON object; the canvas keeps its default layout", path);
            doc = json();
        }
    }
    return gCache.emplace(path, std::move(doc)).first->second.is_object() ? &gCache[path] : nullptr;
}

// Accepts exactly two numbers, so [10, 20] passes while [10] and [10, "20"] fail. `out` is written
// only on success, so a caller's default survives a failed read.
bool ReadVec2(const json& v, engine::Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Takes red, green, blue and an optional alpha, which is 1 when left out: [1, 0.5, 0] becomes (1,
// 0.5, 0, 1). The numbers are passed on as they are, without clamping or scaling from 0..255.
bool ReadColor(const json& v, engine::Color& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    for (const json& c : v)
        if (!c.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
           v.size() == 4 ? v[3].get<float>() : 1.f};
    return true;
}

// Reuses the component if the object has one, so applying a layout again changes it in place
// instead of adding a second.
template <typename T>
T* Ensure(engine::SceneObject* o) {
    if (T* c = o->getComponent<T>()) return c;
    return o->addComponent<T>();
}

// Puts the anchors on opposite corners of the parent with no extra size or offset, so the element
// covers its parent and follows its size.
void Stretch(engine::UiRect* r) {
    r->anchorMin = {0.f, 0.f};
    r->anchorMax = {1.f, 1.f};
    r->pivot = {0.5f, 0.5f};
    r->sizeDelta = {0.f, 0.f};
    r->anchoredPosition = {0.f, 0.f};
}

// Applies one item of a scene's list to one element. It carries the file, scene, index and path so
// that each error line can say where the bad field stands.
class Entry {
public:
    // Indexes count from 0 as in the JSON array. The file name is kept by reference, so the string
    // passed in must outlive the Entry; the scene name is copied into where_.
    Entry(const std::string& file, const std::string& scene, std::size_t index)
        : file_(file), where_(scene + " entry " + std::to_string(index)) {}

    // Meant to run once per Entry, since it appends the path to where_. Without a usable path or
    // element nothing is changed; after that point a bad field costs only itself.
    void Apply(engine::SceneObject* canvas, const json& e) {
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string()) {
            Bad("path", "is missing or not text");
            return;
        }
        const std::string path = e["path"].get<std::string>();
        where_ += " (" + path + ")";
        engine::SceneObject* o = canvas->find(path);
        // An existing element wins over "create", so the flag does not make a duplicate when the
        // layout is applied again to the same canvas.
        if (!o && e.value("create", false)) o = Create(canvas, path);
        if (!o) {
            Bad("path", "names no element of the canvas");
            return;
        }
        engine::UiRect* rect = Ensure<engine::UiRect>(o);
        // The text first, so its size and colour fields find it whatever their order.
        if (e.contains("text") && e["text"].is_string()) Ensure<engine::Text>(o);
        // nlohmann's default object type hands out keys in sorted order, not file order. So
        // "anchorMin" and "anchorMax" refine a shared "anchor", and "stretch": true comes after
        // anchors, pivot, position and size and replaces all of them. The value readers sit inside
        // the conditions: a known field with a bad value falls through to the branches at the end
        // that log it.
        for (const auto& [field, value] : e.items()) {
            engine::Vec2 v;
            engine::Color c;
            // These are used outside the loop; skipping them here keeps them from being reported
            // as unknown fields.
            if (field == "path" || field == "create" || field == "horizontalAlign" ||
                field == "verticalAlign")
                continue;
            if (field == "stretch") {
                if (value.is_boolean()) {
                    if (value.get<bool>()) Stretch(rect);
                } else {
                    Bad(field, "is not true or false");
                }
            } else if (field == "anchor" && ReadVec2(value, v)) {
                rect->anchorMin = rect->anchorMax = v;
            } else if (field == "anchorMin" && ReadVec2(value, v)) {
                rect->anchorMin = v;
            } else if (field == "anchorMax" && ReadVec2(value, v)) {
                rect->anchorMax = v;
            } else if (field == "pivot" && ReadVec2(value, v)) {
                rect->pivot = v;
            } else if (field == "size" && ReadVec2(value, v)) {
                rect->sizeDelta = v;
            } else if (field == "position" && ReadVec2(value, v)) {
                rect->anchoredPosition = v;
            } else if (field == "color" && ReadColor(value, c)) {
                // Has to be asked before Ensure, which would make the answer true in every case.
                // An image that was there already keeps its own raycastTarget.
                bool added = !o->getComponent<engine::Image>();
                auto* image = Ensure<engine::Image>(o);
                image->color = c;
                // A backdrop added here only shows; it takes no pointer presses.
                if (added) image->raycastTarget = false;
            } else if (field == "label" && value.is_string()) {
                // The caption lives on a child named "Label", which is reused when present, so a
                // button's existing label gets new words and keeps its placement. Only a newly
                // made one is stretched over the element.
                engine::SceneObject* label = o->find("Label");
                if (!label) {
                    label = o->createChild("Label");
                    Stretch(label->addComponent<engine::UiRect>());
                }
                auto* text = Ensure<engine::Text>(label);
                text->text = value.get<std::string>();
                // Read straight from the entry because "fontSize" sorts before "label" and its own
                // branch looks only at text on the element itself. Without the field the label is
                // set to 24, even if it had another size.
                text->fontSize = e.value("fontSize", 24);
            } else if (field == "text" && value.is_string()) {
                Ensure<engine::Text>(o)->text = value.get<std::string>();
            } else if (field == "fontSize" && value.is_number_integer()) {
                if (auto* text = o->getComponent<engine::Text>()) text->fontSize = value.get<int>();
            } else if (field == "textColor" && ReadColor(value, c)) {
                if (auto* text = o->getComponent<engine::Text>()) text->color = c;
            } else if (field == "grid" && value.is_object()) {
                Grid(o, value);
            } else if (field == "anchor" || field == "anchorMin" || field == "anchorMax" ||
                       field == "pivot" || field == "size" || field == "position") {
                Bad(field, "is not a pair of numbers");
            } else if (field == "color" || field == "textColor") {
                Bad(field, "is not a colour of 3 or 4 numbers");
            } else if (field == "label" || field == "text") {
                Bad(field, "is not text");
            } else {
                Bad(field, "is not a layout field");
            }
        }
        Align(o, e);
    }

private:
    // After the other fields, so a label made by this entry is there to align.
    void Align(engine::SceneObject* o, const json& e) {
        // Without either field nothing is looked up, so an element with no text is no error here.
        if (!e.contains("horizontalAlign") && !e.contains("verticalAlign")) return;
        // Text on the element itself comes first, and the "Label" child is tried only when there
        // is none.
        auto* text = o->getComponent<engine::Text>();
        if (!text)
            if (engine::SceneObject* label = o->find("Label"))
                text = label->getComponent<engine::Text>();
        if (!text) {
            Bad(e.contains("horizontalAlign") ? "horizontalAlign" : "verticalAlign",
                "has no text to align");
            return;
        }
        if (e.contains("horizontalAlign")) {
            const json& v = e["horizontalAlign"];
            // A value that is not text and a word the parser does not know both end as nullopt, so
            // one error covers them and the old alignment stays.
            auto a =
                v.is_string() ? engine::Text::parseHorizontal(v.get<std::string>()) : std::nullopt;
            if (a)
                text->horizontalAlign = *a;
            else
                Bad("horizontalAlign", "is not \"Left\", \"Center\" or \"Right\"");
        }
        if (e.contains("verticalAlign")) {
            const json& v = e["verticalAlign"];
            auto a =
                v.is_string() ? engine::Text::parseVertical(v.get<std::string>()) : std::nullopt;
            if (a)
                text->verticalAlign = *a;
            else
                Bad("verticalAlign", "is not \"Top\", \"Middle\" or \"Bottom\"");
        }
    }

    // Makes only the last part of the path: for "Panel/Title" the parent "Panel" must exist and
    // "Title" is added below it. A path without a slash goes directly below the canvas. Null means
    // the parent was not found, which Apply reports.
    engine::SceneObject* Create(engine::SceneObject* canvas, const std::string& path) {
        std::size_t slash = path.rfind('/');
        engine::SceneObject* parent =
            slash == std::string::npos ? canvas : canvas->find(path.substr(0, slash));
        if (!parent) return nullptr;
        engine::SceneObject* o =
            parent->createChild(path.substr(slash == std::string::npos ? 0 : slash + 1));
        o->addComponent<engine::UiRect>();
        return o;
    }

    // Children in rows of `columns` cells from the top, the whole block centred.
    void Grid(engine::SceneObject* o, const json& g) {
        // Used for whichever of "cell" and "spacing" the entry leaves out.
        engine::Vec2 cell{80.f, 60.f}, gap{10.f, 10.f};
        int columns = g.value("columns", 0);
        // Everything is checked before a child is touched, so a bad grid moves nothing. Refusing
        // columns below 1 also keeps the divisions below from dividing by zero.
        if (columns < 1 || (g.contains("cell") && !ReadVec2(g["cell"], cell)) ||
            (g.contains("spacing") && !ReadVec2(g["spacing"], gap))) {
            Bad("grid", "needs columns of at least 1 and pairs of numbers for cell and spacing");
            return;
        }
        const int count = static_cast<int>(o->childCount());
        // Rounds up so a part-filled last row counts: 5 children in 3 columns give (5 + 2) / 3 = 2
        // rows.
        const int rows = (count + columns - 1) / columns;
        const float width =
            static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * gap.x;
        const float height =
            static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
        for (int i = 0; i < count; ++i) {
            auto* r = Ensure<engine::UiRect>(o->child(static_cast<std::size_t>(i)));
            // Anchored to the parent's centre but pivoted at the cell's top left corner, so the
            // position below is where that corner goes.
            r->anchorMin = r->anchorMax = {0.5f, 0.5f};
            r->pivot = {0.f, 1.f};
            r->sizeDelta = cell;
            // With 5 children, 3 columns and the default cell and gap, the block is 260 by 130.
            // Child 4 is in column 1 of row 1, so x = -130 + 90 = -40 and y = 65 - 70 = -5; y
            // falls as rows go down.
            r->anchoredPosition = {
                -width * 0.5f + static_cast<float>(i % columns) * (cell.x + gap.x),
                height * 0.5f - static_cast<float>(i / columns) * (cell.y + gap.y)};
        }
    }

    void Bad(const std::string& field, const char* why) {
        engine::Log::error("UI layout {}: {} field {} {}; left out", file_, where_, field, why);
    }

    const std::string& file_;
    std::string where_;
};

// The file's "canvasScaler" block scales every canvas laid out from it with the window.
void ApplyScaler(engine::SceneObject* canvas, const std::string& path, const json& doc) {
    if (!doc.contains("canvasScaler")) return;
    const json& block = doc["canvasScaler"];
    auto bad = [&](const char* field, const char* why) {
        engine::Log::error("UI layout {}: canvasScaler field {} {}; left out", path, field, why);
    };
    if (!block.is_object()) {
        bad("(all)", "is not an object");
        return;
    }
    // Added only once the block is known to be an object. Fields the block leaves out keep the
    // scaler's current values.
    auto* scaler = Ensure<engine::CanvasScaler>(canvas);
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    for (const auto& [field, value] : block.items()) {
        engine::Vec2 v;
        if (field == "referenceResolution") {
            // Zero and negative sizes are refused along with malformed pairs, and the previous
            // resolution stays.
            if (ReadVec2(value, v) && v.x > 0.f && v.y > 0.f)
                scaler->referenceResolution = v;
            else
                bad("referenceResolution", "is not a pair of positive numbers");
        } else if (field == "screenMatchMode") {
            const std::string mode = value.is_string() ? value.get<std::string>() : "";
            if (mode == "Shrink")
                scaler->screenMatchMode = Mode::Shrink;
            else if (mode == "Expand")
                scaler->screenMatchMode = Mode::Expand;
            else if (mode == "MatchWidthOrHeight")
                scaler->screenMatchMode = Mode::MatchWidthOrHeight;
            else
                bad("screenMatchMode", "is not \"Shrink\", \"Expand\" or \"MatchWidthOrHeight\"");
        } else if (field == "matchWidthOrHeight") {
            if (value.is_number() && value.get<float>() >= 0.f && value.get<float>() <= 1.f)
                scaler->matchWidthOrHeight = value.get<float>();
            else
                bad("matchWidthOrHeight", "is not a number from 0 to 1");
        } else {
            bad(field.c_str(), "is not a scaler field");
        }
    }
}

}  // namespace

// A null canvas or an unusable file leaves everything as built. The scaler is applied before the
// scene is looked up, so a canvas whose scene has no list still scales, and a missing list is no
// error.
void UiLayout::Apply(engine::SceneObject* canvas, const std::string& scene,
                     const std::string& path) {
    if (!canvas) return;
    const json* doc = LoadFile(path);
    if (!doc) return;
    ApplyScaler(canvas, path, *doc);
    if (!doc->contains(scene)) return;
    const json& entries = (*doc)[scene];
    if (!entries.is_array()) {
        engine::Log::error("UI layout {}: {} is not a list of entries; left out", path, scene);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        Entry(path, scene, i).Apply(canvas, entries[i]);
}

std::string UiLayout::DefaultPath() {
    return AssetPath("ui/layout.json");
}
