/*
 * Copies the error text into the exception for its catcher.
 */
#include "DataLib/ParserException.h"

namespace Tando {

ParserException::ParserException(const std::wstring& message)
    : mMessage(message)
{
}

ParserException::~ParserException() = default;

} // namespace Tando
