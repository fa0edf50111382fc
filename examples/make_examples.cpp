// Writes the example slides of this directory:
//   floorplan.sld  a small flat seen from above (little-endian)
//   door-be.sld    a panelled front door (big-endian)
// Self-contained on purpose (standard C++ only), so it builds anywhere:
//   c++ -std=c++17 -o make_examples make_examples.cpp && ./make_examples .

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// One slide, record by record, in the byte order of the machine it pretends to
// come from. Header: 17-byte identification, type 86, level 2, high X and Y dot,
// aspect ratio x 10^7 (least significant byte first), hardware fill, and the test
// number 0x1234 in the writer's order.
class Slide
{
public:
    Slide(int highX, int highY, bool bigEndian) : m_highX(highX), m_highY(highY), m_bigEndian(bigEndian) {}

    void colour(int number) { word(uint16_t(0xFF00 | (number & 0xFF))); }
    void vector(int x1, int y1, int x2, int y2)
    {
        word(uint16_t(x1));
        word(uint16_t(y1));
        word(uint16_t(x2));
        word(uint16_t(y2));
        m_last = {x1, y1}; // a vector leaves its start point as the last point
    }
    // From last + (dx1, dy1) to last + (dx2, dy2); the last point becomes the start.
    void offsetVector(int dx1, int dy1, int dx2, int dy2)
    {
        checkOffsets({dx1, dy1, dx2, dy2});
        word(uint16_t(0xFB00 | uint8_t(int8_t(dx1))));
        byte(dy1);
        byte(dx2);
        byte(dy2);
        m_last = {m_last.first + dx1, m_last.second + dy1};
    }
    // The same with both ends given in slide coordinates.
    void offsetLine(int x1, int y1, int x2, int y2)
    {
        offsetVector(x1 - m_last.first, y1 - m_last.second, x2 - m_last.first, y2 - m_last.second);
    }
    // From the last point to last + (dx, dy), which becomes the last point.
    void commonEndpoint(int dx, int dy)
    {
        checkOffsets({dx, dy});
        word(uint16_t(0xFE00 | uint8_t(int8_t(dx))));
        byte(dy);
        m_last = {m_last.first + dx, m_last.second + dy};
    }
    // A solid-filled polygon: start marker (vertex count, negative y), the
    // vertices, end marker. At most 10 vertices.
    void fill(const std::vector<std::pair<int, int>>& vertices)
    {
        fillRecord(int(vertices.size()), -1);
        for (const auto& v : vertices)
            fillRecord(v.first, v.second);
        fillRecord(0, -1);
    }
    void box(int x1, int y1, int x2, int y2) { fill({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); }
    void outline(int x1, int y1, int x2, int y2)
    {
        vector(x1, y1, x2, y1);
        vector(x2, y1, x2, y2);
        vector(x2, y2, x1, y2);
        vector(x1, y2, x1, y1);
    }
    // An arc as a chain of common-endpoint vectors, starting with a vector of no
    // length at its first point.
    void arc(double cx, double cy, double r, double fromDegrees, double toDegrees, int steps)
    {
        auto at = [&](int i) {
            const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * 3.14159265358979 / 180.0;
            return std::make_pair(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))));
        };
        const auto first = at(0);
        vector(first.first, first.second, first.first, first.second);
        for (int i = 1; i <= steps; ++i) {
            const auto p = at(i);
            commonEndpoint(p.first - m_last.first, p.second - m_last.second);
        }
    }
    void end() { word(0xFC00); }

    std::string bytes() const
    {
        std::string h("AutoCAD Slide\r\n\x1a", 16);
        h.push_back('\0');
        h.push_back(char(86));
        h.push_back(char(2));
        put16(h, uint16_t(m_highX));
        put16(h, uint16_t(m_highY));
        const uint32_t aspect = uint32_t(std::lround(double(m_highX) / m_highY * 10000000.0));
        for (int i = 0; i < 4; ++i)
            h.push_back(char((aspect >> (8 * i)) & 0xFF));
        put16(h, 0);
        put16(h, 0x1234);
        return h + m_data;
    }

private:
    // Offsets are signed bytes; anything wider would silently draw elsewhere.
    static void checkOffsets(std::initializer_list<int> offsets)
    {
        for (int offset : offsets) {
            if (offset < -128 || offset > 127) {
                std::fprintf(stderr, "make_examples: offset %d does not fit a signed byte\n", offset);
                std::exit(1);
            }
        }
    }
    void fillRecord(int x, int y)
    {
        word(0xFD00);
        word(uint16_t(int16_t(x)));
        word(uint16_t(int16_t(y)));
    }
    void put16(std::string& out, uint16_t v) const
    {
        if (m_bigEndian) {
            out.push_back(char(v >> 8));
            out.push_back(char(v & 0xFF));
        } else {
            out.push_back(char(v & 0xFF));
            out.push_back(char(v >> 8));
        }
    }
    void word(uint16_t v) { put16(m_data, v); }
    void byte(int v) { m_data.push_back(char(uint8_t(int8_t(v)))); }

    int m_highX;
    int m_highY;
    bool m_bigEndian;
    std::string m_data;
    std::pair<int, int> m_last{0, 0};
};

