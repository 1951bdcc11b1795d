// The shapes as drawn: one line per row, '#' inside the shape, '.' outside.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fixtures {

// Holds expected pictures as text and turns them into rows or colours that tests compare with what
// was drawn. Every grid row ends in a newline, so a pixel is found either by splitting the text
// with Rows or by indexing with a stride of the width plus one: 16 for the 15-column shape 0, 18
// for the 17-column car. Blank rows and columns count, since positions are measured from the
// grid's top-left corner. Balloons and their text are assembled from fixed pieces to the width
// asked for, while the car's letters go through LetterColour. The tables are constant, so the
// functions can be called in any order.
inline const std::map<int, std::string> ShapeGrids {
    { 0,
      "...............\n"
      "...#######.....\n"
      "..########.....\n"
      ".##########....\n"
      ".##########....\n"
      ".#############.\n"
      ".#############.\n"
      ".##############\n"
      ".##############\n"
      ".#############.\n"
      "...##....##....\n"
    },
    { 10000,
      "........\n"
      ".......#\n"
      ".....###\n"
      "...#####\n"
      "...#####\n"
      "..######\n"
      ".#######\n"
      ".#######\n"
      ".#######\n"
      ".#######\n"
      ".#######\n"
      "..######\n"
      "..######\n"
      "..######\n"
      ".#######\n"
      ".#######\n"
      "#####...\n"
      "###.....\n"
    },
    { 10001,
      ".......\n"
      "#......\n"
      "###....\n"
      "#####..\n"
      "#####..\n"
      "######.\n"
      "#######\n"
      "#######\n"
      "#######\n"
      "#######\n"
      "#######\n"
      "######.\n"
      "#####..\n"
      "#####..\n"
      "###....\n"
      "#......\n"
    },
    { 10002,
      ".......\n"
      "......#\n"
      "....###\n"
      "..#####\n"
      "..#####\n"
      ".######\n"
      "#######\n"
      "#######\n"
      "#######\n"
      "#######\n"
      "#######\n"
      ".######\n"
      "..#####\n"
      "..#####\n"
      "....###\n"
      "......#\n"
    },
    { 10003,
      "........\n"
      "#.......\n"
      "###.....\n"
      "#####...\n"
      "#####...\n"
      "######..\n"
      "#######.\n"
      "#######.\n"
      "#######.\n"
      "#######.\n"
      "#######.\n"
      "######..\n"
      "######..\n"
      "######..\n"
      "#######.\n"
      "#######.\n"
      "...#####\n"
      ".....###\n"
    },
    { 10004,
      "........\n"
      ".......#\n"
      ".....##.\n"
      "...##...\n"
      "...#....\n"
      "..#.....\n"
      ".#......\n"
      ".#......\n"
      ".#......\n"
      ".#......\n"
      ".#......\n"
      "..#.....\n"
      "..##....\n"
      "..#.....\n"
      ".#......\n"
      ".#...###\n"
      "#..##...\n"
      "###.....\n"
    },
    { 10005,
      ".......\n"
      "#......\n"
      ".##....\n"
      "...##..\n"
      "....#..\n"
      ".....#.\n"
      "......#\n"
      "......#\n"
      "......#\n"
      "......#\n"
      "......#\n"
      ".....#.\n"
      "....#..\n"
      "...##..\n"
      ".##....\n"
      "#......\n"
    },
    { 10006,
      ".......\n"
      "......#\n"
      "....##.\n"
      "..##...\n"
      "..#....\n"
      ".#.....\n"
      "#......\n"
      "#......\n"
      "#......\n"
      "#......\n"
      "#......\n"
      ".#.....\n"
      "..#....\n"
      "..##...\n"
      "....##.\n"
      "......#\n"
    },
    { 10007,
      "........\n"
      "#.......\n"
      ".##.....\n"
      "...##...\n"
      "....#...\n"
      ".....#..\n"
      "......#.\n"
      "......#.\n"
      "......#.\n"
      "......#.\n"
      "......#.\n"
      ".....#..\n"
      "....##..\n"
      ".....#..\n"
      "......#.\n"
      "###...#.\n"
      "...##..#\n"
      ".....###\n"
    },
};

