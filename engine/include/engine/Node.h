#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;
class Node;

// A timer callback bound to a node's member function; the member pointer is its key, so a
// timer scheduled by name can be unscheduled by the same name.
using SEL_SCHEDULE = void (Node::*)(float);

inline constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
inline constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Geometry. Positions are in the parent's content space, origin at its bottom-left.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Per node; a parent's opacity does not reach its children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Mirroring for the flip actions; only nodes that can mirror their picture override these.
    virtual void setFlippedX(bool) {}
    virtual void setFlippedY(bool) {}
    virtual bool isFlippedX() const { return false; }
    virtual bool isFlippedY() const { return false; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // A name for tools that look nodes up (the desktop host's scripts); the game never reads it.
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Run-time kind checks the game needs (createSprite scales only under layers).
    virtual bool isLayer() const { return false; }
    virtual bool isScene() const { return false; }

    // Tree. Children are kept by z-order, then by order of adding.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    // Life cycle, driven by the director and by adding to a running parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions, timers and listeners, and those of its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Transforms. Touches are converted with the inverse of the whole chain.
    virtual AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle through the node's own transform, in the parent's space,
    // children excluded. Zero scale gives an empty box.
    virtual Rect getBoundingBox() const;

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Top-level actions still running, repeat-forever included ("busy" means > 0).
    size_t getNumberOfRunningActions() const;

    // Timers. interval 0 means every frame; repeat counts the firings after the first. The first
    // firing comes one interval after the request, or `delay` seconds after it when a delay is
    // given (0: at the next tick).
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  std::optional<float> delay = std::nullopt) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleSelector(static_cast<SEL_SCHEDULE>(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isSelectorScheduled(static_cast<SEL_SCHEDULE>(selector));
    }
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, std::optional<float> delay = std::nullopt);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every tick after the actions, in the order nodes asked for it.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // The node's own timers and update only; children keep theirs.
    void unscheduleAllCallbacks();

    // Suspend and restart the node's own timers, actions and listeners.
    virtual void pause();
    virtual void resume();

    // Drawing: children with negative z, the node, then the others. A hidden node hides its subtree.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, std::optional<float> delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isSelectorScheduled(SEL_SCHEDULE selector) const;

protected:
    Node();
    void setParent(Node* parent) { parent_ = parent; }
    // Layers and scenes scale about their centre while their position names their bottom-left.
    virtual bool scalesAboutCentre() const { return false; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_ = colors::kWhite;
    bool visible_ = true;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    void* userData_ = nullptr;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;   // retained; always in draw order (z, then order of adding)

private:
    friend class EventDispatcher;
    void insertChild(Node* child);
    Vec2 anchorInPoints() const;
    // Where the node came in the last touch dispatch's walk of the running scene.
    uint64_t eventStamp_ = 0;
    uint64_t eventOrder_ = 0;
};

} // namespace engine
