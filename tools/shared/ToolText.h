#ifndef DOZUVOZE_TOOL_TOOLTEXT_H
#define DOZUVOZE_TOOL_TOOLTEXT_H

// Every text the tool shows is looked up in the translation context "dozuvoze":
// Text::tr("cannot write: %1").arg(reason). The library's own creation messages
// keep their context "DoZuvoze".

#include <QCoreApplication>

namespace dztool {

class Text
{
    Q_DECLARE_TR_FUNCTIONS(dozuvoze)
};

} // namespace dztool

#endif
