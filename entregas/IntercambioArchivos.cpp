#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QDir>
#include <QFileInfo>

namespace IntercambioArchivos {
namespace {
QString carpetaVendedor(const QString& Vendedor)
{
    return Utiles::AgregarSeparador(ModGlobal::Cfg(ClaveCarpeta(Vendedor)));
}
}  // namespace

QString ClaveCarpeta(const QString& Vendedor)
{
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

QString ArchivoResultados(const QString& carpeta)
{
    const QString nombre = QStringLiteral("ClientesHH.txt");
    const QString base = Utiles::AgregarSeparador(carpeta);
    QDir dir(base);
    if (dir.exists()) {
        // The exact name first, so that of several spellings the expected one is read.
        if (QFileInfo(base + nombre).isFile())
            return base + nombre;
        const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& a : archivos) {
            if (a.compare(nombre, Qt::CaseInsensitive) == 0)
                return base + a;
        }
    }
    return base + nombre;
}
}  // namespace IntercambioArchivos
