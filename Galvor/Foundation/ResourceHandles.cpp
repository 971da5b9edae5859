/*
 * Pairs each atlas entry's handle with the picture owned for it, and defines the destructor where
 * Image is complete, as deleting through unique_ptr requires.
 */
#include "Galvor/Foundation/ResourceHandles.h"

#include "Galvor/Foundation/ResourceSlots.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

ResourceHandles::ResourceHandles() = default;

ResourceHandles::~ResourceHandles() = default;

void ResourceHandles::SetEntryPicture(int id, Image* picture)
{
    this->*gResources[id].mImage = picture;
    mEntryPictures[id].reset(picture); // frees the displaced picture, now unreachable
}

} // namespace Tando
