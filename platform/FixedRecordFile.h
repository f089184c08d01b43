#pragma once
// A file read and written by record number with a fixed record length,
// as the exchange and query-definition files are. Record k starts at byte
// (k - 1) * length. Reading past the end gives NUL bytes. Failures raise AppError
// (76 path not found, 70 permission denied, 53 file not found; the source is the path).
#include <QByteArray>
#include <QFile>
#include <QString>

class FixedRecordFile {
public:
    FixedRecordFile() = default;
    ~FixedRecordFile();  // closes
    FixedRecordFile(const FixedRecordFile&) = delete;
    FixedRecordFile& operator=(const FixedRecordFile&) = delete;

    // Opens for reading and writing, creating the file when missing.
    void open(const QString& path, int recordLength);
    // Opens an existing file for reading only.
    void openForReading(const QString& path, int recordLength);
    bool isOpen() const { return m_file.isOpen(); }
    void close();

    qint64 length() const;  // bytes
    int recordLength() const { return m_recordLength; }
    QByteArray read(qint64 record);  // exactly recordLength bytes
    void write(qint64 record, const QByteArray& bytes);  // padded with blanks or cut to recordLength
    // Record number after the last one: length / recordLength rounded half to even, + 1.
    qint64 nextRecord() const;

private:
    void openAs(const QString& path, int recordLength, QIODevice::OpenMode mode);

    QFile m_file;
    int m_recordLength = 0;
};
