/*
 * Makes a node copyable and movable although its order lists hold iterators into its own maps.
 * Copying fills the maps first and then looks up each ordered name in them through CopyOrder.
 * Moving and both assignments go through swap, which exchanges maps and lists together.
 */
#include "TandoAppFramework/Resources/XMLElement.h"

#include <utility>

namespace Tando {

namespace {

// Rebuilds an order list against another map that holds the same keys.
void CopyOrder(const XMLElement::AttributeOrder& from, XMLElement::AttributeMap& map, XMLElement::AttributeOrder& to)
{
    to.clear();
    for (const XMLElement::AttributeMap::iterator& it : from) {
        // A name the map lacks is left out, so the new list never holds end().
        XMLElement::AttributeMap::iterator mine = map.find(it->first);
        if (mine != map.end())
            to.push_back(mine);
    }
}

} // namespace

XMLElement::XMLElement()
    : mKind(XML_NONE)
{
}

XMLElement::XMLElement(const XMLElement& other)
    : mKind(other.mKind),
      mPath(other.mPath),
      mValue(other.mValue),
      mRawValue(other.mRawValue),
      mBody(other.mBody),
      mAttributes(other.mAttributes),
      mRawAttributes(other.mRawAttributes)
{
    // Needs the maps already filled by the initialiser list above.
    CopyOrder(other.mAttributeOrder, mAttributes, mAttributeOrder);
    CopyOrder(other.mRawAttributeOrder, mRawAttributes, mRawAttributeOrder);
}

// Swapping maps keeps their nodes, so the order lists stay valid when swapped along.
XMLElement::XMLElement(XMLElement&& other) noexcept
    : XMLElement()
{
    swap(other);
}

XMLElement& XMLElement::operator=(const XMLElement& other)
{
    if (this != &other) {
        // Copying comes before any change here, so if it throws, the old content is still whole.
        XMLElement copy(other);
        swap(copy);
    }
    return *this;
}

XMLElement& XMLElement::operator=(XMLElement&& other) noexcept
{
    if (this != &other) {
        XMLElement moved;
        // This leaves the source empty; after the second swap the old content dies with moved.
        moved.swap(other);
        swap(moved);
    }
    return *this;
}

XMLElement::~XMLElement() = default;

void XMLElement::Clear()
{
    mKind = XML_NONE;
    mValue.clear();
    mRawValue.clear();
    mBody.clear();
    mPath.clear();
    // The lists go before the maps, so no iterator outlives its entry.
    mAttributeOrder.clear();
    mRawAttributeOrder.clear();
    mAttributes.clear();
    mRawAttributes.clear();
}

void XMLElement::swap(XMLElement& other) noexcept
{
    std::swap(mKind, other.mKind);
    mPath.swap(other.mPath);
    mValue.swap(other.mValue);
    mRawValue.swap(other.mRawValue);
    mBody.swap(other.mBody);
    mAttributes.swap(other.mAttributes);
    mRawAttributes.swap(other.mRawAttributes);
    mAttributeOrder.swap(other.mAttributeOrder);
    mRawAttributeOrder.swap(other.mRawAttributeOrder);
}

} // namespace Tando
