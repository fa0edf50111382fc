#ifndef DOZUVOZE_TOOL_TOOLTEXT_H
#define DOZUVOZE_TOOL_TOOLTEXT_H

// Every text the tool shows is looked up in the translation context "dozuvoze":
// Text::tr("cannot write: %1").arg(reason). The library's reading reasons
// (DzReading.h) share the context; its own creation messages keep "DoZuvoze".

#include <QCoreApplication>

namespace dztool {

class Text
{
    Q_DECLARE_TR_FUNCTIONS(dozuvoze)
};

} // namespace dztool

#endif
