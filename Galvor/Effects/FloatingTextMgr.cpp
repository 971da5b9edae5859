#include "Galvor/Effects/FloatingTextMgr.h"

namespace Tando {

FloatingTextMgr::~FloatingTextMgr()
{
    Clear();
}

FloatingText* FloatingTextMgr::AddText()
{
    FloatingText* text = new FloatingText();
    text->mId = mNextId++;
    if (mNextId <= 0)
        mNextId = 1;
    mTexts.push_back(text);
    return text;
}

FloatingText* FloatingTextMgr::GetTextById(int id)
{
    if (id == 0)
        return nullptr;
    for (FloatingText* text : mTexts) {
        if (text->mId == id)
            return text;
    }
    return nullptr;
}

void FloatingTextMgr::EraseText(int id)
{
    if (id == 0)
        return;
    for (auto it = mTexts.begin(); it != mTexts.end(); ++it) {
        if ((*it)->mId == id) {
            delete *it;
            mTexts.erase(it);
            return;
        }
    }
}

void FloatingTextMgr::Update()
{
    for (auto it = mTexts.begin(); it != mTexts.end();) {
        if (!(*it)->Update()) {
            delete *it;
            it = mTexts.erase(it);
        } else {
            ++it;
        }
    }
}

void FloatingTextMgr::Clear()
{
    for (FloatingText* text : mTexts)
        delete text;
    mTexts.clear();
}

} // namespace Tando
