/*
 * Locates the query-definition file whatever the case of its name, scans its fixed-length records
 * for a table's definition, and appends the seven default records when asked. faltaOIncompleta and
 * escribirPredeterminados both go through ubicar, so they test and write the spelling that exists
 * on disk. buscar reads the path it is given as it stands.
 */
#include "MascaraConsultas.h"
#include "AppError.h"
#include "EnDisco.h"
#include "FixedRecordFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MascaraConsultas {

QString ubicar(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isFile())
        return ruta;
    const QDir carpeta = info.absoluteDir();
    // Hidden files count too. When several names differ only in case, the name order decides which
    // spelling is taken.
    const QStringList archivos = carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nombre : archivos) {
        if (nombre.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return carpeta.filePath(nombre);
    }
    return QString();
}

std::optional<Def_QConsulta> buscar(const QString& ruta, const QString& tabla)
{
    FixedRecordFile archivo;
    archivo.openForReading(ruta, QConsulta::Largo);
    const QString buscada = tabla.trimmed();
    const qint64 largo = archivo.length();
    // Records are numbered from 1 and read while one starts inside the file, so a torn last record
    // is still requested.
    for (qint64 n = 1; (n - 1) * QConsulta::Largo < largo; ++n) {
        const Def_QConsulta registro = Def_QConsulta::leer(archivo.read(n));
        if (registro.tablaLimpia().compare(buscada, Qt::CaseInsensitive) == 0)
            return registro;
    }
    return std::nullopt;
}

QList<Def_QConsulta> predeterminados()
{
    return {
        {QStringLiteral("ARTICULOS"), QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("|DESCRIPCION|IDARTICULO|"), {}},
        {QStringLiteral("CLIENTES"), QStringLiteral("VT_CLIENTES"), QStringLiteral("|RAZON_SOCIAL|CODIGO|CONTACTO|"), {}},
        {QStringLiteral("PROVEEDORES"), QStringLiteral("VT_PROVEEDORES"), QStringLiteral("|RAZON_SOCIAL|CODIGO|"), {}},
        {QStringLiteral("CONTACTOS"), QStringLiteral("MA_CONTACTOS"),
         QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"), {}},
        {QStringLiteral("VENDEDORES"), QStringLiteral("V_TA_VENDEDORES"), QStringLiteral("|NOMBRE|IDVENDEDOR|"), {}},
        {QStringLiteral("TECNICOS"), QStringLiteral("V_TA_TECNICOS"), QStringLiteral("|NOMBRE|IDTECNICO|"), {}},
        {QStringLiteral("MANTENIMIENTOS"), QStringLiteral("V_MA_MANTENIMIENTOS"), QStringLiteral("|DESCRIPCION|CODIGO|"), {}},
    };
}

bool faltaOIncompleta(const QString& ruta)
{
    const QString existente = ubicar(ruta);
    if (existente.isEmpty())
        return true;
    const qint64 largo = QFileInfo(existente).size();
    // For example, a file holding two and a half records counts as torn.
    return largo == 0 || largo % QConsulta::Largo != 0;
}

void escribirPredeterminados(const QString& ruta)
{
    const QString existente = ubicar(ruta);
    const QString destino = existente.isEmpty() ? ruta : existente;
    QByteArray contenido;
    if (!existente.isEmpty()) {
        QFile anterior(existente);
        if (!anterior.open(QIODevice::ReadOnly))
            throw AppError(ErrNum::PermissionDenied, anterior.errorString(), existente);
        contenido = anterior.readAll();
        // Dropping the partial tail makes the default records start on a record boundary.
        contenido.truncate(contenido.size() - contenido.size() % QConsulta::Largo);
    }
    for (const Def_QConsulta& registro : predeterminados())
        contenido += registro.registro();
    QString error;
    // A failed write throws with the message that the write reported.
    if (!EnDisco::grabar(destino, contenido, error))
        throw AppError(ErrNum::DeviceIO, error, destino);
}

}  // namespace MascaraConsultas
