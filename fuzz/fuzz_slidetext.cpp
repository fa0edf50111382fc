// Slides as text: the input as a slide goes to text and back unchanged; the input
// as text either names a line or gives a slide the reader takes, whose text gives
// it again.

#include "FuzzSupport.h"

#include "DzSlideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(false);
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    bool ok = false;
    const QByteArray text = dz::slideToText(input, &ok);
    if (ok && dz::slideFromText(text).bytes != input)
        __builtin_trap();
    const dz::SlideTextStatus composed = dz::slideFromText(input);
    if (composed.ok()) {
        // A composed slide is always one the reader takes.
        const QByteArray again = dz::slideToText(composed.bytes, &ok);
        if (!ok || dz::slideFromText(again).bytes != composed.bytes)
            __builtin_trap();
    } else if (composed.line < 1 || !composed.bytes.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
