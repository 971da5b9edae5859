#include "TandoAppFramework/Text/SingleDataElement.h"

namespace Tando {

SingleDataElement::SingleDataElement()
    : DataElement(false),
      mValue(nullptr)
{
}

SingleDataElement::SingleDataElement(const std::wstring& text)
    : DataElement(false),
      mString(text),
      mValue(nullptr)
{
}

SingleDataElement::SingleDataElement(const SingleDataElement& other)
    : DataElement(false),
      mString(other.mString),
      mValue(other.mValue != nullptr ? other.mValue->Duplicate() : nullptr)
{
}

SingleDataElement& SingleDataElement::operator=(const SingleDataElement& other)
{
    // Duplicate before releasing, so assigning an element to itself (or to
    // one of its own attached values) stays valid.
    DataElement* value = other.mValue != nullptr ? other.mValue->Duplicate() : nullptr;
    mString = other.mString;
    delete mValue;
    mValue = value;
    return *this;
}

SingleDataElement::~SingleDataElement()
{
    delete mValue;
}

DataElement* SingleDataElement::Duplicate() const
{
    return new SingleDataElement(*this);
}

} // namespace Tando
