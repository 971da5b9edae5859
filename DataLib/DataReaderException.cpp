/*
 * Pairs the std::exception base with a wide text; the written-out copy and assignment carry over
 * both parts, so a copied exception still has its message.
 */
#include "DataLib/DataReaderException.h"

namespace Tando {

DataReaderException::DataReaderException(const std::wstring& message)
    : mMessage(message)
{
}

DataReaderException::DataReaderException(const DataReaderException& other)
    : std::exception(other),
      mMessage(other.mMessage)
{
}

DataReaderException& DataReaderException::operator=(const DataReaderException& other)
{
    std::exception::operator=(other);
    mMessage = other.mMessage;
    return *this;
}

DataReaderException::~DataReaderException() {}

} // namespace Tando