// The car picture, one letter a colour.
inline const std::string CarPicture =
    "aaaaaaaaaaaaaaaaa\n"
    "aaabbbbbbbaaaaaaa\n"
    "aabcbcccbcaaaaaaa\n"
    "abccbccccbcaaaaaa\n"
    "abccbccccbcaaaaaa\n"
    "abbbbdbbbbbbefaaa\n"
    "abbbbdbbbbbbbfaaa\n"
    "abbggbbbbggbbbbaa\n"
    "abghhgbbghhgbbbaa\n"
    "abghhgbbghhgbbaaa\n"
    "aaaggaaaaggaaaaaa\n";

// A direction-0 balloon for a text 30 pixels wide: B black, w white, . outside.
inline const std::string Balloon30 =
    ".............................................\n"
    ".......BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB......\n"
    ".....BBwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBB....\n"
    "...BBwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBB..\n"
    "...BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB..\n"
    "..BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB.\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB\n"
    "..BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB.\n"
    "..BBwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwB..\n"
    "..BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBB..\n"
    ".BwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBB....\n"
    ".BwwwBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB......\n"
    "BwwBB........................................\n"
    "BBB..........................................\n";

// A grid's rows, without their line ends.
inline std::vector<std::string> Rows(const std::string& grid)
{
    // Blank rows are kept as strings of dots, so an index into the result is still the y of the
    // drawing.
    std::vector<std::string> rows;
    std::size_t at = 0;
    // A row is taken only when its newline is found, so the last row needs one too or it is
    // dropped. For "ab\ncd\n" the newlines at 2 and 5 give "ab" and "cd"; the search from 6, the
    // end of the text, finds nothing and adds no empty row. An empty grid gives no rows.
    for (std::size_t nl; (nl = grid.find('\n', at)) != std::string::npos; at = nl + 1)
        rows.push_back(grid.substr(at, nl - at));
    return rows;
}

// The frame of a direction-0 balloon for a text n pixels wide: the 30-pixel
// example's left 8 and right 7 columns, with n body columns between. 'B'
// black, 'w' white, '.' the desktop.
inline std::vector<std::string> BalloonFrame(int n)
{
    // Only the width changes with n: the result has as many rows as Balloon30, each n + 15 columns
    // wide. With n = 30 it is Balloon30 itself, and with n = 10 its rows are 25 wide.
    std::vector<std::string> out;
    // Columns 8 to 37 hold one single character within each row, so column 20 can stand for the
    // whole body; an edit to Balloon30 must keep that true. For n = 2 the top black row becomes
    // ".......B", "BB" and "B......". Columns 0 to 7 and 38 to 44 are copied as they are. A
    // negative n must not be passed, as the cast would turn it into a huge count.
    for (const std::string& row : Rows(Balloon30))
        out.push_back(row.substr(0, 8) + std::string(static_cast<std::size_t>(n), row[20]) + row.substr(38));
    return out;
}

// The balloon's text in the game's font (ＭＳ Ｐゴシック, 8.25 points, no
// antialiasing) at 96 DPI, as both builds draw it: each character a column
// of its advance, rows 2 to 14 of the balloon, the body's rows. '#' black,
// '.' white. A text is its characters side by side (TextInk).
inline const std::map<char, std::vector<std::string>> PointsGlyphs {
    { '0',
        { ".......",
          ".......",
          ".......",
          "..###..",
          ".##.##.",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          ".##.##.",
          "..###..",
          ".......",
          "......." } },
    { '1',
        { ".......",
          ".......",
          ".......",
          "..##...",
          ".#.#...",
          "...#...",
          "...#...",
          "...#...",
          "...#...",
          "...#...",
          "...#...",
          ".......",
          "......." } },
    { '2',
        { ".......",
          ".......",
          ".......",
          "..###..",
          ".#...#.",
          ".....#.",
          "....#..",
          "...#...",
          "..#....",
          ".#.....",
          ".#####.",
          ".......",
          "......." } },
    { '3',
        { ".......",
          ".......",
          ".......",
          ".####..",
          ".....#.",
          ".....#.",
          "..###..",
          "....##.",
          ".....#.",
          "#....#.",
          ".####..",
          ".......",
          "......." } },
    { '4',
        { ".......",
          ".......",
          ".......",
          "...##..",
          "...##..",
          "..#.#..",
          ".#..#..",
          "#...#..",
          "#######",
          "....#..",
          "....#..",
          ".......",
          "......." } },
    { '5',
        { ".......",
          ".......",
          ".......",
          "..####.",
          ".#.....",
          ".#.....",
          ".####..",
          ".#...#.",
          ".....#.",
          ".#...#.",
          "..###..",
          ".......",
          "......." } },
    { '6',
        { ".......",
          ".......",
          ".......",
          "..####.",
          "..#....",
          ".#.....",
          ".####..",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          "..###..",
          ".......",
          "......." } },
    { '7',
        { ".......",
          ".......",
          ".......",
          ".#####.",
          ".....#.",
          "....#..",
          "....#..",
          "...#...",
          "...#...",
          "..#....",
          "..#....",
          ".......",
          "......." } },
    { '8',
        { ".......",
          ".......",
          ".......",
          "..###..",
          ".#...#.",
          ".#...#.",
          "..###..",
          ".#..#..",
          ".#...#.",
          ".#...#.",
          "..###..",
          ".......",
          "......." } },
    { '9',
        { ".......",
          ".......",
          ".......",
          "..###..",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          "..####.",
          ".....#.",
          ".#..#..",
          ".####..",
          ".......",
          "......." } },
    { '-',
        { "....",
          "....",
          "....",
          "....",
          "....",
          "....",
          "....",
          ".##.",
          "....",
          "....",
          "....",
          "....",
          "...." } },
    { 'p',
        { ".......",
          ".......",
          ".......",
          ".......",
          ".......",
          ".####..",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          ".#...#.",
          ".####..",
          ".#.....",
          ".#....." } },
    { 't',
        { "....",
          "....",
          "....",
          "....",
          ".#..",
          "####",
          ".#..",
          ".#..",
          ".#..",
          ".#..",
          ".###",
          "....",
          "...." } },
};

