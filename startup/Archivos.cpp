#include "ModGlobal.h"
#include "Pasos.h"
#include "ProgramFolder.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>

namespace ModGlobal {
namespace {
constexpr qint64 Bloque = 16384;
constexpr qint64 BloqueDoble = 2 * Bloque;

// Copies exactly `bytes` bytes; false on a short read or write.
bool copiarTramo(QFile& origen, QFile& destino, qint64 bytes)
{
    if (bytes == 0)
        return true;
    const QByteArray datos = origen.read(bytes);
    return datos.size() == bytes && destino.write(datos) == bytes;
}
}  // namespace

bool ExisteArchivo(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile archivo(path);
    return archivo.open(QIODevice::ReadOnly | QIODevice::Text);
}

bool CopiarArchivo(const QString& source, const QString& destination)
{
    if (!ExisteArchivo(source))
        return false;
    QFile origen(source);
    QFile destino(destination);
    if (!origen.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The odd leading part first, then whole pairs of blocks, as the file has always been copied.
    const qint64 largo = origen.size();
    if (!copiarTramo(origen, destino, largo % BloqueDoble))
        return false;
    for (qint64 i = 0; i < (largo / BloqueDoble) * 2; ++i) {
        if (!copiarTramo(origen, destino, Bloque))
            return false;
    }
    // What was written must reach the disk before the copy counts as made.
    if (!destino.flush())
        return false;
    destino.close();
    return destino.error() == QFileDevice::NoError;
}

void GuardaTestigoRecepcion(const QString& path, const QString& tag, QString& folder)
{
    Pasos paso = Pasos::omitir();
    QString nombreArchivo;
    QString carpetaCopia;
    QString base;
    QString carpetaDia;
    paso([&] {
        QString carpeta, nombre, extension;
        Utiles::PartesRuta(path, carpeta, nombre, extension);
        nombreArchivo = nombre + QLatin1Char('.') + extension;
    });
    paso([&] {
        const QDateTime momento = ahora();
        base = Utiles::AgregarSeparador(ProgramFolder::path()) + QStringLiteral("TESTIGO");
        carpetaDia = base + QLatin1Char('/') + momento.toString(QStringLiteral("yyyyMMdd"));
        carpetaCopia = carpetaDia + QLatin1Char('/') + momento.toString(QStringLiteral("HHmm")) + QLatin1Char('-') + tag;
    });
    QDir().mkdir(base);
    QDir().mkdir(carpetaDia);
    QDir().mkdir(carpetaCopia);
    paso([&] { CopiarArchivo(path, carpetaCopia + QLatin1Char('/') + nombreArchivo); });
    folder = carpetaCopia;
}
}  // namespace ModGlobal
