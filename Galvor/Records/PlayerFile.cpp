/*
 * Reads and writes the player's files whole and keeps a file that must not be overwritten by
 * renaming it. WriteOwn ties this together: it judges the file in place, has KeepAside move it
 * when it is not this build's own, and only then calls Write. Each such move, or its failure, can
 * leave a note in a shared list that TakeKeptAside empties. The list and the record of files that
 * could not be moved share one lock. The remaining functions check version numbers, file names,
 * stored counts and character widths.
 */
#include "Galvor/Records/PlayerFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/AtomicFile.h"
#include "Win32Fakery/Log.h"

namespace Tando {

namespace {

// Beside the target: the temporary file of "user3.dat" is "user3.dat.tmp-"
// and six name characters.
const char PLAYERFILE_TEMP_INFIX[] = ".tmp-";

// Profiles are read on the loading thread, saved games on the main one.
std::mutex sKeptAsideLock;
// Notes waiting for TakeKeptAside, in the order they were made.
std::vector<PlayerFile::KeptAside> sKeptAside;
// Files that could not be kept aside, by path, with why they were to be and
// the bytes they held: a write over one of them, while it holds them still,
// tries again first, whatever its bytes say of themselves.
struct Unmoved {
    PlayerFile::KeptAside mNote;
    std::vector<uint8_t> mBytes;
};
// An entry goes when its file is moved after all, or when WriteOwn finds other bytes, or nothing
// readable, at the path.
std::map<std::string, Unmoved> sUnkept;

} // namespace

std::string PlayerFile::UserDataDir()
{
    return GetDocumentsDir() + "userdata/";
}

bool PlayerFile::Read(const std::string& path, std::vector<uint8_t>& out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Checked on the open descriptor, so the file that passes is the file that is read. The size
    // limit comes before the resize, which would otherwise allocate whatever size the file claims.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<unsigned long long>(info.st_size) <= MAX_FILE_BYTES;
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked, so the loop goes on from done. An
        // interrupted call is repeated; an end of file here means the file shrank, and that fails.
        while (ok && done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR)
                ok = false;
        }
        // A file that grew meanwhile is not the file whose size was taken.
        uint8_t extra = 0;
        ok = ok && read(fd, &extra, 1) == 0;
    }
    close(fd);
    // The caller's buffer changes only on success. WriteOwn relies on it: after a failed read its
    // bytes are still empty and the version counts as 0.
    if (ok)
        out.swap(bytes);
    return ok;
}

bool PlayerFile::Write(const std::string& path, const void* data, size_t length)
{
    if (path.empty() || (data == nullptr && length > 0))
        return false;
    const std::string folder = GetFileDir(path, false);
    // A failure to make the folder is not tested here; it shows when the file cannot be opened.
    if (!folder.empty())
        MkDir(folder);
    AtomicFile file;
    if (!file.Open(path, PLAYERFILE_TEMP_INFIX, 0666)) {
        Log(LogLevel::Warning, "PlayerFile", "cannot write %s: %s", path.c_str(), std::strerror(file.GetError()));
        return false;
    }
    file.Write(data, length);
    if (!file.Commit()) {
        Log(LogLevel::Warning, "PlayerFile", "cannot write %s: %s", path.c_str(), std::strerror(file.GetError()));
        return false;
    }
    return true;
}

int PlayerFile::RemoveInterruptedWrites()
{
    // The infix has to be the one Write passes to Open, or leftovers would not be recognised.
    return AtomicFile::RemoveLeftovers(UserDataDir(), PLAYERFILE_TEMP_INFIX);
}

bool PlayerFile::LeadingVersion(const std::vector<uint8_t>& bytes, int32_t& version)
{
    if (bytes.size() < 4)
        return false;
    // The lowest byte comes first: 3, 0, 0, 0 gives 3. Each byte is widened to unsigned before its
    // shift, so a high top byte does not shift into a sign bit.
    version = static_cast<int32_t>(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                                   (uint32_t(bytes[3]) << 24));
    return true;
}

bool PlayerFile::IsNewerVersion(int32_t version, int newestVersion)
{
    // A number further ahead than NEWER_VERSIONS counts as no version at all, as damaged bytes
    // might give. The subtraction is done in 64 bits because two ints far apart would overflow.
    return version > newestVersion && int64_t{version} - newestVersion <= NEWER_VERSIONS;
}

