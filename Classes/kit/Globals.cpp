/*
 * Holds the shared variables with the values they have until the launch step or a screen writes
 * them, and derives the layout scale from the current screen size.
 */
#include "kit/Globals.h"

engine::Size My_ScreenSize;
float GlobalSizeX = 0;
float GlobalSizeY = 0;
bool isIphone5 = false;
bool isIphone = false;
int I5_Width = 0;

// Index 10 is "de" in the language-code table; the launch step replaces it with 13, "en".
int LanguageID = 10;
engine::ValueMap* towerPositions = nullptr;

int music = 1;
int effects = 1;

int which_level = 0;
int level_three_check = 2;
bool Phase1_Done = false;
bool Phase2_Main_Done = false;
bool Phase5_Done = false;
int level_complted_3 = 0;
int level_complted_4 = 0;
int level_complted_6 = 0;
bool Is_Phase2_SubView = false;
bool Phase2_Tool_Complete[kPhase2ToolSlots] = {};
bool isMainScreen = false;

float ScalePixels = 100.0f;
bool isMultiLanguagePopupOpen = false;

bool Eraser_On = false;
int brushSize = 0;
int Selected_Section = 0;
bool isMultiColorOn = false;
bool isPaintImage = false;
bool photo_fream_true = false;
bool Clear_Texture = false;
bool det_btn_ff = false;
bool isMoveStencil = false;

// A portrait size divides its long side by 1024 and its short side by 768; a square size
// divides both by 1024.
DesignScale designScale() {
    // Read afresh on each call, so a later change of My_ScreenSize takes effect at once. A 2048 x
    // 1536 screen gives 2 and 2.
    const float w = My_ScreenSize.width;
    const float h = My_ScreenSize.height;
    return {w < h ? w / kDesignSize.height : w / kDesignSize.width,
            w > h ? h / kDesignSize.height : h / kDesignSize.width};
}
