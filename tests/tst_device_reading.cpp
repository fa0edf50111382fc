// Reading and copying a device to its end or to a limit: how each way of ending is
// told, and that memory follows what arrives, not what was promised.

#include "DzDeviceReading.h"
#include "Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <unistd.h>

using dz::DeviceReadCode;

// Feeds dz::readDevice and dz::copyDevice from sources with known behaviour and compares the
// returned status, counts and bytes with what the source really delivered. Most cases are rows of
// endings_data: a list of Step values played by ScriptedDevice, the fields of a DeviceReading, and
// the outcome both functions must give. FullTarget supplies a failing write, a promised gigabyte
// checks memory use, and a real pipe with a writer thread checks the same rules on a file
// descriptor. SIGPIPE has to be ignored before the pipe test runs, which initTestCase sees to.
Q_DECLARE_METATYPE(dz::DeviceReadCode)

namespace {

// One step of what a scripted device does when read.
struct Step
{
    QByteArray bytes; // delivered, at most 7 at a time
    int error = 0;    // a read fails with this errno
    bool pause = false;  // reads give nothing until waitForReadyRead is called
};

Step bytes(const QByteArray& b)
{
    return Step{b, 0, false};
}
Step failing(int error)
{
    // The error stands in a step of its own, so the bytes before it are delivered by successful
    // reads and the failure comes on a later read, as errno does on a real descriptor.
    return Step{QByteArray(), error, false};
}
Step pausing()
{
    return Step{QByteArray(), 0, true};
}

// A sequential device that plays its steps: bytes that trickle in, reads that
// fail, and pauses that only waiting gets past.
class ScriptedDevice : public QIODevice
{
public:
    // Unbuffered makes QIODevice pass each read to readData instead of reading ahead, so pieces,
    // errors and pauses reach the caller one by one. The steps are copied because playing them
    // uses them up.
    explicit ScriptedDevice(const QVector<Step>& steps) : m_steps(steps) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }
    // Steps past a pause if one is next, and otherwise reports that nothing more will come. Calls
    // are counted even when they return false, so endings can tell whether waiting was tried at
    // all.
    bool waitForReadyRead(int) override
    {
        ++waits;
        if (m_at < m_steps.size() && m_steps.at(m_at).pause) {
            ++m_at;
            return true;
        }
        return false;
    }
    int waits = 0;

protected:
    // Plays the current step. A pause gives 0 and stays in place until waitForReadyRead moves on,
    // while an error moves on first and so fails a single read: the next one meets the following
    // step.
    qint64 readData(char* data, qint64 maxSize) override
    {
        while (m_at < m_steps.size()) {
            Step& step = m_steps[m_at];
            if (step.pause)
                return 0;
            if (step.error != 0) {
                ++m_at;
                errno = step.error;
                return -1;
            }
            // A step whose bytes are used up is skipped within the same read. Returning 0 here
            // would look like a pause or the end while later steps still hold data.
            if (step.bytes.isEmpty()) {
                ++m_at;
                continue;
            }
            // Never more than the caller asked for, nor more than is left: a step of 40 bytes
            // arrives as five pieces of 7 and one of 5 when the caller leaves room enough.
            const qint64 count = std::min<qint64>({maxSize, 7, step.bytes.size()});
            std::memcpy(data, step.bytes.constData(), size_t(count));
            step.bytes.remove(0, int(count));
            return count;
        }
        return 0;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QVector<Step> m_steps;
    int m_at = 0;
};

// A target that takes room bytes, then fails as a full disk does.
class FullTarget : public QIODevice
{
public:
    explicit FullTarget(qint64 room) : m_room(room) { open(WriteOnly | Unbuffered); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A write that does not fit is refused whole, so written never holds part of a piece.
        // errno has to be set here, since it is where a failed write's system error is looked for.
        if (written.size() + size > m_room) {
            errno = ENOSPC;
            setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
            return -1;
        }
        written.append(data, int(size));
        return size;
    }

private:
    qint64 m_room;
};

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17, up to 255 at i = 36, then 6. As 7 is odd, data
// shifted by anything but a multiple of 256 differs in each byte, so lost or repeated pieces show.
QByteArray pattern(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char(i * 7 + 3);
    return out;
}

} // namespace

