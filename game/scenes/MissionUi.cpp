/*
 * Builds menu panels whose animators are either read from a JSON file or set up in code. For a
 * panel from data, PanelFile loads and keeps the document, AnimatorFor picks the description in
 * it, and ReadAnimator writes that into the component. Both panel builders start with PanelObject
 * and end with Finish, so states and transitions must be in place before Finish sets the first
 * state. Bad data is logged and skipped, and the caller still gets a panel.
 */
#include "game/scenes/MissionUi.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"
#include "game/util/AssetPath.h"

namespace MissionUi {

namespace {

using nlohmann::json;

engine::SceneObject* PanelObject(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* o = parent->createChild(name);
    // A panel covers the whole screen, so its controls can be placed by the screen's corners.
    auto* rect = o->addComponent<engine::UiRect>();
    // The anchors span the parent from corner to corner and the zero sizeDelta adds nothing to
    // that, so the parent has to fill the screen itself.
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    rect->sizeDelta = {0.f, 0.f};
    return o;
}

// The animator must already hold "Open" when this runs. An open panel is put straight into that
// state without its opening animation, and both group flags follow `open`, so a panel built closed
// neither takes presses nor blocks them.
Menu1* Finish(engine::SceneObject* o, engine::Animator* anim, bool open) {
    anim->setBool("isOpen", open);
    if (open) anim->play("Open");
    auto* group = o->addComponent<engine::PanelGroup>();
    group->interactable = open;
    group->blocksInput = open;
    return o->addComponent<Menu1>();
}

/// The panels file, parsed once per run: every mission scene builds the same panels.
const json* PanelFile(const std::string& path) {
    // Keyed by path. Failures are kept too, as a null value, so a missing or broken file is logged
    // once per run and not once per panel. Edits made to the file while the game runs are not
    // seen.
    static std::map<std::string, json> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second.is_object() ? &it->second : nullptr;
    json doc;
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("{}: the panels file cannot be read; panels open and close at once",
                           path);
    } else {
        // The false turns parse exceptions off: broken text gives a discarded value, which is no
        // object and so takes the same error branch as a file that holds, say, a list.
        doc = json::parse(in, nullptr, false);
        if (!doc.is_object()) {
            engine::Log::error("{}: not a JSON object; panels open and close at once", path);
            doc = json();
        }
    }
    // Map nodes do not move when other paths are added, so the returned pointer, and pointers into
    // the document, stay valid for the rest of the run.
    const json& kept = cache.emplace(path, std::move(doc)).first->second;
    return kept.is_object() ? &kept : nullptr;
}

/// The animator description the file gives panel `name`, or null (with its error line). An
/// `animator` already named is used as it is; else the "panels" table names it.
const json* AnimatorFor(const json& file, const std::string& path, const std::string& name,
                        std::string& animator) {
    auto fail = [&](const std::string& field, const std::string& problem) -> const json* {
        engine::Log::error("{}: panel '{}', field '{}': {}", path, name, field, problem);
        return nullptr;
    };
    // The chosen name is written back through the reference so the caller can use it in later
    // error lines. If the table maps "Pause" to "Slide", that panel gets "Slide"; a panel it does
    // not list gets "Menu1".
    if (animator.empty()) {
        animator = "Menu1";
        if (auto panels = file.find("panels"); panels != file.end() && panels->is_object())
            if (auto it = panels->find(name); it != panels->end()) {
                if (!it->is_string()) return fail("panels." + name, "must name an animator");
                animator = it->get<std::string>();
            }
    }
    auto animators = file.find("animators");
    if (animators == file.end() || !animators->is_object())
        return fail("animators", "missing or not a table of animators");
    auto it = animators->find(animator);
    if (it == animators->end() || !it->is_object())
        return fail("animators." + animator, "no such animator");
    return &*it;
}

void ReadAnimator(engine::Animator& anim, const json& description, const std::string& path,
                  const std::string& name, const std::string& animator) {
    // The scene files' own reader of an animator's fields, so both say the same things.
    const engine::ComponentSpec* entry = engine::ComponentRegistry::global().find("Animator");
    for (const auto& [key, value] : description.items()) {
        // Without a registry entry for "Animator" this stays null, and every key is then reported
        // as unknown.
        const engine::FieldSpec* field = entry ? entry->field(key) : nullptr;
        const std::string where = "animators." + animator + "." + key;
        if (field && field->type == engine::FieldType::Bool) {
            // A switch such as "unscaledTime".
            engine::FieldValue v;
            // Reading a bool from another JSON type throws, so the type is tested first.
            v.boolean = value.is_boolean() && value.get<bool>();
            const std::string problem =
                value.is_boolean() ? field->set(anim, v) : std::string("must be a boolean");
            if (!problem.empty())
                engine::Log::error("{}: panel '{}', field '{}': {}; left out", path, name, where,
                                   problem);
            continue;
        }
        // Only switches and record lists can be set here. A key of another type is reported as
        // unknown even if the registry has it.
        if (!field || field->type != engine::FieldType::Records) {
            engine::Log::error("{}: panel '{}', field '{}': unknown field; left out", path, name,
                               where);
            continue;
        }
        // The reader's part is joined on without a separator, so "[2]" gives
        // "animators.Menu1.states[2]".
        field->records(anim, value, [&](const std::string& part, const std::string& problem) {
            engine::Log::error("{}: panel '{}', field '{}{}': {}; left out", path, name, where,
                               part, problem);
        });
    }
}

}  // namespace

