#include "SqlTrace.h"
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {
struct Trace {
    QMutex mutex;
    std::unique_ptr<QFile> file;  // null when the trace is off or the file cannot be opened
    bool held = false;
    QByteArray heldLines;
};

Trace& trace()
{
    static Trace* t = [] {
        auto* created = new Trace;  // lives as long as the process: statements may be sent at exit
        const QString path = qEnvironmentVariable("RUVANTO_TRAZA_SQL");
        if (!path.isEmpty()) {
            auto f = std::make_unique<QFile>(path);
            if (f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
                created->file = std::move(f);
        }
        return created;
    }();
    return *t;
}

QByteArray line(const QString& statement)
{
    QString s = statement;
    for (QChar& c : s)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    QByteArray bytes = s.toUtf8();
    bytes.append('\n');
    return bytes;
}
}  // namespace

namespace SqlTrace {

bool enabled() { return trace().file != nullptr; }

void record(const QString& statement)
{
    Trace& t = trace();
    if (!t.file)
        return;
    const QByteArray bytes = line(statement);
    QMutexLocker lock(&t.mutex);
    if (t.held)
        t.heldLines.append(bytes);
    else
        t.file->write(bytes);  // unbuffered: one write per line, in the file at once
}

void retener()
{
    Trace& t = trace();
    QMutexLocker lock(&t.mutex);
    t.held = t.file != nullptr;
}

void soltar(bool escribir)
{
    Trace& t = trace();
    QMutexLocker lock(&t.mutex);
    if (escribir && t.file && !t.heldLines.isEmpty())
        t.file->write(t.heldLines);
    t.heldLines.clear();
    t.held = false;
}

}  // namespace SqlTrace
