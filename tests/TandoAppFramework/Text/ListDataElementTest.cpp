/*
 * Checks that a list of data elements owns what it holds: copies, duplicates and assignments must
 * be deep, and releasing one list must not touch another. The tests build the same small nested
 * list, copy it in some way, delete the source and then compare what is left with the expected
 * shape. Elements are plain heap pointers handed over to the list, so much of the proof lies in
 * running under a memory checker.
 */
#include "TandoAppFramework/Text/ListDataElement.h"

#include "TandoAppFramework/Text/SingleDataElement.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tando;

namespace {

// The caller must hand the element on to a list or to another element's mValue, which then deletes
// it.
SingleDataElement* Word(const std::wstring& text)
{
    return new SingleDataElement(text);
}

// The cast is unchecked, so the caller must know that e is not a list; ExpectSample tests mIsList
// only where a list is expected.
const std::wstring& TextOf(const DataElement* e)
{
    return static_cast<const SingleDataElement*>(e)->mString;
}

// (a, (b), c=d)
ListDataElement* Sample()
{
    ListDataElement* list = new ListDataElement();
    list->mElementVector.push_back(Word(L"a"));
    ListDataElement* inner = new ListDataElement();
    inner->mElementVector.push_back(Word(L"b"));
    list->mElementVector.push_back(inner);
    SingleDataElement* c = Word(L"c");
    // The value hangs on the element c and is not an entry of the list, so the sample has three
    // elements and not four.
    c->mValue = Word(L"d");
    list->mElementVector.push_back(c);
    return list;
}

// Pass null for original when the source has been deleted or is the list itself; the test for
// shared elements is then left out.
void ExpectSample(const ListDataElement& list, const ListDataElement* original)
{
    EXPECT_TRUE(list.mIsList);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(list.mElementVector.size(), 3u);
    EXPECT_EQ(TextOf(list.mElementVector[0]), L"a");
    ASSERT_TRUE(list.mElementVector[1]->mIsList);
    const ListDataElement* inner = static_cast<const ListDataElement*>(list.mElementVector[1]);
    ASSERT_EQ(inner->mElementVector.size(), 1u);
    EXPECT_EQ(TextOf(inner->mElementVector[0]), L"b");
    const SingleDataElement* c = static_cast<const SingleDataElement*>(list.mElementVector[2]);
    EXPECT_EQ(c->mString, L"c");
    ASSERT_NE(c->mValue, nullptr);
    EXPECT_EQ(TextOf(c->mValue), L"d");
    if (original != nullptr) {
        // Deep: no element is shared with the original.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(list.mElementVector[i], original->mElementVector[i]);
        EXPECT_NE(c->mValue, static_cast<const SingleDataElement*>(original->mElementVector[2])->mValue);
    }
}

TEST(ListDataElement, NewListIsEmpty)
{
    ListDataElement list;
    EXPECT_TRUE(list.mIsList);
    EXPECT_TRUE(list.mElementVector.empty());
}

TEST(ListDataElement, DuplicateAndCopyAreDeep)
{
    ListDataElement* original = Sample();
    DataElement* duplicate = original->Duplicate();
    ASSERT_TRUE(duplicate->mIsList);
    ExpectSample(*static_cast<ListDataElement*>(duplicate), original);

    ListDataElement copy(*original);
    ExpectSample(copy, original);

    // Each lives on after the others are gone (the sanitizers check the frees).
    delete original;
    // Reads through each element again, so memory shared with the deleted original would show up
    // here.
    ExpectSample(copy, nullptr);
    ExpectSample(*static_cast<ListDataElement*>(duplicate), nullptr);
    delete duplicate;
}

TEST(ListDataElement, AssignmentReplacesTheElements)
{
    ListDataElement* original = Sample();
    ListDataElement target;
    // Gives the assignment something to release; without it a leak of the old elements would go
    // unnoticed.
    target.mElementVector.push_back(Word(L"old"));
    target = *original;
    ExpectSample(target, original);
    delete original;
    ExpectSample(target, nullptr);
}

// Assigning a list to itself, or a list from a list inside it, must not read
// elements it has just released.
TEST(ListDataElement, SelfAssignmentKeepsTheElements)
{
    ListDataElement* list = Sample();
    ListDataElement& same = *list;
    *list = same;
    // The list cannot be checked against itself as original, since each element would then equal
    // its counterpart.
    ExpectSample(*list, nullptr);

    *list = *static_cast<ListDataElement*>(list->mElementVector[1]);
    // The source was one of the elements being replaced, so its contents had to be copied before
    // the old ones were released. Three elements become the single b.
    ASSERT_EQ(list->mElementVector.size(), 1u);
    EXPECT_EQ(TextOf(list->mElementVector[0]), L"b");
    delete list;
}

TEST(ListDataElement, ClearReleasesEverything)
{
    ListDataElement* list = Sample();
    // Must free the nested list and the value of c as well, and leave the list fit for the delete
    // that follows.
    list->Clear();
    EXPECT_TRUE(list->mElementVector.empty());
    delete list;
}

} // namespace
