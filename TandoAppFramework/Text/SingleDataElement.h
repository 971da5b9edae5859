#pragma once

#include "TandoAppFramework/Text/DataElement.h"

#include <string>

namespace Tando {

// One word of a descriptor statement.
class SingleDataElement : public DataElement {
public:
    SingleDataElement();
    explicit SingleDataElement(const std::wstring& text);
    // Copies duplicate the attached value.
    SingleDataElement(const SingleDataElement& other);
    SingleDataElement& operator=(const SingleDataElement& other);
    ~SingleDataElement() override;

    DataElement* Duplicate() const override;

    // The characters of the word as written, quotes and backslashes included.
    std::wstring mString;
    // The element written after "=" behind the word; owned, may be null.
    DataElement* mValue;
};

} // namespace Tando
