// The preferences store over one file.
//
// File layout, all numbers little-endian:
//   "ZNDLPREF"                      8 bytes
//   format version                  u32, 1
//   entry count                     u32
//   per entry, keys in byte order:  u8 kind, u32 key length, key,
//                                   u32 value length, value
//   CRC-32 of every byte before it  u32
// Values: TEXT and DATA raw bytes, INTEGER 4 bytes, REAL the 8 bytes of an
// IEEE double, BOOLEAN one byte 0 or 1. A file that breaks any of this is
// reported once, read as empty and renamed to "preferences.damaged" (or
// "-2", "-3" ...) under the folder lock, so that no write replaces the
// player's bytes; while it cannot be moved, nothing is written over it.
//
// Writers serialise on an flock of the folder, so threads and processes that
// share the file never lose each other's changes. A temporary file exists only
// while its writer holds that lock, so any found under the lock is left over
// from a crash and removed.

#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Base/Log.h"
#include "Win32Fakery/AtomicFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tando {

namespace {

constexpr char kMagic[8] = {'Z', 'N', 'D', 'L', 'P', 'R', 'E', 'F'};
constexpr uint32_t kFormatVersion = 1;
// Settings are small; anything near this is not a settings file.
constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
const char kTempInfix[] = ".tmp-";

// Tells whether the file changed since it was read. Every write renames a new
// file into place, so a new inode tells; the store keeps the file it read open,
// so its inode number cannot be reused meanwhile. Size and times catch a file
// edited in place.
struct FileIdentity {
    bool mExists = false;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    off_t mSize = 0;
    int64_t mModifiedSec = 0;
    int64_t mModifiedNsec = 0;
    int64_t mChangedSec = 0;
    int64_t mChangedNsec = 0;

