/*
 * Builds sprites, labels, buttons and particles under a parent node, and runs the stock sounds and
 * animations on them. The sprite overloads meet in placeSprite, the labels in placeLabel and the
 * pulses in pulseTo, so position, scale and tags are set in one place each. Sizes come from
 * designScale(), which reads My_ScreenSize, so the launch step has to set that first. Builders
 * return null when the parent is missing or the object cannot be made, and effects ignore a null
 * node. The loading screen is found again by its tags when it is removed.
 */
#include "kit/Helpers.h"

#include <array>
#include <string>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "kit/Globals.h"

using namespace engine;

namespace {

// Under a layer a sprite takes the design scale; under any other parent it keeps scale 1.
void scaleUnderLayer(Node* parent, Node* child) {
    if (!parent->isLayer()) return;
    const DesignScale scale = designScale();
    child->setScaleX(scale.sx);
    child->setScaleY(scale.sy);
}

// Positions and scales but does not attach: the callers add the child themselves, with or without
// a z-order. The null check must come first, since scaleUnderLayer dereferences the parent.
Sprite* placeSprite(Node* parent, Sprite* sprite, float x, float y) {
    if (!parent || !sprite) return nullptr;
    sprite->setPosition(x, y);
    scaleUnderLayer(parent, sprite);
    return sprite;
}

Sprite* addSprite(Node* parent, const std::string& file, float x, float y) {
    // Testing the parent before create avoids loading a picture that would have nowhere to go.
    Sprite* sprite = placeSprite(parent, parent ? Sprite::create(file) : nullptr, x, y);
    if (sprite) parent->addChild(sprite);
    return sprite;
}

Sprite* addSprite(Node* parent, const std::string& file, float x, float y, int z) {
    Sprite* sprite = placeSprite(parent, parent ? Sprite::create(file) : nullptr, x, y);
    if (sprite) parent->addChild(sprite, z);
    return sprite;
}

// Unlike sprites, labels take the design scale under any kind of parent. They are attached at
// z-order 1, above siblings left at 0.
Label* placeLabel(Node* parent, Label* label, float x, float y, const Color3B& colour, int tag) {
    if (!parent || !label) return nullptr;
    const DesignScale scale = designScale();
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScaleX(scale.sx);
    label->setScaleY(scale.sy);
    label->setTextColor({colour.r, colour.g, colour.b, 255});
    label->setTag(tag);
    parent->addChild(label, 1);
    return label;
}

// A pulse between the node's scale and that scale plus 0.1, tagged so it is not started twice.
Action* pulseTo(Node* node, float grownX, float grownY, float restX, float restY, float step, bool forever) {
    // The second half returns to an absolute resting scale, so repeated cycles do not drift. One
    // full cycle lasts twice the step.
    auto* pulse = Sequence::create(ScaleTo::create(step, grownX, grownY), ScaleTo::create(step, restX, restY));
    Action* action = forever ? static_cast<Action*>(RepeatForever::create(pulse)) : static_cast<Action*>(pulse);
    // The tag sits on the outer action, the one handed to the node, because that is where
    // getActionByTag looks.
    action->setTag(kScaleInOutActionTag);
    return node->runAction(action);
}

// Pairs an index of the language-code table with the title picture for that language.
struct LoadingTitle {
    int language;
    const char* picture;
};

// A language without an entry here gets a loading screen with no title. The indices must follow
// the order of the language-code table: 54 is "zh", 2 is "ar".
constexpr std::array<LoadingTitle, 11> kLoadingTitles = {{
    {54, "Title_Chinese(Simplified).png"},
    {13, "Title_Engilsi.png"},
    {19, "Title_French.png"},
    {10, "Title_German.png"},
    {15, "Title_Spanish.png"},
    {34, "Title_Dutch.png"},
    {41, "Title_Russian.png"},
    {29, "Title_Korean.png"},
    {26, "Title_Japanese.png"},
    {2, "Title_Arabic.png"},
    {21, "Title_Hindi.png"},
}};

// High enough to cover ordinary children, while still leaving room in an int for the + 1 that puts
// the spinner and title above the backdrop.
constexpr int kLoadingZOrder = 455564566;
constexpr std::array<const char*, 4> kSparkleSounds = {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3",
                                                       "Sparkle 5.mp3"};

} // namespace

