#pragma once

// The process-wide state that every screen, level and overlay shares. Plain variables: the
// whole game runs on the engine's main thread, and the host callbacks hand their work over to it.

#include "engine/Math.h"
#include "engine/Value.h"

// Screen metrics and layout flags, set by the launch step.
extern engine::Size My_ScreenSize;
extern float GlobalSizeX;
extern float GlobalSizeY;
extern bool isIphone5;
extern bool isIphone;
extern int I5_Width;

// Language index into every string array of the multi-language table, and the table itself.
extern int LanguageID;
extern engine::ValueMap* towerPositions;

// Sound switches (1 on, 0 off); not stored.
extern int music;
extern int effects;

// Level bookkeeping.
extern int which_level;
extern int level_three_check;
extern bool Phase1_Done;
extern bool Phase2_Main_Done;
extern bool Phase5_Done;
extern int level_complted_3;
extern int level_complted_4;
extern int level_complted_6;
extern bool Is_Phase2_SubView;
inline constexpr int kPhase2ToolSlots = 10;
extern bool Phase2_Tool_Complete[kPhase2ToolSlots];
extern bool isMainScreen;

// Banner scale in per cent, from the host.
extern float ScalePixels;
extern bool isMultiLanguagePopupOpen;

// Colouring canvas switches.
extern bool Eraser_On;
extern int brushSize;
extern int Selected_Section;
extern bool isMultiColorOn;
extern bool isPaintImage;
extern bool photo_fream_true;
extern bool Clear_Texture;
extern bool det_btn_ff;
extern bool isMoveStencil;

// Everything is authored on a 1024 x 768 canvas and placed through this scale, computed from
// the current My_ScreenSize wherever it is needed.
inline constexpr engine::Size kDesignSize{1024, 768};

struct DesignScale {
    float sx = 1;
    float sy = 1;
    float mean() const { return (sx + sy) / 2; }
    engine::Vec2 point(float x, float y) const { return {x * sx, y * sy}; }
    engine::Vec2 point(engine::Vec2 p) const { return point(p.x, p.y); }
};

DesignScale designScale();
