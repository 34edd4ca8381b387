#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/Menu.h"

/// Small builders for the UI that scenes share: panels, buttons and labels.
namespace SceneUi {

/// A bound operation of a component for a button's click list; does nothing once the
/// component is gone.
template <typename T>
std::function<void()> Bind(T* component, void (T::*operation)()) {
    return [target = engine::Ref<T>(component), operation] {
        if (T* t = target.get()) (t->*operation)();
    };
}
template <typename T, typename A, typename V>
std::function<void()> Bind(T* component, void (T::*operation)(A), V argument) {
    return [target = engine::Ref<T>(component), operation, argument] {
        if (T* t = target.get()) (t->*operation)(argument);
    };
}

/// The scene's main camera: an object "Main Camera" tagged "MainCamera".
engine::SceneObject* MainCamera(engine::Scene& scene,
                                const engine::Vec3& position = engine::Vec3(0.f));
/// The screen-space overlay canvas "Canvas" that the scene's UI hangs below.
engine::SceneObject* Canvas(engine::Scene& scene);

/// An animated panel: an animator whose "On" parameter shows it, and a panel group that
/// takes input only while shown. It starts hidden unless `shown`. The animator's states
/// "Hidden" and "Shown" and its fade come from the panels file's animator "Menu"; without
/// them the panel shows and hides at once (one error line when the file lacks them). An empty
/// `panelsPath` is the shipped file.
Menu* Panel(engine::SceneObject* parent, const std::string& name, bool shown = false,
            const std::string& panelsPath = {});
/// A panel shown and hidden by activating its object.
Menu* DirectPanel(engine::SceneObject* parent, const std::string& name, bool shown = false);
engine::Button* Button(engine::SceneObject* parent, const std::string& name,
                       std::function<void()> onClick);
engine::Text* Label(engine::SceneObject* parent, const std::string& name, std::string text = {});

/// The elements of a native-ad panel below `parent`, handed to the panel component.
template <typename Panel>
void NativeAdElements(Panel* panel, engine::SceneObject* parent) {
    engine::SceneObject* adPanel = parent->createChild("AdNativePanel");
    auto* icon = adPanel->createChild("AdIcon")->addComponent<engine::Image>();
    auto* choices = adPanel->createChild("AdChoices")->addComponent<engine::Image>();
    panel->SetElements(adPanel, icon, choices, Label(adPanel, "AdHeadline"),
                       Label(adPanel, "AdCallToAction"), Label(adPanel, "AdAdvertiser"));
}

}  // namespace SceneUi
