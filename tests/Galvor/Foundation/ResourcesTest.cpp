// Lookups between resource ids, string ids and handles.

#include "Galvor/Foundation/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

using namespace Tando;

// First in the file: the name map is built by whichever thread asks first.
TEST(ResourceNames, ThreadsAskingFirstTogetherAllGetAnswers)
{
    // The flag holds the eight threads at the gate until the last one exists, so their first
    // lookups overlap instead of running one after another.
    std::atomic<bool> go{false};
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            // The ids lie 50 apart, from FIRST_IMAGE_ID to FIRST_IMAGE_ID + 350. Each must have a
            // name, since an empty name would come back as 636 and not as the id.
            int id = FIRST_IMAGE_ID + t * 50;
            if (GetIdByStringId(GetStringIdById(id)) == id && GetIdByStringId("IMAGE_BOARD") == 70)
                ++right;
        });
    }
    go = true;
    // The threads use the locals by reference, so they must end before the count is read and
    // before the locals go.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(right, 8);
}

TEST(ResourceNames, StringIdsById)
{
    struct Case {
        int id;
        const char* name;
    };
    // 553 and 554 stand on either side of the step from images to sounds, and 635 is the last
    // named id. 68, 181 and 205 are gaps inside the range. An id without a name answers an empty
    // string, not null.
    for (const Case& c : {Case{0, "FONT_BONK"}, Case{26, "IMAGE_01_PULSE_NORMAL"}, Case{553, "IMAGE_ZOOMCAM_RIGHT"},
                          Case{554, "SOUND_AAH"}, Case{635, "SOUND_WOOSH"}, Case{636, ""}, Case{-1, ""}, Case{68, ""},
                          Case{181, ""}, Case{205, ""}, Case{1 << 30, ""}, Case{-636, ""}}) {
        EXPECT_STREQ(GetStringIdById(c.id), c.name) << c.id;
    }
}

TEST(ResourceNames, IdsByStringId)
{
    struct Case {
        const char* name;
        int id;
    };
    // 636, one past the last named id, means "not found". The match is exact: another case, a
    // trailing space or a missing last letter each fail.
    for (const Case& c : {Case{"IMAGE_BOARD", 70}, Case{"FONT_OVERLOAD24GRAD1", 11},
                          Case{"SOUND_POWERUP_00_GUIDE", 604}, Case{"", 636}, Case{"image_board", 636},
                          Case{"IMAGE_BOARD ", 636}, Case{"IMAGE_BOAR", 636}, Case{"IMAGE_EMITTERS_SPARK", 636}}) {
        EXPECT_EQ(GetIdByStringId(c.name), c.id) << '"' << c.name << '"';
    }
    EXPECT_EQ(GetIdByStringId(nullptr), 636);
}

TEST(ResourceNames, EveryNamedIdMapsBackToItselfAndNoNameGivesAReservedId)
{
    int named = 0;
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id) {
        // Building a std::string from null is undefined, so this loop relies on the lookup
        // answering an empty string for a gap.
        std::string name = GetStringIdById(id);
        if (name.empty()) {
            EXPECT_TRUE(IsReservedId(id)) << id;
            continue;
        }
        ++named;
        EXPECT_EQ(GetIdByStringId(name.c_str()), id) << name;
    }
    // Ids 0 to 635 are 636 ids; without the gaps 68, 181 and 205, 633 remain.
    EXPECT_EQ(named, 633);
}

class ResourceGlobals : public ::testing::Test {
protected:
    // The globals outlive a test, so the made-up pointers must not stay behind for a later one. A
    // test that sets another global has to reset it here too.
    void TearDown() override
    {
        Res().IMAGE_BOARD = nullptr;
        Res().FONT_PLAIN = nullptr;
        Res().SOUND_PEGHIT = 0;
        Res().IMAGE_ZOOMCAM_RIGHT = nullptr;
    }
};

TEST_F(ResourceGlobals, GettersReadTheCurrentValueOfTheGlobal)
{
    EXPECT_EQ(GetImageById(IMAGE_BOARD_ID), nullptr);
    // These addresses are compared and must not be dereferenced, as no object lives there.
    Image* first = reinterpret_cast<Image*>(0x1000);
    Image* second = reinterpret_cast<Image*>(0x2000);
    Res().IMAGE_BOARD = first;
    EXPECT_EQ(GetImageById(70), first);
    // The second value would expose a getter that kept what it found at its first lookup.
    Res().IMAGE_BOARD = second;
    EXPECT_EQ(GetImageById(70), second);

    Font* font = reinterpret_cast<Font*>(0x3000);
    Res().FONT_PLAIN = font;
    EXPECT_EQ(GetFontById(FONT_PLAIN_ID), font);
    Res().SOUND_PEGHIT = 42;
    EXPECT_EQ(GetSoundById(SOUND_PEGHIT_ID), 42);
    Res().IMAGE_ZOOMCAM_RIGHT = first;
    EXPECT_EQ(GetImageById(553), first);
}

// Ids reach the getters from saved files: one of another kind, or out of
// range, answers nothing instead of reading past the table.
TEST_F(ResourceGlobals, GettersAnswerNothingForIdsOfAnotherKindOrOutOfRange)
{
    // The globals are filled first, so a getter that ignored the kind of an id would have
    // something to return and fail.
    Res().IMAGE_BOARD = reinterpret_cast<Image*>(0x1000);
    Res().FONT_PLAIN = reinterpret_cast<Font*>(0x3000);
    Res().SOUND_PEGHIT = 42;
    for (int id : std::initializer_list<int>{-1, -636, 636, 637, 100000, INT_MIN, INT_MAX, FONT_PLAIN_ID,
                                             SOUND_PEGHIT_ID, 68, 181, 205})
        EXPECT_EQ(GetImageById(id), nullptr) << id;
    // 26 and 553 are the first and last image ids used in the name tests, here asked of the wrong
    // getters.
    for (int id : std::initializer_list<int>{-1, 26, IMAGE_BOARD_ID, SOUND_PEGHIT_ID, 636, INT_MIN})
        EXPECT_EQ(GetFontById(id), nullptr) << id;
    for (int id : std::initializer_list<int>{-1, 553, IMAGE_BOARD_ID, FONT_PLAIN_ID, 636, INT_MAX})
        EXPECT_EQ(GetSoundById(id), 0) << id;
}
