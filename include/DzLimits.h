#ifndef DOZUVOZE_DZLIMITS_H
#define DOZUVOZE_DZLIMITS_H

// Extension: facts that the library, the dozuvoze tool and the image plugin
// share, kept here once.

#include <QSize>
#include <QtGlobal>

#include <cstdint>
#include <limits>

namespace dz {

// The largest picture drawn into an image: a slide's coordinates reach 32767, so
// 32768 pixels a side; 2^28 pixels in all (1 GiB as 32-bit pixels).
constexpr int kMaxPictureSide = 32768;
constexpr qint64 kMaxPicturePixels = qint64(1) << 28;

// Whether a picture of size may be drawn: 1 to kMaxPictureSide a side, at most
// kMaxPicturePixels in all.
inline bool pictureSizeFits(const QSize& size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxPictureSide
        && size.height() <= kMaxPictureSide && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

// A slide is read with a signed 32-bit length: this many bytes at most.
constexpr qint64 kMaxSlideBytes = std::numeric_limits<int32_t>::max();
// An image library's offsets are 32-bit: its data area holds less than 4 GiB.
constexpr qint64 kMaxImageLibraryDataArea = qint64(1) << 32;

// A slide file's identification as slide writers write it: "AutoCAD Slide", CR,
// LF, ^Z and NUL, 17 bytes (the array holds them with its own NUL last).
constexpr int kSlideIdentificationSize = 17;
constexpr char kSlideIdentification[kSlideIdentificationSize + 1] = "AutoCAD Slide\r\n\x1a";

// How long reading waits, where a caller waits at all, for a sequential device
// that has nothing yet (a process, a socket) before its end is taken as reached.
constexpr int kDeviceWaitMilliseconds = 30000;

} // namespace dz

#endif
