#pragma once

#include "engine/Math.h"

// The shared process globals the canvas reads and writes; the kit's unit defines them.
extern engine::Size My_ScreenSize;
extern bool isIphone;

// Mode switches, read only.
extern bool Eraser_On;
extern int brushSize;
extern int Selected_Section;
extern bool isMultiColorOn;
extern bool isPaintImage;
extern bool photo_fream_true;

// Written, read by nothing.
extern bool Clear_Texture;
extern bool det_btn_ff;
extern bool isMoveStencil;
