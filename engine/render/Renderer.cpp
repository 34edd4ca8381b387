/*
 * Turns the enabled mesh and sprite renderers of an engine's open scenes into instanced OpenGL
 * draws. In render(), collect() refreshes cached world matrices, culls objects and sorts them into
 * batches; drawFrame() then uploads the instances and draws shadow map, sky, opaque batches,
 * transparent runs and UI. The result stays in an off-screen target that present() copies to the
 * window and captureFrame() reads or draws again larger. Slots, batches and ancestor matrices
 * persist between frames and are checked by stamps and frame counts, so what stands still is not
 * worked out again. load() must have succeeded, with a current GL context, before render() draws.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// The look of every level: one sun, a sky gradient, fog into the horizon colour.
const Vec3 kSunDirection = glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
const Vec3 kSunColor{1.0f, 0.96f, 0.88f};
const Vec3 kAmbientSky{0.42f, 0.47f, 0.55f};
const Vec3 kAmbientGround{0.28f, 0.26f, 0.22f};
const Vec3 kZenith{0.30f, 0.50f, 0.82f};
const Vec3 kHorizon{0.74f, 0.83f, 0.92f};
const Vec3 kGroundHaze{0.52f, 0.55f, 0.52f};
// Quality 0 and 1 see this far; quality 2 to the camera's far plane.
constexpr float kShortDrawDistance = 250.f;
// Shadows cover a square this wide around the spot the camera looks at.
constexpr float kShadowRadius = 60.f;
constexpr int kTransparentQueue = 2500;
constexpr float kSmallestRadius = 0.25f;  // pixels
constexpr int kSweepEveryFrames = 120;

float square(float x) {
    return x * x;
}

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An object's own position, rotation and scale as one matrix, built directly rather than as
// three matrix products.
Mat4 localMatrix(const SceneObject& o) {
    const Quat& q = o.localRotation();
    const Vec3& s = o.localScale();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 m;
    // The columns are the rotated axes times the scale, which holds for a unit quaternion. A
    // quarter turn about Y has w = y = 0.7071, so yy and wy are 0.5 and the columns become (0, 0,
    // -1), (0, 1, 0) and (1, 0, 0): +Z turns to +X.
    m[0] = Vec4(1.f - 2.f * (yy + zz), 2.f * (xy + wz), 2.f * (xz - wy), 0.f) * s.x;
    m[1] = Vec4(2.f * (xy - wz), 1.f - 2.f * (xx + zz), 2.f * (yz + wx), 0.f) * s.y;
    m[2] = Vec4(2.f * (xz + wy), 2.f * (yz - wx), 1.f - 2.f * (xx + yy), 0.f) * s.z;
    m[3] = Vec4(o.localPosition(), 1.f);
    return m;
}

// a * b for matrices whose last row is (0, 0, 0, 1).
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 3; ++c) r[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    // The last column alone takes a's translation: the other three are directions, with a w of 0.
    // A projection matrix would break the rule on the last row and must not come through here.
    r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return r;
}

}  // namespace

// Walks from the object up to its root, putting each ancestor's matrix on the left, without the
// frame cache that collect() uses.
Mat4 Renderer::worldMatrix(const SceneObject& o) {
    Mat4 m = localMatrix(o);
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        m = affineProduct(localMatrix(*p), m);
    return m;
}

// Compares the frame number in which the parent last changed, not merely whether it changed now. A
// child hidden while its parent moved in frame 7 still has an older number stored and is made
// again when it returns.
bool Renderer::Pose::holds(const SceneObject& o, std::uint64_t parentChangedNow) const {
    // A stamp is never given twice, so it names the object too: one made at a dead one's
    // address cannot match.
    return stamp == o.transformStamp() && parent == o.parent() && parentChanged == parentChangedNow;
}

void Renderer::Pose::update(const SceneObject& o, std::uint64_t parentChangedNow,
                            const Mat4& parentWorld, std::uint64_t frame) {
    object = &o;
    parent = o.parent();
    parentChanged = parentChangedNow;
    // Children compare this number with the one they stored, so writing it passes the change one
    // level down.
    changed = frame;
    stamp = o.transformStamp();
    world = parent ? affineProduct(parentWorld, localMatrix(o)) : localMatrix(o);
}

Renderer::ParentWorld& Renderer::parentEntry(const SceneObject* parent) {
    // Open addressing: a heavy map has thousands of ancestors (each person's joints), and a
    // table that evicts on collision would make their matrices, and their children's, again
    // every frame though nothing moved.
    const auto address = reinterpret_cast<std::uintptr_t>(parent);
    // The mask replaces a modulo, so the table's size must be a power of two. Addresses of aligned
    // objects share their lowest bits, hence the shifts.
    const std::size_t mask = parentWorlds_.size() - 1;
    for (std::size_t i = ((address >> 4) ^ (address >> 14)) & mask;; i = (i + 1) & mask) {
        // A search may stop at the first free entry because entries are never taken out singly;
        // growParents() rebuilds the whole table. The limit of three quarters leaves free entries,
        // so the loop ends: of 1024 entries, 768 can be claimed.
        ParentWorld& entry = parentWorlds_[i];
        if (entry.pose.object == parent) return entry;
        if (entry.pose.object) continue;
        // The table grows between frames only, so the entries handed out stay put; past
        // three quarters full, a new ancestor waits for it in a list made for this frame.
        ParentWorld& fresh = (parentsHeld_ + 1) * 4 > parentWorlds_.size() * 3
                                 ? parentOverflow_.emplace_back()
                                 : (++parentsHeld_, entry);
        fresh.pose.object = parent;  // claimed; its stamp of 0 matches no transform
        return fresh;
    }
}

void Renderer::growParents() {
    // Entries of objects no longer drawn (or destroyed) go; last frame's stay with their
    // matrices, so nothing is made again.
    std::vector<ParentWorld> kept;
    // Runs before collectCount_ goes up, so the entries used in the last gathering are those that
    // carry its present value.
    for (ParentWorld& entry : parentWorlds_)
        if (entry.pose.object && entry.frame == collectCount_) kept.push_back(entry);
    // At least four times the entries kept: 1000 need 4096 places. That leaves the table at most a
    // quarter full, so the loop below never reaches the overflow list.
    parentWorlds_.assign(std::max<std::size_t>(kParentWorlds, std::bit_ceil(kept.size() * 4)),
                         ParentWorld{});
    parentsHeld_ = 0;
    for (const ParentWorld& entry : kept) {
        ParentWorld& place = parentEntry(entry.pose.object);
        place = entry;
    }
}

const Renderer::ParentWorld& Renderer::parentWorld(const SceneObject& parent) {
    // Renderers share their ancestors (a course, a gate, a vehicle, a person): each
    // ancestor's activity is found once a frame, and its matrix made again only when its
    // transform or its own parent's changed.
    ParentWorld& entry = parentEntry(&parent);
    if (entry.frame == collectCount_) return entry;
    const SceneObject* grandparent = parent.parent();
    bool active = parent.activeSelf();
    if (!grandparent) {
        if (!entry.pose.holds(parent, 0)) entry.pose.update(parent, 0, Mat4(1.f), collectCount_);
    } else {
        // The recursion ends at the root. The entry above is used again after it, so the table
        // must not move while a frame is gathered.
        const ParentWorld& up = parentWorld(*grandparent);
        // One inactive ancestor switches off the whole branch below it. The matrix is still
        // brought up to date, ready for when the branch comes back.
        active = active && up.active;
        const std::uint64_t upChanged = up.pose.changed;
        if (!entry.pose.holds(parent, upChanged))
            entry.pose.update(parent, upChanged, up.pose.world, collectCount_);
    }
    entry.frame = collectCount_;
    entry.active = active;
    return entry;
}

namespace {

MeshPtr makeSpriteQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "sprite";
    // Faces the camera (-Z of the quad) with the same winding as the primitives.
    m->positions = {{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}};
    m->normals.assign(4, {0.f, 0.f, -1.f});
    m->uvs = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->computeBounds();
    return m;
}

}  // namespace

std::size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h ^= (static_cast<std::size_t>(k.texture) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.queue) * 0x100000001B3ull;
    return h ^ (static_cast<std::size_t>(k.shading) << 1);
}

// Makes no GL object itself: those wait for load(), which needs a current context.
Renderer::Renderer(RendererSettings settings) : settings_(std::move(settings)) {
    textures_.setRoot(settings_.assetRoot);
    spriteQuad_ = makeSpriteQuad();
}

Renderer::~Renderer() {
    // The engine may still point here for its captures; another renderer's registration is left
    // alone.
    if (Engine::hasCurrent() && Engine::current().frameSource() == this)
        Engine::current().setFrameSource(nullptr);
    unload();
}

bool Renderer::load(GlApi api) {
    unload();
    api_ = api;
    // Texture numbers from before are void; a new epoch makes the slots look theirs up again by
    // name.
    ++textureEpoch_;
    auto build = [&](ShaderProgram& p, const ShaderSource& s) {
        return p.load(s.name, api, s.vertex, s.fragment);
    };
    bool flat = build(flat_, shaders::kFlat);
    bool surface = build(surface_, shaders::kSurface);
    // The results of these two are not needed here: drawFrame() leaves out the shadows without the
    // depth program, and drawSky() leaves the clear colour standing without its own.
    build(depth_, shaders::kDepth);
    build(sky_, shaders::kSky);
    if (!surface && !flat) {
        Log::error("Renderer: no program draws; frames stay blank");
    }
    font_.load(settings_.fontFile);
    ui_.load(api, textures_, font_);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    // One white texel stands in where a material has no texture, so the sampler has something
    // bound.
    const GLubyte white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture with one level would count as
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The shadow map always exists, so the surface program's shadow sampler is always
    // bound to a comparing depth texture.
    const GLsizei s = settings_.shadowMapSize;
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With the comparison set below, a lookup returns how much of the spot is lit, and linear
    // filtering lets the driver blend neighbouring comparisons into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Renderer: the shadow map framebuffer is incomplete; no shadows");
        // Just the framebuffer goes: the texture must stay for the surface program's sampler, and
        // a zero here is what drawFrame() tests before drawing shadows.
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    loaded_ = surface || flat;
    return loaded_;
}

void Renderer::unload() {
    // The buffer is tested too because a load without a working program still makes GL objects.
    if (!loaded_ && !instanceBuffer_) return;
    surface_.unload();
    depth_.unload();
    sky_.unload();
    flat_.unload();
    ui_.unload();
    textures_.unloadAll();
    ++textureEpoch_;
    if (!Window::contextCurrent()) {
        // The context went first and took every GL object with it.
        meshes_.clear();
        instanceBuffer_ = emptyVao_ = whiteTexture_ = shadowFbo_ = shadowMap_ = 0;
        frameFbo_ = frameColor_ = frameDepth_ = 0;
        frameSize_ = Vec2(0.f);
        loaded_ = haveFrame_ = false;
        return;
    }
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    meshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    instanceBuffer_ = emptyVao_ = whiteTexture_ = shadowFbo_ = shadowMap_ = 0;
    deleteTarget(frameFbo_, frameColor_, frameDepth_, frameSize_);
    loaded_ = false;
    haveFrame_ = false;
}

// Gathering --------------------------------------------------------------------------

void Renderer::collect(Engine& engine, float aspect, float height) {
    engine_ = &engine;
    // Emptied but not removed: the lists keep their memory, and the batch numbers stored in the
    // slots stay right.
    for (Batch& b : batches_) {
        b.instances.clear();
        b.casters.clear();
    }
    transparent_.clear();
    stats_ = {};

    // Kept before the reset, to tell further down whether the camera or the light's square moved.
    const View lastView = view_;
    const Mat4 lastLightViewProj = lightViewProj_;
    view_ = {};
    const int quality = engine.qualityLevel();
    view_.shadows = quality >= 1;
    if (Camera* camera = engine.mainCamera()) {
        SceneObject* o = camera->object();
        view_.position = o->position();
        view_.rotation = o->rotation();
        view_.forward = view_.rotation * Vec3(0.f, 0.f, 1.f);
        // A near plane of 0 would make the projection degenerate. Camera values of 0 and 0 come
        // out as 0.01 and 1.01.
        const float nearClip = std::max(camera->nearClip, 0.01f);
        const float farClip = std::max(camera->farClip, nearClip + 1.f);
        // A far plane of 1000 stays 1000 at quality 2 and becomes 250 below it. The projection's
        // far plane, the culling and the fog range use this same distance.
        view_.drawDistance = quality >= 2 ? farClip : std::min(farClip, kShortDrawDistance);
        view_.view = glm::inverse(glm::translate(Mat4(1.f), view_.position) *
                                  glm::mat4_cast(view_.rotation));
        view_.projection =
            glm::perspectiveLH_NO(glm::radians(std::clamp(camera->fieldOfView, 1.f, 179.f)), aspect,
                                  nearClip, view_.drawDistance);
    } else {
        view_.view = Mat4(1.f);
        view_.projection = glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 1000.f);
        view_.drawDistance = 1000.f;
    }
    view_.viewProj = view_.projection * view_.view;
    // The radius on screen, in pixels, of a sphere of radius 1 at distance 1. For a 60 degree
    // view, projection[1][1] is 1.732, and 1080 pixels of height give 935; at distance 100 that is
    // 9.35 pixels.
    view_.pixelsPerRadius = view_.projection[1][1] * std::max(height, 1.f) * 0.5f;
    viewAxes_ = glm::mat3_cast(view_.rotation);

    // The view's planes, for spheres: rows of the clip matrix (x, y and z within w).
    {
        // glm stores columns, so the transpose gives the rows. A point is inside when -w <= x <=
        // w, and likewise for y and z, which makes w + x and w - x the first two planes.
        const Mat4 t = glm::transpose(view_.viewProj);
        const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(Vec3(planes[i]));
            // Unit normals make the plane value a distance that a radius can be held against. A
            // plane without a direction is replaced by one that puts every point at distance 1,
            // inside.
            const Vec4 plane = length > 0.f ? planes[i] / length : Vec4(0.f, 0.f, 0.f, 1.f);
            // Laid out by component so that four planes are tested at once: plane 5 goes to lane 1
            // of the second group.
            for (int k = 0; k < 4; ++k) frustum_[k][i / 4][i % 4] = plane[k];
        }
    }
    placeShadowMap();
    // Compared bit for bit, so the slightest camera move counts. While this holds, addRenderer()
    // reuses the culling answers of objects that have not moved.
    viewHolds_ = std::memcmp(&view_.viewProj, &lastView.viewProj, sizeof(Mat4)) == 0 &&
                 std::memcmp(&view_.projection, &lastView.projection, sizeof(Mat4)) == 0 &&
                 std::memcmp(&view_.position, &lastView.position, sizeof(Vec3)) == 0 &&
                 view_.drawDistance == lastView.drawDistance &&
                 view_.pixelsPerRadius == lastView.pixelsPerRadius &&
                 view_.shadows == lastView.shadows &&
                 std::memcmp(&lightViewProj_, &lastLightViewProj, sizeof(Mat4)) == 0;

    // The enabled renderers of every engine, kept to this engine's open scenes.
    openScenes_.clear();
    engine.scenes().forEachInDrawOrder([&](Scene& scene) { openScenes_.push_back(&scene); });
    // Growing belongs here, before the count goes up and before references into the table are
    // handed out. Entries of the overflow list are not carried over: their ancestors look for room
    // in the rebuilt table and are made again this frame.
    if (parentsHeld_ * 2 > parentWorlds_.size() || !parentOverflow_.empty()) growParents();
    parentOverflow_.clear();
    ++collectCount_;
    // Renderers come in runs of one scene: remember the last answer.
    const Scene* lastScene = nullptr;
    bool lastSceneOpen = false;
    auto sceneOpen = [&](const Scene* scene) {
        if (scene != lastScene) {
            lastScene = scene;
            lastSceneOpen =
                std::find(openScenes_.begin(), openScenes_.end(), scene) != openScenes_.end();
        }
        return lastSceneOpen;
    };
    // The object's world matrix when it is active in the hierarchy.
    auto placed = [&](const SceneObject& o, Mat4& world) {
        if (!o.activeSelf() || !sceneOpen(o.scene())) return false;
        const SceneObject* parent = o.parent();
        if (!parent) {
            world = localMatrix(o);
            return true;
        }
        const ParentWorld& up = parentWorld(*parent);
        if (!up.active) return false;
        world = affineProduct(up.pose.world, localMatrix(o));
        return true;
    };
    const auto& renderers = DrawList<MeshRenderer>::items();
    // Slot i belongs to item i of the draw list. A removal there moves the last item into the gap,
    // so a slot can meet another renderer; the test of its stored pointers below catches that and
    // fills it anew.
    slots_.resize(renderers.size());
    Mat4 world;
    // Siblings come in runs: the last parent's entry serves while it still holds that parent.
    const SceneObject* lastParent = nullptr;
    const ParentWorld* lastUp = nullptr;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer* r = renderers[i];
        const SceneObject& o = *r->object();
        if (!r->mesh || !o.activeSelf() || !sceneOpen(o.scene())) continue;
        const SceneObject* parent = o.parent();
        const ParentWorld* up = nullptr;
        if (parent) {
            if (parent != lastParent || lastUp->pose.object != parent) {
                lastParent = parent;
                lastUp = &parentWorld(*parent);
            }
            up = lastUp;
        }
        if (up && !up->active) continue;
        ++stats_.gathered;
        Slot& slot = slots_[i];
        bool refit = false;
        // Materials and meshes are told apart by address, so a new look has to arrive as a new
        // object: a colour edited in place would not reach the slot.
        if (slot.renderer != r || slot.mesh != r->mesh.get() ||
            slot.material != r->material.get() || slot.textureEpoch != textureEpoch_) {
            fillSlot(slot, *r);
            refit = true;
        }
        if (slot.empty) continue;
        const std::uint64_t upChanged = up ? up->pose.changed : 0;
        if (!slot.pose.holds(o, upChanged)) {
            slot.pose.update(o, upChanged, up ? up->pose.world : Mat4(1.f), collectCount_);
            refit = true;
        }
        if (refit) {
            const Mat4& w = slot.pose.world;
            // The sphere grows by the longest of the three axes: a scale of (1, 3, 2) turns a
            // radius of 0.5 into 1.5. Comparing squares leaves one root to take.
            const float scale = std::sqrt(
                std::max({glm::dot(Vec3(w[0]), Vec3(w[0])), glm::dot(Vec3(w[1]), Vec3(w[1])),
                          glm::dot(Vec3(w[2]), Vec3(w[2]))}));
            slot.worldCentre = Vec3(w * Vec4(slot.centre, 1.f));
            slot.worldRadius = slot.radius * scale;
            // The culling answers were found for the old position or shape.
            slot.culled = 0;
        }
        addRenderer(*r, slot);
    }
    const auto& sprites = DrawList<SpriteRenderer>::items();
    spriteSlots_.resize(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRenderer* sprite = sprites[i];
        if (!placed(*sprite->object(), world)) continue;
        ++stats_.gathered;
        SpriteSlot& slot = spriteSlots_[i];
        const Material* mat = sprite->material.get();
        if (slot.renderer != sprite || slot.sprite != sprite->sprite.get() ||
            slot.material != mat || slot.textureEpoch != textureEpoch_) {
            // The texture is looked up by name here and not once a frame. Before load() there is
            // none, and the epoch load() raises brings the sprite back here.
            slot = {sprite, sprite->sprite.get(), mat, textureEpoch_, 0u};
            if (loaded_)
                slot.texture = sprite->sprite ? textures_.sprite(sprite->sprite->name)
                                              : (mat ? textures_.get(mat->texture) : 0u);
        }
        addSprite(*sprite, world, slot.texture);
    }

    // Opaque batches in queue order; a new batch out of order sorts them once.
    if (!batchesSorted_) {
        // Stable, so batches of one queue keep their order. The map is rebuilt because positions
        // moved; the numbers stored in the slots may be stale as well, but batchFor() checks the
        // key and looks them up again.
        std::stable_sort(batches_.begin(), batches_.end(),
                         [](const Batch& a, const Batch& b) { return a.key.queue < b.key.queue; });
        batchIndex_.clear();
        for (std::size_t i = 0; i < batches_.size(); ++i) batchIndex_[batches_[i].key] = i;
        batchesSorted_ = true;
    }
    // Transparent surfaces back to front within each queue.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) {
                         return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
                     });
}

void Renderer::addSprite(const SpriteRenderer& s, const Mat4& world, unsigned texture) {
    // A camera-facing quad at the object, sized by the sprite (100 pixels a unit).
    Vec3 scale = Vec3(glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), 1.f);
    // A sprite 200 pixels wide on an object scaled by 0.5 is 1 unit wide. A width or height of 0
    // leaves the scale alone.
    if (s.sprite && s.sprite->width > 0.f) scale.x *= s.sprite->width / 100.f;
    if (s.sprite && s.sprite->height > 0.f) scale.y *= s.sprite->height / 100.f;
    const Vec3 position(world[3]);
    // The longer side as a radius covers the corners, which lie at most 0.71 of it from the
    // centre.
    const float radius = std::max(scale.x, scale.y);
    if (!inView(position, radius)) return;
    Mat4 m;
    m[0] = Vec4(viewAxes_[0] * scale.x, 0.f);
    m[1] = Vec4(viewAxes_[1] * scale.y, 0.f);
    m[2] = Vec4(viewAxes_[2], 0.f);
    m[3] = Vec4(position, 1.f);
    // Read the material in place: copying it would copy its strings every frame.
    const Material* mat = s.material.get();
    const Color color = s.color * (mat ? mat->color : Color::white());
    Transparent& t = transparent_.emplace_back();
    t.key = {spriteQuad_.get(), texture, mat ? mat->shading : Shading::Unlit};
    t.mesh = spriteQuad_;
    // A sprite is blended whatever its material says: queue 2000 is lifted to 2500, and without a
    // material it takes 3000.
    t.queue = std::max(mat ? mat->renderQueue : 3000, kTransparentQueue);
    t.distance = glm::length(position - view_.position);
    t.instance = {m, Vec4(color.r, color.g, color.b, color.a)};
    ++stats_.objects;
}

void Renderer::fillSlot(Slot& slot, const MeshRenderer& r) {
    static const Material kDefault;
    const Material& m = r.material ? *r.material : kDefault;
    const Mesh& mesh = *r.mesh;
    slot.renderer = &r;
    slot.mesh = &mesh;
    slot.material = r.material.get();
    slot.textureEpoch = textureEpoch_;
    slot.key = {&mesh, loaded_ ? textures_.get(m.texture) : 0u, m.shading, m.renderQueue};
    slot.color = Vec4(m.color.r, m.color.g, m.color.b, m.color.a);
    slot.centre = mesh.bounds.center();
    slot.radius = glm::length(mesh.bounds.extents());
    slot.empty = mesh.indices.empty();
    slot.transparent = m.renderQueue >= kTransparentQueue;
    // Only the vehicles and props cast: the ground and flat or unlit surfaces do not.
    slot.casts = !slot.transparent && m.shading == Shading::Lit && mesh.name != "plane";
    // A number past the end names no batch yet; should one be added there meanwhile, batchFor()
    // compares its key before using it.
    slot.batch = batches_.size();
    slot.hasCoarse = mesh.coarse && !mesh.coarse->indices.empty();
    slot.coarseBelow = mesh.coarseBelow;
    slot.coarseKey = slot.key;
    slot.coarseKey.mesh = slot.hasCoarse ? mesh.coarse.get() : &mesh;
    slot.coarseBatch = batches_.size();
}

// Keeps a sphere unless it lies wholly behind one plane: a centre 3 units outside is kept with a
// radius of 5 and dropped with a radius of 2. Near a corner of the view this can keep a sphere
// that does not show, which costs a draw but loses nothing.
bool Renderer::inView(const Vec3& centre, float radius) const {
    // Four planes a step: the signed distances of the centre, against minus the radius.
    const auto below0 = frustum_[0][0] * centre.x + frustum_[1][0] * centre.y +
                            frustum_[2][0] * centre.z + frustum_[3][0] <
                        -radius;
    const auto below1 = frustum_[0][1] * centre.x + frustum_[1][1] * centre.y +
                            frustum_[2][1] * centre.z + frustum_[3][1] <
                        -radius;
    const auto any = below0 | below1;
    return !(any[0] | any[1] | any[2] | any[3]);
}

bool Renderer::inShadowSquare(const Vec3& centre, float radius) const {
    // The shadow map's box in the light's clip space, grown by the object's size.
    const Lanes c = lightColumns_[0] * centre.x + lightColumns_[1] * centre.y +
                    lightColumns_[2] * centre.z + lightColumns_[3];
    // The square's half width of 60 units is 1 in clip space, so a radius of 6 widens the limits
    // by 0.1. Depth runs over a longer range, where the same margin is more than enough.
    const float grow = radius * (1.f / kShadowRadius);
    return std::abs(c[0]) <= 1.f + grow && std::abs(c[1]) <= 1.f + grow && c[2] <= 1.f + grow;
}

void Renderer::addRenderer(const MeshRenderer& r, Slot& slot) {
    const Mat4& world = slot.pose.world;
    const float radius = slot.worldRadius;
    // Most of a level stands still under a still camera: last frame's answers hold.
    if (!viewHolds_ || slot.culled + 1 != collectCount_) {
        const Vec3& centre = slot.worldCentre;
        // Beyond the draw distance, allowing for the object's own size.
        const Vec3 offset = centre - view_.position;
        const float reach = view_.drawDistance + radius;
        // Squares spare a root for each object. With 935 pixels to a unit radius, a sphere of
        // radius 0.1 measures 93.5 pixels at distance 1 and shrinks to the limit of 0.25 pixels at
        // distance 374.
        slot.distance2 = glm::dot(offset, offset);
        slot.inReach = slot.distance2 <= reach * reach;
        // Under half a pixel across the sphere, nothing of the object would show.
        slot.seen = slot.inReach &&
                    square(radius * view_.pixelsPerRadius) >=
                        kSmallestRadius * kSmallestRadius * slot.distance2 &&
                    inView(centre, radius);
        slot.inShadowSquare =
            slot.inReach && view_.shadows && slot.casts && inShadowSquare(centre, radius);
    }
    // Stamped for objects out of reach too, so their answer is reused. An object left out for a
    // frame falls behind the count and is tested again, since viewHolds_ compares with the last
    // frame alone.
    slot.culled = collectCount_;
    if (!slot.inReach) return;
    const float distance2 = slot.distance2;
    const bool seen = slot.seen;
    // castShadows is read from the renderer at this point because switching it does not refill the
    // slot.
    const bool casts = slot.inShadowSquare && r.castShadows;
    if (!seen && !casts) return;
    if (slot.transparent) {
        if (!seen) return;
        ++stats_.objects;
        transparent_.push_back(
            {slot.key, r.mesh, slot.key.queue, std::sqrt(distance2), {world, slot.color}});
        return;
    }
    // Batches store the slot's number and not its matrix; slots_ keeps its size until the next
    // collect(), so the numbers also serve a later capture.
    const auto place = static_cast<std::uint32_t>(&slot - slots_.data());
    // Small enough on screen, the coarse copy looks the same; the same rule in the shadow
    // map, whose half covers the shadow square's half width.
    const bool coarseSeen = slot.hasCoarse && square(radius * view_.projection[1][1]) <
                                                  square(slot.coarseBelow) * distance2;
    // A sphere, at 0.02, uses its coarse copy for shadows below a radius of 1.2 units, and a
    // capsule, at 0.05, below 3.
    const bool coarseCast = slot.hasCoarse && radius < slot.coarseBelow * kShadowRadius;
    Batch* batch = nullptr;
    if (seen) {
        ++stats_.objects;
        batch = &batchFor(slot, r, coarseSeen);
        batch->instances.push_back(place);
    }
    if (casts) {
        ++stats_.shadowCasters;
        // One object can be drawn fine on screen and coarse in the shadow map, and then sits in
        // two batches.
        if (!batch || coarseCast != coarseSeen) batch = &batchFor(slot, r, coarseCast);
        batch->casters.push_back(place);
    }
}

Renderer::Batch& Renderer::batchFor(Slot& slot, const MeshRenderer& r, bool coarse) {
    const BatchKey& key = coarse ? slot.coarseKey : slot.key;
    std::size_t& index = coarse ? slot.coarseBatch : slot.batch;
    // The list keeps its order from frame to frame: last frame's batch is usually right.
    if (index < batches_.size() && batches_[index].key == key) [[likely]]
        return batches_[index];
    return findBatch(key, index, coarse ? r.mesh->coarse : r.mesh);
}

// Adds the batch at the end when the key is new. The reference returned lasts until the next batch
// is added, because the list may move then.
Renderer::Batch& Renderer::findBatch(const BatchKey& key, std::size_t& index, const MeshPtr& mesh) {
    auto [it, added] = batchIndex_.try_emplace(key, batches_.size());
    if (added) {
        batches_.push_back({key, mesh, {}, {}, 0, 0});
        // A new queue at or above the last one's leaves the order intact: 2100 after 2000 does,
        // 2000 after 2100 asks for a sort.
        batchesSorted_ = batchesSorted_ && (batches_.size() < 2 ||
                                            batches_[batches_.size() - 2].key.queue <= key.queue);
    }
    // The batch holds its mesh, so no other mesh can take the key's address meanwhile.
    index = it->second;
    return batches_[index];
}

// Drawing ----------------------------------------------------------------------------

void Renderer::render(Engine& engine, Vec2 size, std::span<const GuiCommand> gui,
                      std::optional<Vec2> pressed) {
    if (!loaded_ || size.x < 1.f || size.y < 1.f) return;
    collect(engine, size.x / size.y, size.y);
    if (!ensureTarget(frameFbo_, frameColor_, frameDepth_, frameSize_, size)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    drawFrame(size, 1.f, gui, pressed);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Copied because the span belongs to the caller, and captureFrame() may need the commands
    // later.
    lastGui_.assign(gui.begin(), gui.end());
    lastPressed_ = pressed;
    haveFrame_ = true;
    if (--sweepCountdown_ <= 0) sweepMeshes();
}

void Renderer::drawFrame(Vec2 size, float pixelScale, std::span<const GuiCommand> gui,
                         std::optional<Vec2> pressed) {
    // Every instance of the frame in one upload: opaque batches, then transparent ones.
    upload_.clear();
    for (Batch& b : batches_) {
        // Offsets count instances, not bytes. A first batch with 3 instances and 2 casters puts
        // the next one at 5. An object both seen and casting is stored twice, since one draw reads
        // neighbouring instances.
        b.offset = upload_.size();
        for (std::uint32_t i : b.instances)
            upload_.push_back({slots_[i].pose.world, slots_[i].color});
        b.casterOffset = upload_.size();
        for (std::uint32_t i : b.casters)
            upload_.push_back({slots_[i].pose.world, slots_[i].color});
    }
    const std::size_t transparentOffset = upload_.size();
    for (const Transparent& t : transparent_) upload_.push_back(t.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // New storage each frame lets the driver finish draws from the old one without making this
    // call wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                 upload_.data(), GL_STREAM_DRAW);

    const bool shadows = view_.shadows && shadowFbo_ && depth_.valid() && surface_.valid();
    if (shadows) drawShadows();

    // Bound again because drawShadows() leaves its own framebuffer and viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, static_cast<GLsizei>(size.x * pixelScale),
               static_cast<GLsizei>(size.y * pixelScale));
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.f);
    glClearDepthf(1.f);
    // glClear obeys the depth mask, so it has to be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawSky();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the primitives wind clockwise seen from outside
    const bool useSurface = surface_.valid();
    const ShaderProgram& p = useSurface ? surface_ : flat_;
    glUseProgram(p.id());
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view_.viewProj));
    if (useSurface) {
        glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProj_));
        glUniform1i(p.uniform("uShadows"), shadows ? 1 : 0);
        glUniform1i(p.uniform("uTexture"), 0);
        glUniform1i(p.uniform("uShadowMap"), 1);
        glUniform3fv(p.uniform("uLightDir"), 1, glm::value_ptr(kSunDirection));
        glUniform3fv(p.uniform("uLightColor"), 1, glm::value_ptr(kSunColor));
        glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(kAmbientSky));
        glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(kAmbientGround));
        glUniform3fv(p.uniform("uCameraPos"), 1, glm::value_ptr(view_.position));
        glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(kHorizon));
        // The range runs from 35 percent of the draw distance to its end, where culling drops
        // objects: 87.5 to 250 units at the short distance.
        glUniform2f(p.uniform("uFogRange"), view_.drawDistance * 0.35f, view_.drawDistance);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        // drawInstances() binds surface textures to the active unit, which has to be 0 again.
        glActiveTexture(GL_TEXTURE0);
    }
    // Other passes may have bound textures since the last batch, so the remembered look no longer
    // holds.
    drawnLook_.reset();
    drawBatches(false);

    // Transparent: blended, both faces, no depth writes, in sorted runs of one key.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Sorted keys A, A, B, A make three draws: joining the last A to the first two would break the
    // back-to-front order.
    for (std::size_t i = 0; i < transparent_.size();) {
        std::size_t j = i + 1;
        while (j < transparent_.size() && transparent_[j].key == transparent_[i].key) ++j;
        drawInstances(transparent_[i].key, transparent_[i].mesh, transparentOffset + i, j - i,
                      false);
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    if (overlay_) {
        // The overlay adds to a copy, so lastGui_ stays as the caller gave it and a capture does
        // not show the overlay twice.
        withOverlay_.assign(gui.begin(), gui.end());
        overlay_(size, withOverlay_);
        gui = withOverlay_;
    }
    ui_.draw(*engine_, size, pixelScale, gui, pressed);
    stats_.uiDrawCalls = ui_.drawCalls();
}

void Renderer::drawSky() {
    if (!sky_.valid()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    // Keeping the view's rotation alone leaves the sky at an endless distance, however far the
    // camera travels.
    Mat4 inverse = glm::inverse(view_.projection * Mat4(glm::mat3(view_.view)));
    glUniformMatrix4fv(sky_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.uniform("uZenith"), 1, glm::value_ptr(kZenith));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
    glUniform3fv(sky_.uniform("uGround"), 1, glm::value_ptr(kGroundHaze));
    // Three vertices without attributes; the core profile still refuses to draw with no vertex
    // array bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// The camera's tilt is taken out so that the square's centre lies level ahead; a camera looking
// straight up or down has no such direction and gets +Z.
void Renderer::placeShadowMap() {
    // A square of ground ahead of the camera, seen from the sun.
    Vec3 flatForward = glm::length(Vec2(view_.forward.x, view_.forward.z)) > 1e-3f
                           ? glm::normalize(Vec3(view_.forward.x, 0.f, view_.forward.z))
                           : Vec3(0.f, 0.f, 1.f);
    // The centre lies 36 units ahead, so more of the covered ground falls in front of the camera
    // than behind it.
    Vec3 centre = view_.position + flatForward * (kShadowRadius * 0.6f);
    // Snap to whole shadow texels so the edges do not crawl as the camera moves.
    const float texel = 2.f * kShadowRadius / static_cast<float>(settings_.shadowMapSize);
    // The eye sits 200 units towards the sun, so the centre falls near the middle of the depth
    // range from 1 to 400.
    Mat4 lightView = glm::lookAtLH(centre - kSunDirection * 200.f, centre, Vec3(0.f, 1.f, 0.f));
    Vec4 c = lightView * Vec4(centre, 1.f);
    Vec2 snapped = glm::floor(Vec2(c) / texel) * texel;
    lightView = glm::translate(Mat4(1.f), Vec3(snapped - Vec2(c), 0.f)) * lightView;
    Mat4 lightProj =
        glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.f, 400.f);
    lightViewProj_ = lightProj * lightView;
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 4; ++row) lightColumns_[k][row] = lightViewProj_[k][row];
}

void Renderer::drawShadows() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    drawBatches(true);
}

void Renderer::drawBatches(bool depthOnly) {
    // Casters were chosen while gathering: lit solids in the shadow map's square.
    for (const Batch& b : batches_) {
        const std::size_t count = depthOnly ? b.casters.size() : b.instances.size();
        if (count == 0) continue;
        drawInstances(b.key, b.mesh, depthOnly ? b.casterOffset : b.offset, count, depthOnly);
    }
}

void Renderer::drawInstances(const BatchKey& key, const MeshPtr& mesh, std::size_t offset,
                             std::size_t count, bool depthOnly) {
    GpuMesh* gpu = gpuMesh(mesh);
    if (!gpu) return;
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // The pointers start at the batch's first instance, in bytes, so that instance 0 of the draw
    // reads it. Locations 3 to 6 take the matrix columns and 7 the colour behind them.
    const std::size_t base = offset * sizeof(Instance);
    for (int column = 0; column < 4; ++column)
        glVertexAttribPointer(
            static_cast<GLuint>(3 + column), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + sizeof(Vec4) * static_cast<std::size_t>(column)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + sizeof(Mat4)));
    if (!depthOnly && surface_.valid()) {
        // Runs of one look (the terrain's tiles) set it once: each GL call costs on a
        // software rasteriser.
        const unsigned texture = key.texture ? key.texture : whiteTexture_;
        if (!drawnLook_ || drawnLook_->shading != key.shading) {
            // The number sent is the order in the Shading enum, so the shader and the enum must
            // change together.
            glUniform1i(surface_.uniform("uShading"), static_cast<int>(key.shading));
        }
        if (!drawnLook_ || drawnLook_->texture != texture) {
            glUniform1i(surface_.uniform("uHasTexture"), key.texture ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        drawnLook_ = Look{key.shading, texture};
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    if (depthOnly)
        ++stats_.shadowDrawCalls;
    else
        ++stats_.sceneDrawCalls;
}

Renderer::GpuMesh* Renderer::gpuMesh(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh.get());
    // An address can be reused by a new mesh after the old one is gone; the expired reference
    // shows it, and the new data then goes into the old GL objects.
    if (it != meshes_.end() && !it->second.source.expired()) return &it->second;
    if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), GpuMesh{}).first;
    GpuMesh& gpu = it->second;
    gpu.source = mesh;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    // Interleaved position, normal, uv; missing normals or uvs read as up and zero.
    const std::size_t n = mesh->positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh->positions[i];
        Vec3 normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0.f, 1.f, 0.f);
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.f);
        data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    // Indices past the vertices would read outside the buffer.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Takes whole triangles; one or two indices left over at the end are dropped.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        if (mesh->indices[i] < n && mesh->indices[i + 1] < n && mesh->indices[i + 2] < n)
            indices.insert(indices.end(),
                           {mesh->indices[i], mesh->indices[i + 1], mesh->indices[i + 2]});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex, with the normal at 12 and the uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // The vertex array remembers this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves these on once an instance; the first three attributes move on with
        // the vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    return &gpu;
}

void Renderer::sweepMeshes() {
    sweepCountdown_ = kSweepEveryFrames;
    // Batches of meshes not drawn this frame go first, releasing their meshes.
    std::erase_if(batches_,
                  [](const Batch& b) { return b.instances.empty() && b.casters.empty(); });
    // Erasing shifts the later batches, so their numbers are found again; the queue order is kept.
    batchIndex_.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i) batchIndex_[batches_[i].key] = i;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Targets and read-back --------------------------------------------------------------

bool Renderer::ensureTarget(unsigned& fbo, unsigned& color, unsigned& depth, Vec2& current,
                            Vec2 size) {
    if (fbo && current == size) return true;
    deleteTarget(fbo, color, depth, current);
    const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::error("Renderer: no {}x{} frame buffer", w, h);
        // Deleting resets the size and the handles, so the next frame tries again.
        deleteTarget(fbo, color, depth, current);
        return false;
    }
    current = size;
    return true;
}

void Renderer::deleteTarget(unsigned& fbo, unsigned& color, unsigned& depth, Vec2& current) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    current = Vec2(0.f);
}

void Renderer::present(Vec2 windowSize) {
    if (!haveFrame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, static_cast<GLint>(frameSize_.x), static_cast<GLint>(frameSize_.y), 0,
                      0, static_cast<GLint>(windowSize.x), static_cast<GLint>(windowSize.y),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::readPixels(unsigned fbo, Vec2 size, CapturedImage& out) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Checked before the output is touched, so a failed read leaves the caller's image as it was.
    if (glGetError() != GL_NO_ERROR) {
        Log::error("Renderer: the frame cannot be read back");
        return false;
    }
    // GL hands rows from the bottom; the image wants them from the top.
    out.width = w;
    out.height = h;
    out.rgba.resize(pixels.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // With 3 rows, image row 0 takes GL row 2 and row 2 takes row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(h - 1 - y) * row], row);
    return true;
}

bool Renderer::captureFrame(int factor, CapturedImage& out) {
    if (!haveFrame_ || !engine_) return false;
    if (factor <= 1) return readPixels(frameFbo_, frameSize_, out);
    // The same frame again into a framebuffer `factor` times the size.
    const Vec2 size = frameSize_;
    unsigned fbo = 0, color = 0, depth = 0;
    Vec2 current{0.f};
    if (!ensureTarget(fbo, color, depth, current, size * static_cast<float>(factor))) return false;
    // drawFrame() binds frameFbo_, so the larger target takes its place for the call and the
    // finished frame stays untouched.
    std::swap(fbo, frameFbo_);
    // Nothing is gathered again: the batches, slots and view of the last render() are reused, so
    // objects moved since then appear where they were. The size stays in screen pixels and the
    // factor scales the viewport: 1280 x 720 at 2 fills 2560 x 1440.
    drawFrame(size, static_cast<float>(factor), lastGui_, lastPressed_);
    std::swap(fbo, frameFbo_);
    bool ok = readPixels(fbo, size * static_cast<float>(factor), out);
    deleteTarget(fbo, color, depth, current);
    return ok;
}

}  // namespace engine
