/*
 * Reads one value from an INI file by scanning its lines once, top to bottom. The name is resolved
 * against the settings folder and the bytes are decoded as UTF-8, or as ANSI when they are not
 * valid UTF-8. Each section header switches whether later keys count, and the first matching key
 * returns.
 */
#include "Ini.h"
#include "CodePage.h"
#include "ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace Ini {
namespace {

QString texto(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence sends the whole file through CodePage::fromAnsi.
    return utf8.hasError() ? CodePage::fromAnsi(bytes) : text;
}

QString ruta(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return ProgramFolder::settingsPath() + fileName;
}

}  // namespace

QString LeerIni(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue)
{
    QFile file(ruta(fileName));
    // An empty name gives the default at once, although ruta would have turned it into the bare
    // settings folder.
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return defaultValue;
    QString contents = texto(file.readAll());
    if (contents.startsWith(QChar(0xFEFF)))
        contents.remove(0, 1);
    const QString seccion = section.trimmed();
    const QString clave = key.trimmed();
    bool dentro = false;
    for (const QString& raw : contents.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            // A header with no ']' takes the rest of the line as its name.
            const QString name = (end < 0 ? line.mid(1) : line.mid(1, end - 1)).trimmed();
            // A later repeat of the same section sets dentro again, so its keys are searched too.
            dentro = name.compare(seccion, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int igual = line.indexOf(QLatin1Char('='));
        if (!dentro || igual < 0 || line.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(igual + 1).trimmed();
        // Only one pair of enclosing quotes is removed; a lone '"' (size 1) is kept as it is.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return defaultValue;
}

}  // namespace Ini
