// Pictures from the XPM text the program carries: "w h colours chars" and
// colour lines of the form "<chars> c #RRGGBB" or "<chars> c None".
#include "platform/backend.h"
#include "platform/forms.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace forms {

// 0xAARRGGBB, not premultiplied, top row first; alpha 0 or 255.
struct Picture::Data {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels;
};

namespace {

[[noreturn]] void BadPicture()
{
    throw RuntimeError(481, "Invalid picture");
}

// Reads the text after a colour line's key characters word by word until it meets "c", so entries
// for other visuals are passed over. "c #FF8000" gives 0xFFFF8000.
std::uint32_t ParseColour(const std::string& colourText)
{
    std::istringstream words(colourText);
    std::string key, value;
    while (words >> key) {
        if (key != "c")
            continue;
        words >> value;
        // Alpha 0 marks the pixel as transparent; opaque black is 0xFF000000, so the two stay
        // distinct.
        if (value == "None" || value == "none")
            return 0;
        if (value.size() == 7 && value[0] == '#')
            return 0xFF000000U | static_cast<std::uint32_t>(std::strtoul(value.c_str() + 1, nullptr, 16));
        BadPicture();
    }
    BadPicture();
}

} // namespace

// Text is laid out as header, colour lines, then pixel rows: for "16 16 3 1" those are xpm[0],
// xpm[1] to xpm[3] and xpm[4] to xpm[19]. The caller's array must hold as many strings as its
// header announces.
Picture Picture::FromXpm(const char* const* xpm)
{
    int width = 0, height = 0, colours = 0, chars = 0;
    if (!xpm || std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4 || width <= 0 || height <= 0
        || colours <= 0 || chars <= 0)
        BadPicture();
    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string line = xpm[i];
        if (line.size() < static_cast<std::size_t>(chars))
            BadPicture();
        // The key is cut by length, not at white space, because a space is a valid key character.
        // A repeated key takes the later colour.
        palette[line.substr(0, static_cast<std::size_t>(chars))] = ParseColour(line.substr(static_cast<std::size_t>(chars)));
    }
    auto data = std::make_shared<Data>();
    data->width = width;
    data->height = height;
    data->pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string row = xpm[1 + colours + y];
        if (row.size() < static_cast<std::size_t>(width * chars))
            BadPicture();
        for (int x = 0; x < width; ++x) {
            // With two characters per pixel, x = 3 looks up characters 6 and 7.
            auto it = palette.find(row.substr(static_cast<std::size_t>(x * chars), static_cast<std::size_t>(chars)));
            if (it == palette.end())
                BadPicture();
            data->pixels.push_back(it->second);
        }
    }
    Picture p;
    p.m_data = std::move(data);
    return p;
}

int Picture::WidthPx() const { return m_data ? m_data->width : 0; }
int Picture::HeightPx() const { return m_data ? m_data->height : 0; }

// Swaps the channel order: 0xFFFF8000 becomes 0x000080FF. RGB leaves the top byte 0, so no opaque
// pixel can equal the transparent marker 0xFF000000.
std::uint32_t Picture::PixelAt(int x, int y) const
{
    const std::uint32_t argb = m_data->pixels.at(static_cast<std::size_t>(y * m_data->width + x));
    if ((argb >> 24) == 0)
        return 0xFF000000;
    return RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF));
}

namespace backend {
// Hands out plain pointers into the shared data without a share in it, so a Picture must keep that
// data alive while they are used.
PictureBits BitsOf(const Picture& picture)
{
    const Picture::Data* data = picture.data();
    if (!data)
        return {};
    return PictureBits { data, data->width, data->height, data->pixels.data() };
}
} // namespace backend

} // namespace forms
