/*
 * Derives a seller's exchange file paths from the folder stored under that seller's settings key,
 * and checks whether a folder can take those files. It also finds the results file the handheld
 * leaves behind. Each path is the configured folder with a separator added and a fixed file name
 * appended.
 */
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace IntercambioArchivos {
namespace {
QString carpetaVendedor(const QString& Vendedor)
{
    return Utiles::AgregarSeparador(ModGlobal::Cfg(ClaveCarpeta(Vendedor)));
}
}  // namespace

QString ClaveCarpeta(const QString& Vendedor)
{
    // The key uses the trimmed code, so " 12 " and "12" share QUVA_Vdor_12.
    return QStringLiteral("QUVA_Vdor_") + TextoVb::Trim(Vendedor);
}

void GuardarCarpeta(const QString& Vendedor, const QString& carpeta)
{
    ModGlobal::GrabaDfg(ClaveCarpeta(Vendedor), carpeta, QString(), false, QStringLiteral("DATOS"));
}

QString NombreArchivo(const QString& Vendedor)
{
    return carpetaVendedor(Vendedor) + QStringLiteral("CLIENTES.TXT");
}

QString NombreArchivoDet(const QString& Vendedor)
{
    return carpetaVendedor(Vendedor) + QStringLiteral("DETALLE.TXT");
}

QString Carpeta(const QString& archivo)
{
    QString carpeta, nombre, extension;
    Utiles::PartesRuta(archivo, carpeta, nombre, extension);
    return carpeta;
}

QString ProblemaCarpeta(const QString& carpeta)
{
    // One final separator is dropped before the checks, so a folder as Carpeta returns it is
    // tested as the folder itself: "/datos/v1/" becomes "/datos/v1".
    QString texto = carpeta;
    if (texto.endsWith(QLatin1Char('/')) || texto.endsWith(QLatin1Char('\\')))
        texto.chop(1);
    if (texto.trimmed().isEmpty())
        return QStringLiteral("no tiene carpeta de intercambio configurada (o no se pudo leer)");
    const QString nativa = QDir::toNativeSeparators(texto);
    // A relative path would resolve against the process's working folder, so it is refused.
    if (!QDir::isAbsolutePath(texto))
        return QStringLiteral("su carpeta \"%1\" no es una ruta completa").arg(nativa);
    const QFileInfo info(texto);
    if (!info.exists())
        return QStringLiteral("la carpeta %1 no existe").arg(nativa);
    if (!info.isDir())
        return QStringLiteral("%1 no es una carpeta").arg(nativa);
    // access() asks the system for write and search rights on the folder, and on failure errno
    // gives the reason that is shown, such as a read-only mount.
    if (::access(QFile::encodeName(texto).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("no se puede escribir en la carpeta %1 (%2)").arg(nativa, qt_error_string(errno));
    return QString();
}

QString ArchivoResultados(const QString& carpeta)
{
    const QString nombre = QStringLiteral("ClientesHH.txt");
    const QString base = Utiles::AgregarSeparador(carpeta);
    QDir dir(base);
    if (dir.exists()) {
        // The exact name first, so that of several spellings the expected one is read.
        if (QFileInfo(base + nombre).isFile())
            return base + nombre;
        // Hidden and system files are listed too, so a results file with those attributes is still
        // found; the first case-insensitive match wins.
        const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& a : archivos) {
            if (a.compare(nombre, Qt::CaseInsensitive) == 0)
                return base + a;
        }
    }
    // When the folder is missing or nothing matches, the expected name is returned, and the
    // caller's own existence test decides what to do.
    return base + nombre;
}
}  // namespace IntercambioArchivos