    static FileIdentity Of(const struct stat& st)
    {
        FileIdentity id;
        id.mExists = true;
        id.mDevice = st.st_dev;
        id.mInode = st.st_ino;
        id.mSize = st.st_size;
        id.mModifiedSec = st.st_mtim.tv_sec;
        id.mModifiedNsec = st.st_mtim.tv_nsec;
        id.mChangedSec = st.st_ctim.tv_sec;
        id.mChangedNsec = st.st_ctim.tv_nsec;
        return id;
    }
    bool operator==(const FileIdentity& other) const = default;
};

class FdGuard {
public:
    explicit FdGuard(int fd)
        : mFd(fd)
    {
    }
    ~FdGuard()
    {
        if (mFd >= 0)
            close(mFd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

void PutU32(std::string* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Crc32(const char* data, size_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (length > 0) {
        uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

std::string EncodeValue(const PreferenceValue& value)
{
    std::string bytes;
    switch (value.mKind) {
    case PreferenceValue::TEXT:
    case PreferenceValue::DATA: bytes = value.mBytes; break;
    case PreferenceValue::INTEGER: PutU32(&bytes, static_cast<uint32_t>(value.mInteger)); break;
    case PreferenceValue::REAL: {
        uint64_t bits;
        std::memcpy(&bits, &value.mReal, sizeof bits);
        PutU64(&bytes, bits);
        break;
    }
    case PreferenceValue::BOOLEAN: bytes.push_back(value.mBoolean ? 1 : 0); break;
    }
    return bytes;
}

std::string Serialize(const PreferenceMap& values)
{
    std::string out(kMagic, sizeof kMagic);
    PutU32(&out, kFormatVersion);
    PutU32(&out, static_cast<uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        std::string bytes = EncodeValue(value);
        out.push_back(static_cast<char>(value.mKind));
        PutU32(&out, static_cast<uint32_t>(key.size()));
        out += key;
        PutU32(&out, static_cast<uint32_t>(bytes.size()));
        out += bytes;
    }
    PutU32(&out, Crc32(out.data(), out.size()));
    return out;
}

// Reads the file's bytes in order, never past the end.
class Reader {
public:
    Reader(const std::string& bytes, size_t end)
        : mBytes(bytes),
          mEnd(end)
    {
    }
    bool U32(uint32_t* v)
    {
        if (mEnd - mPos < 4)
            return false;
        *v = 0;
        for (int i = 0; i < 4; ++i)
            *v |= static_cast<uint32_t>(static_cast<unsigned char>(mBytes[mPos + i])) << (8 * i);
        mPos += 4;
        return true;
    }
    bool Byte(uint8_t* v)
    {
        if (mPos >= mEnd)
            return false;
        *v = static_cast<uint8_t>(mBytes[mPos++]);
        return true;
    }
    bool Bytes(uint32_t length, std::string* out)
    {
        if (mEnd - mPos < length)
            return false;
        out->assign(mBytes, mPos, length);
        mPos += length;
        return true;
    }
    bool AtEnd() const { return mPos == mEnd; }

private:
    const std::string& mBytes;
    size_t mEnd;
    size_t mPos = sizeof kMagic;
};

bool DecodeValue(uint8_t kind, const std::string& bytes, PreferenceValue* value)
{
    switch (kind) {
    case PreferenceValue::TEXT: *value = PreferenceValue::Text(bytes); return true;
    case PreferenceValue::DATA: *value = PreferenceValue::Data(bytes); return true;
    case PreferenceValue::INTEGER: {
        if (bytes.size() != 4)
            return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        *value = PreferenceValue::Integer(static_cast<int32_t>(v));
        return true;
    }
    case PreferenceValue::REAL: {
        if (bytes.size() != 8)
            return false;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        double real;
        std::memcpy(&real, &bits, sizeof real);
        *value = PreferenceValue::Real(real);
        return true;
    }
    case PreferenceValue::BOOLEAN:
        if (bytes.size() != 1 || (bytes[0] != 0 && bytes[0] != 1))
            return false;
        *value = PreferenceValue::Boolean(bytes[0] == 1);
        return true;
    default: return false;
    }
}

// Fills *values from the file's bytes; on failure *why says what is wrong and
// *values is untouched.
bool Parse(const std::string& bytes, PreferenceMap* values, std::string* why)
{
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        *why = "not a preferences file";
        return false;
    }
    if (bytes.size() < sizeof kMagic + 12) {
        *why = "truncated";
        return false;
    }
    size_t body = bytes.size() - 4;
    Reader reader(bytes, body);
    uint32_t version = 0;
    uint32_t count = 0;
    reader.U32(&version);
    if (version != kFormatVersion) {
        *why = "format version " + std::to_string(version) + " is not supported";
        return false;
    }
    uint32_t storedCrc = 0;
    for (size_t i = 0; i < 4; ++i)
        storedCrc |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[body + i])) << (8 * i);
    if (storedCrc != Crc32(bytes.data(), body)) {
        *why = "checksum mismatch (truncated or damaged)";
        return false;
    }
    reader.U32(&count);

    PreferenceMap parsed;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint32_t keyLength = 0;
        uint32_t valueLength = 0;
        std::string key;
        std::string valueBytes;
        PreferenceValue value;
        if (!reader.Byte(&kind) || !reader.U32(&keyLength) || !reader.Bytes(keyLength, &key) ||
            !reader.U32(&valueLength) || !reader.Bytes(valueLength, &valueBytes)) {
            *why = "entry " + std::to_string(i + 1) + " runs past the end";
            return false;
        }
        if (!DecodeValue(kind, valueBytes, &value)) {
            *why = "entry " + std::to_string(i + 1) + " has a bad value";
            return false;
        }
        if (!parsed.emplace(std::move(key), std::move(value)).second) {
            *why = "entry " + std::to_string(i + 1) + " repeats a name";
            return false;
        }
    }
    if (!reader.AtEnd()) {
        *why = "bytes after the last entry";
        return false;
    }
    *values = std::move(parsed);
    return true;
}

// Creates the folder and its missing parents, new ones private to the user.
bool MakePrefsFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's bytes, at most kMaxFileBytes + 1 of them.
bool ReadAll(int fd, std::string* out)
{
    out->clear();
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out->append(chunk, static_cast<size_t>(n));
        if (out->size() > kMaxFileBytes)
            return true;
    }
}

const char* PrefsNonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// $XDG_CONFIG_HOME/zindle/preferences, by default under ~/.config. Relative
// settings are ignored, as the XDG rules say.
std::string ApplicationStorePath()
{
    const char* configHome = PrefsNonEmptyEnv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::string(configHome) + "/zindle/preferences";
    const char* home = PrefsNonEmptyEnv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/zindle/preferences";
    return std::string();
}

} // namespace

struct PreferencesStore::State {
    std::string mPath;
    std::mutex mLock;
    PreferenceMap mValues;
    bool mLoaded = false;
    FileIdentity mIdentity;
    int mHeldFd = -1; // the file mIdentity describes, kept open (see FileIdentity)
    bool mReportedNoPath = false;
    // The file at mIdentity is damaged and could not be moved aside: no
    // write replaces it while it is there.
    bool mDamagedInPlace = false;
    std::string mDamagedWhy;
    std::vector<PreferencesStore::KeptAside> mKeptAside;

