#pragma once

// A parsed value of the descriptor language: either one word (with an
// optional value attached by "=") or a parenthesised list of values.

namespace Tando {

class DataElement {
public:
    explicit DataElement(bool isList)
        : mIsList(isList)
    {
    }
    virtual ~DataElement() {}

    // A new deep copy, owned by the caller.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList; // true for a ListDataElement

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

} // namespace Tando
