#pragma once

// A content version with the hours until the next update check, read from a
// one-line file: a dotted version, a comma (blanks and tabs allowed around
// it) and the hours, for instance "1.0.0.2, 24". Versions compare part by
// part as unsigned numbers.

#include <cstdint>
#include <string>

namespace DynamicContent {

class VersionFile {
public:
    // Longest interval a file may ask for; longer ones are cut to it, so the
    // due test never overflows and a server cannot switch checks off for good.
    static constexpr int32_t MAX_UPDATE_INTERVAL = 24 * 366;

    VersionFile(const std::string& version, int updateInterval);
    virtual ~VersionFile() = default;

    std::string getVersion() const { return mVersion; }
    int getUpdateInterval() const { return mUpdateInterval; }
    bool updateCheckNeeded() const { return mUpdateCheckNeeded; }

    // Reads the first line of the file; a file that cannot be opened changes
    // nothing, one that does not parse keeps version and interval but still
    // dates the due flag from the file's modification time.
    void load(const std::string& path);
    // Parses one line of the format; false (and nothing changed) on error.
    bool parseVersionInfo(const std::string& text);
    // Replaces the version when it is valid, keeping the interval.
    void setVersion(const std::string& version);
    // Whether this version is newer than the other's.
    bool operator>(const VersionFile& other) const;

private:
    std::string mVersion;
    int32_t mUpdateInterval;
    bool mUpdateCheckNeeded;
};

} // namespace DynamicContent
