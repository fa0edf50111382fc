#ifndef DOZUVOZE_DZTEXT_H
#define DOZUVOZE_DZTEXT_H

// Internal helper (dozuvoze-support; not exported): the translation context
// "dozuvoze" of the texts the tool shows and the library's reasons share:
// dozuvoze::tr("cannot write: %1").arg(reason).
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
