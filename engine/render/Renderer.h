#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiCommand.h"
#include "engine/render/Font.h"
#include "engine/render/FrameSource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
class SpriteRenderer;

struct RendererSettings {
    /// Folder of texture files (a material's `texture`, "sprites/NAME.png" for sprites).
    std::filesystem::path assetRoot;
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int shadowMapSize = 2048;
};

/// What the last frame cost: objects seen, instanced draw calls, and UI draw calls.
struct RenderStats {
    int objects = 0;
    int sceneDrawCalls = 0;
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
};

/// Draws the open scenes through the main camera on OpenGL 3.3 core or ES 3.0: a sky
/// gradient, every enabled MeshRenderer (repeated meshes instanced, opaque first, then
/// transparent by render queue and distance) and camera-facing sprites, lit by one
/// directional light with ambient, fog and a shadow map, then the UI. Frames go into an
/// offscreen framebuffer that the window shows and `captureFrame` reads back.
class Renderer : public FrameSource {
public:
    explicit Renderer(RendererSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds the GL objects in the current context; false (logged) without a usable
    /// program. Shader errors fall back to flat colours.
    bool load(GlApi api);
    void unload();
    bool loaded() const { return loaded_; }

    /// Draws one frame of `engine` at `size` pixels into the frame buffer.
    void render(Engine& engine, Vec2 size, std::span<const GuiCommand> gui = {},
                std::optional<Vec2> pressed = {});
    /// Copies the finished frame to the window's framebuffer.
    void present(Vec2 windowSize);

    bool captureFrame(int factor, CapturedImage& out) override;

    /// Adds boxes drawn over everything, recorded afresh for each frame at its screen size
    /// (GUI space) — the platform's test overlays.
    using Overlay = std::function<void(Vec2 screen, std::vector<GuiCommand>& out)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    /// Gathers the draw lists of a frame without touching GL (what submitting costs).
    void collect(Engine& engine, float aspect);
    const RenderStats& stats() const { return stats_; }

    /// The object's local-to-world matrix, as SceneObject::localToWorld gives it, built
    /// without general matrix products: the transform chain is most of what gathering costs.
    static Mat4 worldMatrix(const SceneObject& object);

private:
    struct Instance {
        Mat4 model;
        Vec4 color;
    };
    struct BatchKey {
        const Mesh* mesh = nullptr;
        unsigned texture = 0;
        Shading shading = Shading::Lit;
        int queue = 2000;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };
    struct Batch {
        BatchKey key;
        MeshPtr mesh;
        std::vector<Instance> instances;
        std::size_t offset = 0;  // first instance in the frame's instance buffer
    };
    struct Transparent {
        BatchKey key;
        MeshPtr mesh;
        int queue = 3000;
        float distance = 0.f;
        Instance instance;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct View {
        Mat4 view{1.f}, projection{1.f}, viewProj{1.f};
        Vec3 position{0.f};
        Vec3 forward{0.f, 0.f, 1.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        float drawDistance = 1000.f;
        bool shadows = true;
    };

    void addSprite(const SpriteRenderer& sprite);
    /// worldMatrix with the ancestors' matrices remembered for the rest of the frame.
    Mat4 cachedWorld(const SceneObject& object);
    const Mat4& parentWorld(const SceneObject& parent);
    void addRenderer(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& world,
                     Color tint, std::size_t& hint);
    void drawFrame(Vec2 size, float pixelScale, std::span<const GuiCommand> gui,
                   std::optional<Vec2> pressed);
    void drawSky();
    void drawShadows();
    void drawBatches(bool depthOnly);
    void drawInstances(const BatchKey& key, const MeshPtr& mesh, std::size_t offset,
                       std::size_t count, bool depthOnly);
    GpuMesh* gpuMesh(const MeshPtr& mesh);
    void sweepMeshes();
    bool ensureTarget(unsigned& fbo, unsigned& color, unsigned& depth, Vec2& current, Vec2 size);
    void deleteTarget(unsigned& fbo, unsigned& color, unsigned& depth, Vec2& current);
    bool readPixels(unsigned fbo, Vec2 size, CapturedImage& out);

    RendererSettings settings_;
    GlApi api_ = GlApi::Core33;
    bool loaded_ = false;
    ShaderProgram surface_, depth_, sky_, flat_;
    TextureCache textures_;
    Font font_;
    UiRenderer ui_;
    MeshPtr spriteQuad_;

    unsigned instanceBuffer_ = 0, emptyVao_ = 0, whiteTexture_ = 0;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    Vec2 frameSize_{0.f};
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    int sweepCountdown_ = 0;

    // The frame being drawn.
    Engine* engine_ = nullptr;
    View view_;
    Mat4 lightViewProj_{1.f};
    Vec3 lightDir_{0.f, -1.f, 0.f};
    std::vector<Batch> batches_;  // in render queue order
    bool batchesSorted_ = true;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex_;
    std::vector<Transparent> transparent_;
    std::vector<const Scene*> openScenes_;
    struct ParentWorld {
        Mat4 world{1.f};
        std::uint64_t frame = 0;
    };
    std::unordered_map<const SceneObject*, ParentWorld> parentWorlds_;
    std::uint64_t collectCount_ = 0;
    // Per place in the draw list, the batch its renderer joined last frame.
    std::vector<std::size_t> hints_;
    std::vector<Instance> upload_;
    RenderStats stats_;
    // What the last frame drew with, so a capture can draw it again larger.
    std::vector<GuiCommand> lastGui_;
    Overlay overlay_;
    std::vector<GuiCommand> withOverlay_;
    std::optional<Vec2> lastPressed_;
    bool haveFrame_ = false;
};

}  // namespace engine