// A door in a wall: the leaf standing open at a right angle, and its swing.
void door(Slide& s, int hingeX, int hingeY, int width, int openDx, int openDy, double startDegrees, double endDegrees)
{
    s.vector(hingeX + openDx * width, hingeY + openDy * width, hingeX, hingeY);
    s.arc(hingeX, hingeY, width, startDegrees, endDegrees, 12);
}

Slide floorPlan()
{
    Slide s(799, 599, false);
    // Outer walls (12 units thick), solid, with the entrance gap at x 350..410.
    s.colour(7);
    s.box(40, 40, 350, 52);
    s.box(410, 40, 760, 52);
    s.box(40, 548, 760, 560);
    s.box(40, 40, 52, 560);
    s.box(748, 40, 760, 560);
    // Inner walls (6 units): bedroom | bathroom, and the wall above the living room
    // with gaps for the bedroom door (280..330) and the bathroom door (470..520).
    s.box(52, 300, 280, 306);
    s.box(330, 300, 470, 306);
    s.box(520, 300, 748, 306);
    s.box(447, 306, 453, 548);

    // Windows: glazing over the outer walls, with a pane line in the middle.
    s.colour(131);
    s.box(120, 548, 300, 560);
    s.box(560, 40, 700, 52);
    s.box(40, 120, 52, 240);
    s.colour(5);
    s.vector(120, 554, 300, 554);
    s.offsetLine(210, 548, 210, 560);
    s.vector(560, 46, 700, 46);
    s.offsetLine(630, 40, 630, 52);
    s.vector(46, 120, 46, 240);
    s.offsetLine(40, 180, 52, 180);

    // Doors and their swings.
    s.colour(1);
    door(s, 350, 52, 60, 0, 1, 90, 0);   // entrance, opening into the living room
    door(s, 280, 306, 50, 0, 1, 90, 0);  // bedroom
    door(s, 520, 306, 50, 0, 1, 90, 180); // bathroom

    // Bedroom: a double bed with pillows, two bedside tables.
    s.colour(170);
    s.outline(120, 380, 260, 540);
    s.colour(171);
    s.box(130, 505, 185, 535);
    s.box(195, 505, 250, 535);
    s.colour(172);
    s.vector(120, 500, 260, 500);
    s.colour(42);
    s.box(80, 505, 115, 540);
    s.box(265, 505, 300, 540);

    // Bathroom: a bath along the top wall, a basin, a toilet.
    s.colour(140);
    s.outline(600, 470, 740, 540);
    s.arc(670, 505, 28, 0, 360, 24);
    s.colour(141);
    s.box(460, 480, 500, 530);
    s.colour(140);
    s.arc(480, 505, 14, 0, 360, 16);
    s.outline(680, 320, 730, 340);
    s.arc(705, 370, 22, 0, 360, 20);

    // Living room: a sofa, a round dining table with four chairs, a kitchen counter.
    s.colour(30);
    s.box(80, 70, 260, 110);
    s.box(80, 110, 100, 170);
    s.box(240, 110, 260, 170);
    s.colour(34);
    s.vector(100, 110, 240, 110);
    s.colour(52);
    s.arc(560, 180, 45, 0, 360, 32);
    s.colour(54);
    s.box(548, 240, 572, 262);
    s.box(548, 98, 572, 120);
    s.box(490, 168, 512, 192);
    s.box(608, 168, 630, 192);
    s.colour(252);
    s.box(660, 110, 740, 290);
    s.colour(250);
    s.outline(680, 150, 730, 200);
    s.outline(680, 220, 730, 270);
    s.end();
    return s;
}

Slide frontDoor()
{
    Slide s(399, 599, true);
    // Frame and leaf.
    s.colour(250);
    s.box(40, 20, 360, 580);
    s.colour(32);
    s.box(60, 20, 340, 560);
    // Glass in the upper part, with glazing bars.
    s.colour(131);
    s.box(100, 440, 300, 530);
    s.colour(250);
    s.vector(200, 440, 200, 530);
    s.offsetLine(100, 485, 300, 485);
    // Four raised panels: light outline, dark shadow edges drawn as offset vectors.
    const int panels[4][4] = {{90, 250, 190, 410}, {210, 250, 310, 410}, {90, 50, 190, 220}, {210, 50, 310, 220}};
    for (const auto& p : panels) {
        s.colour(34);
        s.outline(p[0], p[1], p[2], p[3]);
        s.colour(36);
        s.vector(p[0] + 6, p[1] + 6, p[2] - 6, p[1] + 6);
        s.vector(p[2] - 6, p[1] + 6, p[2] - 6, p[3] - 6);
        s.offsetLine(p[2] - 12, p[1] + 12, p[2] - 6, p[1] + 6);
    }
    // Hinges and the knob.
    s.colour(8);
    s.box(60, 480, 70, 520);
    s.box(60, 80, 70, 120);
    s.colour(2);
    s.fill({{300, 300}, {310, 296}, {320, 300}, {324, 310}, {320, 320}, {310, 324}, {300, 320}, {296, 310}});
    s.colour(42);
    s.arc(310, 310, 14, 0, 360, 16);
    // Letter slot.
    s.colour(250);
    s.outline(160, 228, 240, 240);
    s.end();
    return s;
}

bool write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    if (!write(dir + "/floorplan.sld", floorPlan().bytes()) || !write(dir + "/door-be.sld", frontDoor().bytes())) {
        std::fprintf(stderr, "make_examples: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
