/*
 * Tests a file of fixed-length records numbered from 1, where record n starts at byte (n - 1)
 * times the record length. Writes reach the file at once, and a short record is padded with blanks
 * while a long one is cut; reads past the end of the file give NUL bytes. open creates a missing
 * file and allows writing, while openForReading needs an existing file and refuses writes. Every
 * failure is raised as an AppError, whose number errorOf returns. Each test works on its own file
 * inside the single temporary folder m_dir.
 */
#include "FixedRecordFile.h"
#include "AppError.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as <missing>, which matches no expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The number of the error the call raised, 0 when it raised none.
template <typename F>
long errorOf(F call)
{
    try {
        call();
    } catch (const AppError& e) {
        // Only AppError is caught; any other exception leaves the test.
        return e.number;
    }
    return 0;
}
}  // namespace

class TestFixedRecordFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void recordsGoWhereTheirNumberSays();
    void missingFileIsCreated();
    void recordIsPaddedWithBlanksOrCut();
    void readingPastTheEndGivesNul();
    void partialLastRecordEndsInNul();
    void recordBeyondTheEndLeavesNulGap();
    void nextRecord_data();
    void nextRecord();
    void openFailures_data();
    void openFailures();
    void readOnlyFileRefusesWrites();
    void badRecordNumbers();

private:
    QTemporaryDir m_dir;
};

void TestFixedRecordFile::recordsGoWhereTheirNumberSays()
{
    const QString path = m_dir.filePath("records.txt");
    {
        FixedRecordFile f;
        f.open(path, 4);
        f.write(1, "AAAA");
        f.write(3, "CCCC");
        f.write(2, "BBBB");
        // Three records of 4 bytes make 12, whatever order they were written in.
        QCOMPARE(f.length(), 12);
        // Seen by another reader while still open: nothing waits in a buffer.
        QCOMPARE(contents(path), QByteArray("AAAABBBBCCCC"));
        // Writing an existing record overwrites it in place.
        f.write(2, "bbbb");
        QCOMPARE(f.read(2), QByteArray("bbbb"));
        QCOMPARE(f.read(3), QByteArray("CCCC"));
    }
    QCOMPARE(contents(path), QByteArray("AAAAbbbbCCCC"));
}

void TestFixedRecordFile::missingFileIsCreated()
{
    const QString path = m_dir.filePath("new.txt");
    QVERIFY(!QFile::exists(path));
    FixedRecordFile f;
    f.open(path, 171);
    QVERIFY(f.isOpen());
    QVERIFY(QFile::exists(path));
    QCOMPARE(f.length(), 0);
    QCOMPARE(f.nextRecord(), 1);
    QCOMPARE(f.recordLength(), 171);
}

void TestFixedRecordFile::recordIsPaddedWithBlanksOrCut()
{
    const QString path = m_dir.filePath("pad.txt");
    FixedRecordFile f;
    f.open(path, 5);
    f.write(1, "AB");
    f.write(2, "1234567");
    f.close();
    QVERIFY(!f.isOpen());
    // AB is padded with three blanks to 5 bytes, and 1234567 is cut to 12345.
    QCOMPARE(contents(path), QByteArray("AB   12345"));
}

void TestFixedRecordFile::readingPastTheEndGivesNul()
{
    const QString path = m_dir.filePath("short.txt");
    writeRaw(path, "ABCDEF");
    FixedRecordFile f;
    f.openForReading(path, 3);
    // Record 2 of length 3 covers bytes 3 to 5, DEF; record 3 starts at byte 6, the end of the
    // file, so it reads as three NULs, and so does record 100.
    QCOMPARE(f.read(2), QByteArray("DEF"));
    QCOMPARE(f.read(3), QByteArray(3, '\0'));
    QCOMPARE(f.read(100), QByteArray(3, '\0'));
}

void TestFixedRecordFile::partialLastRecordEndsInNul()
{
    const QString path = m_dir.filePath("partial.txt");
    writeRaw(path, "ABCDEFG");
    FixedRecordFile f;
    f.openForReading(path, 4);
    // Record 2 covers bytes 4 to 7, but the file has only 7 bytes, so the eighth reads as NUL.
    QCOMPARE(f.read(2), QByteArray("EFG\0", 4));
}

