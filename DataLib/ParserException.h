#pragma once

// The exception of the value parser and of the configuration reader. The text
// (with file and line when the configuration reader raised it) is held in
// mMessage; what() is the standard one and does not carry it.

#include <exception>
#include <string>

namespace Tando {

class ParserException : public std::exception {
public:
    explicit ParserException(const std::wstring& message);
    ~ParserException() override;

    std::wstring mMessage;
};

} // namespace Tando
