#pragma once

#include <exception>
#include <string>

namespace Tando {

// The one exception the data library's readers let out: short data, an unknown
// or mistyped shared-object number, a refused container count. Loaders catch
// exactly this type. The library's own throws carry an empty message; callers
// that refuse a stream for their own reasons pass a text (for example
// "Save game version is too new."). what() keeps the standard text.
class DataReaderException : public std::exception {
public:
    explicit DataReaderException(const std::wstring& message = std::wstring());
    DataReaderException(const DataReaderException& other);
    DataReaderException& operator=(const DataReaderException& other);
    virtual ~DataReaderException();

    const std::wstring& GetMessage() const { return mMessage; }

    std::wstring mMessage;
};

} // namespace Tando