void TestFixedRecordFile::recordBeyondTheEndLeavesNulGap()
{
    const QString path = m_dir.filePath("gap.txt");
    FixedRecordFile f;
    f.open(path, 2);
    f.write(1, "AA");
    f.write(4, "DD");
    f.close();
    // Record 4 starts at byte 6, so records 2 and 3, bytes 2 to 5, are filled with NUL.
    QCOMPARE(contents(path), QByteArray("AA\0\0\0\0DD", 8));
}

void TestFixedRecordFile::nextRecord_data()
{
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<int>("fileLength");
    QTest::addColumn<qint64>("next");
    QTest::newRow("empty") << 171 << 0 << qint64(1);
    QTest::newRow("two whole records") << 171 << 342 << qint64(3);
    // The next record is the file's record count, rounded, plus 1: 256 / 171 is about 1.497, which
    // rounds to 1, so record 2 overwrites the 85-byte fragment; 257 / 171 rounds to 2, giving 3.
    QTest::newRow("fragment under half is overwritten") << 171 << 171 + 85 << qint64(2);
    QTest::newRow("fragment over half counts") << 171 << 171 + 86 << qint64(3);
    // Exact halves round to even: 0.5 goes to 0, giving 1, while 1.5 and 2.5 both go to 2, giving
    // 3.
    QTest::newRow("half to even: 0.5 gives 0") << 10 << 5 << qint64(1);
    QTest::newRow("half to even: 1.5 gives 2") << 10 << 15 << qint64(3);
    QTest::newRow("half to even: 2.5 gives 2") << 10 << 25 << qint64(3);
}

void TestFixedRecordFile::nextRecord()
{
    QFETCH(int, recordLength);
    QFETCH(int, fileLength);
    QFETCH(qint64, next);
    const QString path = m_dir.filePath("next.txt");
    writeRaw(path, QByteArray(fileLength, 'x'));
    FixedRecordFile f;
    f.open(path, recordLength);
    QCOMPARE(f.nextRecord(), next);
}

void TestFixedRecordFile::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("forReading");
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<long>("error");
    QTest::newRow("missing folder") << "nofolder/x.txt" << false << 10 << ErrNum::PathNotFound;
    QTest::newRow("missing folder, reading") << "nofolder/x.txt" << true << 10 << ErrNum::PathNotFound;
    QTest::newRow("missing file, reading") << "absent.txt" << true << 10 << ErrNum::FileNotFound;
    // An empty name makes the path the temporary folder itself, which cannot be opened as a file.
    QTest::newRow("a folder") << "" << false << 10 << ErrNum::PathFileAccess;
    QTest::newRow("no record length") << "x.txt" << false << 0 << ErrNum::BadRecordLength;
}

void TestFixedRecordFile::openFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, forReading);
    QFETCH(int, recordLength);
    QFETCH(long, error);
    const QString path = m_dir.filePath(name);
    FixedRecordFile f;
    QCOMPARE(errorOf([&] { forReading ? f.openForReading(path, recordLength) : f.open(path, recordLength); }),
             error);
    QVERIFY(!f.isOpen());
    // A failed open leaves the object closed and creates no folder.
    QVERIFY(!QFile::exists(m_dir.filePath("nofolder")));
}

void TestFixedRecordFile::readOnlyFileRefusesWrites()
{
    const QString path = m_dir.filePath("ro.txt");
    writeRaw(path, "ABCD");
    FixedRecordFile f;
    f.openForReading(path, 2);
    // A write through a file opened for reading fails and leaves the bytes as they were.
    QCOMPARE(errorOf([&] { f.write(1, "zz"); }), ErrNum::PathFileAccess);
    QCOMPARE(contents(path), QByteArray("ABCD"));
}

void TestFixedRecordFile::badRecordNumbers()
{
    FixedRecordFile closed;
    // A read on a file that was never opened raises BadFileName; record 0 is refused for both
    // reading and writing.
    QCOMPARE(errorOf([&] { closed.read(1); }), ErrNum::BadFileName);
    FixedRecordFile f;
    f.open(m_dir.filePath("zero.txt"), 2);
    QCOMPARE(errorOf([&] { f.read(0); }), ErrNum::BadRecordNumber);
    QCOMPARE(errorOf([&] { f.write(0, "zz"); }), ErrNum::BadRecordNumber);
}

QTEST_APPLESS_MAIN(TestFixedRecordFile)
#include "tst_fixedrecordfile.moc"