bool loadPicture(const std::string& file) {
    return TextureCache::getInstance()->addImage(file) != nullptr;
}

unsigned playSoundOnce(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void TapSound() {
    playSoundOnce("Other button.mp3");
}

void TapButtonSound() {
    playSoundOnce("Tap Button.mp3");
}

void PopupOpenSound() {
    playSoundOnce("window pop up open.mp3");
}

void PopupCloseSound() {
    playSoundOnce("window pop up close.mp3");
}

void PutSound() {
    playSoundOnce("put sound.mp3");
}

void ToolEntrySound() {
    playSoundOnce("tool entry.mp3");
}

void PlaySparkle() {
    // The mask keeps the two lowest bits, giving 0 to 3, which fits the four sounds exactly.
    // Changing the size of the array means changing this expression too.
    playSoundOnce(kSparkleSounds[random32() & 3]);
}

void JellyEffect(Node* node, bool endless) {
    if (!node) return;
    // The wobble is built around the scale the node has now. From 1 and 1 it goes to 1.1 x 0.9,
    // then 0.9 x 1.1, and back to 1 x 1 in 0.6 seconds. Called in mid-wobble, it would take the
    // distorted scale as the one to return to.
    const float x = node->getScaleX();
    const float y = node->getScaleY();
    auto* wobble = Sequence::create(ScaleTo::create(0.2f, x + 0.1f, y - 0.1f), ScaleTo::create(0.2f, x - 0.1f, y + 0.1f),
                                    ScaleTo::create(0.2f, x, y));
    node->runAction(Repeat::create(wobble, endless ? 0 : 1));
}

void TapEffect(Node* node) {
    if (!node) return;
    // The bounce ends at the mean design scale, whatever scale the node had before, so a node with
    // its own scale loses it here.
    const float a = designScale().mean();
    node->runAction(EaseBackOut::create(Sequence::create(ScaleTo::create(0.2f, 1.1f * a), ScaleTo::create(0.2f, a))));
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y, int z) {
    return addSprite(parent, file, x, y, z);
}

Sprite* createSprite(Node* parent, const std::string& file, const Rect& rect, float x, float y) {
    Sprite* sprite = placeSprite(parent, parent ? Sprite::create(file, rect) : nullptr, x, y);
    if (sprite) parent->addChild(sprite);
    return sprite;
}

Sprite* createSprite(Node* parent, Texture2D* texture, float x, float y, int z) {
    Sprite* sprite = placeSprite(parent, (parent && texture) ? Sprite::createWithTexture(texture) : nullptr, x, y);
    if (!sprite) return nullptr;
    parent->addChild(sprite);
    // The z-order is set after attaching, which gives the same final order as passing it to
    // addChild.
    sprite->setLocalZOrder(z);
    return sprite;
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y) {
    return addSprite(parent, file, x, y);
}

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& pos) {
    return addSprite(parent, file, pos.x, pos.y);
}

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& pos, int z) {
    return addSprite(parent, file, pos.x, pos.y, z);
}

void ScaleInOutEffect(Node* node, float delay) {
    // A waiting or running pulse carries this tag, so a repeated call changes nothing.
    if (!node || node->getActionByTag(kScaleInOutActionTag)) return;
    // The scale is taken now, not when the delay ends; a change made during the delay is undone by
    // the first pulse.
    const float x = node->getScaleX();
    const float y = node->getScaleY();
    // The endless pulse starts once the delay is over; the delay carries the tag meanwhile.
    auto* start = CallFuncN::create([x, y](Node* target) { pulseTo(target, x + 0.1f, y + 0.1f, x, y, 0.5f, true); });
    auto* action = Sequence::create(DelayTime::create(delay), start);
    action->setTag(kScaleInOutActionTag);
    node->runAction(action);
}

