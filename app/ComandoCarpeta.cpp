/*
 * Implements the carpeta command. It splits the arguments into @-parameters and plain words, opens
 * the batch session, and checks that the seller exists in v_ta_vendedores. It then stores the
 * folder with IntercambioArchivos::GuardarCarpeta. Usage errors and an unknown seller return 2;
 * otherwise the status comes from ComandosLote::estadoFinal.
 */
#include "ComandoCarpeta.h"
#include "ComandosLote.h"
#include "DB_Dll.h"
#include "IntercambioArchivos.h"
#include "Utiles.h"
#include <QDir>
#include <QTextStream>

namespace ComandoCarpeta {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList parametros;
    QStringList palabras;
    for (const QString& p : args)
        (p.startsWith(QLatin1Char('@')) ? parametros : palabras).append(p);
    if (palabras.size() != 2 || palabras[0].trimmed().isEmpty() || palabras[1].trimmed().isEmpty()) {
        err << "ruvanto carpeta: se esperan el vendedor y la carpeta\n"
            << "uso: ruvanto carpeta VENDEDOR RUTA [@-parámetros]" << Qt::endl;
        return 2;
    }
    const QString vendedor = palabras[0].trimmed();
    // A relative path resolves against the current directory: "ventas/../v1" run from /srv becomes
    // /srv/v1 before AgregarSeparador is applied.
    const QString carpeta
        = Utiles::AgregarSeparador(QDir::cleanPath(QDir::current().absoluteFilePath(palabras[1].trimmed())));

    if (!ComandosLote::abrir(parametros, err))
        return 2;
    if (!DB_Dll::instance().ExisteEnTabla(QStringLiteral("v_ta_vendedores"), vendedor, QStringLiteral("IdVendedor"),
                                          nullptr, 8)) {
        err << "ruvanto carpeta: el vendedor " << vendedor << " no existe" << Qt::endl;
        // The session is closed on this failure path as well as at the end.
        ComandosLote::cerrar();
        return 2;
    }
    // Stored all the same: the folder may be made or mounted later; the generation skips
    // the seller until it can be written.
    const QString problema = IntercambioArchivos::ProblemaCarpeta(carpeta);
    if (!QDir(carpeta).exists())
        err << "ruvanto carpeta: la carpeta " << QDir::toNativeSeparators(carpeta) << " no existe todavía" << Qt::endl;
    else if (!problema.isEmpty())
        err << "ruvanto carpeta: " << problema << "; los archivos del vendedor " << vendedor
            << " no se generarán hasta que se pueda escribir en ella" << Qt::endl;
    IntercambioArchivos::GuardarCarpeta(vendedor, carpeta);
    out << "carpeta: vendedor " << vendedor << " -> " << QDir::toNativeSeparators(carpeta) << '\n';
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoCarpeta
