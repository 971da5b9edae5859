// The application base's settings store, property maps and whole-file helpers.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Resources/PropertiesParser.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "Win32Fakery/AtomicFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tando {

namespace {

// Beside the target: the target's name, this, then six name characters.
const char APPBASE_TEMP_INFIX[] = ".tmp";

// Well-formed UTF-8 as the platform's strings take it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsValidUTF8(const char* text, size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        unsigned char c = s[i];
        size_t extra;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The two-byte range starts at C2 because C0 and C1 could only begin overlong forms of
            // ASCII; they fall to the last branch, as do stray continuation bytes (80 to BF) and
            // F5 and above.
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // After the lead byte length - i - 1 bytes remain, so this fails when they are fewer than
        // extra. With E2 as the last byte but one, length - i is 2 and extra is 2: the text is cut
        // short. The test keeps the loop below inside the text, and the subtraction cannot wrap
        // because i < length here.
        if (length - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
            // 0x20AC.
            code = code << 6 | (s[i + k] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0 (overlong), ED A0 80
        // to 0xD800 (a surrogate) and F4 90 80 80 to 0x110000 (too high). Two-byte forms need no
        // test, since a lead of C2 already gives at least 0x80.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool IsValidUTF8(const std::string& text)
{
    return IsValidUTF8(text.data(), text.size());
}

} // namespace

uint32_t GetApplicationTextEncoding()
{
    return 0x08000100; // the platform's code for UTF-8
}

// ---------------------------------------------------------------------------
// Settings store

bool TandoAppBase::RegistryRead(const std::string& key, uint32_t* kind, unsigned char* buffer, uint32_t* length)
{
    // The length is only read, never updated with the size found. The kind is set as soon as the
    // stored kind is recognised, so it may be set although the answer is false; callers must test
    // the result first.
    if (!kind || !buffer || !length || !IsValidUTF8(key))
        return false;
    PreferenceValue value;
    if (!PreferencesStore::Application().CopyValue(key, &value))
        return false;

    switch (value.mKind) {
    case PreferenceValue::TEXT: {
        *kind = 0;
        // The buffer holds the caller's length plus the terminating NUL.
        size_t capacity = static_cast<size_t>(*length) + 1;
        // RegistryReadString passes 255, so the capacity is 256: a text of 255 bytes fits with its
        // NUL, while one of 256 bytes fails and leaves an empty string. Text is never cut to fit.
        if (value.mBytes.size() + 1 > capacity) {
            buffer[0] = '\0';
            return false;
        }
        std::memcpy(buffer, value.mBytes.data(), value.mBytes.size());
        buffer[value.mBytes.size()] = '\0';
        return true;
    }
    case PreferenceValue::INTEGER:
        *kind = 1;
        // Unlike text, an integer gets no extra byte on top of the caller's length: four are
        // needed. They are copied in the machine's own byte order, as RegistryWrite takes them.
        if (*length < sizeof value.mInteger)
            return false;
        std::memcpy(buffer, &value.mInteger, sizeof value.mInteger);
        return true;
    case PreferenceValue::DATA:
        // Blobs can be stored but are not handed back.
        *kind = 2;
        return false;
    default: return false;
    }
}

// Only blobs use the length. Text must be zero-terminated, because it is measured up to its first
// NUL, and an integer is taken from the first four bytes whatever length is given.
bool TandoAppBase::RegistryWrite(const std::string& key, uint32_t kind, const unsigned char* data, uint32_t length)
{
    PreferenceValue value;
    switch (kind) {
    case 0: {
        if (!data)
            return false;
        const char* text = reinterpret_cast<const char*>(data);
        size_t textLength = std::strlen(text);
        if (!IsValidUTF8(text, textLength))
            return false;
        value = PreferenceValue::Text(std::string(text, textLength));
        break;
    }
    case 1: {
        if (!data)
            return false;
        int32_t number;
        // Copied bytewise because the caller's pointer need not be aligned for an integer.
        std::memcpy(&number, data, sizeof number);
        value = PreferenceValue::Integer(number);
        break;
    }
    case 2:
        // A null pointer with length zero is accepted and stores an empty blob.
        if (!data && length > 0)
            return false;
        value = PreferenceValue::Data(length > 0 ? std::string(reinterpret_cast<const char*>(data), length)
                                                 : std::string());
        break;
    default: return false;
    }
    // The store has not been touched up to here, so a bad key, like a bad value above, leaves the
    // settings as they were.
    if (!IsValidUTF8(key))
        return false;
    // Written through at once: the value is on disk when this answers true.
    return PreferencesStore::Application().SetValue(key, value);
}

// The caller's value is written only on success, and ReadFromRegistry relies on that to keep its
// defaults. A text of up to four bytes passes RegistryRead, so the kind must be tested as well.
bool TandoAppBase::RegistryReadInteger(const std::string& key, int* value)
{
    // A text value of the length's size is copied with its NUL: one byte more.
    unsigned char buffer[5];
    uint32_t kind = 0;
    uint32_t length = 4;
    if (!RegistryRead(key, &kind, buffer, &length) || kind != 1)
        return false;
    int32_t number;
    std::memcpy(&number, buffer, sizeof number);
    *value = number;
    return true;
}

// Answers false, with the caller's string unchanged, for a missing key, another kind or a text
// longer than 255 bytes.
bool TandoAppBase::RegistryReadString(const std::string& key, std::string* value)
{
    unsigned char buffer[256];
    uint32_t kind = 0;
    uint32_t length = 255;
    if (!RegistryRead(key, &kind, buffer, &length) || kind != 0)
        return false;
    *value = reinterpret_cast<const char*>(buffer);
    return true;
}

bool TandoAppBase::RegistryWriteInteger(const std::string& key, int value)
{
    int32_t number = value;
    unsigned char bytes[4];
    std::memcpy(bytes, &number, sizeof bytes);
    return RegistryWrite(key, 1, bytes, sizeof bytes);
}

bool TandoAppBase::RegistryWriteString(const std::string& key, const std::string& value)
{
    // c_str() supplies the NUL that RegistryWrite measures by, so a value with a NUL inside is
    // stored only up to it.
    return RegistryWrite(key, 0, reinterpret_cast<const unsigned char*>(value.c_str()),
                         static_cast<uint32_t>(value.size()));
}

void TandoAppBase::ReadFromRegistry()
{
    mSettingsRead = true;
    // One variable serves all three reads, since it is used only after a read that succeeded. A
    // missing setting leaves its member as it was. Volumes are stored as whole percents: 80
    // becomes 0.8.
    int value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = value;
    // Stays 1 until a clean shutdown writes 0.
    RegistryWriteInteger("InProgress", 1);
}

// The result is within 0 to 100, and rounding makes it survive a round trip: 29 is read back as
// 0.29, and 0.29 * 100.0 falls just below 29, which a plain cast would turn into 28.
int TandoAppBase::VolumePercent(double volume)
{
    if (!(volume > 0.0)) // also NaN
        return 0;
    return volume >= 1.0 ? 100 : static_cast<int>(std::lround(volume * 100.0));
}

bool TandoAppBase::WriteToRegistry()
{
    // One replacement of the file for all four, not one each.
    int musicVolume = VolumePercent(mMusicVolume);
    int sfxVolume = VolumePercent(mSfxVolume);
    // The depth of nested mutes is not kept: a count of 3 is stored as 1, so after the next start
    // a single Unmute brings the sound back.
    int muted = mMuteCount > 0 ? 1 : 0;
    return PreferencesStore::Application().Update([&](PreferenceMap& values) {
        values["MusicVolume"] = PreferenceValue::Integer(musicVolume);
        values["SfxVolume"] = PreferenceValue::Integer(sfxVolume);
        values["Muted"] = PreferenceValue::Integer(muted);
        values["InProgress"] = PreferenceValue::Integer(0);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Properties

bool TandoAppBase::GetBoolean(const std::string& key, bool defaultValue) const
{
    // find() is used because operator[] would add an entry for a missing key. Each value type has
    // its own map, so one key may hold a boolean and an integer at once, and neither getter sees
    // the other's value.
    auto it = mBoolProperties.find(key);
    return it != mBoolProperties.end() ? it->second : defaultValue;
}

int TandoAppBase::GetInteger(const std::string& key, int defaultValue) const
{
    auto it = mIntProperties.find(key);
    return it != mIntProperties.end() ? it->second : defaultValue;
}

double TandoAppBase::GetDouble(const std::string& key, double defaultValue) const
{
    auto it = mDoubleProperties.find(key);
    return it != mDoubleProperties.end() ? it->second : defaultValue;
}

TandoString TandoAppBase::GetString(const std::string& key, const TandoString& defaultValue) const
{
    auto it = mStringProperties.find(key);
    // Strings are kept wide and converted on each call.
    return it != mStringProperties.end() ? WStringToTandoString(it->second) : defaultValue;
}

TandoString TandoAppBase::GetString(const std::string& key) const
{
    // A missing key and a key holding an empty string give the same answer here; pass a default to
    // tell them apart.
    return GetString(key, TandoString());
}

std::vector<std::string> TandoAppBase::GetStringList(const std::string& key) const
{
    auto it = mStringListProperties.find(key);
    // The caller gets a copy, so changing the list does not change the property.
    return it != mStringListProperties.end() ? it->second : std::vector<std::string>();
}

void TandoAppBase::SetBoolean(const std::string& key, bool value)
{
    mBoolProperties[key] = value;
}

void TandoAppBase::SetInteger(const std::string& key, int value)
{
    mIntProperties[key] = value;
}

void TandoAppBase::SetDouble(const std::string& key, double value)
{
    mDoubleProperties[key] = value;
}

void TandoAppBase::SetString(const std::string& key, const TandoString& value)
{
    // The property itself takes the latest value, unlike the localised text below. A second call
    // for key "12" changes what GetString returns but not the text under id 12.
    mStringProperties[key] = value;
    // The properties file supplies the localised texts under numeric keys;
    // the first text given for an id wins.
    int id = 0;
    if (StringToInt(key, &id))
        mLocTable.SetString(id, value, false);
}

bool TandoAppBase::LoadProperties()
{
    return LoadProperties("properties/default.xml", true, false);
}

bool TandoAppBase::LoadProperties(const std::string& fileName, bool required, bool checkSignature)
{
    std::string path = GetResourceDir() + fileName;
    Buffer buffer;
    // Any failed read counts as absence, including a file too large for the buffer. For an
    // optional file that is a success without a message, but once it has been read, a bad
    // signature or a parse error fails the load whether or not it was required.
    if (!ReadBufferFromFile(path, &buffer, false)) {
        if (!required)
            return true;
        Popup("Unable to open properties file: " + path);
        return false;
    }
    // Checked before parsing, so contents that fail the check set no properties.
    if (checkSignature && !CheckSignature(buffer, path)) {
        Popup("Signature check failed on '" + path + "'");
        return false;
    }
    PropertiesParser parser(this);
    if (!parser.ParsePropertiesBuffer(buffer)) {
        Popup(TandoStringToString(parser.GetErrorText()));
        return false;
    }
    return true;
}

bool TandoAppBase::CheckSignature(const Buffer&, const std::string&)
{
    // No signature scheme exists: a signed load always fails.
    return false;
}

void TandoAppBase::ShowResourceError(bool)
{
    Popup(mResourceManager->GetErrorText());
}

// ---------------------------------------------------------------------------
// Whole-file helpers

bool TandoAppBase::FileExists(const std::string& path)
{
    // Existence is tested by opening for reading, so a file this process may not read counts as
    // missing.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool TandoAppBase::EraseFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

bool TandoAppBase::ReadBufferFromFile(const std::string& path, Buffer* buffer, bool)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Failures gather in one flag and short-circuit the later steps, so the file is closed in one
    // place on every path.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    // A size the buffer cannot hold (or that is no size, as for a folder) fails.
    ok = ok && size >= 0 && size <= Buffer::MAX_DATA_LEN && std::fseek(file, 0, SEEK_SET) == 0;
    // An empty file succeeds: the block has no elements, the read returns 0, and that equals the
    // expected size.
    std::vector<unsigned char> block(ok ? static_cast<size_t>(size) : 0);
    // Anything short of the whole file is a failure, not a shorter file.
    ok = ok && std::fread(block.data(), 1, block.size(), file) == block.size();
    std::fclose(file);
    if (!ok)
        return false;
    // The caller's buffer is touched only after the whole file has been read; on failure it keeps
    // its old contents.
    buffer->Clear();
    buffer->SetData(block.data(), static_cast<int>(block.size()));
    return true;
}

bool TandoAppBase::WriteBytesToFile(const std::string& path, const void* data, size_t length)
{
    // Null data with length zero is allowed and writes an empty file.
    if (path.empty() || (!data && length > 0))
        return false;
    std::string folder = GetFileDir(path, false);
    if (!folder.empty())
        MkDir(folder);

    // Replaced only by a complete file on disk: a crash or a full disk keeps
    // the old file whole.
    AtomicFile file;
    if (!file.Open(path, APPBASE_TEMP_INFIX, 0666))
        return false;
    file.Write(data, length);
    return file.Commit();
}

int TandoAppBase::RemoveInterruptedWrites(const std::string& folder)
{
    // Leftovers are found by the infix WriteBytesToFile gives its temporary files, so both must go
    // on using the same constant.
    return AtomicFile::RemoveLeftovers(folder, APPBASE_TEMP_INFIX);
}

} // namespace Tando