// The ink of a text made of PointsGlyphs' characters: 13 rows, as wide as
// the text's advances.
inline std::vector<std::string> TextInk(const std::string& text)
{
    // The count must match the height of the PointsGlyphs entries, because the glyph rows are
    // indexed without a check. An empty text still gives 13 rows, each of them empty.
    std::vector<std::string> rows(13);
    // Each character is appended to all 13 rows before the next one starts, which keeps the rows
    // equally long although advances differ: 7 columns for a digit, 4 for '-' and 't'. "-1" is 11
    // wide, and its row 7 is ".##." followed by "...#...". A character with no entry makes at()
    // throw std::out_of_range, so a new text may need new glyphs first.
    for (char c : text)
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] += PointsGlyphs.at(c)[y];
    return rows;
}

// Flips a picture left to right. The rows come in by value, so the caller's own copy stays as it
// was unless it is moved in.
inline std::vector<std::string> Mirror(std::vector<std::string> rows)
{
    // Only the characters within a row are reversed; the rows keep their order from top to bottom.
    // Column x moves to width - 1 - x, so in a 45-column balloon the "BBB" that starts the last
    // row at column 0 ends it at column 44. Rows of unequal length would no longer line up.
    for (auto& r : rows)
        std::reverse(r.begin(), r.end());
    return rows;
}

// The colour of a letter of the car picture, as 0xRRGGBB.
inline std::uint32_t LetterColour(char letter)
{
    // The letters mean something only in CarPicture; the 'B' and 'w' of the balloon grids are not
    // among them and would get the default.
    switch (letter) {
    // White fills exactly the pixels outside the car: 'a' stands wherever grid 0 of ShapeGrids has
    // a dot, and in the two columns beyond that grid. A comparison limited to the shape therefore
    // never meets it, and a change to either drawing must keep the two in step.
    case 'a': return 0xFFFFFF;
    // Red is the high byte here. A Win32 COLORREF keeps red in the low byte and would read this
    // same number as blue, so the two must not be compared without swapping.
    case 'b': return 0xFF0000;
    case 'c': return 0x00FFFF;
    case 'd': return 0x800000;
    case 'e': return 0x808040;
    case 'f': return 0x808000;
    case 'g': return 0x000000;
    case 'h': return 0xC0C0C0;
    // Reached by a newline or a letter the picture does not use. None of the eight letters has
    // this colour, so a wrong index that lands on a line end does not pass for a pixel of the car.
    default: return 0xDEADBE;
    }
}

// Colour of the car picture at (x, y).
inline std::uint32_t CarColour(int x, int y)
{
    // The stride is 18: 17 letters and the newline. (5, 5) is index 95, the 'd' in "abbbbd", hence
    // 0x800000. Valid are x from 0 to 16 and y from 0 to 10, and nothing checks them: x = 17 reads
    // the newline and gets the default colour, while x = 18 silently reads the first pixel of the
    // next row.
    return LetterColour(CarPicture[static_cast<std::size_t>(y * 18 + x)]);
}

} // namespace fixtures
