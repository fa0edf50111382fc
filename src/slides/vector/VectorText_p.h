#ifndef DOZUVOZE_VECTORTEXT_P_H
#define DOZUVOZE_VECTORTEXT_P_H

// What the text writers of vector formats share: output in bounded chunks to a
// device, numbers written without a locale and without printf, and the checks
// every writer makes before its first byte.

#include "DzVector.h"

#include <QIODevice>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace dz {
namespace slides {

// Collects text and hands it to the device in chunks of about kChunk bytes, so
// that memory stays bounded whatever the drawing holds. After a failed write
// nothing more is written.
class VectorText
{
public:
    explicit VectorText(QIODevice& device) : m_device(device) { m_buffer.reserve(kChunk + kSlack); }

    void put(char c)
    {
        m_buffer.push_back(c);
        flushIfFull();
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const char* text, size_t length)
    {
        m_buffer.append(text, length);
        flushIfFull();
    }
    void put(int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        put(digits, size_t(end - digits));
    }
    // The shortest text that reads back as value.
    void put(double value)
    {
        if (value == 0) // also -0
            return put('0');
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        put(digits, size_t(end - digits));
    }

    // Writes what is left; false when any write failed.
    bool finish()
    {
        flush();
        return !m_failed;
    }
    bool failed() const { return m_failed; }

private:
    static constexpr size_t kChunk = size_t(1) << 16;
    static constexpr size_t kSlack = 256;

    void flushIfFull()
    {
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void flush()
    {
        if (m_buffer.empty())
            return;
        if (!m_failed) {
            const qint64 length = qint64(m_buffer.size());
            m_failed = m_device.write(m_buffer.data(), length) != length;
        }
        m_buffer.clear();
    }

    QIODevice& m_device;
    std::string m_buffer;
    bool m_failed = false;
};

// Whether the device takes bytes at all.
inline bool writableDevice(const QIODevice& device)
{
    return device.isOpen() && device.isWritable();
}

// What a writer of a page must refuse before it writes anything: the drawing's
// verdict on the options (walked without drawing), an empty page, and a device
// that takes no bytes.
VectorWriteCode checkPageWrite(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                 const QIODevice& device);

VectorWriteCode vectorResultOf(SlideDrawCode result);

} // namespace slides
} // namespace dz

#endif
