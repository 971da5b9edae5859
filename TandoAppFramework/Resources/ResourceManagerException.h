#pragma once

// Thrown by the resource manager's throwing lookups. It carries the manager's
// error text at the time of the throw: the first failure recorded since the
// last reset, which may be an earlier failure than the lookup's own.

#include <exception>
#include <string>

namespace Tando {

class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const std::string& text)
        : mText(text)
    {
    }

    const char* what() const noexcept override { return mText.c_str(); }

    std::string mText;
};

} // namespace Tando
