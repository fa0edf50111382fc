// Placeholder until implemented.
#include "CDoZuvoze.h"
#include "OdRuntime.h"
#include <QFile>
#include <cstring>

C_SLD::C_SLD() { std::memset(&slide, 0, sizeof slide); }
C_SLD::~C_SLD() { if (slide.data) odrxFree(slide.data); std::memset(&slide, 0, sizeof slide); }
int C_SLD::IsValid() { return slide.data ? 1 : 0; }
int C_SLD::OpenSLD(QString path) { return CDoZuvoze::OpenSlideFile(path, &slide); }
int C_SLD::OpenSLD(QFile* file) { return OpenSlideFileHandle(file, &slide); }
CDoZuvoze::CDoZuvoze() = default;
CDoZuvoze::~CDoZuvoze() = default;
int CDoZuvoze::OpenSlideFile(QString, SlideStruct*) { return 0; }
void CDoZuvoze::DestroySlideData(SlideStruct* s) { if (s->data) odrxFree(s->data); std::memset(s, 0, sizeof *s); }
int OpenSlideFileHandle(QFile*, SlideStruct*) { return 0; }
