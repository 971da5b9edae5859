#pragma once

// One application for the targets whose readers fill or consult it (property
// maps, settings, resource folder). Made at first use with its settings and
// resource folders in the scratch folder, so no run touches the user's files.

namespace Tando {
class TandoAppBase;
}

namespace ZindleFuzz {

Tando::TandoAppBase* App();
// Empties what the properties reader fills, so runs do not pile up.
void ClearAppProperties();

} // namespace ZindleFuzz
