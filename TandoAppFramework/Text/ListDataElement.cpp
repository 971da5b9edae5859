#include "TandoAppFramework/Text/ListDataElement.h"

namespace Tando {

ListDataElement::ListDataElement()
    : DataElement(true)
{
}

ListDataElement::ListDataElement(const ListDataElement& other)
    : DataElement(true)
{
    mElementVector.reserve(other.mElementVector.size());
    for (const DataElement* e : other.mElementVector)
        mElementVector.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // The duplicates are made before the old elements go, so assigning a
    // list to itself (or to a list it contains) keeps valid elements.
    std::vector<DataElement*> copies;
    copies.reserve(other.mElementVector.size());
    for (const DataElement* e : other.mElementVector)
        copies.push_back(e->Duplicate());
    Clear();
    mElementVector.swap(copies);
    return *this;
}

ListDataElement::~ListDataElement()
{
    Clear();
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

void ListDataElement::Clear()
{
    std::vector<DataElement*> old;
    old.swap(mElementVector);
    for (DataElement* e : old)
        delete e;
}

} // namespace Tando
