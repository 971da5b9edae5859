#pragma once

// Minimal form for now: no resource maps or groups yet, only the error text and the input-gate refresh.

#include <string>

namespace Tando {

class TandoAppBase;

class ResourceManager {
public:
    // The application is not owned; it owns the manager.
    explicit ResourceManager(TandoAppBase* app);
    virtual ~ResourceManager();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Loads a whole group; true on success. May run on the loading thread.
    // When finished it raises the application's allow-input refresh flag, so
    // the shell drops the touches made while the load blocked.
    virtual bool LoadResources(const std::string& group);
    // Releases a group's resources, then raises the same flag.
    virtual void DeleteResources(const std::string& group);

    // The text of the last failure; empty when there was none.
    std::string GetErrorText() const;

    TandoAppBase* mApp;
    std::string mErrorText;
};

} // namespace Tando
