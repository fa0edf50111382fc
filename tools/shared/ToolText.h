#ifndef DOZUVOZE_TOOL_TOOLTEXT_H
#define DOZUVOZE_TOOL_TOOLTEXT_H

// Every text the tool shows is looked up in the translation context "dozuvoze":
// dozuvoze::tr("cannot write: %1").arg(reason). The library's reading reasons
// (DzReading.h) share the context; its own creation messages keep "DoZuvoze".
//
// The class bears the context's own name at global scope: an lupdate that cannot
// resolve a qualifier files the text under the qualifier as written, one that can
// under the context declared here, and both are "dozuvoze".

#include <QCoreApplication>

class dozuvoze
{
    Q_DECLARE_TR_FUNCTIONS(dozuvoze)
};

#endif
