#include "game/actors/EnemyChaser.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"

namespace {

// Close enough to the post to stop there.
constexpr float kArrive = 1.f;

float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

bool IsPlayer(const engine::Collision& collision) {
    return collision.object && collision.object->root()->compareTag("Player");
}

}  // namespace

void EnemyChaser::onStart() {
    home_ = object()->position();
    const engine::Vec3 f = object()->forward();
    yaw_ = homeYaw_ = std::atan2(f.x, f.z) * engine::math::kRad2Deg;
    state_ = State::Waiting;
    forwardSpeed_ = 0.f;
    findGround();
}

void EnemyChaser::onFixedUpdate() {
    const float dt = engine::time().deltaTime();
    if (dt <= 0.f) return;
    engine::SceneObject* player = findPlayer();
    const engine::Vec3 pos = object()->position();
    const bool inReach = player && FlatDistance(player->position(), home_) <= aggroRadius;

    switch (state_) {
        case State::BackingOff:
            backOffLeft_ -= dt;
            if (backOffLeft_ <= 0.f) state_ = inReach ? State::Chasing : State::Returning;
            break;
        case State::Waiting:
        case State::Returning:
            if (inReach) state_ = State::Chasing;
            break;
        case State::Chasing:
            if (!inReach) {
                state_ = State::Returning;
            } else if (touchingPlayer_) {
                // Still pressed against the car from the last ram: back off for a run-up.
                state_ = State::BackingOff;
                backOffLeft_ = cooldown;
            }
            break;
    }
    if (state_ == State::Returning && FlatDistance(pos, home_) <= kArrive &&
        std::fabs(forwardSpeed_) < 0.5f)
        state_ = State::Waiting;

    float desired = 0.f;
    bool steer = false;
    engine::Vec3 target = home_;
    if (state_ == State::Chasing) {
        target = player->position();
        desired = speed;
        steer = true;
    } else if (state_ == State::Returning) {
        // Brakes to a stop at the post.
        const float left = std::max(0.f, FlatDistance(pos, home_) - kArrive * 0.5f);
        desired = std::min(speed, std::sqrt(2.f * acceleration * left));
        steer = true;
    } else if (state_ == State::BackingOff) {
        desired = -0.5f * speed;
    }

    // It turns slower while it creeps, down to half its rate standing.
    const float most = turnSpeed * std::clamp(std::fabs(forwardSpeed_) / 3.f, 0.5f, 1.f) * dt;
    if (steer) {
        const engine::Vec3 to = target - pos;
        if (to.x * to.x + to.z * to.z > 1e-4f) {
            const float bearing =
                engine::math::deltaAngle(yaw_, std::atan2(to.x, to.z) * engine::math::kRad2Deg);
            yaw_ += std::clamp(bearing, -most, most);
            // A sharp turn is taken slowly, the more so the closer the target: the turning
            // circle then shrinks with the distance, so it never circles round the point.
            if (std::fabs(bearing) > 60.f)
                desired =
                    std::min({desired, 0.5f * speed, 0.3f * glm::length(engine::Vec2(to.x, to.z))});
        }
    } else if (state_ == State::Waiting) {
        // Back at the post it turns to face the way it faced at the start.
        yaw_ += std::clamp(engine::math::deltaAngle(yaw_, homeYaw_), -most, most);
    }
    forwardSpeed_ = engine::math::moveTowards(forwardSpeed_, desired, acceleration * dt);

    const float a = yaw_ * engine::math::kDeg2Rad;
    const engine::Vec3 heading(std::sin(a), 0.f, std::cos(a));
    engine::Vec3 next = pos + heading * (forwardSpeed_ * dt);
    float groundHeight = 0.f;
    engine::Vec3 normal(0.f, 1.f, 0.f);
    if (sampleGround(next, groundHeight, normal)) {
        next.y = groundHeight + rideHeight;
    }
    // Sits on the slope: up along the ground's normal, nose along the heading.
    const engine::Vec3 nose = glm::normalize(heading - normal * glm::dot(heading, normal));
    object()->setPositionAndRotation(next, engine::math::lookRotation(nose, normal));
}

void EnemyChaser::onCollisionBegin(const engine::Collision& collision) {
    if (!IsPlayer(collision)) return;  // crates, ragdolls and the like do not stop a ram
    touchingPlayer_ = true;
    ++hits_;
    if (state_ != State::Chasing) return;
    state_ = State::BackingOff;
    backOffLeft_ = cooldown;
    // The ram throws it back at once, clear of the car, rather than scraping along it.
    forwardSpeed_ = -0.5f * speed;
}

void EnemyChaser::onCollisionEnd(const engine::Collision& collision) {
    if (IsPlayer(collision)) touchingPlayer_ = false;
}

engine::SceneObject* EnemyChaser::findPlayer() {
    engine::SceneObject* player = player_.get();
    if (player && player->activeInHierarchy() && !player->destroyPending()) return player;
    player_.reset();
    for (const auto& root : object()->scene()->roots())
        if (root->compareTag("Player") && root->activeInHierarchy() && !root->destroyPending()) {
            player_ = root.get();
            return root.get();
        }
    return nullptr;
}

void EnemyChaser::findGround() {
    ground_.reset();
    for (const auto& root : object()->scene()->roots())
        if (root->name() == "Terrain")
            if (auto* field = root->getComponent<engine::HeightFieldCollider>()) {
                ground_ = field;
                return;
            }
}

float EnemyChaser::heightAt(const engine::Vec3& at) const {
    const engine::HeightFieldCollider* field = ground_.get();
    const engine::SceneObject* o = field->object();
    const engine::Vec3 local = o->inverseTransformPoint(at);
    const int columns = field->columns(), rows = field->rows();
    const engine::Vec2 cell = field->cellSize();
    const std::vector<float>& h = field->heights();
    // Clamped to the grid: off its edge the border heights carry on.
    const float fx = std::clamp(local.x / cell.x, 0.f, static_cast<float>(columns - 1));
    const float fz = std::clamp(local.z / cell.y, 0.f, static_cast<float>(rows - 1));
    const int i = std::min(static_cast<int>(fx), columns - 2);
    const int j = std::min(static_cast<int>(fz), rows - 2);
    const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    const auto sample = [&](int c, int r) { return h[static_cast<std::size_t>(r * columns + c)]; };
    const float front = sample(i, j) * (1.f - tx) + sample(i + 1, j) * tx;
    const float back = sample(i, j + 1) * (1.f - tx) + sample(i + 1, j + 1) * tx;
    return o->transformPoint({local.x, front * (1.f - tz) + back * tz, local.z}).y;
}

bool EnemyChaser::sampleGround(const engine::Vec3& at, float& height, engine::Vec3& normal) const {
    const engine::HeightFieldCollider* field = ground_.get();
    if (!field || field->columns() < 2 || field->rows() < 2 ||
        field->heights().size() <
            static_cast<std::size_t>(field->columns()) * static_cast<std::size_t>(field->rows()))
        return false;
    height = heightAt(at);
    // The slope from the heights a metre either side.
    constexpr float d = 1.f;
    const float dx =
        heightAt(at + engine::Vec3(d, 0.f, 0.f)) - heightAt(at - engine::Vec3(d, 0.f, 0.f));
    const float dz =
        heightAt(at + engine::Vec3(0.f, 0.f, d)) - heightAt(at - engine::Vec3(0.f, 0.f, d));
    normal = glm::normalize(engine::Vec3(-dx, 2.f * d, -dz));
    return true;
}
