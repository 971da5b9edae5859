/*
 * Builds the starting inputs of the fuzz targets in memory, as lists of byte strings keyed by
 * target name. MakeSeeds calls one builder per format and then runs the makers that other code has
 * registered through MoreSeedMakers. The builders either spell a format out byte by byte with the
 * small helpers at the top or hand a description to the tests' fixture code. Several targets take
 * control bytes ahead of their data, so those bytes have to keep matching the data behind them.
 * Only the preferences seed touches the disk, in a folder that is removed again.
 */
#include "support/FuzzSeeds.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "DataLib/DataWriter.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/FontFixtures.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/TextureFixtures.h"

namespace FuzzSeeds {

namespace {

// Copies the characters as they are, with no terminating zero, so the seed ends at the last
// character.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// UTF-16 little-endian with its byte-order mark, as the game's text files are.
Bytes Utf16(const std::wstring& text, bool mark = true)
{
    // Keeps the low 16 bits of each character: L'A' becomes 41 00. Nothing here builds surrogate
    // pairs, so the text has to stay below U+10000.
    Bytes out;
    if (mark) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (wchar_t c : text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
    }
    return out;
}

// Puts one control byte (a mode, a plan or a count) ahead of a target's data.
Bytes Prefixed(uint8_t first, const Bytes& rest)
{
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Little-endian fields of a serialiser stream.
struct Stream {
    Bytes mBytes;
    // Writes four bytes, lowest first, whatever the host's byte order: 86 becomes 56 00 00 00.
    // Each writer returns the stream, so a record can be written as one chain.
    Stream& L(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // A string is a 16-bit length and then its bytes, with no terminator: "beta" is 04 00 62 65 74
    // 61. The text must stay below 65536 bytes for the length to match.
    Stream& S(const std::string& text)
    {
        mBytes.push_back(static_cast<uint8_t>(text.size()));
        mBytes.push_back(static_cast<uint8_t>(text.size() >> 8));
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        return *this;
    }
    Stream& B(uint8_t value)
    {
        mBytes.push_back(value);
        return *this;
    }
    // Sends the float's bit pattern through L, so 1.5f (0x3FC00000) is written as 00 00 C0 3F.
    // Copying with memcpy avoids reading a float through an integer pointer, which the language
    // does not define.
    Stream& F(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return L(bits);
    }
};

// The data-stream target's root record: version; a list of nodes (factory
// form: 1, class id, record); a map from numbers to nodes; a set of nodes; a
// multiset of numbers; a set of names; a map of score tables; points; a
// branch (plain form); a kind byte; then a list of nodes in a second unit.
// A node is id, link; a leaf adds a radius and a bit byte; a branch adds
// values, a partner leaf (plain form), children and named children.
std::vector<Bytes> DataStreamSeeds()
{
    std::vector<Bytes> seeds;
    Stream empty;
    // The smallest whole record: the version, seven empty containers, a null branch, a zero kind
    // byte and an empty second list.
    empty.L(86).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).B(0).L(0);
    seeds.push_back(empty.mBytes);

    // Nodes are numbered from 3 in the order in which they first appear, so here the branch is 3,
    // its partner 4, and so on up to 7. A link or list item is 0 for none, 1 for a new node that
    // follows, or the number of a node already written. Adding or moving a node therefore shifts
    // the number of each later one, and the references to them must be changed too.
    Stream graph;
    graph.L(86);
    // Nodes: a branch (3) holding a leaf partner (4) and a child naming the
    // branch back; a plain node linking to the leaf; a back-reference.
    graph.L(3);
    // After the form 1 comes the class id: 3 for a branch, 2 for a leaf, 1 for a plain node.
    graph.L(1).L(3).L(7).L(0);                                                   // branch 3: id 7, no link
    graph.L(2).L(10).L(20);                                                      // values
    // The partner is in plain form, so its id 11 follows the 1 directly, with no class id between
    // them.
    graph.L(1).L(11).L(0).F(1.5f).B(1);                                          // partner: leaf 4
    graph.L(1).L(3);                                                             // children: the branch itself
    graph.L(1).L(5).L(1).L(1).L(9).L(4);                                         // named: 5 -> node 5 linking the leaf
    graph.L(1).L(2).L(12).L(3).F(2.0f).B(2);                                     // leaf 6 linking the branch
    graph.L(5);                                                                  // node 5 again
    // Key 1 introduces a node inside the map, while key 2 points at one from the list, so both
    // forms occur in one container.
    graph.L(2).L(1).L(1).L(1).L(13).L(0).L(2).L(6);                              // map: 1 -> new node 7, 2 -> leaf 6
    graph.L(2).L(3).L(4);                                                        // set: branch, leaf
    // The count 3 covers the repeated 5, which a multiset keeps.
    graph.L(3).L(5).L(5).L(7);                                                   // multiset
    graph.L(2).S("beta").S("Alpha");                                             // names
    graph.L(1).S("Scores").L(1).L(100).L(4).B('h').B(0).B(0).B(0).L(1).S("ann"); // tables
    graph.L(1).F(1.0f).F(-2.0f);                                                 // points
    graph.L(3);                                                                  // the branch
    graph.B(2);                                                                  // kind
    // Numbering starts afresh in the second unit, so this leaf is 3 again although the branch
    // above had that number.
    graph.L(1).L(1).L(2).L(14).L(0).F(0.5f).B(0);                                // second unit: a new leaf numbered 3
    seeds.push_back(graph.mBytes);

    // The reader's primitives: op bytes and their data.
    Stream prims;
    // The 8 after op 1 is the length in bytes of what follows: 'a' and 'b', each padded to four
    // bytes.
    prims.B(0xA5).B(0).S("text").B(1).L(8).B('a').B(0).B(0).B(0).B('b').B(0).B(0).B(0).B(3).B(0x5A).B(4).B(5);
    prims.F(3.0f).B(8).B(2).B(0).B(1).B(2);
    seeds.push_back(prims.mBytes);
    return seeds;
}

std::vector<Bytes> ConfigSeeds()
{
    // Between them the texts cover nested blocks, escaped quotes, hexadecimal and negative
    // numbers, both comment styles, a bracketed value, a line continued with a backslash and an
    // include with keys on either side of it. The last one has a comment in the middle of a value.
    return {
        Utf16(L"Stage \"First One\" {\n level: 3\n Name: \"A \\\"quoted\\\" name\"\n List: 1, 2, 0x10\n}\n"
              L"stage Second {\n Speed: -1.25 // comment\n}\n"),
        Utf16(L"A x {\n B y {\n  k: 1\n }\n}\nCode: [one /* gone */two]\nk: first \\\n  second\n"),
        Utf16(L"A: 1\nincludefile: stages.cfg // the rest\nB: 2\n"),
        Utf16(L"k: va/* same line */lue; b: 2\n"),
    };
}

std::vector<Bytes> StringParserSeeds()
{
    std::vector<Bytes> seeds;
    const wchar_t* texts[] = {L"12, -7, 0x1F, 3.5e2", L"\"quoted \\\"text\\\"\\n\" rest",
                              L"true false yes no 1", L"<b>bold</b>   folded\n\ttext &amp; more",
                              L"a, b c, \"d, e\"",    L"-2147483648 4294967296"};
    // The first byte of each seed varies with its position: 0, 37, 74, 111, 148, 185. Reordering
    // the texts or inserting one gives the later texts a different byte.
    uint8_t plan = 0;
    for (const wchar_t* text : texts) {
        // No byte-order mark here, so the units after the plan byte are text alone.
        Bytes units = Utf16(text, false);
        seeds.push_back(Prefixed(plan, units));
        plan = static_cast<uint8_t>(plan + 37);
    }
    return seeds;
}

std::vector<Bytes> TextReaderSeeds()
{
    // The leading 6 equals the number of bytes between it and the text, and the second seed has 0
    // and goes straight to its text. Change the count together with the list.
    Bytes ops{0x06, 0x00, 0x03, 0x8D, 0x06, 0x04, 0x07};
    Bytes text = Utf16(L"first line\n  second\tline\r\nab end");
    ops.insert(ops.end(), text.begin(), text.end());
    return {ops, Prefixed(0, Utf16(L"x"))};
}

// Used for both the XML and the properties targets. It holds a comment inside an array, an empty
// array item, an attribute beyond the id, an entity among runs of spaces, and one two-byte UTF-8
// character (C3 A9).
const char* const kProperties = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!-- game properties -->\n"
                                "<Properties>\n"
                                "  <String id=\"Title\">Zindle</String>\n"
                                "  <String id=\"1234\">  Caf\xC3\xA9   &amp;  more </String>\n"
                                "  <StringArray id=\"Names\">\n"
                                "    <String>one</String>\n"
                                "    <!-- skipped -->\n"
                                "    <String>two words</String>\n"
                                "    <String></String>\n"
                                "  </StringArray>\n"
                                "  <Boolean id=\"Sound\" note=\"ignored\">yes</Boolean>\n"
                                "  <Integer id=\"Colour\">0xFF8000</Integer>\n"
                                "  <Double id=\"Speed\">-1.25</Double>\n"
                                "</Properties>\n";

// Used for both the XML and the resource manifest targets. The id prefix changes from A_ to B_
// inside the atlas, so E1 and E2 stand under different defaults. Two Resources elements stand side
// by side at the top level, which a strict XML document does not allow.
const char* const kManifest =
    "<Resources id=\"Common\">\n"
    "<SetDefaults path=\"images\" idprefix=\"A_\"/>\n"
    "<image id=\"RED\" path=\"red.tga\" rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"4\" begindelay=\"9\""
    " enddelay=\"12\" perframedelay=\"1,2,3\" framemap=\"0,1,2,1\" alphacolor=\"FF00FF\" format=\"a4r4g4b4\"/>\n"
    "<sound id=\"POP\" path=\"!program\" volume=\"0.5\" pan=\"20\"/>\n"
    "<font id=\"MAIN\" path=\"fonts/Sample.txt\" tags=\"SHADOW, FLAT\"/>\n"
    "<atlas path=\"at.png\">\n"
    "  <atlas-entry id=\"E1\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
    "  <SetDefaults idprefix=\"B_\"/>\n"
    "  <atlas-entry id=\"E2\" x=\"5\" y=\"6\" width=\"7\" height=\"8\" cols=\"2\" anim=\"once\" "
    "perframedelay=\"5,6\"/>\n"
    "</atlas>\n"
    "</Resources>\n"
    "<Resources id=\"Menu\"><image id=\"MENU\" path=\"menu.png\" anim=\"loop\"/></Resources>\n";

std::vector<Bytes> XMLSeeds()
{
    std::vector<Bytes> seeds;
    // Both documents go in under each of the three mode bytes, which gives six seeds before the
    // UTF-16 one.
    for (uint8_t mode : {0x80, 0x01, 0x00}) {
        seeds.push_back(Prefixed(mode, Text(kProperties)));
        seeds.push_back(Prefixed(mode, Text(kManifest)));
    }
    // No encoding is declared, so the byte-order mark is what tells the encoding. The attributes
    // use both kinds of quote, and &#65; and &#x42; spell A and B in decimal and hexadecimal.
    Bytes utf16 = Utf16(L"<?xml version=\"1.0\"?><a b='1' c=\"&lt;&#65;&#x42;\"><!-- c --><d/>text</a>");
    seeds.push_back(Prefixed(0x02, utf16));
    return seeds;
}

// A preferences file as the store writes it.
std::vector<Bytes> PreferencesSeeds()
{
    // The process id keeps programs running at the same time out of each other's folder.
    std::string folder = "/tmp/zindle-fuzz-seeds-" + std::to_string(getpid());
    // With an error code passed in, the folder calls report failure through it instead of
    // throwing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<Bytes> seeds;
    {
        Tando::PreferencesStore store(folder + "/preferences");
        store.SetValue("MusicVolume", Tando::PreferenceValue::Integer(85));
        store.SetValue("CurUser", Tando::PreferenceValue::Text("abcd"));
        // The explicit length 3 keeps the leading zero byte; without it the string would end there
        // and be empty.
        store.SetValue("Blob", Tando::PreferenceValue::Data(std::string("\0\1\2", 3)));
        store.SetValue("Ratio", Tando::PreferenceValue::Real(0.5));
        store.SetValue("Muted", Tando::PreferenceValue::Boolean(true));
        // Read while the store is still alive, so the seed holds what SetValue has put on disk by
        // this point. The block then destroys the store before its folder is removed.
        seeds.push_back(ImageFixtures::ReadFile(folder + "/preferences"));
    }
    std::filesystem::remove_all(folder, ec);
    return seeds;
}

std::vector<Bytes> ResourceMapSeeds()
{
    using namespace ResourceFixtures;
    // Three files: a single image, a sound together with a font, and an atlas with one entry cut
    // from it.
    std::vector<Bytes> seeds;
    ImageDesc image;
    image.id = "IMAGE_RED";
    image.group = "Common";
    image.path = "images/red.tga";
    image.rows = 1;
    image.cols = 2;
    image.animType = 2;
    image.frameDelay = 3;
    image.celCount = 2;
    image.totalTime = 12;
    seeds.push_back(MapFile({ImageRecord(image)}));

    SoundDesc sound;
    sound.id = "SOUND_POP";
    sound.group = "Common";
    sound.path = "sounds/pop.caf";
    sound.volume = 0.5;
    sound.pan = 20;
    FontDesc font;
    font.id = "FONT_MAIN";
    font.group = "Common";
    font.path = "fonts/Sample.txt";
    font.tags = "SHADOW, FLAT";
    seeds.push_back(MapFile({SoundRecord(sound), FontRecord(font)}));

    ImageDesc atlas;
    atlas.kind = 3;
    atlas.id = "ATLAS_MAIN";
    atlas.group = "Common";
    atlas.path = "images/atlas.tga";
    EntryDesc entry;
    entry.id = "ENTRY_A";
    entry.group = "Common";
    // Has to be the id of the atlas record, which is written ahead of the entry in the same file.
    entry.parent = "ATLAS_MAIN";
    entry.x = 2;
    entry.y = 4;
    entry.width = 4;
    entry.height = 2;
    entry.cols = 2;
    entry.animType = 2;
    entry.frameDelay = 3;
    entry.beginDelay = 5;
    entry.endDelay = 6;
    entry.perFrameDelay = {1, 2};
    // Three frames over the two cels, 0 and 1, that cols gives; the second cel is shown twice.
    entry.frameMap = {0, 1, 1};
    seeds.push_back(MapFile({ImageRecord(atlas), EntryRecord(entry)}));
    return seeds;
}

// Any kind other than the two tested for gets the descriptor seeds.
std::vector<Bytes> FontSeeds(const std::string& kind)
{
    using namespace FontFixtures;
    if (kind == "FontBinary") {
        DatFont empty;
        return {MakeDat(SampleDat()), MakeDat(empty)};
    }
    // One text has a first line and two letter lines, the other the first line alone.
    if (kind == "FontLegacy")
        return {Text("5 20\na 7\nb 9\n"), Text("4 12\n")};
    std::string descriptor = SampleDescriptor();
    // The same descriptor as plain bytes and as UTF-16 with its mark. Widening character by
    // character is right only while the sample stays ASCII.
    return {Text(descriptor), Utf16(std::wstring(descriptor.begin(), descriptor.end()))};
}

// Makes four bytes per pixel, each channel from its own base, so swapped channels or pixels show:
// the first is 10 40 80 F0, the second 11 41 81 F1. The fourth byte wraps to 0 from the 17th pixel
// on; the callers here ask for at most 6.
Bytes Pixels(unsigned count)
{
    Bytes pixels;
    for (unsigned i = 0; i < count; ++i) {
        pixels.push_back(static_cast<uint8_t>(0x10 + i));
        pixels.push_back(static_cast<uint8_t>(0x40 + i));
        pixels.push_back(static_cast<uint8_t>(0x80 + i));
        pixels.push_back(static_cast<uint8_t>(0xF0 + i));
    }
    return pixels;
}

std::vector<Bytes> TGASeeds()
{
    using namespace ImageFixtures;
    // A true-colour picture that also carries a colour map. The six bytes passed as pixels serve
    // as the map, two entries of three bytes, and the real pixels are appended after them.
    Bytes withMap = MakeTGA(2, 1, 32, 0x28, Bytes{1, 2, 3, 4, 5, 6});
    // Header bytes of the TGA format: 1 says that a map is present, 5 is the low byte of its entry
    // count, and 7 is the bits per entry. 2 entries of 24 bits make the 6 bytes above.
    withMap[1] = 1;
    withMap[5] = 2;
    withMap[7] = 24;
    Bytes pixels = Pixels(2);
    withMap.insert(withMap.end(), pixels.begin(), pixels.end());
    return {MakeTGA(3, 2, 32, 0x28, Pixels(6)), MakeTGA(2, 1, 32, 0x28, Pixels(2), Text("made by")), withMap};
}

std::vector<Bytes> GIFSeeds()
{
    using namespace ImageFixtures;
    std::vector<Bytes> seeds;
    std::vector<uint8_t> indices;
    // 8 x 6 pixels in runs of three: 0 0 0 1 1 1 2 2 2 3 3 3 and round again. Four values fit both
    // the four-colour table and the code size of 2 given to the encoder.
    for (int i = 0; i < 48; ++i)
        indices.push_back(static_cast<uint8_t>((i / 3) % 4));
    GifLayout plain;
    plain.width = 8;
    plain.height = 6;
    plain.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    plain.data = LzwCompress(indices, 2);
    seeds.push_back(MakeGIF(plain));

    // Starts as a copy, so the size and the global table stay while a local table is added beside
    // them.
    GifLayout fancy = plain;
    fancy.localTable = {0x000000, 0x808080, 0x102030, 0xA0B0C0};
    fancy.transparentIndex = 1;
    fancy.interlaced = true;
    fancy.comment = true;
    // An interlaced GIF stores its rows in passes, for six rows 0, 4, 2, 1, 3, 5, so the indices
    // are reordered before they are encoded. This seed also goes through the other LZW encoder.
    fancy.data = LzwLiterals(InterlaceRows(indices, 8, 6), 2);
    seeds.push_back(MakeGIF(fancy));
    return seeds;
}

std::vector<Bytes> PNGSeeds()
{
    using namespace ImageFixtures;
    std::vector<Bytes> seeds;
    // AlphaSeeds takes the first seed of this list as its PNG picture, so this one has to stay in
    // front.
    PngLayout rgba;
    rgba.width = 3;
    rgba.height = 2;
    rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = Pixels(6);
    seeds.push_back(MakePNG(rgba));

    PngLayout palette;
    palette.width = 4;
    palette.height = 4;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 2;
    palette.interlaced = true;
    // One byte per row at two bits a pixel: 0x1B is 00 01 10 11, indices 0 1 2 3, and 0xE4 is the
    // same row reversed.
    palette.rows = Bytes{0x1B, 0xE4, 0x1B, 0xE4};
    palette.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Covers the first two of the four colours; PNG treats palette entries without an alpha value
    // as opaque.
    palette.paletteAlpha = Bytes{0, 128};
    seeds.push_back(MakePNG(palette));

    PngLayout grey;
    grey.width = 2;
    grey.height = 2;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.bitDepth = 16;
    // Four 16-bit samples, high byte first as PNG stores them, so the first is 0x1234.
    grey.rows = Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    seeds.push_back(MakePNG(grey));
    return seeds;
}

std::vector<Bytes> JPEGSeeds()
{
    using namespace ImageFixtures;
    Bytes rgb;
    // 192 bytes that wrap around past 255: the 37th step gives 259, stored as 3.
    for (int i = 0; i < 8 * 8 * 3; ++i)
        rgb.push_back(static_cast<uint8_t>(i * 7));
    Bytes grey(16 * 8, 0x80);
    return {MakeJPEG(8, 8, 3, rgb), MakeJPEG(16, 8, 1, grey)};
}

// Kind byte (colour extension, alpha extension, flags), the colour picture's
// length, the colour picture, the alpha picture.
Bytes AlphaSeed(uint8_t kind, const Bytes& colour, const Bytes& alpha)
{
    // The length has two bytes, low one first, so the colour picture must be shorter than 65536
    // bytes. The alpha picture has no length and runs to the end.
    Bytes out{kind, static_cast<uint8_t>(colour.size() & 0xFF), static_cast<uint8_t>(colour.size() >> 8)};
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), alpha.begin(), alpha.end());
    return out;
}

std::vector<Bytes> AlphaSeeds()
{
    using namespace ImageFixtures;
    Bytes tga = MakeTGA(3, 2, 32, 0x28, Pixels(6));
    Bytes png = PNGSeeds()[0];
    // 0x01 goes with a PNG colour picture and 0x04 with a PNG alpha picture; zero in those places
    // goes with TGA. The last seed has no colour picture, so its length is 0.
    return {AlphaSeed(0x00, tga, tga), AlphaSeed(0x01 | 0x20, png, tga), AlphaSeed(0x10 | 0x04, Bytes(), png)};
}

// The plain and the compressed container get the same pictures, one per pixel format, so the two
// targets start from matching content.
std::vector<Bytes> TextureSeeds(bool compressed)
{
    using namespace TextureFixtures;
    std::vector<Bytes> seeds;
    for (PixelFormat format : {PIXEL_FORMAT_RGBA8888, PIXEL_FORMAT_RGBA4444, PIXEL_FORMAT_RGB565}) {
        Bytes pixels = SamplePixels(3, 2, format);
        seeds.push_back(compressed ? MakeTxz(3, 2, format, pixels) : MakeTex(3, 2, format, pixels));
    }
    return seeds;
}

} // namespace

