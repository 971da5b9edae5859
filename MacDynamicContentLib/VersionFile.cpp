/*
 * Parses, dates and compares content versions. Text from a file or from setVersion goes through
 * the one parser, which stores its results only after the whole check has passed. The comparison
 * reads the stored version text again, number by number, with the same saturating reader that the
 * parser uses for the hours.
 */
#include "MacDynamicContentLib/VersionFile.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace DynamicContent {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// Reads a run of digits as an unsigned number that stops growing at its
// largest value instead of wrapping.
uint64_t ReadNumber(const std::string& text, size_t* at)
{
    uint64_t value = 0;
    while (*at < text.size() && IsDigit(text[*at])) {
        const uint64_t digit = static_cast<uint64_t>(text[*at] - '0');
        // The limit is tested before multiplying. 1844674407370955161 followed by 5 gives exactly
        // UINT64_MAX; followed by 6 it would wrap, so the value is held at the maximum and stays
        // there for further digits.
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
        ++*at;
    }
    return value;
}

} // namespace

VersionFile::VersionFile(const std::string& version, int updateInterval)
    : mVersion(version),
      mUpdateInterval(updateInterval),
      mUpdateCheckNeeded(true)
{
}

bool VersionFile::parseVersionInfo(const std::string& text)
{
    size_t at = 0;
    if (text.empty() || !IsDigit(text[0]))
        return false;
    for (;;) {
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (at >= text.size() || !IsDigit(text[at]))
                return false;
            continue;
        }
        break;
    }
    const size_t versionEnd = at;
    if (at >= text.size())
        return false;

    bool comma = false;
    while (at < text.size() && !IsDigit(text[at])) {
        if (!IsSeparator(text[at]))
            return false;
        if (text[at] == ',')
            comma = true;
        ++at;
    }
    if (!comma || at >= text.size())
        return false;

    const uint64_t hours = ReadNumber(text, &at);
    // "24h" is rejected, while anything that follows a separator after the hours is ignored.
    if (at < text.size() && !IsSeparator(text[at]))
        return false;

    // The members are written only here, after the last test, so a rejected line leaves both
    // unchanged.
    mVersion = text.substr(0, versionEnd);
    mUpdateInterval =
        hours > static_cast<uint64_t>(MAX_UPDATE_INTERVAL) ? MAX_UPDATE_INTERVAL : static_cast<int32_t>(hours);
    return true;
}

void VersionFile::load(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return;
    char line[256] = {0};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (read)
        parseVersionInfo(std::string(line, std::strlen(line)));

    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return;
    int64_t interval = mUpdateInterval;
    if (interval < 0)
        interval = 0;
    if (interval > MAX_UPDATE_INTERVAL)
        interval = MAX_UPDATE_INTERVAL;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // With an interval of 24 the check is due once the file is more than 86400 seconds old; at
    // exactly 86400 it is not. A modification time in the future also means not due.
    mUpdateCheckNeeded = now - interval * 3600 > static_cast<int64_t>(status.st_mtime);
}

void VersionFile::setVersion(const std::string& version)
{
    // Building a full line puts the new version through the same checks as a file. An empty
    // version gives a line starting with a comma, which is refused.
    parseVersionInfo(version + "," + std::to_string(mUpdateInterval));
}

bool VersionFile::operator>(const VersionFile& other) const
{
    const std::string& mine = mVersion;
    const std::string& theirs = other.mVersion;
    if (mine == theirs)
        return false;
    size_t a = 0;
    size_t b = 0;
    for (;;) {
        // When all parts so far are equal, the longer version is newer: "1.0.0" is greater than
        // "1.0", but "1.0" is not greater than "1.0.0".
        if (a >= mine.size())
            return false;
        if (b >= theirs.size())
            return true;
        const uint64_t x = ReadNumber(mine, &a);
        const uint64_t y = ReadNumber(theirs, &b);
        if (a < mine.size())
            ++a;
        if (b < theirs.size())
            ++b;
        if (x > y)
            return true;
        if (x < y)
            return false;
    }
}

} // namespace DynamicContent
