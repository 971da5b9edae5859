// The XML resource manifest: groups of image, sound, font and atlas records
// with defaults, read into a manager's catalogues.

#include "fuzz/FuzzTarget.h"

#include <memory>
#include <string>

#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"
#include "fuzz/FuzzApp.h"

using Tando::ResourceManager;

ZINDLE_FUZZ_TARGET(ResourceXML)
{
    auto manager = std::make_unique<ResourceManager>(ZindleFuzz::App());
    Tando::XMLParser parser;
    parser.SetStringSource(std::string(reinterpret_cast<const char*>(data), size));
    manager->mXMLParser = &parser;
    // Each group as the manifest reader meets it: a start tag, then its content.
    Tando::XMLElement element;
    for (int groups = 0; groups < 64 && parser.NextElement(&element);) {
        if (element.mKind != Tando::XML_START)
            continue;
        manager->mCurGroup = Tando::WStringToString(element.mValue);
        if (!manager->ParseResources())
            break;
        ++groups;
    }
    manager->mXMLParser = nullptr;
    for (auto& entry : manager->mImageMap) {
        const Tando::AnimInfo& info = static_cast<ResourceManager::ImageRes*>(entry.second)->mAnimInfo;
        for (int time : {0, 1, 7, 1000, 123456789})
            info.GetCel(time);
    }
    return 0;
}