// Lets a list of steps travel through addColumn and QFETCH. The macro specializes a Qt template,
// so it stands outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(QVector<Step>)

class DeviceReadingTest : public QObject
{
    Q_OBJECT

private slots:
    // A writer still sending after the reader closed its end gets EPIPE, not a signal.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void endings_data();
    void endings();
    void fullTarget();
    void memoryFollowsArrival_data();
    void memoryFollowsArrival();
    void realPipe_data();
    void realPipe();
};

void DeviceReadingTest::endings_data()
{
    // The columns are filled by position: each row streams its values in this order and with
    // exactly these types, hence the qint64 casts.
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("wait");
    QTest::addColumn<bool>("readPastLimit");
    QTest::addColumn<DeviceReadCode>("code");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<qint64>("bytesRead");

    const QByteArray all = pattern(100);
    const qint64 none = std::numeric_limits<qint64>::max();
    // Taken from the system at run time, so the expected reason matches in whatever language
    // strerror answers.
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    QTest::newRow("trickles to its end") << QVector<Step>{bytes(all)} << none << qint64(-1) << 0 << false
                                         << DeviceReadCode::AllRead << 0 << QString() << all << qint64(100);
    QTest::newRow("exactly the limit") << QVector<Step>{bytes(all)} << qint64(100) << qint64(-1) << 0 << false
                                       << DeviceReadCode::AllRead << 0 << QString() << all << qint64(100);
    QTest::newRow("one byte past the limit")
        << QVector<Step>{bytes(all)} << qint64(99) << qint64(-1) << 0 << false << DeviceReadCode::LimitPassed << 0
        << QStringLiteral("too large: more than 99 bytes") << all.left(98) << qint64(100);
    // Reading on past the limit changes the count, not what is kept: bytesRead reaches 100 while
    // 30 bytes stay.
    QTest::newRow("past the limit, counted to the end")
        << QVector<Step>{bytes(all)} << qint64(30) << qint64(-1) << 0 << true << DeviceReadCode::LimitPassed << 0
        << QStringLiteral("too large: more than 30 bytes") << all.left(30) << qint64(100);
    QTest::newRow("ends before the expected bytes")
        << QVector<Step>{bytes(all)} << none << qint64(150) << 0 << false << DeviceReadCode::EndedEarly << 0
        << QStringLiteral("changed while it was being read: it ended early") << all << qint64(100);
    // Eight pieces of 7 make 56, so the next read may ask for 4 at most; asking for more would
    // take bytes that belong to whatever follows on the device.
    QTest::newRow("the expected bytes, not one more")
        << QVector<Step>{bytes(all)} << none << qint64(60) << 0 << false << DeviceReadCode::AllRead << 0 << QString()
        << all.left(60) << qint64(60);
    // The promise alone settles it: 60 is over 50, so the device is not touched and bytesRead
    // stays 0.
    QTest::newRow("expected more than the limit: nothing read")
        << QVector<Step>{bytes(all)} << qint64(50) << qint64(60) << 0 << false << DeviceReadCode::LimitPassed << 0
        << QStringLiteral("too large: more than 50 bytes") << QByteArray() << qint64(0);
    QTest::newRow("a read fails") << QVector<Step>{bytes(all.left(40)), failing(EIO), bytes(all.mid(40))} << none
                                  << qint64(-1) << 0 << false << DeviceReadCode::ReadFailed << EIO
                                  << QStringLiteral("cannot read: ") + eio << all.left(40) << qint64(40);
    // EINTR is not an ending. The failing step is used up by the first attempt, so the repeated
    // read gets the remaining 60 bytes.
    QTest::newRow("an interrupted read is repeated")
        << QVector<Step>{bytes(all.left(40)), failing(EINTR), bytes(all.mid(40))} << none << qint64(-1) << 0 << false
        << DeviceReadCode::AllRead << 0 << QString() << all << qint64(100);
    // With no waiting allowed, a read that gives 0 bytes counts as the end. No length was
    // promised, so the 40 bytes are a complete result.
    QTest::newRow("a pause ends it where nothing waits")
        << QVector<Step>{bytes(all.left(40)), pausing(), bytes(all.mid(40))} << none << qint64(-1) << 0 << false
        << DeviceReadCode::AllRead << 0 << QString() << all.left(40) << qint64(40);
    QTest::newRow("waiting gets past a pause")
        << QVector<Step>{bytes(all.left(40)), pausing(), bytes(all.mid(40))} << none << qint64(-1) << 1000 << false
        << DeviceReadCode::AllRead << 0 << QString() << all << qint64(100);
    // The same pause as above, but 100 bytes were promised, so stopping at 40 is an early end.
    QTest::newRow("a pause before the expected bytes")
        << QVector<Step>{bytes(all.left(40)), pausing(), bytes(all.mid(40))} << none << qint64(100) << 0 << false
        << DeviceReadCode::EndedEarly << 0 << QStringLiteral("changed while it was being read: it ended early")
        << all.left(40) << qint64(40);
    QTest::newRow("nothing at all") << QVector<Step>{} << none << qint64(-1) << 0 << false << DeviceReadCode::AllRead
                                    << 0 << QString() << QByteArray() << qint64(0);
    // The limit is inclusive: 0 bytes do not pass a limit of 0.
    QTest::newRow("limit 0, empty device") << QVector<Step>{} << qint64(0) << qint64(-1) << 0 << false
                                           << DeviceReadCode::AllRead << 0 << QString() << QByteArray() << qint64(0);
}

