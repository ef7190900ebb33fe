#pragma once

// Small free helpers shared by every screen: animation lengths, the button sound, the wobble and
// bounce effects, slot visibility, design-scaled sprites and a few builders.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"

namespace engine {
class Layer;
class Label;
class Node;
class ParticleSystemQuad;
class SkeletonAnimation;
class SkeletonData;
class Sprite;
class Texture2D;
}

// The length in seconds of the first animation of that exact name; 0 when there is none.
float GetAnimationDuration(engine::SkeletonAnimation* skeleton, const char* name);
// Loads a picture into the texture cache; false, with one log line from the loader, when it
// cannot be loaded. Buttons are built only from pictures that load, so a missing one leaves
// the button out instead of leaving an empty, untappable item.
bool loadPicture(const std::string& file);
// Plays a sound effect once at pitch 1.0, pan 0 and gain 1.0; the effect id.
unsigned playSoundOnce(const std::string& file);
void TapSound();
// Squash and stretch: once when `endless` is false; with true the repeat count is 0 and the
// node's scale is left alone.
void JellyEffect(engine::Node* node, bool endless);
void HideSlot(engine::SkeletonAnimation* skeleton, const char* slotName);
void TapEffect(engine::Node* node);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z);
void PrintAllAnimation(engine::SkeletonAnimation* skeleton);

bool CompareRunningAnimation(engine::SkeletonAnimation* skeleton, const char* name);
void ShowSlot(engine::SkeletonAnimation* skeleton, const char* slotName);
void HideSlotSubStr(engine::SkeletonAnimation* skeleton, const char* part);
void ShowSlotSubStr(engine::SkeletonAnimation* skeleton, const char* part);
void PrintAllSlots(engine::SkeletonAnimation* skeleton);
void PrintAllBones(engine::SkeletonAnimation* skeleton);
void PrintAllBonesPosition(engine::SkeletonAnimation* skeleton);
std::string GetRandomTapAnimation(engine::SkeletonAnimation* skeleton);

void TapButtonSound();
void PopupOpenSound();
void PopupCloseSound();
void PutSound();
void ToolEntrySound();
void PlaySparkle();

inline constexpr int kScaleInOutActionTag = 5556;
void ScaleInOutEffect(engine::Node* node, float delay);
void ScaleInOutEffect(engine::Node* node);
void ScaleInOutEffectOnce(engine::Node* node);

engine::ParticleSystemQuad* AddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& pos,
                                        bool stopped, bool autoRemove, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Rect& rect, float x, float y);
engine::Sprite* createSprite(engine::Node* parent, engine::Texture2D* texture, float x, float y, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos, int z);
engine::Sprite* createBackground(engine::Node* parent, const char* file, const char* wideFile);
engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normal, const std::string& selected,
                                    engine::MenuItem::Callback callback, float x, float y);
engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& font, float x, float y,
                           float size, const engine::Color3B& colour, int tag);
engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& font, float x,
                                 float y, float size, const engine::Color3B& colour, int tag);
engine::SkeletonAnimation* createSkeletonAnimation(engine::Node* parent, const std::string& json,
                                                   const std::string& atlas, float scale, const engine::Vec2& pos,
                                                   int z);
// A second figure of skeleton data already loaded, set up and idling: slots in the setup pose,
// "Idle" looping on track 0.
engine::SkeletonAnimation* createSkeletonAnimationWithData(engine::Node* parent,
                                                           std::shared_ptr<const engine::SkeletonData> data,
                                                           float scale, const engine::Vec2& pos, int z);

void IncrementItem(const char* key);
void DecrementItem(const char* key);
int GetValueForKey(const char* key);

inline constexpr int kLoadingBackdropTag = 7777;
inline constexpr int kLoadingSpinnerTag = 7778;
inline constexpr int kLoadingTitleTag = 7779;
void AddLoadingScreen(engine::Node* parent);
void RemoveLoadingScreen(engine::Node* parent);

void MoveToPositionEffect(engine::Node* node, const engine::Vec2& pos, float delay);
void ToolBackToPositionEffect(engine::Node* tool, engine::Node* other, const engine::Vec2& pos, float delay);
bool isObjectIntersect(const engine::Vec2& point, engine::Node* node, engine::Node* space);
// The format with its first "%d" replaced by n.
std::string getFormatedString(const std::string& format, int n);
