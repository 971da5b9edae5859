#pragma once

// Interface orientation codes, numbered as the platform numbers them; the shell
// passes them to the core unchanged. 5 and 6 come only from device reports.
enum UI_ORIENTATION {
    UI_ORIENTATION_UNKNOWN = 0,
    UI_ORIENTATION_PORTRAIT = 1,
    UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    UI_ORIENTATION_LANDSCAPE_LEFT = 3,
    UI_ORIENTATION_LANDSCAPE_RIGHT = 4,
    UI_ORIENTATION_FACE_UP = 5,
    UI_ORIENTATION_FACE_DOWN = 6,
};
