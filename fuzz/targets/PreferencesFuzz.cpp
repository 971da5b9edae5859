// The preferences file as the next run finds it: read through a store of its
// own, and through the application's settings calls for every name it holds;
// a damaged one is moved aside whole.

#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <string>
#include <vector>

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "fuzz/FuzzApp.h"

ZINDLE_FUZZ_TARGET(Preferences)
{
    Tando::TandoAppBase* app = ZindleFuzz::App();
    Tando::PreferencesStore& store = Tando::PreferencesStore::Application();
    ZindleFuzz::ScratchFile(store.GetPath().substr(ZindleFuzz::ScratchFolder().size()), data, size);

    std::vector<std::string> keys;
    store.Update([&keys](Tando::PreferenceMap& values) {
        for (const auto& entry : values)
            keys.push_back(entry.first);
        return false;
    });
    keys.push_back("MusicVolume");
    for (const std::string& key : keys) {
        Tando::PreferenceValue value;
        store.CopyValue(key, &value);
        int number = 0;
        app->RegistryReadInteger(key, &number);
        std::string text;
        app->RegistryReadString(key, &text);
        uint32_t kind = 0;
        unsigned char buffer[9];
        uint32_t length = 8;
        app->RegistryRead(key, &kind, buffer, &length);
    }
    // A damaged input is set apart by the store: the next input starts from
    // an empty folder, not from a thousand names taken.
    for (const Tando::PreferencesStore::KeptAside& kept : store.TakeKeptAside()) {
        if (!kept.mAside.empty())
            std::remove(kept.mAside.c_str());
    }
    return 0;
}
