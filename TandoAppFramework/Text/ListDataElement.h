#pragma once

#include "TandoAppFramework/Text/DataElement.h"

#include <vector>

namespace Tando {

// The members of one pair of parentheses, or of a whole statement.
class ListDataElement : public DataElement {
public:
    ListDataElement();
    // Copies duplicate every element.
    ListDataElement(const ListDataElement& other);
    // Replaces the elements by duplicates of the other list's.
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;

    DataElement* Duplicate() const override;

    // Releases every element and leaves the list empty.
    void Clear();

    std::vector<DataElement*> mElementVector; // owned, in order
};

} // namespace Tando