bool PlayerFile::WriteOwn(const std::string& path, const void* data, size_t length, const char* what, Judge judge)
{
    // Only a file is judged: what else has the name fails the write as it is.
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is not taken for a file and goes to Write
    // unjudged.
    const bool isFile = lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    std::vector<uint8_t> now;
    const bool read = isFile && Read(path, now);
    Unmoved unmoved;
    bool wasUnmoved = false;
    {
        // The note is copied out and the lock released before KeepAside is called, since KeepAside
        // takes the same lock and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(sKeptAsideLock);
        auto it = sUnkept.find(path);
        if (it != sUnkept.end()) {
            // Another file there now is judged as any other.
            wasUnmoved = read && it->second.mBytes == now;
            if (wasUnmoved)
                unmoved = it->second;
            else
                sUnkept.erase(it);
        }
    }
    if (wasUnmoved) {
        // Its header may read as this build's (a game on a level the game
        // lacks): it is still not to be written over.
        int32_t version = 0;
        LeadingVersion(now, version);
        // The earlier note goes in again, so the file gets the same kind of name as on the first
        // try. If the move fails again, Write is not reached and the old file stays.
        return KeepAside(path, what, unmoved.mNote.mWhy, version, unmoved.mNote) && Write(path, data, length);
    }
    if (isFile) {
        std::vector<uint8_t> bytes;
        int32_t version = 0;
        // A file that cannot be read counts as damaged, so it is moved away rather than replaced.
        const Verdict verdict = Read(path, bytes) ? judge(bytes) : Verdict::Damaged;
        if (verdict != Verdict::Own && !KeepAside(path, what, verdict, LeadingVersion(bytes, version) ? version : 0))
            return false;
    }
    return Write(path, data, length);
}

bool PlayerFile::Exists(const std::string& path)
{
    struct stat info {};
    // A link that points nowhere counts as existing too, which matters to KeepAside: rename would
    // replace it.
    return lstat(path.c_str(), &info) == 0;
}

bool PlayerFile::KeepAside(const std::string& path, const char* what, Verdict why, int32_t version, KeptAside note)
{
    note.mWhat = what;
    note.mPath = path;
    note.mWhy = why;
    note.mAside.clear();
    const bool newer = why == Verdict::Newer;
    const bool unplayed = !note.mUnknown.empty() || !note.mLevel.empty() || note.mOlder;
    // A note that says why the file is not continued decides the name first, then a newer version,
    // then damage. So "user3.dat" of newer version 7 becomes "user3.dat.v7.bak", and a damaged one
    // "user3.dat.damaged".
    const std::string first = unplayed ? path + ".bak"
                              : newer  ? path + ".v" + std::to_string(version) + ".bak"
                                       : path + ".damaged";
    std::string aside = first;
    // rename replaces an existing target without asking, so a free name is looked for first: the
    // plain one, then "-2", "-3" and on to "-1000".
    for (int n = 2; Exists(aside); ++n) {
        if (n > 1000) {
            Log(LogLevel::Error, "PlayerFile", "The %s %s cannot be kept aside", what, path.c_str());
            note.mError = "every name beside it is taken";
            Unkept(std::move(note));
            return false;
        }
        aside = first + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        // Saved at once, as the logging call may change errno before the note is filled.
        const int error = errno;
        Log(LogLevel::Error, "PlayerFile", "The %s %s cannot be kept aside: %s", what, path.c_str(),
            std::strerror(error));
        note.mError = std::strerror(error);
        Unkept(std::move(note));
        return false;
    }
    AtomicFile::SyncFolderOf(path);
    if (unplayed)
        Log(LogLevel::Warning, "PlayerFile", "The %s %s is not continued (%s); kept it aside as %s", what, path.c_str(),
            note.mOlder              ? "an older build's"
            : !note.mUnknown.empty() ? ("unknown " + note.mUnknown).c_str()
                                     : ("on level " + note.mLevel).c_str(),
            aside.c_str());
    else if (newer)
        Log(LogLevel::Warning, "PlayerFile", "The %s %s of newer version %d is kept aside as %s", what, path.c_str(),
            version, aside.c_str());
    else
        Log(LogLevel::Error, "PlayerFile", "The %s %s cannot be read; kept it aside as %s", what, path.c_str(),
            aside.c_str());
    note.mAside = aside;
    {
        std::lock_guard<std::mutex> lock(sKeptAsideLock);
        // The path is free now; a record left behind would only describe a file that has moved.
        sUnkept.erase(path);
    }
    if (!note.mLogOnly)
        Tell(std::move(note));
    return true;
}

bool PlayerFile::KeepAside(const std::string& path, const char* what, Verdict why, int32_t version)
{
    return KeepAside(path, what, why, version, KeptAside());
}

void PlayerFile::Unkept(KeptAside note)
{
    if (note.mLogOnly)
        return;
    // Said once: a save that tries it again fails as a save.
    Unmoved unmoved{note, {}};
    // The file is read before the lock is taken, so other threads do not wait for the disk.
    const bool read = Read(note.mPath, unmoved.mBytes);
    std::lock_guard<std::mutex> lock(sKeptAsideLock);
    // emplace reports false for a path already recorded, which keeps a repeated failure from being
    // listed twice. A file that cannot be read has no bytes to compare later, so it is not
    // recorded and its note is listed each time.
    if (!read || sUnkept.emplace(note.mPath, std::move(unmoved)).second)
        sKeptAside.push_back(std::move(note));
}

