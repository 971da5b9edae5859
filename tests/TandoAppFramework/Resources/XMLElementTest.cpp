/*
 * Checks that a parsed XML node can be copied, moved and cleared while its attribute order lists
 * keep matching its attribute maps. The lists hold positions inside those maps, so a copy needs
 * lists of its own and a move must leave them usable. ReadTag gets a real start tag from the
 * parser, and the copy and move tests destroy that source before they compare what is left.
 */
#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Tando;

namespace {

// Follows each stored position to its name and value, so that lists from different elements
// compare by content.
std::vector<std::pair<std::wstring, std::wstring>> InOrder(const XMLElement::AttributeOrder& order)
{
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const auto& it : order)
        out.push_back(*it);
    return out;
}

// A start tag with attributes in an order unlike the maps' own.
std::unique_ptr<XMLElement> ReadTag()
{
    XMLParser parser;
    parser.SetStringSource(L"<a z=\"1\" y=\"&amp;\" x=\"3\">");
    // Held by pointer so that a test can destroy the element early with reset().
    auto e = std::make_unique<XMLElement>();
    EXPECT_TRUE(parser.NextElement(e.get()));
    return e;
}

// Document order is z, y, x, where sorted maps would give x, y, z. Only y tells the decoded list
// from the raw one.
const std::vector<std::pair<std::wstring, std::wstring>> kDecoded = {{L"z", L"1"}, {L"y", L"&"}, {L"x", L"3"}};
const std::vector<std::pair<std::wstring, std::wstring>> kRaw = {{L"z", L"1"}, {L"y", L"&amp;"}, {L"x", L"3"}};

} // namespace

TEST(XMLElementTest, NewElementIsEmpty)
{
    XMLElement e;
    EXPECT_EQ(e.mKind, XML_NONE);
    EXPECT_TRUE(e.mPath.empty() && e.mValue.empty() && e.mRawValue.empty() && e.mBody.empty());
    EXPECT_TRUE(e.mAttributes.empty() && e.mRawAttributes.empty());
    EXPECT_TRUE(e.mAttributeOrder.empty() && e.mRawAttributeOrder.empty());
}

TEST(XMLElementTest, CopyHasItsOwnOrderLists)
{
    std::unique_ptr<XMLElement> source = ReadTag();
    XMLElement copy(*source);
    XMLElement assigned;
    assigned = *source;
    source.reset(); // the copies' order lists must not point into the source
    for (XMLElement* e : {&copy, &assigned}) {
        EXPECT_EQ(e->mKind, XML_START);
        EXPECT_EQ(e->mValue, L"a");
        EXPECT_EQ(InOrder(e->mAttributeOrder), kDecoded);
        EXPECT_EQ(InOrder(e->mRawAttributeOrder), kRaw);
        // Positions are in the copy's own maps: writing through them shows there.
        e->mAttributeOrder.front()->second = L"changed";
        EXPECT_EQ(e->mAttributes[L"z"], L"changed");
    }
}

TEST(XMLElementTest, MoveKeepsOrderLists)
{
    std::unique_ptr<XMLElement> source = ReadTag();
    XMLElement moved(std::move(*source));
    XMLElement assigned;
    assigned = std::move(moved);
    // Even the moved-from element is gone before the lists are followed.
    source.reset();
    EXPECT_EQ(InOrder(assigned.mAttributeOrder), kDecoded);
    EXPECT_EQ(InOrder(assigned.mRawAttributeOrder), kRaw);
    EXPECT_EQ(assigned.mAttributes.size(), 3u);
}

TEST(XMLElementTest, ClearEmptiesEverything)
{
    std::unique_ptr<XMLElement> e = ReadTag();
    // Set by hand, since a start tag leaves the body empty and Clear() would have nothing to prove
    // there.
    e->mBody = L"b";
    e->Clear();
    EXPECT_EQ(e->mKind, XML_NONE);
    EXPECT_TRUE(e->mPath.empty() && e->mValue.empty() && e->mRawValue.empty() && e->mBody.empty());
    EXPECT_TRUE(e->mAttributes.empty() && e->mAttributeOrder.empty());
    EXPECT_TRUE(e->mRawAttributes.empty() && e->mRawAttributeOrder.empty());
}
