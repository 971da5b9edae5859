/*
 * Writes a properties file, an XML catalogue and one painted picture per catalogue entry below the
 * bundle folder. One constant table feeds both the XML and the painter, so the picture names in
 * the catalogue match the files on disk. BuildExtraContent runs the steps in order and stops at
 * the first failure, leaving in place what it has already written.
 */
#include "tools/bundle/ExtraContent.h"

#include "tools/bundle/BundlePlan.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/PropertiesWriter.h"

#include <filesystem>
#include <fstream>

namespace ZindleBundle {

namespace {

// The title and line are painted into the picture, while the image name and link go into the XML.
// The frame, its inside and the small text all take shades of mColor.
struct GameEntry {
    const char* mImage;
    const char* mTitle;
    const char* mLine;
    const char* mLink;
    uint32_t mColor;
};

// The catalogue lists the studio's own games; the links use the reserved
// example domain, since there is no server to point at.
const GameEntry GAMES[] = {
    {"zindle_quorls.png", "Zindle: The Quorls", "Sixty more levels with the Quorls",
     "https://example.com/zindle/quorls", 0xAD3EFD},
    {"zindle_duel.png", "Zindle Duel", "Play a friend on one board", "https://example.com/zindle/duel", 0xF55E57},
    {"zindle_puzzles.png", "Zindle Puzzles", "One shot, one solution", "https://example.com/zindle/puzzles", 0x28E5FF},
};

const int ENTRY_WIDTH = 480; // the list beside the portrait is narrower than 500
const int ENTRY_HEIGHT = 110;

Canvas PaintEntry(const GameEntry& game)
{
    Canvas canvas(ENTRY_WIDTH, ENTRY_HEIGHT);
    cairo_t* cr = canvas.Cr();
    DrawFrame(cr, 2, 2, ENTRY_WIDTH - 4, ENTRY_HEIGHT - 4, Lighten(game.mColor, 0.3), Darken(game.mColor, 0.45), 0.95);
    // A little board of pegs as the game's emblem.
    for (int i = 0; i < 9; ++i)
        DrawPeg(cr, 30 + (i % 3) * 24 + ((i / 3) % 2) * 12, 30 + (i / 3) * 22, 8, i == 4 ? 0xFF7A1A : 0x3D8BFF, false);
    // The lowest peg row is centred at y 74 with radius 8 and so ends at 82; the ball's top is at
    // 83, just below it.
    DrawBall(cr, 70, 90, 7);
    DrawText(cr, "DejaVuSans-Bold.ttf", 28, game.mTitle, 120, 50, 0xFFFFFF, 1.0, 2);
    DrawText(cr, "DejaVuSans.ttf", 18, game.mLine, 120, 84, Lighten(game.mColor, 0.7));
    return canvas;
}

// A folder that cannot be made is not reported by itself: opening the file then fails and the
// stream check catches it.
bool WriteText(const std::string& path, const std::string& text, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the check below also sees errors that come up only then.
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// The table's strings go in unescaped, so image names and links must hold no XML special
// characters.
std::string MoreGamesXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<moregames>\n";
    xml += "  <lexText>More games from the makers of Zindle</lexText>\n";
    for (const GameEntry& game : GAMES)
        xml += std::string("  <entry image=\"") + game.mImage + "\" link=\"" + game.mLink + "\"/>\n";
    return xml + "</moregames>\n";
}

bool BuildExtraContent(const std::string& dir, std::string* error)
{
    namespace fs = std::filesystem;
    const std::vector<PropertyValue> content = {
        {PropertyKind::STRING, "ContentUpdateSitePrefix", ""},
        {PropertyKind::STRING, "ContentCurrentVersion", "1"},
    };
    if (!WritePropertiesFile((fs::path(dir) / "properties/content.xml").string(), content, error))
        return false;
    const fs::path games = fs::path(dir) / "net_content" / DISPLAY_PREFIX;
    if (!WriteText((games / "more_games.xml").string(), MoreGamesXml(), error))
        return false;
    // The pictures go beside the XML, in the folder WriteText has made.
    for (const GameEntry& game : GAMES)
        if (!PaintEntry(game).WritePng((games / game.mImage).string(), error))
            return false;
    return true;
}

} // namespace ZindleBundle
