#pragma once

#include <string>
#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

// One page of challenges, as the challenge screen lists them.
class TrophyPage {
public:
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc;
    std::vector<SmartPtr<TrophyInfo>> mTrophies;
};

} // namespace Tando
