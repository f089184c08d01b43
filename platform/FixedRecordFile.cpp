/*
 * Reads and writes fixed-length records by number through one QFile, opened unbuffered either for
 * reading and writing (created when missing) or for reading only. openAs checks the arguments and
 * the path before it opens. read pads a short or missing record with NUL bytes. write cuts or pads
 * with blanks and fills any gap before the record with NUL bytes. nextRecord derives the next
 * number from the file's length. Every failure throws an AppError whose source is the path.
 */
#include "FixedRecordFile.h"
#include "AppError.h"
#include <QDir>
#include <QFileInfo>

namespace {
[[noreturn]] void fail(long number, const QString& path)
{
    throw AppError::ejecucion(number, path);
}
}  // namespace

FixedRecordFile::~FixedRecordFile() { close(); }

void FixedRecordFile::open(const QString& path, int recordLength)
{
    // Unbuffered: every record reaches the file when written, so a failing disk is
    // reported at the write that failed and other readers see the records at once.
    openAs(path, recordLength, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void FixedRecordFile::openForReading(const QString& path, int recordLength)
{
    openAs(path, recordLength, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void FixedRecordFile::openAs(const QString& path, int recordLength, QIODevice::OpenMode mode)
{
    // Closing first means a failed open leaves the object closed rather than still on the earlier
    // file.
    close();
    if (recordLength <= 0)
        fail(ErrNum::BadRecordLength, path);
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        fail(ErrNum::PathFileAccess, path);
    if (!info.absoluteDir().exists())
        fail(ErrNum::PathNotFound, path);
    // Only a read-only open needs the file to exist; without this check a missing file would
    // surface as the open's PermissionDenied.
    if (!(mode & QIODevice::WriteOnly) && !info.exists())
        fail(ErrNum::FileNotFound, path);
    m_file.setFileName(path);
    if (!m_file.open(mode))
        throw AppError::ejecucion(ErrNum::PermissionDenied, path, m_file.errorString());
    // The record length changes only after a successful open.
    m_recordLength = recordLength;
}

void FixedRecordFile::close()
{
    m_file.close();
}

// A closed file counts as empty.
qint64 FixedRecordFile::length() const { return m_file.isOpen() ? m_file.size() : 0; }

QByteArray FixedRecordFile::read(qint64 record)
{
    if (!m_file.isOpen())
        fail(ErrNum::BadFileName, m_file.fileName());
    if (record < 1)
        fail(ErrNum::BadRecordNumber, m_file.fileName());
    QByteArray bytes;
    // Record 3 of length 10 starts at byte 20.
    const qint64 start = (record - 1) * m_recordLength;
    if (start < m_file.size()) {
        if (!m_file.seek(start))
            fail(ErrNum::DeviceIO, m_file.fileName());
        bytes = m_file.read(m_recordLength);
    }
    // With a 25-byte file and length 10, record 3 reads 5 bytes and gets 5 NULs; record 4 starts
    // past the end and is all NULs.
    bytes.append(QByteArray(m_recordLength - bytes.size(), '\0'));
    return bytes;
}

void FixedRecordFile::write(qint64 record, const QByteArray& bytes)
{
    if (!m_file.isOpen())
        fail(ErrNum::BadFileName, m_file.fileName());
    if (record < 1)
        fail(ErrNum::BadRecordNumber, m_file.fileName());
    if (!m_file.isWritable())
        fail(ErrNum::PathFileAccess, m_file.fileName());
    QByteArray data = bytes.left(m_recordLength);
    // With length 5, "abc" becomes "abc  " and "abcdefg" becomes "abcde".
    data.append(QByteArray(m_recordLength - data.size(), ' '));
    const qint64 start = (record - 1) * m_recordLength;
    const qint64 size = m_file.size();
    // A record beyond the end: the gap is written as NUL bytes rather than left to
    // whatever the file system gives a hole.
    if (start > size) {
        // Size 10, length 10, record 4: 20 NULs go before the record, and the write of 30 bytes
        // starts at byte 10.
        data.prepend(QByteArray(start - size, '\0'));
        if (!m_file.seek(size))
            fail(ErrNum::DeviceIO, m_file.fileName());
    } else if (!m_file.seek(start)) {
        fail(ErrNum::DeviceIO, m_file.fileName());
    }
    // A short write counts as a device failure.
    if (m_file.write(data) != data.size())
        fail(ErrNum::DeviceIO, m_file.fileName());
}

qint64 FixedRecordFile::nextRecord() const
{
    // Before any open there is no record length, so the next record is 1.
    if (m_recordLength <= 0)
        return 1;
    const qint64 len = length();
    // With length 10: 25 bytes gives whole 2 and an exact half that stays on even 2, so the result
    // is 3; 35 bytes rounds 3 up to 4, giving 5; 26 bytes rounds up to 3, giving 4.
    qint64 whole = len / m_recordLength;
    const qint64 twiceRest = 2 * (len % m_recordLength);
    // An exact half goes to the even number.
    if (twiceRest > m_recordLength || (twiceRest == m_recordLength && whole % 2 == 1))
        ++whole;
    return whole + 1;
}
