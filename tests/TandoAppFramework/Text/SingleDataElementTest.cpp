/*
 * Checks the single data element, a string with an optional value attached, which may itself be a
 * list or another element with a value. The element owns that value, so copies and assignments
 * must clone the whole chain and deleting an element must free it. The tests delete or overwrite
 * the source and then read the copy.
 */
#include "TandoAppFramework/Text/SingleDataElement.h"

#include "TandoAppFramework/Text/ListDataElement.h"

#include <gtest/gtest.h>

using namespace Tando;

namespace {

TEST(SingleDataElement, NewElement)
{
    SingleDataElement empty;
    EXPECT_FALSE(empty.mIsList);
    EXPECT_TRUE(empty.mString.empty());
    EXPECT_EQ(empty.mValue, nullptr);

    SingleDataElement word(L"'x y'");
    // The text is kept as given, quotes and blank included.
    EXPECT_EQ(word.mString, L"'x y'");
    EXPECT_EQ(word.mValue, nullptr);
}

TEST(SingleDataElement, DuplicateCopiesTheAttachedValue)
{
    SingleDataElement* word = new SingleDataElement(L"w");
    ListDataElement* value = new ListDataElement();
    value->mElementVector.push_back(new SingleDataElement(L"1"));
    word->mValue = value;

    DataElement* duplicate = word->Duplicate();
    // Deleted before any check, so the duplicate has to stand on its own, down to the element
    // inside the list.
    delete word;
    ASSERT_FALSE(duplicate->mIsList);
    const SingleDataElement* copy = static_cast<const SingleDataElement*>(duplicate);
    EXPECT_EQ(copy->mString, L"w");
    ASSERT_NE(copy->mValue, nullptr);
    ASSERT_TRUE(copy->mValue->mIsList);
    const ListDataElement* list = static_cast<const ListDataElement*>(copy->mValue);
    ASSERT_EQ(list->mElementVector.size(), 1u);
    EXPECT_EQ(static_cast<const SingleDataElement*>(list->mElementVector[0])->mString, L"1");
    delete duplicate;
}

TEST(SingleDataElement, AssignmentIsDeepAndSafeOnItself)
{
    SingleDataElement a(L"a");
    a.mValue = new SingleDataElement(L"b");
    // Builds the chain a=b=c, deep enough for the last step to have a value left to carry over.
    static_cast<SingleDataElement*>(a.mValue)->mValue = new SingleDataElement(L"c");

    SingleDataElement copy;
    // An old value that the assignment must free.
    copy.mValue = new SingleDataElement(L"old");
    copy = a;
    EXPECT_EQ(copy.mString, L"a");
    ASSERT_NE(copy.mValue, nullptr);
    EXPECT_NE(copy.mValue, a.mValue);

    SingleDataElement& same = a;
    a = same;
    EXPECT_EQ(a.mString, L"a");
    // Freeing the old value before copying would have lost it here, as source and target are the
    // same.
    ASSERT_NE(a.mValue, nullptr);
    EXPECT_EQ(static_cast<SingleDataElement*>(a.mValue)->mString, L"b");

    // From its own attached value: a becomes b=c.
    a = *static_cast<SingleDataElement*>(a.mValue);
    EXPECT_EQ(a.mString, L"b");
    ASSERT_NE(a.mValue, nullptr);
    // c hung on the element b, which the assignment released, so it must have been copied first.
    EXPECT_EQ(static_cast<SingleDataElement*>(a.mValue)->mString, L"c");
}

} // namespace
