#ifndef DOZUVOZE_CDOZUVOZE_H
#define DOZUVOZE_CDOZUVOZE_H

// The facade of the library. It holds no data; every operation is static,
// synchronous and complete in itself. Results: 1 success, 0 failure, unless said.

#include "DoZuvozeExport.h"
#include "Slide.h"

#include <QString>
#include <QStringList>

class QFile;
class QPixmap;

// The host application's functions: reading, drawing and looking up slides, building slide libraries, changing image libraries.
class DOZUVOZE_EXPORT CDoZuvoze
{
public:
    CDoZuvoze();
    virtual ~CDoZuvoze();

    // Slides
    static int OpenSlideFile(QString path, SlideStruct* slide);
    static void DestroySlideData(SlideStruct* slide);
    static int DrawSlideToQPixmap(QPixmap& pixmap, int left, int top, int right, int bottom,
                                  SlideStruct* slide);

    // Slide lookup by name, in slide libraries and image libraries
    static int KTLB_GetSLD(C_SLD& sld, QString path, QString name);
    static int KTLB_GetSLDwithHandle(C_SLD& sld, QFile* file, QString name);
    static int KTLB_GetSLDFromSLB(C_SLD& sld, QString path, QString name);
    static int KTLB_GetSLDFromSLBwithHandle(C_SLD& sld, QFile* file, QString name);
    static int KTLB_GetSLDandStruct(SlideStruct* out, QString path, QString name);

    // Slide library creation; progress(code, translated text, null) reports each step.
    static int createSlideLibrary(QStringList slidePaths, QString libraryPath,
                                  int (*progress)(int, QString, void*));

    // Image libraries
    static int KTLB_AddImageLib(const QString& libraryPath, const QString& entryName,
                                const QString& sourcePath, unsigned short entryType);
    static int KTLB_DelImageLib(const QString& libraryPath, const QString& entryName);
    // Entry type code 0, 1 or 2; 2 for any name in a slide library; 0xFFFF on failure.
    static unsigned short KTLB_GetImageType(QString path, QString name);
    // The slide entry name of an image library into out, or its bitmap entry into pixmap.
    static int KTLB_GetSlideStructFromILB(SlideStruct* out, QString path, QString name);
    static int KTLB_DrawBMPFromILB(QPixmap& pixmap, QString path, QString name);
};

#endif
