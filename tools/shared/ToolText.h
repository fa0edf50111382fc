#ifndef DOZUVOZE_TOOL_TOOLTEXT_H
#define DOZUVOZE_TOOL_TOOLTEXT_H

// Every text the tool shows is looked up in the translation context "dozuvoze"
// (DzText.h): dozuvoze::tr("cannot write: %1").arg(reason). The library's reading
// reasons (DzReading.h) share the context; its own creation messages keep "DoZuvoze".

#include "DzText.h"

#endif
