#include "ModGlobal.h"
#include "TextoVb.h"
#include "Utiles.h"

namespace ModGlobal {
QString ParametroLinea(const QString& commandLine, const QString& name)
{
    // The first occurrence counts, even inside a longer name; the value runs to the
    // next ";" and loses every "=" and its outer blanks.
    const qsizetype start = commandLine.indexOf(name, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + name.size();
    const qsizetype end = commandLine.indexOf(QLatin1Char(';'), from);
    if (end < 0)
        return QString();
    return TextoVb::Trim(Utiles::QuitarCaracteres(commandLine.mid(from, end - from), QLatin1Char('=')));
}

QString NombreServidor(const QString& server)
{
    QString host = server;
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host = host.mid(slash + 1);
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        host = host.left(colon);
    return host;
}
}  // namespace ModGlobal