// Reading into memory and copying to a device end alike.
void DeviceReadingTest::endings()
{
    QFETCH(QVector<Step>, steps);
    QFETCH(qint64, limit);
    QFETCH(qint64, expected);
    QFETCH(int, wait);
    QFETCH(bool, readPastLimit);
    QFETCH(DeviceReadCode, code);
    QFETCH(int, systemError);
    QFETCH(QString, reason);
    QFETCH(QByteArray, kept);
    QFETCH(qint64, bytesRead);

    dz::DeviceReading reading;
    reading.limit = limit;
    reading.expected = expected;
    reading.waitMilliseconds = wait;
    reading.readPastLimit = readPastLimit;
    // Each pass builds a new source, since the script is consumed by reading, and both passes must
    // meet the same expectations.
    for (const bool copying : {false, true}) {
        ScriptedDevice source(steps);
        // readDevice has to append: these 5 bytes must survive, and mid(5) takes them off before
        // the comparison.
        QByteArray into("head:");
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        const dz::DeviceReadStatus result =
            copying ? dz::copyDevice(&source, &target, reading) : dz::readDevice(&source, reading, &into);
        const QByteArray got = copying ? target.data() : into.mid(5);
        QCOMPARE(result.code, code);
        QCOMPARE(result.ok(), code == DeviceReadCode::AllRead);
        QCOMPARE(result.systemError, systemError);
        QCOMPARE(result.reason, reason);
        QCOMPARE(result.bytesRead, bytesRead);
        QCOMPARE(got, kept);
        QCOMPARE(result.bytesKept, qint64(kept.size()));
        if (!copying)
            QVERIFY(into.startsWith("head:"));
        // Waiting must be tried when a wait time is given and not at all when it is 0.
        QCOMPARE(source.waits > 0, wait != 0);
    }
}