std::string PanelsPath() {
    return AssetPath("ui/panels.json");
}

bool AnimatorFromData(engine::Animator& anim, const std::string& name, const std::string& path) {
    return NamedAnimatorFromData(anim, {}, name, path);
}

// `animator` is taken by value because AnimatorFor fills in an empty one. True means that a
// description was found, even if ReadAnimator left out pieces of it.
bool NamedAnimatorFromData(engine::Animator& anim, std::string animator, const std::string& name,
                           const std::string& path) {
    const json* file = PanelFile(path);
    const json* description = file ? AnimatorFor(*file, path, name, animator) : nullptr;
    if (description) ReadAnimator(anim, *description, path, name, animator);
    return description != nullptr;
}

Menu1* PanelFromData(engine::SceneObject* parent, const std::string& name, bool open,
                     const std::string& path) {
    using Compare = engine::Animator::Compare;
    engine::SceneObject* o = PanelObject(parent, name);
    auto* anim = o->addComponent<engine::Animator>();
    const bool described = AnimatorFromData(*anim, name, path);
    // Catches both a panel without a description and a description without the state. Only the
    // second is logged here, as the first was reported while looking it up.
    if (!anim->hasState("Open")) {
        // Menu1 takes input only in "Open": without it the panel could never be used.
        if (described)
            engine::Log::error(
                "{}: panel '{}', field 'states': no state \"Open\"; it opens and closes at once",
                path, name);
        // The file may have given "Hidden" already, so it is added only when absent.
        if (!anim->hasState("Hidden")) anim->addState("Hidden", 0.f);
        anim->addState("Open", 0.f);
        // From whatever state the file left it in.
        anim->addTransition({"", "Open", {{"isOpen", Compare::IsTrue}}});
        anim->addTransition({"", "Hidden", {{"isOpen", Compare::IsFalse}}});
    }
    return Finish(o, anim, open);
}

Menu1* Panel(engine::SceneObject* parent, const std::string& name, float animationSeconds,
             bool open) {
    using Compare = engine::Animator::Compare;
    engine::SceneObject* o = PanelObject(parent, name);
    auto* anim = o->addComponent<engine::Animator>();
    // "Hidden" is the rest state the renderer leaves off screen.
    anim->addState("Hidden", 0.f);
    anim->addState("Opening", animationSeconds);
    anim->addState("Open", 0.f);
    anim->addState("Closing", animationSeconds);
    const engine::Animator::Condition opened{"isOpen", Compare::IsTrue};
    const engine::Animator::Condition closed{"isOpen", Compare::IsFalse};
    // With animationSeconds 0.5, setting isOpen in "Hidden" leads through "Opening", 0.5 seconds
    // long, to "Open". The two timed states also lead to each other, so a flip of isOpen midway
    // turns the panel round before it comes to rest.
    anim->addTransition({"Hidden", "Opening", {opened}});
    anim->addTransition({"Opening", "Open", {opened}, 0.f, true});
    anim->addTransition({"Opening", "Closing", {closed}});
    anim->addTransition({"Open", "Closing", {closed}});
    anim->addTransition({"Closing", "Hidden", {closed}, 0.f, true});
    anim->addTransition({"Closing", "Opening", {opened}});
    return Finish(o, anim, open);
}

engine::Image* Decoration(engine::SceneObject* object, float fillAmount) {
    auto* image = object->addComponent<engine::Image>();
    image->raycastTarget = false;
    image->fillAmount = fillAmount;
    return image;
}

}  // namespace MissionUi