void ScaleInOutEffect(Node* node) {
    if (!node) return;
    // The rest scale is the mean design scale, not the node's own as in the delayed form. With a
    // mean of 1 the node swings between 1.1 and 1, one second per cycle.
    const float a = designScale().mean();
    pulseTo(node, 1.1f * a, 1.1f * a, a, a, 0.5f, true);
}

void ScaleInOutEffectOnce(Node* node) {
    if (!node) return;
    const float a = designScale().mean();
    // Grows and shrinks a single time, 0.4 seconds in all.
    pulseTo(node, 1.1f * a, 1.1f * a, a, a, 0.2f, false);
}

// The position is used as given and no design scale is applied, so callers scale the point
// themselves. A system asked for as stopped is halted only after it has been attached.
ParticleSystemQuad* AddParticle(Node* parent, const std::string& file, const Vec2& pos, bool stopped,
                                bool autoRemove, int z) {
    if (!parent) return nullptr;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(file);
    if (!particles) return nullptr;
    particles->setPosition(pos);
    particles->setAutoRemoveOnFinish(autoRemove);
    parent->addChild(particles, z);
    if (stopped) particles->stopSystem();
    return particles;
}

Sprite* createBackground(Node* parent, const char* file, const char* wideFile) {
    if (!parent) return nullptr;
    // The wide picture needs both a file name and the flag; otherwise the normal one is used.
    const bool wide = wideFile && isIphone5;
    const char* picture = wide ? wideFile : file;
    if (!picture) return nullptr;
    Sprite* background = Sprite::create(picture);
    if (!background) return nullptr;
    background->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    // Only the normal picture is stretched by the design scale; the wide one is shown at its own
    // size.
    if (!wide) {
        const DesignScale scale = designScale();
        background->setScaleX(scale.sx);
        background->setScaleY(scale.sy);
    }
    parent->addChild(background);
    return background;
}

MenuItemImage* createButton(Node* parent, const std::string& normal, const std::string& selected,
                            MenuItem::Callback callback, float x, float y) {
    if (!parent || !loadPicture(normal) || !loadPicture(selected)) return nullptr;
    MenuItemImage* button = MenuItemImage::create(normal, selected, std::move(callback));
    if (!button) return nullptr;
    const DesignScale scale = designScale();
    button->setScaleX(scale.sx);
    button->setScaleY(scale.sy);
    // The position goes on the menu, so the position of the returned button is relative to (x, y).
    // The menu is the parent's child; removing the button alone leaves the menu behind.
    Menu* menu = Menu::create(button);
    menu->setPosition(x, y);
    parent->addChild(menu, 0);
    return button;
}

Label* createLabel(Node* parent, const std::string& text, const std::string& font, float x, float y, float size,
                   const Color3B& colour, int tag) {
    return placeLabel(parent, parent ? Label::createWithTTF(text, font, size) : nullptr, x, y, colour, tag);
}

Label* createLabelSystem(Node* parent, const std::string& text, const std::string& font, float x, float y, float size,
                         const Color3B& colour, int tag) {
    return placeLabel(parent, parent ? Label::createWithSystemFont(text, font, size) : nullptr, x, y, colour, tag);
}

void IncrementItem(const char* key) {
    if (!key) return;
    UserDefault* store = UserDefault::getInstance();
    // Flushed after each change, so the new count is written out at once.
    store->setIntegerForKey(key, store->getIntegerForKey(key) + 1);
    store->flush();
}

void DecrementItem(const char* key) {
    if (!key) return;
    UserDefault* store = UserDefault::getInstance();
    // There is no lower limit: a stored 0 becomes -1.
    store->setIntegerForKey(key, store->getIntegerForKey(key) - 1);
    store->flush();
}

int GetValueForKey(const char* key) {
    // A null key reads as 0, which callers cannot tell from a stored 0.
    return key ? UserDefault::getInstance()->getIntegerForKey(key) : 0;
}

