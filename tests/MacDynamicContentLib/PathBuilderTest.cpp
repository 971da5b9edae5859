/*
 * Checks that PathBuilder joins parts of file paths and URLs with exactly one '/', whether or not
 * the left part already ends in one.
 */
#include "MacDynamicContentLib/PathBuilder.h"

#include <gtest/gtest.h>

using DynamicContent::PathBuilder;

namespace {

TEST(PathBuilderTest, JoinsWithOneSlash)
{
    PathBuilder documents("/home/u/docs/");
    EXPECT_EQ(documents + "tmpcontent", "/home/u/docs/tmpcontent");
    PathBuilder staging("/home/u/docs/tmpcontent");
    EXPECT_EQ(staging + "net_content", "/home/u/docs/tmpcontent/net_content");
    // The additions above returned new strings and left the builder unchanged, unlike +=.
    EXPECT_EQ(staging.ToString(), "/home/u/docs/tmpcontent");

    // The first part added to an empty builder gets no '/' in front.
    PathBuilder server;
    server += "http://127.0.0.1:8080/content";
    server += "Zindle";
    EXPECT_EQ(server.ToString(), "http://127.0.0.1:8080/content/Zindle");
    EXPECT_EQ(server.ToStringWithTrailingSlash(), "http://127.0.0.1:8080/content/Zindle/");
    PathBuilder slashed;
    slashed += "http://h/content/";
    slashed += "Zindle";
    EXPECT_EQ(slashed.ToString(), "http://h/content/Zindle");
    EXPECT_EQ(PathBuilder().ToStringWithTrailingSlash(), "");
}

} // namespace
