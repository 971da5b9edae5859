#pragma once

// The localised text of an id, or its English default when the table has none
// (or no application runs, as in measuring); and text measuring that
// tolerates an unbound font.

#include <string>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

inline std::wstring ResultsText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// The text's width in the context's font; 0 without a font.
inline int ResultsTextWidth(Graphics* g, const std::wstring& text)
{
    return g->GetFont() != nullptr ? g->StringWidth(text) : 0;
}

} // namespace Tando
