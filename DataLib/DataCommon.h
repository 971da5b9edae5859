#pragma once

// Small stateless helpers used all over the game: triangle-wave pulses,
// interpolation over a tick count, angle wrapping, rotation about a centre, a
// modulo that never goes negative, "/../" removal for folder paths and text
// with a drop shadow. Ticks are the game's fixed 100 Hz update steps; all
// float arithmetic is single precision.

#include <string>

namespace Tando {

// Triangle wave of period 2n: 0 at t = 0, 1 at t = n, 0 again at t = 2n.
// A half period of 0 or less gives 0.
float PulseVal(int t, int n);
// The same wave after a pause of p ticks (value 0) in every period of p + 2n.
float PulseVal(int t, int n, int p);
// From a at tick 0 to b at tick n, then b.
float InterpValF(int t, int n, float a, float b);
// From a to b over len1 ticks, then to c over len2 ticks, then c.
float InterpValF(int t, int len1, int len2, float a, float b, float c);
// w * p + (1 - w) * q.
float LinearCombineF(float w, float p, float q);
// Into [0, 360) for angles from 0 up; a negative angle gives 360 - (-x mod 360),
// so a negative multiple of 360 gives 360.
float GetCanonicalAngleDeg(float x);
// As GetCanonicalAngleDeg with one turn of 6.2831855 radians.
float GetCanonicalAngleRad(float x);
// Turns (x, y) in place about (cx, cy) by angle radians; in screen space (y
// downward) a positive angle turns counter-clockwise.
void RotateXY(float& x, float& y, float cx, float cy, float angle);
// The remainder of a by b, never negative for a positive b; 0 when b is 0.
int WrapMod(int a, int b);

template <typename T>
T MaxVal(T a, T b)
{
    return a < b ? b : a;
}

template <typename T>
T MinVal(T a, T b)
{
    return a > b ? b : a;
}

// Removes each "/../" step together with the folder before it. False (with
// the steps removed so far) when a step has no folder before it.
bool RemovePathDots(std::string& path);

// Draws the text at (x + offset, y + offset) in the colour made from the
// packed 0xAARRGGBB shadow value (alpha byte 0 is opaque), then at (x, y) in
// the context's colour, which is left as it was. The last argument is unused.
// A template over the graphics context: it needs GetColor (a colour by value),
// SetColor and DrawString(text, x, y).
template <typename G>
void DrawStringWithShadow(G* g, const std::wstring& text, int x, int y, int shadow, int offset, int /*unused*/)
{
    auto saved = g->GetColor();
    g->SetColor(decltype(saved)(shadow));
    g->DrawString(text, x + offset, y + offset);
    g->SetColor(saved);
    g->DrawString(text, x, y);
}

} // namespace Tando