void AddLoadingScreen(Node* parent) {
    if (!parent) return;
    const DesignScale scale = designScale();
    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    // Passing no wide picture keeps the design scale on the backdrop, whatever isIphone5 says.
    if (Sprite* backdrop = createBackground(parent, "Loading_Bgipad.png", nullptr)) {
        // createBackground attaches without a z-order, so the backdrop is raised here, over what
        // the parent already shows.
        backdrop->setLocalZOrder(kLoadingZOrder);
        backdrop->setTag(kLoadingBackdropTag);
        // Only the width is enlarged, by 30 per cent; the height keeps its design scale.
        backdrop->setScaleX(1.3f * scale.sx);
    }
    if (Sprite* spinner = Sprite::create("Loading_Loading.png")) {
        spinner->setPosition(centre);
        spinner->setScale(scale.mean());
        // Turns in jumps of 20 degrees every 0.1 seconds: 18 jumps, or 1.8 seconds, make a full
        // turn.
        spinner->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), RotateBy::create(0, 20))));
        parent->addChild(spinner, kLoadingZOrder + 1, kLoadingSpinnerTag);
    }
    for (const LoadingTitle& title : kLoadingTitles) {
        if (title.language != LanguageID) continue;
        if (Sprite* picture = Sprite::create(title.picture)) {
            // 200 design units above the centre; on a 1024 x 768 screen that is y = 384 + 200 =
            // 584.
            picture->setPosition(centre + Vec2(0, 200 * scale.sy));
            picture->setScale(scale.mean());
            parent->addChild(picture, kLoadingZOrder + 1, kLoadingTitleTag);
        }
    }
}

void RemoveLoadingScreen(Node* parent) {
    if (!parent) return;
    // Takes away at most one child for each tag and skips those that were never added, such as the
    // title of an unlisted language.
    for (int tag : {kLoadingBackdropTag, kLoadingSpinnerTag, kLoadingTitleTag}) {
        if (Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
    }
}

void MoveToPositionEffect(Node* node, const Vec2& pos, float delay) {
    if (!node) return;
    // The ease overshoots the target a little before settling on it, one second after the delay
    // ends.
    node->runAction(Sequence::create(DelayTime::create(delay), EaseBackOut::create(MoveTo::create(1.0f, pos))));
}

void ToolBackToPositionEffect(Node* tool, Node* other, const Vec2& pos, float delay) {
    if (!tool) return;
    // After the glide the tool is parked far outside the screen rather than removed, so it stays
    // in the tree for another use. Only then does the other node appear, which avoids showing both
    // at once.
    auto* back = Sequence::create(DelayTime::create(delay), EaseSineOut::create(MoveTo::create(1.0f, pos)),
                                  Place::create({200000, 200000}), CallFunc::create([other] {
                                      // The pointer is used one second after the delay ends, so
                                      // the other node must still exist then; null means there is
                                      // nothing to show.
                                      if (other) other->setVisible(true);
                                  }));
    tool->runAction(back);
}

bool isObjectIntersect(const Vec2& point, Node* node, Node* space) {
    if (!node || !space) return false;
    // The point is expected in the coordinates of space, and a child's bounding box is already in
    // its parent's coordinates.
    if (space == node->getParent()) return node->getBoundingBox().containsPoint(point);
    Node* parent = node->getParent();
    // A node's position is relative to its parent, so the parent does the conversion; without one
    // the position is taken as a world point.
    const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const Vec2 centre = space->convertToNodeSpace(world);
    const Size size = node->getContentSize();
    // The box is centred on the node's position and uses the unscaled content size, whatever the
    // anchor. A 100 x 50 node at (300, 200) covers x 250 to 350 and y 175 to 225.
    const Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return box.containsPoint(point);
}

std::string getFormatedString(const std::string& format, int n) {
    std::string text = format;
    const size_t at = text.find("%d");
    // Plain text replacement, so other per cent signs stay as they are: "%d of %d" with 3 gives "3
    // of %d", and a format without "%d" comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}
