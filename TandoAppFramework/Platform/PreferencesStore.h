#pragma once

// The preferences store: small typed values kept between runs under narrow-text
// names. The application base's settings ("MusicVolume", "CurUser", ...) and
// the launch tracker's counts live in it. Every change is on disk when the
// call that made it returns: the file is replaced by a complete new one. A
// damaged file is read as empty and moved aside, byte for byte, before any
// write could replace it.
// Implemented over POSIX files in PreferencesStore.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tando {

// One stored value. The kinds stay apart: a number never reads back as text.
struct PreferenceValue {
    enum Kind : uint8_t { TEXT = 1, INTEGER = 2, DATA = 3, REAL = 4, BOOLEAN = 5 };

    Kind mKind = TEXT;
    std::string mBytes;    // TEXT (UTF-8) and DATA
    int32_t mInteger = 0;  // INTEGER
    double mReal = 0.0;    // REAL
    bool mBoolean = false; // BOOLEAN

    static PreferenceValue Text(std::string text)
    {
        PreferenceValue v;
        v.mBytes = std::move(text);
        return v;
    }
    static PreferenceValue Integer(int32_t value)
    {
        PreferenceValue v;
        v.mKind = INTEGER;
        v.mInteger = value;
        return v;
    }
    static PreferenceValue Data(std::string bytes)
    {
        PreferenceValue v;
        v.mKind = DATA;
        v.mBytes = std::move(bytes);
        return v;
    }
    static PreferenceValue Real(double value)
    {
        PreferenceValue v;
        v.mKind = REAL;
        v.mReal = value;
        return v;
    }
    static PreferenceValue Boolean(bool value)
    {
        PreferenceValue v;
        v.mKind = BOOLEAN;
        v.mBoolean = value;
        return v;
    }

    bool operator==(const PreferenceValue& other) const = default;
};

using PreferenceMap = std::map<std::string, PreferenceValue>;

class PreferencesStore {
public:
    // A store kept in the file at path; its folder is made (mode 0700) at the
    // first write. An empty path makes a store that holds nothing and whose
    // writes fail. Nothing is read before the first call.
    explicit PreferencesStore(std::string path);
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The application's store: "preferences" in $XDG_CONFIG_HOME/zindle/
    // (by default ~/.config/zindle/). Made on first use; lives until exit.
    static PreferencesStore& Application();

    // The value under the key as the file holds it now (another store or
    // process may have written it). False when there is none.
    bool CopyValue(const std::string& key, PreferenceValue* value);

    // Stores one value. True only when the new file is in place; on failure
    // the old file and the old value stay.
    bool SetValue(const std::string& key, const PreferenceValue& value);

    // Read-modify-write as one step: change gets the values as the file holds
    // them now and edits them; when it answers true they are written as one
    // replacement of the file. Other threads and processes that write the same
    // file wait meanwhile, so no change of theirs is lost. True when change
    // answered false (nothing to write) or the new file is in place. change
    // must not call the store.
    bool Update(const std::function<bool(PreferenceMap&)>& change);

    const std::string& GetPath() const;

    // A damaged file found where the store's file is, set apart before
    // anything was written over it.
    struct KeptAside {
        std::string mPath;  // where it was
        std::string mAside; // where it is now; empty when it could not be moved
        std::string mWhy;   // what is wrong with it
        std::string mError; // why it could not be moved (the system's words)
    };
    // The files kept aside (or that could not be) since the last call, oldest
    // first; the list is emptied.
    std::vector<KeptAside> TakeKeptAside();

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace Tando
