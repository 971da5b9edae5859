#include "DataLib/DataWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace Tando {

namespace {

const size_t MIN_BLOCK = 32;

std::atomic<unsigned> gTempCounter{0};

// Makes the rename itself durable. Best effort: by now the new file is complete
// and in place, so there is nothing left to keep or undo.
void SyncDirectoryOf(const std::string& path)
{
	std::string::size_type slash = path.rfind('/');
	std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
	int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return;
	(void)fsync(fd);
	close(fd);
}

} // namespace

DataWriter::DataWriter()
	: mFile(nullptr), mData(nullptr), mLength(0), mCapacity(0), mPendingByte(0), mBitIndex(0),
	  mFileFailed(false), mUncaughtAtOpen(0)
{
}

DataWriter::~DataWriter()
{
	if (mFile && std::uncaught_exceptions() > mUncaughtAtOpen)
		DiscardFile();
	Close();
}

bool DataWriter::OpenFile(const std::string& path)
{
	Close();
	if (path.empty())
		return false;

	// Same folder as the target, so the final rename cannot cross file systems.
	int fd = -1;
	std::string temp;
	for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
	{
		temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(gTempCounter++);
		fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (fd < 0 && errno != EEXIST)
			return false;
	}
	if (fd < 0)
		return false;
	mFile = fdopen(fd, "wb");
	if (!mFile)
	{
		close(fd);
		unlink(temp.c_str());
		return false;
	}
	mTargetPath = path;
	mTempPath = temp;
	mFileFailed = false;
	mUncaughtAtOpen = std::uncaught_exceptions();
	return true;
}

void DataWriter::OpenMemory(size_t capacity)
{
	Close();
	size_t size = capacity < MIN_BLOCK ? MIN_BLOCK : capacity;
	mData = static_cast<unsigned char*>(std::malloc(size));
	if (!mData)
		throw std::bad_alloc();
	mCapacity = size;
	mLength = 0;
}

void DataWriter::DiscardFile()
{
	if (!mFile)
		return;
	fclose(mFile);
	unlink(mTempPath.c_str());
	mFile = nullptr;
	mTempPath.clear();
	mTargetPath.clear();
	mPendingByte = 0;
	mBitIndex = 0;
	mFileFailed = false;
}

bool DataWriter::Close()
{
	bool ok = true;
	if (mFile)
	{
		FlushPendingBits();
		ok = !mFileFailed;
		if (ok && fflush(mFile) != 0)
			ok = false;
		if (ok && fsync(fileno(mFile)) != 0)
			ok = false;
		if (fclose(mFile) != 0)
			ok = false;
		mFile = nullptr;
		if (ok && rename(mTempPath.c_str(), mTargetPath.c_str()) != 0)
			ok = false;
		if (ok)
			SyncDirectoryOf(mTargetPath);
		else
			unlink(mTempPath.c_str());
		mTempPath.clear();
		mTargetPath.clear();
	}
	std::free(mData);
	mData = nullptr;
	mLength = 0;
	mCapacity = 0;
	mPendingByte = 0;
	mBitIndex = 0;
	mFileFailed = false;
	mUncaughtAtOpen = 0;
	return ok;
}

void DataWriter::EnsureCapacity(size_t needed)
{
	if (!mData || mCapacity >= needed)
		return;
	size_t capacity = mCapacity;
	do
	{
		if (capacity > SIZE_MAX / 2)
			throw std::bad_alloc();
		capacity *= 2;
	} while (capacity < needed);

	unsigned char* block = static_cast<unsigned char*>(std::malloc(capacity));
	if (!block)
		throw std::bad_alloc();
	if (mLength)
		std::memcpy(block, mData, mLength);
	std::free(mData);
	mData = block;
	mCapacity = capacity;
}

void DataWriter::PutFileBytes(const void* data, size_t n)
{
	// After the first failed write the file is lost anyway; Close reports it.
	if (mFileFailed || n == 0)
		return;
	if (fwrite(data, 1, n, mFile) != n)
		mFileFailed = true;
}

void DataWriter::FlushPendingBits()
{
	if (mFile && mBitIndex > 0)
	{
		PutFileBytes(&mPendingByte, 1);
		mPendingByte = 0;
		mBitIndex = 0;
	}
}

void DataWriter::WriteBytes(const void* data, size_t n)
{
	if (mData)
	{
		if (n > SIZE_MAX - mLength)
			throw std::bad_alloc();
		EnsureCapacity(mLength + n);
		if (n)
			std::memcpy(mData + mLength, data, n);
		mLength += n;
		mBitIndex = 0;
	}
	else if (mFile)
	{
		FlushPendingBits();
		PutFileBytes(data, n);
	}
}

void DataWriter::WriteLong(uint32_t value)
{
	const unsigned char bytes[4] = {
		static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
		static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
	WriteBytes(bytes, 4);
}

void DataWriter::WriteShort(uint16_t value)
{
	const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
	WriteBytes(bytes, 2);
}

void DataWriter::WriteByte(uint8_t value)
{
	WriteBytes(&value, 1);
}

void DataWriter::WriteBool(bool value)
{
	WriteByte(value ? 1 : 0);
}

void DataWriter::WriteFloat(float value)
{
	uint32_t bits;
	static_assert(sizeof(bits) == sizeof(value), "float must be 32 bits");
	std::memcpy(&bits, &value, sizeof(bits));
	WriteLong(bits);
}

void DataWriter::WriteBit(bool value)
{
	if (mData)
	{
		if (mBitIndex == 0)
			WriteByte(0);
		if (value)
			mData[mLength - 1] |= static_cast<unsigned char>(1u << mBitIndex);
		mBitIndex = (mBitIndex + 1) & 7;
	}
	else if (mFile)
	{
		if (value)
			mPendingByte |= static_cast<uint8_t>(1u << mBitIndex);
		if (++mBitIndex == 8)
		{
			PutFileBytes(&mPendingByte, 1);
			mPendingByte = 0;
			mBitIndex = 0;
		}
	}
}

void DataWriter::EndBit()
{
	if (mFile)
		FlushPendingBits();
	mBitIndex = 0;
}

void DataWriter::WriteString(const std::string& value)
{
	uint16_t n = static_cast<uint16_t>(value.size());
	WriteShort(n);
	WriteBytes(value.data(), n);
}

void DataWriter::WriteString(const std::wstring& value)
{
	uint16_t n = static_cast<uint16_t>(value.size() * 4);
	WriteShort(n);
	size_t chars = n / 4;
	unsigned char buffer[256];
	size_t used = 0;
	for (size_t i = 0; i < chars; ++i)
	{
		uint32_t c = static_cast<uint32_t>(value[i]);
		buffer[used++] = static_cast<unsigned char>(c);
		buffer[used++] = static_cast<unsigned char>(c >> 8);
		buffer[used++] = static_cast<unsigned char>(c >> 16);
		buffer[used++] = static_cast<unsigned char>(c >> 24);
		if (used == sizeof(buffer))
		{
			WriteBytes(buffer, used);
			used = 0;
		}
	}
	if (used)
		WriteBytes(buffer, used);
}

void DataWriter::SetLong(uint32_t value, size_t offset)
{
	if (!mData || offset > mCapacity || mCapacity - offset < 4)
		return;
	mData[offset] = static_cast<unsigned char>(value);
	mData[offset + 1] = static_cast<unsigned char>(value >> 8);
	mData[offset + 2] = static_cast<unsigned char>(value >> 16);
	mData[offset + 3] = static_cast<unsigned char>(value >> 24);
}

} // namespace Tando
