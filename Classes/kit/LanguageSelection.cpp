/*
 * Builds a pop-up in init and waits for one press. Close and language buttons share one handler,
 * which tells them apart by tag. A language press stores the choice in LanguageID and in the saved
 * settings and passes it to demoClass. Either kind of press disables the menu and schedules the
 * removal of the layer, which also brings back the promotion buttons that init hid.
 */
#include "kit/LanguageSelection.h"

#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"
#include "kit/demoClass.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "LanguageSelection";
constexpr const char* kButtonSound = "otherbutton.mp3";
constexpr float kCloseDelay = 0.3f;

struct LanguageButton {
    // In design units; init converts it to screen units with the design scale.
    Vec2 designPoint;
    int languageId;
};

// By tag: where the button sits and which language index it picks.
constexpr std::array<LanguageButton, LanguageSelection::kLanguageCount> kLanguageButtons = {{
    {{269, 594}, 54},   // zh
    {{440, 594}, 19},   // fr
    {{605, 594}, 10},   // de
    {{765, 594}, 15},   // es
    {{269, 393}, 41},   // ru
    {{440, 393}, 29},   // ko
    {{605, 393}, 26},   // ja
    {{765, 393}, 34},   // nl
    {{269, 201}, 2},    // ar
    {{440, 201}, 21},   // hi
    {{605, 201}, 13},   // en
}};

constexpr Vec2 kClosePoint{880, 691};

} // namespace

LanguageSelection* LanguageSelection::create() {
    return createAutoreleased<LanguageSelection>();
}

Scene* LanguageSelection::createScene() {
    return sceneWith<LanguageSelection>();
}

// buttonMenu must exist before this is called. A picture that cannot be loaded gives null and
// leaves only that button out. The callback captures this layer, which holds the menu as a child.
MenuItemImage* LanguageSelection::makeButton(const char* file, int tag, float scale, Vec2 pos) {
    if (!loadPicture(file)) return nullptr;
    MenuItemImage* item = MenuItemImage::create(file, file, [this](Ref* sender) { Button_TouchMethod(sender); });
    if (!item) return nullptr;
    item->setScale(scale);
    item->setTag(tag);
    item->setPosition(pos);
    buttonMenu->addChild(item);
    return item;
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    demoClass::LuneskPromotion_ShowHomeScreenPopup(false);
    demoClass::LuneskPromotion_HideMoreButton();

    winSize = Director::getInstance()->getWinSize();
    // In portrait or square windows the layer stays empty and buttonMenu stays null, which is why
    // later code checks it.
    if (winSize.width <= winSize.height) return true;

    const DesignScale scale = designScale();
    const float a = scale.mean();
    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2);

    Menu* backdropMenu = Menu::create();
    backdropMenu->setPosition(0, 0);
    addChild(backdropMenu, 0);
    constexpr const char* kBackdrop = "Complete_PopupBg.png";
    // The backdrop gets no callback, so a press on it does not reach Button_TouchMethod.
    backdropItem = loadPicture(kBackdrop) ? MenuItemImage::create(kBackdrop, kBackdrop, kBackdrop) : nullptr;
    if (backdropItem) {
        backdropItem->setScaleX(1.2f * scale.sx);
        backdropItem->setScaleY(scale.sy);
        backdropItem->setTag(kBackdropTag);
        backdropItem->setEnabled(true);
        backdropItem->setPosition(centre);
        backdropMenu->addChild(backdropItem);
        // Replaces the 1.2 factor set above with a wider one.
        if (isIphone5) backdropItem->setScaleX(1.3f * scale.sx);
    }

    if (Sprite* box = Sprite::create("PopUp_Box.png")) {
        box->setPosition(centre);
        box->setRotation(90);
        box->setScale(1);
        addChild(box, 0);
    }

    buttonMenu = Menu::create();
    buttonMenu->setPosition(0, 0);
    addChild(buttonMenu, 0);

    closeItem = makeButton("PopUp_Close.png", kCloseTag, a, scale.point(kClosePoint.x, kClosePoint.y));
    // The tag links picture, table row and item slot: tag 3 loads Language_3.png, sits at design
    // point 765, 594 and picks language 15.
    for (int tag = 0; tag < kLanguageCount; ++tag) {
        const std::string picture = "Language_" + std::to_string(tag) + ".png";
        const Vec2 point = kLanguageButtons[tag].designPoint;
        languageItems[tag] = makeButton(picture.c_str(), tag, 0.6f * a, scale.point(point.x, point.y));
    }
    return true;
}

// Null for a tag outside 0 to 10, and for a button that was not built.
MenuItemImage* LanguageSelection::getLanguageItem(int tag) const {
    return (tag >= 0 && tag < kLanguageCount) ? languageItems[tag] : nullptr;
}

void LanguageSelection::onKeyReleased(KeyCode, Event*) {
    // The screen below handles the back key.
}

bool LanguageSelection::onTouchesBegan(Touch* touch, Event*) {
    touchLocation = touch ? touch->getLocation() : Vec2();
    return true;
}

void LanguageSelection::onTouchesEnded(Touch* touch, Event*) {
    touchLocation = touch ? touch->getLocation() : Vec2();
}

void LanguageSelection::onTouchesMoved(Touch* touch, Event*) {
    touchLocation = touch ? touch->getLocation() : Vec2();
}

// Shrink by 0.1 and grow back past the tap's scale, both targets taken at the tap.
void LanguageSelection::pulse(Node* button) {
    // Read once, before the action starts: from 0.6 the button goes to 0.5 and then to 0.7.
    const double scale = button->getScale();
    button->runAction(Sequence::create(ScaleTo::create(0.2f, static_cast<float>(scale - 0.1)),
                                       ScaleTo::create(0.2f, static_cast<float>(scale + 0.1))));
}

void LanguageSelection::Button_TouchMethod(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // This check also guards the table lookup below, which uses the tag as an index.
    if (tag != kCloseTag && (tag < 0 || tag >= kLanguageCount)) {
        log(LogPriority::Warn, kLogTag, "press from an unknown button (tag %d) ignored", tag);
        return;
    }
    playSoundOnce(kButtonSound);
    pulse(button);
    if (tag == kCloseTag) {
        // Disabling the menu keeps a second press from being handled during the close delay.
        if (buttonMenu) buttonMenu->setEnabled(false);
        scheduleOnce(&LanguageSelection::removeFromParentTHIS, kCloseDelay);
        return;
    }

    // The saved index is not the tag: tag 10 stores 13.
    LanguageID = kLanguageButtons[tag].languageId;
    UserDefault* store = UserDefault::getInstance();
    // LuneskMultiLanguageString reads both keys. Without this flag it would ignore the saved index
    // and keep the one from the app shell.
    store->setBoolForKey("IsLocalAppLanguage", true);
    store->flush();
    store->setIntegerForKey("MyMultiLanguageID", LanguageID);
    store->flush();
    if (buttonMenu) buttonMenu->setEnabled(false);
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce(&LanguageSelection::navigate, kCloseDelay);
}

// Undoes the hiding done in init; the home-screen pop-up returns only on the main screen. Removal
// comes last because it may destroy this layer, so no member may be used after it.
void LanguageSelection::removeFromParentTHIS(float) {
    demoClass::LuneskPromotion_ShowMoreButton();
    if (isMainScreen) demoClass::LuneskPromotion_ShowHomeScreenPopup(true);
    removeFromParent();
}

// After a pick the picker closes as its close button does; the game stays on its screen.
void LanguageSelection::navigate(float dt) {
    removeFromParentTHIS(dt);
}