    ~State() { Hold(-1); }

    void Hold(int fd)
    {
        if (mHeldFd >= 0)
            close(mHeldFd);
        mHeldFd = fd;
    }

    void Report(const std::string& text)
    {
        Tando::Log(Tando::LogLevel::Warning, "Prefs", "Preferences file '%s': %s", mPath.c_str(), text.c_str());
    }

    // Brings mValues up to what the file holds now. Caller holds mLock, and
    // the folder lock when lockedFolder is not -1.
    void Refresh(int lockedFolder = -1)
    {
        struct stat st;
        if (stat(mPath.c_str(), &st) != 0) {
            if (errno != ENOENT && (!mLoaded || mIdentity.mExists))
                Report(std::string("cannot be read (") + std::strerror(errno) + "); its settings are ignored");
            mValues.clear();
            mIdentity = FileIdentity();
            mDamagedInPlace = false;
            Hold(-1);
            mLoaded = true;
            return;
        }
        if (mLoaded && mIdentity == FileIdentity::Of(st))
            return;

        // Not tried again until the file changes, so a bad file is reported once.
        mIdentity = FileIdentity::Of(st);
        mLoaded = true;
        mDamagedInPlace = false;
        Hold(open(mPath.c_str(), O_RDONLY | O_CLOEXEC));
        std::string bytes;
        if (mHeldFd < 0 || fstat(mHeldFd, &st) != 0 || !ReadAll(mHeldFd, &bytes)) {
            Report(std::string("cannot be read (") + std::strerror(errno) + "); its settings are ignored");
            mValues.clear();
            return;
        }
        mIdentity = FileIdentity::Of(st);
        std::string why;
        if (bytes.size() > kMaxFileBytes)
            why = "too large";
        else if (Parse(bytes, &mValues, &why))
            return;
        Report("damaged (" + why + "); its settings are ignored");
        mValues.clear();
        KeepAside(why, lockedFolder);
    }

    // Moves the damaged file just read (mIdentity) out of the way of the
    // next write. Under the folder lock, so that a file another writer put
    // in place meanwhile is never the one moved. Caller holds mLock, and the
    // folder lock when lockedFolder is not -1.
    void KeepAside(const std::string& why, int lockedFolder)
    {
        const bool toldBefore = mDamagedInPlace;
        mDamagedInPlace = true;
        mDamagedWhy = why;
        // Every settings write tries again; the player hears of it once.
        auto unmoved = [&](const std::string& error) {
            if (toldBefore)
                return;
            Report("cannot be kept aside (" + error + "); nothing is written over it");
            mKeptAside.push_back({mPath, std::string(), why, error});
        };
        const std::string folder = FolderOf(mPath);
        FdGuard ownFolder(lockedFolder < 0 ? open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
        const int folderFd = lockedFolder < 0 ? ownFolder.Get() : lockedFolder;
        if (folderFd < 0) {
            unmoved(std::strerror(errno));
            return;
        }
        if (lockedFolder < 0) {
            while (flock(folderFd, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    unmoved(std::strerror(errno));
                    return;
                }
            }
        }
        const std::string name = NameOf(mPath);
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, 0) != 0 || !(FileIdentity::Of(st) == mIdentity)) {
            // Gone or replaced meanwhile: the next read takes what is there.
            mDamagedInPlace = false;
            mLoaded = false;
            return;
        }
        std::string aside = name + ".damaged";
        for (int n = 2; fstatat(folderFd, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++n) {
            if (n > 1000) {
                unmoved("every name beside it is taken");
                return;
            }
            aside = name + ".damaged-" + std::to_string(n);
        }
        if (renameat(folderFd, name.c_str(), folderFd, aside.c_str()) != 0) {
            unmoved(std::strerror(errno));
            return;
        }
        fsync(folderFd);
        const std::string asidePath = (folder == "/" ? std::string() : folder) + "/" + aside;
        Report("kept aside as '" + asidePath + "'");
        mKeptAside.push_back({mPath, asidePath, why, std::string()});
        mDamagedInPlace = false;
        mIdentity = FileIdentity();
        Hold(-1);
    }

