#pragma once
// A failure raised where it happens. Callers test the number, so the numbers
// keep the values the database layer and the window routines have always used.
#include <QString>
#include <QByteArray>
#include <cstdint>
#include <exception>

namespace ErrNum {
// Object-model errors.
constexpr long ItemNotFound = 3265;     // item not found in the collection
constexpr long NoCurrentRecord = 3021;  // BOF or EOF, or the row was deleted
constexpr long ObjectClosed = 3704;     // operation not allowed on a closed object
constexpr long DataConversion = 3421;   // value of the wrong type
constexpr long InvalidCall = 5;         // invalid procedure call: also a test's unanswered prompt
constexpr long Overflow = 6;            // a value too large: a sum, or a fixed field it does not fit
constexpr long ComponentFailure = 440;  // automation error: a library exception (Pasos::asAppError)
constexpr long BadFileName = 52;        // bad file name or number: no file open
constexpr long FileNotFound = 53;
constexpr long DeviceIO = 57;
constexpr long BadRecordLength = 59;
constexpr long DiskFull = 61;
constexpr long BadRecordNumber = 63;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long Cancelled = 32755;       // a common dialog was cancelled
// OLE DB errors, negative as 32-bit numbers.
constexpr long E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr long IntegrityViolation = static_cast<int32_t>(0x80040E2Fu);
constexpr long NoTable = static_cast<int32_t>(0x80040E37u);
constexpr long ErrorsInCommand = static_cast<int32_t>(0x80040E14u);
}  // namespace ErrNum

class AppError : public std::exception {
public:
    AppError(long number, QString description, QString source = QString());
    // A runtime error described as a Spanish system describes its number
    // (TextosError), followed by what the system said, when it said something.
    static AppError ejecucion(long number, const QString& source, const QString& detalle = QString());
    long number = 0;
    QString description;
    QString source;
    const char* what() const noexcept override;

private:
    QByteArray m_what;
};