void PlayerFile::Tell(KeptAside note)
{
    std::lock_guard<std::mutex> lock(sKeptAsideLock);
    sKeptAside.push_back(std::move(note));
}

std::vector<PlayerFile::KeptAside> PlayerFile::TakeKeptAside()
{
    std::lock_guard<std::mutex> lock(sKeptAsideLock);
    std::vector<KeptAside> taken;
    // The swap empties the shared list under the lock, so a note is handed out once.
    taken.swap(sKeptAside);
    return taken;
}

// Takes the number out of a file name: with "user" and ".dat", "user3.dat" gives 3.
// "user3.dat.damaged-2" gives 3 as well, but only with keptAsideToo. The id is written only when
// the whole name fits.
bool PlayerFile::IdOfName(const std::string& name, const char* prefix, const char* suffix, uint32_t& id,
                          bool keptAsideToo)
{
    const std::string p(prefix);
    const std::string s(suffix);
    if (name.compare(0, p.size(), p) != 0)
        return false;
    const size_t digitsEnd = name.find_first_not_of("0123456789", p.size());
    // Refuses a name that ends in its digits, has none after the prefix, or goes on with something
    // other than the suffix.
    if (digitsEnd == std::string::npos || digitsEnd == p.size() || name.compare(digitsEnd, s.size(), s) != 0)
        return false;
    // "%u" writes no leading zero: "user01.dat" is no file of the game's.
    const std::string digits = name.substr(p.size(), digitsEnd - p.size());
    // Ten digits fit easily in the 64-bit value, so strtoull cannot overflow and the next test can
    // compare exactly: 4294967295 passes, 4294967296 does not. The number 0 is refused along with
    // leading zeros.
    if (digits[0] == '0' || digits.size() > 10)
        return false;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull)
        return false;
    std::string rest = name.substr(digitsEnd + s.size());
    if (!rest.empty()) {
        if (!keptAsideToo)
            return false;
        // The names KeepAside gives: ".damaged", ".v<version>.bak" or ".bak",
        // each maybe with "-<n>".
        const size_t dash = rest.rfind('-');
        // Only a dash followed by nothing but digits is cut off, so ".v7.bak-2" becomes ".v7.bak"
        // before the comparison.
        if (dash != std::string::npos && dash + 1 < rest.size() &&
            rest.find_first_not_of("0123456789", dash + 1) == std::string::npos)
            rest.resize(dash);
        bool kept = rest == ".damaged" || rest == ".bak";
        // ".v" and ".bak" take six characters, so a longer rest has at least one left for the
        // version.
        if (!kept && rest.size() > 6 && rest.compare(0, 2, ".v") == 0 &&
            rest.compare(rest.size() - 4, 4, ".bak") == 0) {
            const std::string version = rest.substr(2, rest.size() - 6);
            kept = version.find_first_not_of("0123456789") == std::string::npos;
        }
        if (!kept)
            return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

void PlayerFile::CheckCount(DataSync& sync, uint32_t count, size_t minBytesEach)
{
    DataReader* reader = sync.GetReader();
    if (!reader)
        return;
    // Multiplied in 64 bits: a count of 4294967295 at 6 bytes each needs 25769803770, which is
    // refused before the cast to int could cut it down. The exception reaches the code reading the
    // file, which can then treat it as damaged.
    const unsigned long long need = static_cast<unsigned long long>(count) * minBytesEach;
    if (need > static_cast<unsigned long long>(INT_MAX) || !reader->CanReadBytes(static_cast<int>(need)))
        throw DataReaderException(std::wstring());
}

uint32_t PlayerFile::SyncCount(DataSync& sync, size_t count, size_t minBytesEach)
{
    // Reading replaces this value with the stored one, so callers must loop over the returned
    // count, not the one they passed.
    uint32_t value = static_cast<uint32_t>(count);
    sync.SyncLong(value);
    CheckCount(sync, value, minBytesEach);
    return value;
}

std::string PlayerFile::NarrowName(const std::wstring& name)
{
    std::string out;
    out.reserve(name.size());
    for (wchar_t c : name) {
        // Each character gives exactly one byte, so the length is kept. Those above 0xFF become
        // '?' and WidenName cannot bring them back.
        const uint32_t code = static_cast<uint32_t>(c);
        out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
    }
    return out;
}

std::wstring PlayerFile::WidenName(const std::string& name)
{
    std::wstring out;
    out.reserve(name.size());
    // The step through unsigned char keeps bytes from 0x80 up positive where char is signed: 0xE9
    // stays 0xE9 instead of being sign-extended.
    for (char c : name)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace Tando
