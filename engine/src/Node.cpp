/*
 * Keeps the tree of nodes that is drawn, and carries life-cycle steps, transforms and drawing
 * through it. A parent owns one reference to each child, while the child points back without
 * owning. The running flag links the tree to the director's scheduler, action manager and event
 * dispatcher: work given to a node that is not running starts paused, entering resumes it and
 * exiting pauses it. Cleanup is the separate step that throws that work away.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";
// One counter serves the nodes of all parents, so a later add or reorder gets a higher number.
uint64_t nextOrderOfArrival = 1;

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// Life-cycle steps may add or remove children; walk a retained copy and skip whoever left.
template <class F>
void forEachChild(Node* parent, F&& f) {
    std::vector<RefPtr<Node>> snapshot(parent->getChildren().begin(), parent->getChildren().end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->getParent() == parent) f(child.get());
    }
}

} // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (!node) return nullptr;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The pool will release the node when it is next cleared, so the caller must add it to a
    // parent or retain it before then.
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : children_) {
        // A child that outlives this node through another reference must not keep a pointer to a
        // dead parent. Children get no exit or cleanup steps here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    actionManager().removeAllActionsFromTarget(this);
    // Timers know their target by bare address, so they must go before the memory does.
    scheduler().unscheduleAllForTarget(this);
    dispatcher().removeEventListenersForTarget(this);
}

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(const Color3B& color) { color_ = color; }
void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (!parent_) return;
    // A reordered child goes after the others of its new z, as if added last.
    auto& siblings = parent_->children_;
    // The find must succeed: a node with a parent is in that parent's list. The erase comes before
    // insertChild because its binary search needs the rest of the list sorted, and the node must
    // not appear twice.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    orderOfArrival_ = nextOrderOfArrival++;
    parent_->insertChild(this);
}

// ---- Tree ----

void Node::insertChild(Node* child) {
    // Keeps children_ sorted by z, with equal values in order of insertion, which visit relies on.
    // Adding z 0 to children with z 0, 0, 5 puts it at index 2, after both zeros.
    const auto at = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                                     [](int z, const Node* other) { return z < other->localZOrder_; });
    children_.insert(at, child);
}

void Node::addChild(Node* child) {
    // The shorter overloads check for null themselves because they read the child's stored z or
    // tag before passing it on.
    if (!child) {
        log(LogPriority::Warn, kTag, "addChild: null child");
        return;
    }
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log(LogPriority::Warn, kTag, "addChild: null child");
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log(LogPriority::Warn, kTag, "addChild: null child");
        return;
    }
    // A node has at most one parent. To move it, remove it from the old one first, with cleanup
    // false if its actions and timers should survive.
    if (child == this || child->parent_) {
        log(LogPriority::Warn, kTag, "addChild: the child already has a parent");
        return;
    }
    // This is the tree's own reference, given back by removeChild or the parent's destructor.
    child->retain();
    child->parent_ = this;
    child->tag_ = tag;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    insertChild(child);
    // A running parent will not enter again for a newcomer, so the child catches up on both steps
    // here; otherwise it gets them when the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only. With duplicate tags the first in the sorted list wins, which
    // is the lowest z.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // A scene returns itself; a detached subtree whose root is an ordinary node has no scene.
    return root->isScene() ? static_cast<Scene*>(const_cast<Node*>(root)) : nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        log(LogPriority::Warn, kTag, "removeChild: null child");
        return;
    }
    const auto at = std::find(children_.begin(), children_.end(), child);
    if (at == children_.end()) {
        log(LogPriority::Warn, kTag, "removeChild: not a child of this node");
        return;
    }
    // Keep it alive through its own exit steps, which may touch the tree.
    RefPtr<Node> keep(child);
    // The exit steps and cleanup run while the child is still attached, so they can reach its
    // parent and scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child leaves with its timers and actions only paused, and they resume if
    // it enters again.
    if (cleanup) child->cleanup();
    // Those steps may have changed children_, which invalidates the first iterator, so the child
    // is looked up again.
    const auto now = std::find(children_.begin(), children_.end(), child);
    if (now == children_.end()) return;   // an exit step already took it out
    children_.erase(now);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log(LogPriority::Warn, kTag, "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children added by an exit step are not in the snapshot and stay.
    forEachChild(this, [&](Node* child) { removeChild(child, cleanup); });
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!parent_) return;
    // The parent may hold the last reference, so this node can be destroyed by the time the call
    // returns.
    parent_->removeChild(this, cleanup);
}

// ---- Life cycle ----

void Node::onEnter() {
    // Set before the walk, so a child added during it enters at once through addChild. The
    // snapshot does not contain that child, so it does not enter twice.
    running_ = true;
    forEachChild(this, [](Node* child) { child->onEnter(); });
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(this, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(this, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Timers and actions are kept, so a node that enters again carries on where it stopped.
    pause();
    // Cleared before the children exit, so a child added during the walk does not enter a node
    // that is leaving.
    running_ = false;
    forEachChild(this, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // Unlike onExit, this discards the work of the whole subtree. The parent and child links stay,
    // but a node used again must schedule its work anew.
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher().removeEventListenersForTarget(this);
    forEachChild(this, [](Node* child) { child->cleanup(); });
}

void Node::pause() {
    // Affects this node alone; it is onEnter and onExit that reach the children.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    dispatcher().resumeEventListenersForTarget(this);
}

// ---- Transforms ----

Vec2 Node::anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

AffineTransform Node::getNodeToParentTransform() const {
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a
    // and d are about 0, b is -1 and c is 1, so (1, 0) goes to (0, -1): right turns to down.
    const float radians = degreesToRadians(rotation_);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    AffineTransform t;
    // Clockwise rotation in a y-up space, after the scale.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // The translation is chosen so that the pivot lands on origin. With size 100 by 50, a centred
    // anchor and position (200, 100), the pivot is (50, 25) and, unscaled and unrotated, the
    // translation is (150, 75). If scalesAboutCentre() holds, origin is (250, 125) and the
    // translation is (200, 100).
    const Vec2 pivot = anchorInPoints();
    // A layer's position names its bottom-left corner while it turns and scales about its anchor.
    const Vec2 origin = scalesAboutCentre() ? position_ + pivot : position_;
    t.tx = origin.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = origin.y - (t.b * pivot.x + t.d * pivot.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied after what lies below it. Nothing is cached, so the
    // cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the bottom-left corner: with size 100 by 50 and a
    // centred anchor, (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - anchorInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) {
        log(LogPriority::Warn, kTag, "convertTouchToNodeSpace: null touch");
        return {};
    }
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // A zero scale flattens the rectangle to an empty one, which contains no point.
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), getNodeToParentTransform());
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log(LogPriority::Warn, kTag, "runAction: null action");
        return nullptr;
    }
    // On a node that is not running the action waits, paused, until onEnter resumes it.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (!action) {
        log(LogPriority::Warn, kTag, "stopAction: null action");
        return;
    }
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// ---- Timers ----

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, std::optional<float> delay) {
    if (!selector) {
        log(LogPriority::Warn, kTag, "schedule: null callback");
        return;
    }
    scheduler().schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) { scheduler().unschedule(selector, this); }

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const { return scheduler().isScheduled(selector, this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    std::optional<float> delay) {
    if (!callback) {
        log(LogPriority::Warn, kTag, "schedule: empty callback for key \"%s\"", key.c_str());
        return;
    }
    // The last argument names this node as owner, which the scheduler keeps alive while the
    // callback runs.
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_, this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat of 0 means one firing, after which the timer is removed and the key is free again.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// ---- Drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, not just this node.
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    size_t i = 0;
    // The list is sorted, so this stops at the first child with z 0 or more. Children with z -1, 0
    // and 2 are drawn as -1, then this node, then 0 and 2 on top.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace engine
