// SpriteSheet: packing, texture painting and the property-list text.
#include "SpriteSheet.h"

#include "ShelfPacker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {

// Transparent space around every frame, filled by extruding the frame's edge pixels.
constexpr int kPadding = 2;
constexpr int kMaxTextureSide = 4096;

// Quotes pass through unchanged, since the result is used as element text and not inside an
// attribute.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

// Takes the image by value and moves it into the sheet. Frames must be added before pack(), which
// sets their positions; a later one would keep (0, 0) and be absent from the texture until pack()
// runs again.
bool SpriteSheet::add(const std::string& name, Canvas image, const std::string& purpose) {
    if (find(name) != nullptr) {
        std::fprintf(stderr, "assetgen: %s holds two frames named \"%s\"\n", m_baseName.c_str(),
                     name.c_str());
        return false;
    }
    // May move the whole vector, so a Frame pointer from find() must not be kept across an add().
    m_frames.push_back({name, purpose, std::move(image), 0, 0});
    return true;
}

const SpriteSheet::Frame* SpriteSheet::find(const std::string& name) const {
    for (const Frame& frame : m_frames) {
        if (frame.name == name) {
            return &frame;
        }
    }
    return nullptr;
}

// Sorts indices, sizes padded cells, lets ShelfPacker place them, then paints each frame into its
// cell. On failure it returns before touching the frames' positions or an earlier texture.
bool SpriteSheet::pack() {
    // Tall frames first keeps shelves tight; the name breaks ties so the order is fixed.
    std::vector<std::size_t> order(m_frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices instead of frames leaves m_frames in the order of the add() calls, which
    // plistText() follows.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Frame& left = m_frames[a];
        const Frame& right = m_frames[b];
        if (left.image.height() != right.image.height()) {
            return left.image.height() > right.image.height();
        }
        if (left.image.width() != right.image.width()) {
            return left.image.width() > right.image.width();
        }
        // Names are unique because add() refuses duplicates, so no two frames compare equal and
        // the unstable std::sort has just one possible result.
        return left.name < right.name;
    });
    std::vector<ShelfPacker::Size> sizes;
    for (std::size_t index : order) {
        const Canvas& image = m_frames[index].image;
        // The cell has padding on both sides: a 60 x 40 frame asks for 64 x 44, and neighbouring
        // frames end up at least 4 pixels apart.
        sizes.push_back({image.width() + 2 * kPadding, image.height() + 2 * kPadding});
    }
    int width = 0;
    const std::optional<ShelfPacker::Result> layout =
        ShelfPacker::packSmallest(sizes, kMaxTextureSide, 4, width);
    if (!layout) {
        std::fprintf(stderr, "assetgen: the frames of %s do not fit one texture\n",
                     m_baseName.c_str());
        return false;
    }
    m_texture = std::make_unique<Canvas>(width, layout->height);
    for (std::size_t i = 0; i < order.size(); ++i) {
        Frame& frame = m_frames[order[i]];
        // positions[i] belongs to the i-th entry of the sorted order, hence the step through
        // order[i]. Adding kPadding moves from the cell's corner to the frame's own.
        frame.x = layout->positions[i].x + kPadding;
        frame.y = layout->positions[i].y + kPadding;
        m_texture->paint(frame.image, frame.x, frame.y);
        // Gets a rectangle of the texture and no image, so the frame must already be painted
        // there.
        m_texture->extrude(frame.x, frame.y, frame.image.width(), frame.image.height(), kPadding);
    }
    return true;
}

// Reads m_texture without a check, so pack() must have succeeded; write() tests this before
// calling.
std::string SpriteSheet::plistText() const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "    <dict>\n"
           "        <key>frames</key>\n"
           "        <dict>\n";
    for (const Frame& frame : m_frames) {
        // The padding is left out: the listed rectangle is the frame itself, and with nothing
        // trimmed the source size equals it.
        const int w = frame.image.width();
        const int h = frame.image.height();
        out << "            <key>" << escapeXml(frame.name) << "</key>\n"
            << "            <dict>\n"
            << "                <key>frame</key>\n"
            << "                <string>{{" << frame.x << ',' << frame.y << "},{" << w << ',' << h
            << "}}</string>\n"
            << "                <key>offset</key>\n"
            << "                <string>{0,0}</string>\n"
            << "                <key>rotated</key>\n"
            << "                <false/>\n"
            << "                <key>sourceColorRect</key>\n"
            << "                <string>{{0,0},{" << w << ',' << h << "}}</string>\n"
            << "                <key>sourceSize</key>\n"
            << "                <string>{" << w << ',' << h << "}</string>\n"
            << "            </dict>\n";
    }
    out << "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>2</integer>\n"
           "            <key>realTextureFileName</key>\n"
           "            <string>"
        << textureName()
        << "</string>\n"
           "            <key>size</key>\n"
           "            <string>{"
        << m_texture->width() << ',' << m_texture->height()
        << "}</string>\n"
           "            <key>textureFileName</key>\n"
           "            <string>"
        << textureName()
        << "</string>\n"
           "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return out.str();
}

bool SpriteSheet::write(const std::string& directory) const {
    if (!m_texture) {
        return false;
    }
    // The PNG goes first, so a failure here leaves the property list unwritten.
    if (!m_texture->writePng(directory + "/" + textureName())) {
        return false;
    }
    const std::string path = directory + "/" + plistName();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << plistText();
    // Also catches a file that could not be opened, as the stream is then already in a failed
    // state.
    if (!file.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
