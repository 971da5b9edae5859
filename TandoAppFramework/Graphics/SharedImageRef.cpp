#include "TandoAppFramework/Graphics/SharedImageRef.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/SharedImage.h"

namespace Tando {

namespace {

void AddRef(SharedImage* entry)
{
    if (entry != nullptr)
        entry->mRefCount.fetch_add(1);
}

// The entry may be freed by the clean-up pass as soon as its count is 0, so
// nothing touches it after the decrement.
void DropRef(SharedImage* entry)
{
    if (entry != nullptr && entry->mRefCount.fetch_sub(1) == 1 && gTandoAppBase != nullptr)
        gTandoAppBase->mSharedImagePurgePending = true;
}

} // namespace

SharedImageRef::SharedImageRef()
    : mEntry(nullptr),
      mPlainImage(nullptr),
      mOwnsPlainImage(false)
{
}

SharedImageRef::SharedImageRef(SharedImage* entry)
    : mEntry(entry),
      mPlainImage(nullptr),
      mOwnsPlainImage(false)
{
    AddRef(mEntry);
}

SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mEntry(other.mEntry),
      mPlainImage(other.mPlainImage),
      mOwnsPlainImage(false)
{
    AddRef(mEntry);
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

void SharedImageRef::Release()
{
    if (mOwnsPlainImage && mPlainImage != nullptr)
        delete mPlainImage;
    mPlainImage = nullptr;

    SharedImage* entry = mEntry;
    mEntry = nullptr;
    DropRef(entry);
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    // The new count is taken before the old one is dropped, so assigning a
    // handle to itself (or to another on the same entry) never lets the
    // entry reach 0 on the way.
    SharedImage* entry = other.mEntry;
    AddRef(entry);
    Release();
    mEntry = entry;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* entry)
{
    AddRef(entry);
    Release();
    mEntry = entry;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(MemoryImage* image)
{
    if (image != nullptr && image == mPlainImage) {
        // Releasing first would delete an owned image that is being kept.
        SharedImage* entry = mEntry;
        mEntry = nullptr;
        DropRef(entry);
        return *this;
    }
    Release();
    mPlainImage = image;
    return *this;
}

SharedImageRef::operator DDImage*() const
{
    return mEntry != nullptr ? mEntry->mImage : nullptr;
}

SharedImageRef::operator MemoryImage*() const
{
    if (mPlainImage != nullptr)
        return mPlainImage;
    return mEntry != nullptr ? mEntry->mImage : nullptr;
}

SharedImageRef::operator Image*() const
{
    return static_cast<MemoryImage*>(*this);
}

MemoryImage* SharedImageRef::operator->() const
{
    return static_cast<MemoryImage*>(*this);
}

} // namespace Tando
