/*
 * Turns the result codes of drawing a slide and of writing it as vectors into status objects, with
 * a translated sentence for each failure. Each public function switches over its own code type and
 * takes the four shared reasons from the helpers, so both word the same failure alike. No text is
 * kept: each call looks it up in the translations installed at that moment.
 */
#include "slides/rules/DrawReasons_p.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QIODevice>

namespace dz {
namespace slides {
    namespace {

        // The reasons both kinds of result share, by the code's meaning.
        QString notASlide() { return QCoreApplication::translate("dozuvoze", "not a slide"); }
        QString emptyArea() { return QCoreApplication::translate("dozuvoze", "the slide's drawing area is empty"); }
        QString cutShort()
        {
            return QCoreApplication::translate("dozuvoze", "the slide's data end inside a vector; it cannot be drawn");
        }
        QString noBackground()
        {
            return QCoreApplication::translate(
                "dozuvoze", "there is no background to sample: give the background colour");
        }

    } // namespace

    SlideDrawStatus drawStatus(SlideDrawCode result)
    {
        // BackgroundUnknown breaks out instead of returning, so every path ends in a return
        // without a default label, and compilers can still warn of an enumerator left out.
        switch (result) {
        case SlideDrawCode::Drawn:
            return SlideDrawStatus();
        case SlideDrawCode::NoSlide:
            return SlideDrawStatus::failed(result, notASlide());
        case SlideDrawCode::EmptyArea:
            return SlideDrawStatus::failed(result, emptyArea());
        case SlideDrawCode::CutShort:
            return SlideDrawStatus::failed(result, cutShort());
        case SlideDrawCode::UnusableTarget:
            return SlideDrawStatus::failed(
                result, QCoreApplication::translate("dozuvoze", "the picture or painter cannot be drawn on"));
        case SlideDrawCode::BackgroundUnknown:
            break;
        }
        return SlideDrawStatus::failed(result, noBackground());
    }

    // Only WriteFailed looks at device, and it reads the state at the time of the call: call this
    // before another operation on the device replaces its error text.
    VectorWriteStatus vectorStatus(VectorWriteCode result, const QIODevice& device)
    {
        switch (result) {
        case VectorWriteCode::Written:
            return VectorWriteStatus();
        case VectorWriteCode::NoSlide:
            return VectorWriteStatus::failed(result, notASlide());
        case VectorWriteCode::EmptyArea:
            return VectorWriteStatus::failed(result, emptyArea());
        case VectorWriteCode::CutShort:
            return VectorWriteStatus::failed(result, cutShort());
        case VectorWriteCode::BackgroundUnknown:
            return VectorWriteStatus::failed(result, noBackground());
        case VectorWriteCode::WriteFailed:
            break;
        }
        // Asked before errorString, since QIODevice::write refuses such a device without setting
        // an error text. A device closed after the failure also ends here, as closing clears its
        // open mode.
        if (!device.isWritable())
            return VectorWriteStatus::failed(
                result, QCoreApplication::translate("dozuvoze", "the device is not open for writing"));
        // SystemErrorFile (DzFileReplacement.h) and QFile give the system's words.
        return VectorWriteStatus::failed(
            result, QCoreApplication::translate("dozuvoze", "cannot write: %1").arg(device.errorString()));
    }

} // namespace slides
} // namespace dz
