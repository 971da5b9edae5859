// The properties reader over a buffer, filling a real application's property
// maps and localisation table.

#include "fuzz/FuzzTarget.h"

#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Resources/PropertiesParser.h"
#include "fuzz/FuzzApp.h"

ZINDLE_FUZZ_TARGET(Properties)
{
    Tando::TandoAppBase* app = ZindleFuzz::App();
    Tando::Buffer buffer;
    buffer.SetData(data, static_cast<int>(size));
    Tando::PropertiesParser parser(app);
    // Only safe reading matters here, not whether the file parses.
    (void)parser.ParsePropertiesBuffer(buffer);
    parser.GetErrorText();
    ZindleFuzz::ClearAppProperties();
    return 0;
}
