#pragma once

#include <cstdint>
#include <deque>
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
class MeshRenderer;

struct RendererSettings {
    /// Folder of texture files (a material's `texture`, "sprites/NAME.png" for sprites).
    std::filesystem::path assetRoot;
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int shadowMapSize = 2048;
};

/// What the last frame cost: renderers walked, objects drawn in the view (the rest lie
/// outside the view or past the draw distance), instanced draw calls, and UI draw calls.
struct RenderStats {
    int gathered = 0;
    int objects = 0;
    int shadowCasters = 0;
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

    /// Gathers the draw lists of a frame `height` pixels tall without touching GL (what
    /// submitting costs).
    void collect(Engine& engine, float aspect, float height = 720.f);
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
        // Places in the draw list: the matrix and colour are written once, into the upload.
        std::vector<std::uint32_t> instances;  // seen by the camera
        std::vector<std::uint32_t> casters;    // in the shadow map's square
        std::size_t offset = 0;                // first instance in the frame's instance buffer
        std::size_t casterOffset = 0;
    };
    /// What one place of the draw list drew with last frame: while the renderer, its mesh
    /// and its material are the same, its batch key, colour and bounding sphere are too.
    /// An object's world matrix with what it was made from: its own transform and its
    /// parent's world, by the frame that parent's world last changed.
    struct Pose {
        const SceneObject* object = nullptr;
        const SceneObject* parent = nullptr;
        std::uint64_t parentChanged = 0;
        std::uint64_t changed = 0;  // the frame `world` was last made
        std::uint64_t stamp = 0;    // the object's transform stamp `world` was made from
        Mat4 world{1.f};
        /// Whether `world` still holds for `o` under a parent changed at `parentChanged`.
        bool holds(const SceneObject& o, std::uint64_t parentChangedNow) const;
        void update(const SceneObject& o, std::uint64_t parentChangedNow, const Mat4& parentWorld,
                    std::uint64_t frame);
    };
    struct Slot {
        const void* renderer = nullptr;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        std::uint64_t textureEpoch = 0;
        BatchKey key;
        Vec4 color{1.f};
        Vec3 centre{0.f};  // of the mesh's bounds, local
        float radius = 0.f;
        bool empty = true;
        bool transparent = false;
        bool casts = false;
        std::size_t batch = 0;
        // The mesh's coarse copy, for where the object covers a few pixels.
        bool hasCoarse = false;
        BatchKey coarseKey;
        std::size_t coarseBatch = 0;
        float coarseBelow = 0.f;
        // The object's world matrix and bounding sphere, kept while its own transform and
        // its parent's world stay.
        Pose pose;
        Vec3 worldCentre{0.f};
        float worldRadius = 0.f;
        // Where the sphere stood against the view in frame `culled`: while neither the
        // object nor the view moved since, the answers stand.
        std::uint64_t culled = 0;
        float distance2 = 0.f;
        bool inReach = false;
        bool seen = false;
        bool inShadowSquare = false;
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
        float pixelsPerRadius = 0.f;  // a unit sphere's radius on screen at a distance of 1
        bool shadows = true;
    };

    /// An ancestor's world matrix and whether it is active in the hierarchy, made once a
    /// frame per ancestor.
    struct ParentWorld {
        std::uint64_t frame = 0;
        bool active = false;
        Pose pose;
    };

    void addSprite(const SpriteRenderer& sprite, const Mat4& world, unsigned texture);
    const ParentWorld& parentWorld(const SceneObject& parent);
    ParentWorld& parentEntry(const SceneObject* parent);
    void growParents();
    void fillSlot(Slot& slot, const MeshRenderer& renderer);
    [[gnu::always_inline]] inline void addRenderer(const MeshRenderer& renderer, Slot& slot);
    /// The batch of the slot's mesh or its coarse copy, made when it is new.
    Batch& batchFor(Slot& slot, const MeshRenderer& renderer, bool coarse);
    [[gnu::noinline]] Batch& findBatch(const BatchKey& key, std::size_t& index,
                                       const MeshPtr& mesh);
    bool inView(const Vec3& centre, float radius) const;
    bool inShadowSquare(const Vec3& centre, float radius) const;
    void placeShadowMap();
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
    glm::mat3 viewAxes_{1.f};
    // The shading and texture the surface program last drew with in this pass.
    struct Look {
        Shading shading = Shading::Lit;
        unsigned texture = 0;
    };
    std::optional<Look> drawnLook_;
    // The view's six planes (normal, offset; unit normals, facing inwards), by component.
    // Four floats that the compiler works on at once (SSE here, NEON on phones).
    using Lanes = float __attribute__((vector_size(16)));
    // Lanes 6 and 7 hold no plane (0, 0, 0, +huge): nothing lies behind them.
    Lanes frustum_[4][2] = {{}, {}, {}, {Lanes{}, Lanes{0.f, 0.f, 1e30f, 1e30f}}};
    Lanes lightColumns_[4] = {};  // lightViewProj_'s columns
    bool viewHolds_ = false;      // the view and shadow square are last frame's
    std::uint64_t textureEpoch_ = 1;
    Vec3 lightDir_{0.f, -1.f, 0.f};
    std::vector<Batch> batches_;  // in render queue order
    bool batchesSorted_ = true;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex_;
    std::vector<Transparent> transparent_;
    std::vector<const Scene*> openScenes_;
    // Ancestors by address, at most half full at the start of a frame (a power of two).
    static constexpr std::size_t kParentWorlds = 1024;
    std::vector<ParentWorld> parentWorlds_ = std::vector<ParentWorld>(kParentWorlds);
    std::size_t parentsHeld_ = 0;
    std::deque<ParentWorld> parentOverflow_;  // grows without moving what it holds
    std::uint64_t collectCount_ = 0;
    std::vector<Slot> slots_;
    struct SpriteSlot {
        const void* renderer = nullptr;
        const void* sprite = nullptr;
        const Material* material = nullptr;
        std::uint64_t textureEpoch = 0;
        unsigned texture = 0;
    };
    std::vector<SpriteSlot> spriteSlots_;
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
