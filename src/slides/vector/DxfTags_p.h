// DXF's tag form: a group code and its value, each on a line of its own, and the
// few compound tags (handles, points, an entity's head) that every DXF section
// writes the same way.

#pragma once

#include "slides/vector/VectorText_p.h"

#include <cstddef>
#include <cstdint>

namespace dz {
namespace slides {

// Group code and value, each on a line of its own.
class DxfTags
{
public:
    explicit DxfTags(VectorText& text) : m_text(text) {}

    void tag(int code, const char* value)
    {
        code_(code);
        m_text.put(value);
        m_text.put('\n');
    }
    void tag(int code, int64_t value)
    {
        code_(code);
        m_text.put(value);
        m_text.put('\n');
    }
    void real(int code, double value)
    {
        code_(code);
        m_text.put(value);
        m_text.put('\n');
    }
    void handle(int code, uint32_t value)
    {
        static const char hex[] = "0123456789ABCDEF";
        char digits[8];
        int length = 0;
        do {
            digits[7 - length++] = hex[value & 15];
            value >>= 4;
        } while (value);
        code_(code);
        m_text.put(digits + 8 - length, size_t(length));
        m_text.put('\n');
    }
    void point(int code, int64_t x, int64_t y)
    {
        tag(code, x);
        tag(code + 10, y);
    }
    // Slide coordinates: x times the pixel aspect of a true-shape drawing, else
    // the slide's own whole numbers.
    void setXScale(double scale) { m_xScale = scale; }
    double xScale() const { return m_xScale; }
    void slidePoint(int code, int64_t x, int64_t y)
    {
        if (m_xScale == 1.0)
            tag(code, x);
        else
            real(code, double(x) * m_xScale);
        tag(code + 10, y);
    }
    // The common head of an entity on layer 0: its type, handle and owner, and
    // whether it lies in paper space.
    void entity(const char* type, uint32_t handle, uint32_t owner, bool paperSpace = false)
    {
        tag(0, type);
        this->handle(5, handle);
        this->handle(330, owner);
        tag(100, "AcDbEntity");
        if (paperSpace)
            tag(67, int64_t(1));
        tag(8, "0");
    }

private:
    void code_(int code)
    {
        m_text.put(int64_t(code));
        m_text.put('\n');
    }
    VectorText& m_text;
    double m_xScale = 1.0;
};

} // namespace slides
} // namespace dz