void DeviceReadingTest::fullTarget()
{
    // Three MiB into a target with room for one: the copy must stop at the failed write and count
    // just the bytes the target took.
    const QByteArray all = pattern(3 << 20);
    QBuffer source;
    source.setData(all);
    source.open(QIODevice::ReadOnly);
    FullTarget target(1 << 20);
    const dz::DeviceReadStatus result = dz::copyDevice(&source, &target, dz::DeviceReading());
    QCOMPARE(result.code, DeviceReadCode::WriteFailed);
    QCOMPARE(result.systemError, ENOSPC);
    QCOMPARE(result.reason, QStringLiteral("cannot write: ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QCOMPARE(result.bytesKept, qint64(1) << 20);
    QCOMPARE(target.written, all.left(1 << 20));
}

void DeviceReadingTest::memoryFollowsArrival_data()
{
    QTest::addColumn<bool>("sequential");
    QTest::newRow("pipe") << true;
    QTest::newRow("file") << false;
}

// A length field that promises a gigabyte costs only what arrives, plus one chunk.
void DeviceReadingTest::memoryFollowsArrival()
{
    QFETCH(bool, sequential);
    const QByteArray all = pattern(3000);
    QBuffer file;
    file.setData(all);
    file.open(QIODevice::ReadOnly);
    testsupport::TrickleDevice pipe(all);
    // The cast gives both branches of the conditional a common type, QIODevice*.
    QIODevice* source = sequential ? static_cast<QIODevice*>(&pipe) : &file;
    dz::DeviceReading reading;
    reading.expected = qint64(1) << 30;
    QByteArray into;
    const dz::DeviceReadStatus result = dz::readDevice(source, reading, &into);
    QCOMPARE(result.code, DeviceReadCode::EndedEarly);
    QCOMPARE(into, all);
    // For 3000 bytes the bound is 3000 + 1048576 = 1051576, far below the 1073741824 promised.
    QVERIFY2(into.capacity() <= all.size() + (1 << 20), qPrintable(QString::number(into.capacity())));
}

void DeviceReadingTest::realPipe_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<DeviceReadCode>("code");
    QTest::newRow("to its end") << std::numeric_limits<qint64>::max() << DeviceReadCode::AllRead;
    QTest::newRow("grows past the limit") << qint64(2 << 20) << DeviceReadCode::LimitPassed;
}

// A pipe whose writer sends three chunks' worth in small pieces, then closes it.
void DeviceReadingTest::realPipe()
{
    QFETCH(qint64, limit);
    QFETCH(DeviceReadCode, code);
    const QByteArray all = pattern((3 << 20) + 5);
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    // The writer needs its own thread: a pipe holds far less than 3 MiB, so writing it all before
    // reading would block for good.
    std::thread writer([&all, ends] {
        for (int at = 0; at < all.size();) {
            const int piece = std::min(4093, all.size() - at);
            const ssize_t wrote = ::write(ends[1], all.constData() + at, size_t(piece));
            if (wrote <= 0)
                break;
            at += int(wrote);
        }
        ::close(ends[1]);
    });
    QFile pipe;
    // AutoCloseHandle makes pipe.close() close the descriptor itself. Otherwise the reading end
    // would stay open, and a writer blocked on a full pipe would never get EPIPE, so join would
    // hang.
    QVERIFY(pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    dz::DeviceReading reading;
    reading.limit = limit;
    reading.waitMilliseconds = dz::kDeviceWaitMilliseconds;
    QByteArray into;
    const dz::DeviceReadStatus result = dz::readDevice(&pipe, reading, &into);
    pipe.close(); // a writer still sending past the limit stops at the closed end
    writer.join();
    // Checked after the join, because a failing QCOMPARE returns from the function and the thread
    // must have ended by then.
    QCOMPARE(result.code, code);
    if (code == DeviceReadCode::AllRead)
        QCOMPARE(into, all);
    else
        QVERIFY(into.size() <= limit && all.startsWith(into));
}

QTEST_GUILESS_MAIN(DeviceReadingTest)
#include "tst_device_reading.moc"
