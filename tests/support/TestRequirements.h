#ifndef DOZUVOZE_TESTREQUIREMENTS_H
#define DOZUVOZE_TESTREQUIREMENTS_H

// What some tests need beyond the build: the real slides and libraries made by
// other programs, or a peer program to compare with. A test executable that
// cannot run without one ends with DOZUVOZE_TEST_MAIN_REQUIRING instead of
// QTEST_MAIN; when the need is not met, CTest reports it as skipped instead of
// passed.

#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QtTest>

#include <initializer_list>

// DOZUVOZE_ASAN is defined where the test is built with AddressSanitizer (by gcc
// or clang): the sanitizer sets its own limits on memory and on what can load
// the code.
#if defined(__SANITIZE_ADDRESS__)
#define DOZUVOZE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOZUVOZE_ASAN 1
#endif
#endif

namespace testsupport {

#ifdef DOZUVOZE_ASAN
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The exit code CTest reports as skipped (tests/CMakeLists.txt sets it on every
// test that uses DOZUVOZE_TEST_MAIN_REQUIRING).
constexpr int kSkipExitCode = 77;

// The folder of real data: $DOZUVOZE_REALDATA_DIR when set, else the folder the
// build was configured with (by default ../shared/realdata beside the source tree).
QString realDataDir();
// Empty when the real data are there, otherwise why the tests that read them cannot run.
QString realDataMissing();
// Empty when program is on PATH, otherwise why the tests that run it cannot run.
QString programMissing(const QString& program);
// The first reason that is not empty, for tests with more than one need.
QString firstMissing(std::initializer_list<QString> reasons);

// Runs the test object like QTest::qExec, unless missing gives a reason: then
// prints it and returns kSkipExitCode. Failures return 1, never a count that
// could be taken for kSkipExitCode.
int execUnlessMissing(QObject* testObject, const QString& missing, int argc, char** argv);

} // namespace testsupport

#define DOZUVOZE_TEST_MAIN_REQUIRING(TestObject, missing)                                  \
    int main(int argc, char** argv)                                                        \
    {                                                                                      \
        QGuiApplication app(argc, argv);                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestObject testObject;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                         \
        return testsupport::execUnlessMissing(&testObject, (missing), argc, argv);        \
    }

#endif