// The map is made on the first call, so a SeedRegistrar in any source file can add to it during
// static initialisation, whatever order the files are initialised in.
std::map<std::string, SeedMaker>& MoreSeedMakers()
{
    static std::map<std::string, SeedMaker> makers;
    return makers;
}

std::map<std::string, std::vector<Bytes>> MakeSeeds()
{
    std::map<std::string, std::vector<Bytes>> seeds;
    seeds["DataStream"] = DataStreamSeeds();
    seeds["TextReader"] = TextReaderSeeds();
    seeds["StringParser"] = StringParserSeeds();
    seeds["ConfigParser"] = ConfigSeeds();
    seeds["XMLParser"] = XMLSeeds();
    seeds["Properties"] = {Text(kProperties), Text("<Properties><Integer id=\"a\">-5</Integer></Properties>")};
    seeds["Preferences"] = PreferencesSeeds();
    seeds["ResourceMaps"] = ResourceMapSeeds();
    seeds["ResourceXML"] = {Text(kManifest)};
    seeds["FontBinary"] = FontSeeds("FontBinary");
    seeds["FontLegacy"] = FontSeeds("FontLegacy");
    seeds["FontDescriptor"] = FontSeeds("FontDescriptor");
    seeds["TGA"] = TGASeeds();
    seeds["GIF"] = GIFSeeds();
    seeds["PNG"] = PNGSeeds();
    seeds["JPEG"] = JPEGSeeds();
    seeds["AlphaPicture"] = AlphaSeeds();
    seeds["Tex"] = TextureSeeds(false);
    seeds["Txz"] = TextureSeeds(true);
    // Runs last and assigns, so a registered maker replaces the list above if it uses the same
    // name.
    for (const auto& more : MoreSeedMakers())
        seeds[more.first] = more.second();
    return seeds;
}

} // namespace FuzzSeeds
