#ifndef DOZUVOZE_FUZZSUPPORT_H
#define DOZUVOZE_FUZZSUPPORT_H

// What every harness shares: a quiet Qt, one offscreen application for pixmaps,
// the input written to one temporary file, and entry names taken from the input.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Silences Qt's messages and, for harnesses that draw, creates the offscreen
// QGuiApplication once.
void setUp(bool needsPixmaps);

// Writes the input over the harness's temporary file and returns its path.
QString writeInput(const uint8_t* data, size_t size);

// Names as the input's directories hold them, at most max of each kind: the
// names of the first image library entries (offset 16 + 272 i) and of the first
// slide library entries (offset 32 + 36 i), decoded with the library's encoding.
QStringList namesFromInput(const uint8_t* data, size_t size, int max);

} // namespace fuzzsupport

#endif
