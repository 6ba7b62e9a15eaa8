/*
 * Runs the scene's rigid bodies, static colliders and triggers in a Bullet world. Advance turns
 * frame time into fixed steps; each Step settles which body owns which collider, copies
 * transforms, settings and forces into Bullet, simulates, writes the dynamic bodies back to their
 * transforms and then raises trigger events. Adding only edits lists and sets a dirty flag, which
 * Resolve works off at the next step or raycast, while removing drops Bullet objects that point at
 * the leaving component at once. A step stamp on every collision object records what moved, so
 * resting scenes and undisturbed triggers cost little.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor takes w last and glm's takes it first, hence the changed order
// here and in the reverse conversion.
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat Glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Where a collider's shape sits in the world: its object's pose moved to
// the collider's centre. Scale is baked into the shape instead.
struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  // An exact comparison with no tolerance, so the smallest difference counts as a move.
  bool operator==(const Pose&) const = default;
};

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// The centre is scaled, then turned, then offset. An object at (5, 0, 0) with scale 2, turned 90
// degrees about Z, puts a centre of (0, 1, 0) at (3, 0, 0).
Pose ShapePose(const Collider& c) {
  const Transform& t = c.transform();
  const Pose object = PoseOf(t);
  return {object.position + object.rotation * (c.center * t.lossyScale()), object.rotation};
}

btTransform BtTransform(const Pose& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }

// Scale below this would make a degenerate shape; props popping in from
// zero are that small for a frame or two.
constexpr float kMinScale = 1e-3f;
// Bullet's default margin is too thick for props a few centimetres across.
constexpr float kMaxMargin = 0.04f;

// A mirrored axis counts by its size: a scale of -2 becomes 2, and 0 becomes 0.001.
glm::vec3 SafeScale(const glm::vec3& s) { return glm::max(glm::abs(s), glm::vec3(kMinScale)); }

// Expects a scale that went through SafeScale. The caller owns the shape and must keep it alive as
// long as a collision object or compound uses it, since Bullet holds only a raw pointer.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) {
  switch (c.shape) {
    case ColliderShape::Box: {
      // Bullet wants half extents, so an edge of 0.1 becomes 0.05.
      const glm::vec3 half = glm::max(c.size * scale * 0.5f, glm::vec3(kMinScale));
      auto box = std::make_unique<btBoxShape>(Bt(half));
      // Half extents of 0.05, 0.05 and 0.01 give a margin of 0.002; a thick box is capped at 0.04.
      box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Sphere:
      // A sphere cannot be stretched, so the largest axis of an uneven scale sets its radius.
      return std::make_unique<btSphereShape>(std::max(c.radius * std::max({scale.x, scale.y, scale.z}), kMinScale));
    case ColliderShape::Capsule: {
      const float r = std::max(c.radius * std::max(scale.x, scale.z), kMinScale);
      // Bullet measures a capsule between its cap centres. Height 2 and radius 0.5 leave 1; a
      // height under twice the radius leaves 0, which is a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(c.height * scale.y - 2 * r, 0.0f));
    }
    case ColliderShape::Mesh: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Adding points without refreshing the bounds each time lets one recalculation after the
      // loop do for all of them.
      for (const Vertex& v : PrimitiveMesh(c.mesh, MeshDetail::Low).vertices)
        hull->addPoint(Bt(v.position * scale), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      // A hull's margin grows outwards from its points, so a small scale gets a thin one: 0.02 at
      // scale 0.2, and the cap of 0.04 at scale 1.
      hull->setMargin(std::min(kMaxMargin, 0.1f * std::min({scale.x, scale.y, scale.z})));
      return hull;
    }
  }
  return nullptr;
}

// TriggerReceiver is an interface apart from Component, so a dynamic cast on each component finds
// those that implement it.
void Notify(SceneObject& object, Collider& other, bool entered) {
  for (const auto& component : object.components())
    if (auto* receiver = dynamic_cast<TriggerReceiver*>(component.get()); receiver) {
      if (entered) receiver->OnTriggerEnter(other);
      else receiver->OnTriggerExit(other);
    }
}

// Keeps the order of joining and ignores an item that is already listed.
template <class T> void Join(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Sorts by id rather than by address, so the order of trigger events does not depend on memory
// layout. Both lists given to set_difference in RaiseTriggers must be in this order.
bool IdLess(const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); }

// What a pose read through a transform depends on: the object's and each
// parent's local position, rotation and scale (and a collider's centre).
// Comparing these is far cheaper than the world pose, and while they read
// the same, so does everything derived from them.
class ChainSnapshot {
public:
  // True when nothing changed since the last call; records the chain when it did.
  bool Unchanged(const SceneObject& object, const glm::vec3& center = glm::vec3(0)) {
    // Walks from the object up to its root. Once a link differs, that link and all above it are
    // written anew; those below already matched. If only the middle of three objects moved, the
    // first is kept and the other two are recorded.
    bool same = valid_ && Bits(center_, center);
    std::size_t n = 0;
    for (const SceneObject* o = &object; o; o = o->parent(), ++n) {
      const Link link = LinkOf(*o);
      if (same && (n >= links_.size() || !Same(links_[n], link))) same = false;
      if (!same) {
        if (n < links_.size()) links_[n] = link;
        else links_.push_back(link);
      }
    }
    // Catches a chain that got shorter: the remaining links may all match although a parent was
    // taken away.
    same = same && n == links_.size();
    links_.resize(n);
    center_ = center;
    valid_ = true;
    return same;
  }
  // Makes the next call to Unchanged report a change, whatever the transforms hold.
  void Invalidate() { valid_ = false; }

private:
  // An object and its local position, rotation and scale, bit for bit.
  struct Link {
    const SceneObject* object;
    // Three floats of position, four of rotation and three of scale, at slots 0, 3 and 7.
    std::array<std::uint32_t, 10> bits;
  };
  static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::quat) == 16, "a link holds ten floats");
  static Link LinkOf(const SceneObject& o) {
    const Transform& t = o.transform();
    Link link{&o, {}};
    std::memcpy(&link.bits[0], &t.localPosition, sizeof t.localPosition);
    std::memcpy(&link.bits[3], &t.localRotation, sizeof t.localRotation);
    std::memcpy(&link.bits[7], &t.localScale, sizeof t.localScale);
    return link;
  }
  static bool Same(const Link& a, const Link& b) {
    // Comparing bits also lets a NaN equal itself, so a broken transform does not read as changed
    // on every call.
    std::uint32_t differ = 0;
    for (std::size_t i = 0; i < a.bits.size(); ++i) differ |= a.bits[i] ^ b.bits[i];
    return a.object == b.object && differ == 0;
  }
  static bool Bits(const glm::vec3& a, const glm::vec3& b) {
    std::array<std::uint32_t, 3> x, y;
    std::memcpy(x.data(), &a, sizeof a);
    std::memcpy(y.data(), &b, sizeof b);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2])) == 0;
  }
  // The object itself comes first, its topmost parent last.
  std::vector<Link> links_;
  glm::vec3 center_{0};
  bool valid_ = false;
};

// Triggers test their overlaps themselves after the step (RaiseTriggers):
// the world's own contact search between a trigger and what it overlaps
// would only be thrown away, as a trigger pushes nothing.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Only the contact search is skipped. The pair still exists, and the ghost's own overlap list,
  // which RaiseTriggers reads, is filled by the broadphase through ghostCallback.
  if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
      b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

// Holds the Bullet world and the records that tie its objects to components. The world is built
// from the configuration, dispatcher, broadphase and solver, so these must stay declared before
// it. The records come after it and are destroyed first, which is why the destructor takes their
// objects out of the world by hand.
struct PhysicsWorld::Impl {
  // A collider with a collision object of its own: static, or a trigger.
  struct Solo {
    Collider* collider = nullptr;
    // Declared before the object that points at it, so it is destroyed after it.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // a ghost for triggers
    glm::vec3 scale{0};
    Pose pose;
    ChainSnapshot chain;
    std::vector<Collider*> inside;                  // triggers: solid colliders overlapping, by id
    std::vector<const btCollisionObject*> overlaps; // triggers: what the last test looked at
  };
  // One collider's share of a body. Its index in Body::parts is also its child index in the
  // compound; ColliderOf depends on the two matching.
  struct Part {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 scale{0};
    ChainSnapshot chain;
  };
  // The Bullet side of one Rigidbody. The compound points at shapes owned by the parts, and the
  // body points at the compound, so all three are replaced together.
  struct Body {
    Rigidbody* rb = nullptr;
    std::vector<Part> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool kinematic = false;
    // False for a body without colliders, which keeps its record but is not simulated.
    bool inWorld = false;
    Pose pose; // as last read from or written to the transform
    ChainSnapshot chain;
  };

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btGhostPairCallback ghostCallback;

  std::vector<Collider*> colliders; // enabled, in the order they joined
  std::vector<Rigidbody*> bodies;
  std::vector<std::unique_ptr<Solo>> solos;
  std::vector<std::unique_ptr<Body>> records;
  // Set whenever a collider or body joins or leaves; Resolve clears it.
  bool dirty = false;
  // Motion bookkeeping: a collision object that moved, changed shape or
  // joined is stamped with the step it happens before (its user index 2).
  int stamp = 1;
  bool moved = false;   // something was stamped for this step
  bool settled = false; // the last simulated step moved nothing and left no body awake

  Impl() {
    dispatcher.setNearCallback(NearCallback);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false); // static colliders update theirs when moved
    // Without this callback the ghosts would never be told what their bounds overlap, and no
    // trigger would fire.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
  }

  ~Impl() {
    for (auto& s : solos) world.removeCollisionObject(s->object.get());
    for (auto& b : records)
      if (b->inWorld) world.removeRigidBody(b->body.get());
  }

  void Mark(btCollisionObject& object) {
    object.setUserIndex2(stamp);
    moved = true;
  }
  // Holds only until Step raises the stamp at its end; after that, all earlier marks are out of
  // date at once.
  bool MovedThisStep(const btCollisionObject& object) const { return object.getUserIndex2() == stamp; }

  // ---- who owns which collider --------------------------------------------------

  static Rigidbody* OwnerOf(const Collider& c) {
    // The collider's own object is asked first, then each parent. A disabled Rigidbody is passed
    // over, so the collider can fall to one further up.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
      for (Rigidbody* rb : o->GetComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
  }

  Solo* SoloOf(const Collider* c) const {
    // A null collider finds nothing; RaiseTriggers passes one when a listener has destroyed the
    // trigger.
    for (auto& s : solos)
      if (c && s->collider == c) return s.get();
    return nullptr;
  }

  Body* RecordOf(const Rigidbody* rb) const {
    for (auto& b : records)
      if (b->rb == rb) return b.get();
    return nullptr;
  }

  // Rebuilds what joined or left since the last step. Rare (props coming and
  // going), so it simply rebuilds every body whose colliders changed.
  void Resolve() {
    if (!dirty) return;
    dirty = false;
    std::unordered_map<const Rigidbody*, std::vector<Collider*>> wanted;
    // Creates an empty entry for each body, so one without colliders still counts as wanted and
    // keeps its record below.
    for (Rigidbody* rb : bodies) wanted[rb];
    std::vector<Collider*> soloWanted;
    for (Collider* c : colliders) {
      // A trigger is always solo, even below a Rigidbody; it follows its object through its
      // transform instead of through the body.
      Rigidbody* owner = c->isTrigger ? nullptr : OwnerOf(*c);
      if (owner) wanted[owner].push_back(c);
      else soloWanted.push_back(c);
    }
    // Solos that left or now belong to a body.
    std::erase_if(solos, [&](const std::unique_ptr<Solo>& s) {
      // A solo that is still wanted keeps its object, and with it the list of colliders inside.
      if (std::find(soloWanted.begin(), soloWanted.end(), s->collider) != soloWanted.end()) return false;
      world.removeCollisionObject(s->object.get());
      return true;
    });
    for (Collider* c : soloWanted)
      if (std::none_of(solos.begin(), solos.end(), [c](const auto& s) { return s->collider == c; })) AddSolo(*c);
    // Bodies that left.
    std::erase_if(records, [&](const std::unique_ptr<Body>& b) {
      if (wanted.count(b->rb)) return false;
      if (b->inWorld) world.removeRigidBody(b->body.get());
      return true;
    });
    // Goes through the list of bodies rather than the map, so new records are made in the order
    // the bodies joined.
    for (Rigidbody* rb : bodies) {
      Body* b = RecordOf(rb);
      if (!b) {
        records.push_back(std::make_unique<Body>());
        b = records.back().get();
        b->rb = rb;
      }
      const auto& want = wanted[rb];
      // Same colliders in the same order means no rebuild. A part that Forget set to null matches
      // no wanted collider, so its body is built again here.
      const bool same = b->body && want.size() == b->parts.size() &&
          std::equal(want.begin(), want.end(), b->parts.begin(),
                     [](Collider* c, const Part& p) { return c == p.collider; });
      if (!same) BuildBody(*b, want);
    }
  }

  void AddSolo(Collider& c) {
    auto s = std::make_unique<Solo>();
    s->collider = &c;
    s->scale = SafeScale(c.transform().lossyScale());
    s->shape = MakeShape(c, s->scale);
    s->pose = ShapePose(c);
    if (c.isTrigger) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      // Bodies pass through a trigger: it reports overlaps but gives no contact response.
      ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      s->object = std::move(ghost);
    } else {
      s->object = std::make_unique<btCollisionObject>();
    }
    s->object->setCollisionShape(s->shape.get());
    s->object->setWorldTransform(BtTransform(s->pose));
    s->object->setFriction(c.friction);
    s->object->setRestitution(c.restitution);
    s->object->setUserPointer(&c);
    // The user index tells ColliderOf what the user pointer is: negative for a Collider, 1 for a
    // Rigidbody.
    s->object->setUserIndex(-1);
    // Records the chain now, so the next SyncIn does not take a new solo for one that moved.
    s->chain.Unchanged(c.object(), c.center);
    Mark(*s->object);
    // The filter masks spare useless pairs: triggers ignore other triggers and static colliders
    // ignore other static ones, while a trigger still pairs with static colliders and bodies.
    if (c.isTrigger)
      world.addCollisionObject(s->object.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
    else
      world.addCollisionObject(s->object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter);
    solos.push_back(std::move(s));
  }

  // (Re)makes a body's compound shape from its colliders, keeping its speed.
  void BuildBody(Body& b, const std::vector<Collider*>& parts) {
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b.body) {
      linear = b.body->getLinearVelocity();
      angular = b.body->getAngularVelocity();
    }
    // The body must leave the world before its parts are cleared, because the world still reaches
    // their shapes through it.
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.parts.clear();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    b.pose = PoseOf(b.rb->transform());
    // Child shapes are placed relative to the body. With the body at (2, 0, 0), unturned, a
    // collider centred at (2, 1, 0) becomes a child at (0, 1, 0).
    const btTransform inverse = BtTransform(b.pose).inverse();
    for (Collider* c : parts) {
      Part part;
      part.collider = c;
      part.scale = SafeScale(c->transform().lossyScale());
      part.shape = MakeShape(*c, part.scale);
      b.compound->addChildShape(inverse * BtTransform(ShapePose(*c)), part.shape.get());
      b.parts.push_back(std::move(part));
    }
    // Starts with mass 0 and no motion state; ApplySettings gives a dynamic body its real mass,
    // and SyncOut reads poses from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(b.rb);
    b.body->setUserIndex(1);
    b.body->setWorldTransform(BtTransform(b.pose));
    // Bullet keeps a second transform for interpolation, which the constructor left at the
    // identity; both must start at the real pose.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    // A compound has one friction and one restitution, so the first collider decides for the whole
    // body.
    if (!parts.empty()) {
      b.body->setFriction(parts.front()->friction);
      b.body->setRestitution(parts.front()->restitution);
    }
    b.kinematic = !b.rb->isKinematic; // forces ApplySettings to set the flags
    ApplySettings(b);
    // Comes after ApplySettings, which zeroes the speed whenever it adds the body to the world.
    b.body->setLinearVelocity(linear);
    b.body->setAngularVelocity(angular);
    // The next SyncIn compares the body's pose afresh instead of relying on a chain recorded
    // before the rebuild.
    b.chain.Invalidate();
    for (Part& part : b.parts) part.chain.Unchanged(part.collider->object());
    Mark(*b.body);
  }

  // Hands the component's settings to Bullet. Switching between kinematic
  // and dynamic re-adds the body, since Bullet picks its collision group
  // and gravity when a body is added.
  void ApplySettings(Body& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool empty = b.parts.empty(); // nothing to collide with: stays out of the world
    // Two cases lead here: the component switched between kinematic and dynamic, or a body with
    // shapes is not in the world yet.
    if (b.kinematic != rb.isKinematic || (!b.inWorld && !empty)) {
      if (b.inWorld) world.removeRigidBody(&body);
      b.inWorld = false;
      b.kinematic = rb.isKinematic;
      if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        // Kept from falling asleep, so that Bullet goes on following a kinematic body its
        // transform moves. SyncOut passes over it, so it does not keep the world from settling.
        body.setActivationState(DISABLE_DEACTIVATION);
      } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A plain setActivationState is ignored while deactivation is disabled, so a body that was
        // kinematic has to be forced back to the normal state.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
      }
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // Needed before the body is added: Bullet treats mass 0 as static and would choose the wrong
      // collision group.
      ApplyMassAndGravity(b);
      if (!empty) {
        world.addRigidBody(&body);
        b.inWorld = true;
      }
      Mark(body);
    }
    // Runs again on every step, so a mass, gravity or drag setting changed on the component takes
    // effect without a rebuild.
    ApplyMassAndGravity(b);
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  }

  void ApplyMassAndGravity(Body& b) {
    if (b.kinematic) return;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const float mass = std::max(rb.mass, 1e-4f);
    // Bullet stores the inverse mass, so the way back can be off by rounding; a difference within
    // a millionth of the mass counts as equal and spares the inertia calculation. The test for 0
    // comes first because it would be divided by.
    if (body.getInvMass() == 0 || std::abs(1.0f / body.getInvMass() - mass) > 1e-6f * mass) {
      btVector3 inertia(0, 0, 0);
      if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
    }
    const bool gravityOff = (body.getFlags() & BT_DISABLE_WORLD_GRAVITY) != 0;
    // The flag says off and the setting says on, so equal values mean that they disagree. The
    // second test picks up a change of the world's gravity.
    if (gravityOff == rb.useGravity || (rb.useGravity && body.getGravity() != world.getGravity())) {
      body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      // The flag only stops the world from handing its gravity to the body; the body's own value
      // must be set to zero as well.
      body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }
  }

  // ---- a step ---------------------------------------------------------------------

  bool ScaleChanged(Body& b) const {
    // Checks the cheap chain first and works out the world scale only when something in it
    // changed. It may stop at the first changed part, because BuildBody then records the chains of
    // all of them. Resolve must have run before, so that no part has a null collider.
    for (Part& p : b.parts)
      if (!p.chain.Unchanged(p.collider->object()) && SafeScale(p.collider->transform().lossyScale()) != p.scale)
        return true;
    return false;
  }

  void SyncIn(float step) {
    for (auto& s : solos) {
      // At rest a solo costs only this comparison.
      if (s->chain.Unchanged(s->collider->object(), s->collider->center)) continue;
      const glm::vec3 scale = SafeScale(s->collider->transform().lossyScale());
      if (scale != s->scale) {
        s->scale = scale;
        s->shape = MakeShape(*s->collider, scale);
        s->object->setCollisionShape(s->shape.get());
        Mark(*s->object);
      }
      const Pose pose = ShapePose(*s->collider);
      if (pose == s->pose) continue;
      s->pose = pose;
      s->object->setWorldTransform(BtTransform(pose));
      world.updateSingleAabb(s->object.get());
      Mark(*s->object);
    }
    for (auto& record : records) {
      Body& b = *record;
      if (ScaleChanged(b)) {
        std::vector<Collider*> parts;
        // Copied first, since BuildBody clears the parts it would otherwise be reading from.
        for (const Part& p : b.parts) parts.push_back(p.collider);
        BuildBody(b, parts);
      }
      // Settings come before forces: a switch to dynamic zeroes the speed, which would wipe out a
      // velocity handed over earlier.
      ApplySettings(b);
      HandOverForces(b, step);
      if (b.chain.Unchanged(b.rb->object())) continue;
      const Pose pose = PoseOf(b.rb->transform());
      // SyncOut's own writes change the chain as well, but the pose it stored still matches, so
      // simulated motion is not taken for a teleport.
      if (pose == b.pose) continue;
      b.pose = pose; // moved by animation, a tween or a parent (kinematic), or teleported
      b.body->setWorldTransform(BtTransform(pose));
      Mark(*b.body);
      // A teleported dynamic body jumps without a trace and wakes, keeping its speed. A kinematic
      // one keeps its old interpolation transform, from which Bullet derives the speed it pushes
      // others with.
      if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->activate(true);
      }
    }
  }

  void HandOverForces(Body& b, float step) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (!b.kinematic) {
      // A set velocity replaces the current one first, then changes are added. Setting 3, a change
      // of 1 and an acceleration of 2 over a step of 0.02 s give 4.04.
      if (rb.hasPendingVelocity_) body.setLinearVelocity(Bt(rb.pendingVelocity_));
      const glm::vec3 change = rb.pendingVelocityChange_ + rb.pendingAcceleration_ * step;
      if (change != glm::vec3(0)) body.setLinearVelocity(body.getLinearVelocity() + Bt(change));
      if (rb.hasPendingVelocity_ || change != glm::vec3(0) || rb.wakeRequested_) {
        body.activate(true);
        Mark(body);
      }
    }
    // Cleared for kinematic bodies too, so what was asked of them is dropped and does not burst
    // out when they turn dynamic.
    rb.pendingAcceleration_ = rb.pendingVelocityChange_ = glm::vec3(0);
    rb.hasPendingVelocity_ = rb.wakeRequested_ = false;
  }

  // Dynamic bodies the step may have moved; true when there were any.
  bool SyncOut() {
    bool awake = false;
    for (auto& record : records) {
      Body& b = *record;
      if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
      awake = true;
      // Stamped before RaiseTriggers runs, so triggers these bodies touch are tested again in this
      // same step.
      Mark(*b.body);
      const btTransform& t = b.body->getWorldTransform();
      Transform& transform = b.rb->transform();
      transform.SetPosition(Glm(t.getOrigin()));
      transform.SetRotation(Glm(t.getRotation()));
      b.pose = PoseOf(transform); // what the transform reads back, so rounding is no teleport
    }
    return awake;
  }

  // The collider a Bullet object (and, for bodies, compound child) stands for.
  Collider* ColliderOf(const btCollisionObject* object, int child) const {
    if (object->getUserIndex() < 0) return static_cast<Collider*>(object->getUserPointer());
    const Body* b = RecordOf(static_cast<const Rigidbody*>(object->getUserPointer()));
    // A ray or contact may come without a child index, and the record may be gone. A part cleared
    // by Forget also gives null, so callers must expect it.
    if (!b || child < 0 || child >= static_cast<int>(b->parts.size())) return nullptr;
    return b->parts[static_cast<std::size_t>(child)].collider;
  }

  // Gathers the distinct solid colliders that touch one trigger; contactPairTest calls it once per
  // contact point.
  struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const Impl* impl = nullptr;
    const btCollisionObject* trigger = nullptr;
    std::vector<Collider*>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
      // A positive distance means the shapes are near each other but do not touch.
      if (cp.getDistance() > 0) return 0;
      // Bullet may report the trigger on either side of the pair.
      const bool aIsTrigger = a->getCollisionObject() == trigger;
      const btCollisionObjectWrapper* other = aIsTrigger ? b : a;
      Collider* c = impl->ColliderOf(other->getCollisionObject(), aIsTrigger ? indexB : indexA);
      if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  };

  void RaiseTriggers() {
    std::vector<Collider*> now;
    // Listeners may enable, disable or destroy colliders: walk a snapshot.
    std::vector<Ref<Collider>> triggers;
    for (auto& s : solos)
      if (s->collider->isTrigger) triggers.emplace_back(s->collider);
    for (const Ref<Collider>& t : triggers) {
      // Looked up again for each trigger, because an earlier listener may have removed its solo.
      Solo* s = SoloOf(t.Get());
      if (!s) continue;
      auto* ghost = static_cast<btPairCachingGhostObject*>(s->object.get());
      if (!Retest(*s, *ghost)) continue; // nothing it overlaps moved: the same colliders are inside
      now.clear();
      OverlapCollector collector;
      collector.impl = this;
      collector.trigger = ghost;
      collector.out = &now;
      // The ghost's list holds everything whose bounds overlap; the pair test then checks the real
      // shapes.
      for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
        world.contactPairTest(ghost, ghost->getOverlappingObject(i), collector);
      std::sort(now.begin(), now.end(), IdLess);
      std::vector<Collider*> left, entered;
      // With ids 3 and 5 inside before and 5 and 8 now, 3 has left and 8 has entered.
      std::set_difference(s->inside.begin(), s->inside.end(), now.begin(), now.end(), std::back_inserter(left), IdLess);
      std::set_difference(now.begin(), now.end(), s->inside.begin(), s->inside.end(), std::back_inserter(entered),
                          IdLess);
      // Stored before any event is raised, so when a listener disables a collider, Forget takes it
      // out of the new list.
      s->inside = now;
      // From here on the solo is not touched again, since a listener may remove it.
      Ref<Collider> trigger(s->collider);
      for (Collider* c : left) Raise(trigger, Ref<Collider>(c), false);
      for (Collider* c : entered) Raise(trigger, Ref<Collider>(c), true);
    }
  }

  // Whether a trigger's overlaps need testing again: it or something its
  // bounds overlap moved or changed, or the set of those changed.
  bool Retest(Solo& s, btPairCachingGhostObject& ghost) const {
    const int n = ghost.getNumOverlappingObjects();
    // The count alone settles it when something came or went; otherwise the loop compares each
    // object and its stamp.
    bool again = MovedThisStep(ghost) || static_cast<int>(s.overlaps.size()) != n;
    for (int i = 0; i < n && !again; ++i) {
      const btCollisionObject* other = ghost.getOverlappingObject(i);
      again = other != s.overlaps[static_cast<std::size_t>(i)] || MovedThisStep(*other);
    }
    if (!again) return false;
    s.overlaps.resize(static_cast<std::size_t>(n));
    // These pointers are only compared later, never followed, as the objects may be gone by then.
    // A new object at an old address is caught by its stamp.
    for (int i = 0; i < n; ++i) s.overlaps[static_cast<std::size_t>(i)] = ghost.getOverlappingObject(i);
    return true;
  }

  static void Raise(const Ref<Collider>& trigger, const Ref<Collider>& other, bool entered) {
    // Tested again after each round of listeners, because any of them may destroy either collider.
    // The trigger's own event comes first, then the receivers on its object, then those on the
    // other object, which are skipped when both colliders share one object.
    if (!trigger || !other) return;
    (entered ? trigger->triggerEntered : trigger->triggerExited).Raise(*other);
    if (trigger && other) Notify(trigger->object(), *other, entered);
    if (trigger && other && &other->object() != &trigger->object()) Notify(other->object(), *trigger, entered);
  }

  void Forget(Collider* c) {
    std::erase(colliders, c);
    // Removing it here without an event is what makes a disabled collider leave without an exit.
    for (auto& s : solos) std::erase(s->inside, c);
    // Drop the Bullet side now: the collider's memory may go before the next step.
    std::erase_if(solos, [&](const std::unique_ptr<Solo>& s) {
      if (s->collider != c) return false;
      world.removeCollisionObject(s->object.get());
      return true;
    });
    // A body keeps the shape until Resolve rebuilds it; the null stops anything from reaching the
    // collider through it meanwhile.
    for (auto& b : records)
      for (Part& p : b->parts)
        if (p.collider == c) p.collider = nullptr;
    dirty = true;
  }
};

// ---- PhysicsWorld ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {
  hook_ = engine_.AddHook(Phase::Fixed, [this] { Advance(Time::deltaTime()); });
}

// The hook goes first, so no frame can call Advance on a world that is being torn down.
PhysicsWorld::~PhysicsWorld() { engine_.RemoveHook(hook_); }

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->world.setGravity(Bt(g));
  // Bullet passes a new gravity only to bodies that are awake, so sleeping ones are given it here.
  // This does not wake them.
  for (auto& b : impl_->records)
    if (b->rb->useGravity && !b->kinematic) b->body->setGravity(Bt(g));
}

glm::vec3 PhysicsWorld::gravity() const { return Glm(impl_->world.getGravity()); }

// Collects frame time and pays it out in fixed steps; what is left over waits for the next frame.
void PhysicsWorld::Advance(float seconds) {
  if (seconds <= 0) return;
  owed_ += seconds;
  int steps = 0;
  // A hair of slack so 1/60 s frames give exactly one 1/60 s step each.
  const float slack = fixedStep * 1e-3f;
  while (owed_ + slack >= fixedStep && steps < maxStepsPerFrame) {
    Step();
    owed_ -= fixedStep;
    ++steps;
  }
  if (owed_ + slack >= fixedStep) owed_ = 0; // behind by more than a frame's worth: let it go
  // The slack can take a step slightly early. With a step of 0.02, owing 0.01999 runs one and
  // leaves -0.00001, which becomes 0.
  owed_ = std::max(owed_, 0.0f);
}

// The order matters: Resolve first, so SyncIn meets no removed collider, and SyncOut before
// RaiseTriggers, so listeners see the new transforms and triggers see the new stamps.
void PhysicsWorld::Step() {
  Impl& w = *impl_;
  w.Resolve();
  w.SyncIn(fixedStep);
  // After a step that moved nothing and left every body asleep, a step in
  // which nothing moves again would change nothing: it is skipped.
  if (w.moved || !w.settled) {
    // A step in which something was marked never counts as settled, so at least one more is
    // simulated after it.
    w.settled = !w.moved;
    // With 0 substeps Bullet takes exactly one step of the given length and keeps no time of its
    // own.
    w.world.stepSimulation(fixedStep, 0, fixedStep);
    if (w.SyncOut()) w.settled = false;
    w.RaiseTriggers();
  }
  w.moved = false;
  // Marks made between steps, as by a raycast that resolves new colliders, carry the new stamp and
  // so count for the next step.
  ++w.stamp;
  ++steps_;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  // Brings in colliders that joined since the last step. Transforms are not synced, so shapes are
  // hit where the last step left them.
  impl_->Resolve();
  struct Callback : btCollisionWorld::RayResultCallback {
    const Impl* impl = nullptr;
    int layerMask = -1;
    bool hitTriggers = false;
    RaycastHit hit;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // For a compound, Bullet puts the child's index in the triangle index; a simple shape has no
      // such info.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = impl->ColliderOf(r.m_collisionObject, child);
      // Returning the closest fraction unchanged ignores this hit and lets the ray go on to what
      // lies behind it.
      if (!c || (c->isTrigger && !hitTriggers)) return m_closestHitFraction;
      const int layer = c->object().layer;
      // A mask of -1 accepts every layer, even one outside 0 to 31. Otherwise bit n stands for
      // layer n: mask 5 accepts layers 0 and 2. The range test keeps the shift valid.
      if (layerMask != -1 && (layer < 0 || layer > 31 || !((layerMask >> layer) & 1))) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hit.collider = c;
      const btVector3 n =
          normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hit.normal = Glm(n.normalized());
      return m_closestHitFraction;
    }
  } callback;
  callback.impl = impl_.get();
  callback.layerMask = layerMask;
  callback.hitTriggers = hitTriggers;
  const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + ray.direction * maxDistance);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  // The fraction runs along the whole ray: 0.25 of a maximum of 20 is a distance of 5.
  callback.hit.distance = callback.m_closestHitFraction * maxDistance;
  callback.hit.point = ray.GetPoint(callback.hit.distance);
  return callback.hit;
}

void PhysicsWorld::Add(Collider* collider) {
  Join(impl_->colliders, collider);
  impl_->dirty = true;
}

void PhysicsWorld::Remove(Collider* collider) { impl_->Forget(collider); }

void PhysicsWorld::Add(Rigidbody* body) {
  Join(impl_->bodies, body);
  impl_->dirty = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
  std::erase(impl_->bodies, body);
  Impl& w = *impl_;
  // The record goes at once, as it points at the component. Its colliders find another body, or
  // become static, at the next Resolve.
  std::erase_if(w.records, [&](const std::unique_ptr<Impl::Body>& b) {
    if (b->rb != body) return false;
    if (b->inWorld) w.world.removeRigidBody(b->body.get());
    return true;
  });
  w.dirty = true;
}

// Gives the speed Bullet holds now: a velocity still pending on the component shows only after the
// next step, and a body not yet resolved reads as zero.
glm::vec3 PhysicsWorld::VelocityOf(const Rigidbody& body) const {
  const Impl::Body* b = impl_->RecordOf(&body);
  return b && b->body ? Glm(b->body->getLinearVelocity()) : glm::vec3(0);
}

glm::vec3 PhysicsWorld::AngularVelocityOf(const Rigidbody& body) const {
  const Impl::Body* b = impl_->RecordOf(&body);
  return b && b->body ? Glm(b->body->getAngularVelocity()) : glm::vec3(0);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  const Impl::Body* b = impl_->RecordOf(&body);
  // A kinematic body never counts as sleeping, nor does one that has no record yet.
  return b && b->body && !b->kinematic && !b->body->isActive();
}

// Counts records as of the last Resolve or removal, including bodies that have no colliders.
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->records.size()); }

} // namespace eng
