#pragma once

// The plan of the game's whole bundle, driven by the resource catalogue: one
// planned record per catalogued font, picture, atlas entry and sound, each in
// the group that binds it, drawn or synthesised by rules on its name.

#include "tools/bundle/BundlePlan.h"

namespace ZindleBundle {

BundlePlan CataloguePlan();

// How the catalogue draws one picture: its style, size, colours and label,
// chosen by the name-to-style table. The name is the string id.
PictureSpec CataloguePicture(const std::string& name);

// The picture of the name as the bundle plans it: the catalogue's design with
// the cel grid the game's facts give it. What another picture draws of the
// game's own pictures comes from here, so it looks as the game draws them.
PictureSpec PlannedPicture(const std::string& name);

// How the catalogue synthesises one sound, by the name-to-recipe table.
SoundSpec CatalogueSound(const std::string& name);

// How the catalogue bakes one font, by its name.
FontSpec CatalogueFont(const std::string& name);

} // namespace ZindleBundle
