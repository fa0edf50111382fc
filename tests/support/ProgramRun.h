#ifndef DOZUVOZE_PROGRAMRUN_H
#define DOZUVOZE_PROGRAMRUN_H

// Runs a program to the end, for tests of the tool and of what calls it.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramRun
{
    int exitCode = -1;   // -1 when it did not start, crashed or ran over a minute
    QString out;
    QString err;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory = QString(),
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace testsupport

#endif
