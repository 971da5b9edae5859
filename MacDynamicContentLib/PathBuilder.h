#pragma once

// A path or URL that grows by joining names onto it with one '/' between.

#include <string>

namespace DynamicContent {

class PathBuilder {
public:
    PathBuilder() = default;
    explicit PathBuilder(const std::string& path)
        : mPath(path)
    {
    }

    const std::string& ToString() const { return mPath; }
    // The path with a '/' appended unless it ends in one (empty stays empty).
    std::string ToStringWithTrailingSlash() const;

    // The path joined with the name; the builder is unchanged.
    std::string operator+(const std::string& name) const;
    void operator+=(const std::string& name);

private:
    std::string mPath;
};

} // namespace DynamicContent