    // Removes temporary files of this store left by a writer that died.
    // Caller holds the folder lock.
    void RemoveLeftoverTemps(int folderFd)
    {
        int scanFd = dup(folderFd);
        if (scanFd < 0)
            return;
        DIR* dir = fdopendir(scanFd);
        if (!dir) {
            close(scanFd);
            return;
        }
        std::string prefix = NameOf(mPath) + kTempInfix;
        std::vector<std::string> leftovers;
        while (struct dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                leftovers.push_back(entry->d_name);
        }
        closedir(dir);
        for (const std::string& name : leftovers)
            unlinkat(folderFd, name.c_str(), 0);
    }

    // Replaces the file by one holding bytes, which the caller then makes
    // mValues. Caller holds mLock and the folder lock. On failure the old
    // file stays and nothing is left behind.
    bool WriteReplacing(const std::string& bytes)
    {
        AtomicFile file;
        if (!file.Open(mPath, kTempInfix, 0600)) {
            Report(std::string("cannot be written (") + std::strerror(file.GetError()) + ")");
            return false;
        }
        file.Write(bytes.data(), bytes.size());
        int kept = -1;
        if (!file.Commit(&kept)) {
            Report(std::string("cannot be written (") + std::strerror(file.GetError()) + "); the old settings stay");
            return false;
        }
        // Read after the rename, which may itself change the times.
        struct stat st;
        mIdentity = fstat(kept, &st) == 0 ? FileIdentity::Of(st) : FileIdentity();
        Hold(kept);
        return true;
    }
};

PreferencesStore::PreferencesStore(std::string path)
    : mState(std::make_unique<State>())
{
    mState->mPath = std::move(path);
}

PreferencesStore::~PreferencesStore() = default;

PreferencesStore& PreferencesStore::Application()
{
    static PreferencesStore store(ApplicationStorePath());
    return store;
}

const std::string& PreferencesStore::GetPath() const
{
    return mState->mPath;
}

std::vector<PreferencesStore::KeptAside> PreferencesStore::TakeKeptAside()
{
    std::lock_guard<std::mutex> guard(mState->mLock);
    std::vector<KeptAside> taken;
    taken.swap(mState->mKeptAside);
    return taken;
}

bool PreferencesStore::CopyValue(const std::string& key, PreferenceValue* value)
{
    State& s = *mState;
    std::lock_guard<std::mutex> guard(s.mLock);
    if (s.mPath.empty())
        return false;
    s.Refresh();
    auto it = s.mValues.find(key);
    if (it == s.mValues.end())
        return false;
    *value = it->second;
    return true;
}

bool PreferencesStore::SetValue(const std::string& key, const PreferenceValue& value)
{
    return Update([&](PreferenceMap& values) {
        values[key] = value;
        return true;
    });
}

bool PreferencesStore::Update(const std::function<bool(PreferenceMap&)>& change)
{
    State& s = *mState;
    std::lock_guard<std::mutex> guard(s.mLock);
    if (s.mPath.empty()) {
        if (!s.mReportedNoPath) {
            Tando::Log(Tando::LogLevel::Warning, "Prefs",
                       "Preferences: no settings folder (neither XDG_CONFIG_HOME nor HOME is set); "
                       "settings are not kept");
            std::fflush(stdout);
            s.mReportedNoPath = true;
        }
        return false;
    }

    std::string folder = FolderOf(s.mPath);
    if (!MakePrefsFolders(folder)) {
        s.Report(std::string("its folder cannot be made (") + std::strerror(errno) + ")");
        return false;
    }
    FdGuard folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0) {
        s.Report(std::string("its folder cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
    // Held until folderFd closes.
    while (flock(folderFd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            s.Report(std::string("its folder cannot be locked (") + std::strerror(errno) + ")");
            return false;
        }
    }
    s.RemoveLeftoverTemps(folderFd.Get());
    s.Refresh(folderFd.Get());
    if (s.mDamagedInPlace) {
        // Moved aside only now (another reader held it, or the last try
        // failed); else the player's bytes stay and nothing is written.
        s.KeepAside(s.mDamagedWhy, folderFd.Get());
        if (!s.mDamagedInPlace)
            s.Refresh(folderFd.Get());
        if (s.mDamagedInPlace)
            return false;
    }

    PreferenceMap next = s.mValues;
    if (!change(next))
        return true;
    // The file holds these values already: rewriting it would cost two
    // fsyncs for nothing, and launch and quit set many values to what they
    // were.
    if (next == s.mValues)
        return true;
    if (!s.WriteReplacing(Serialize(next)))
        return false;
    s.mValues = std::move(next);
    return true;
}

} // namespace Tando
