/*
 * Imports the handhelds' results files. CargarNovedades goes through the sellers in order and
 * hands each existing results file to leerArchivo. leerArchivo dates each delivered voucher in
 * v_mv_cpte and stores a captured customer key in ma_cuentasadic. Every step runs through one
 * Pasos whose error handler marks the current file as failed; that flag and paso.left() then
 * decide whether the file is copied to "TESTIGO" and deleted, or kept.
 */
#include "Novedades.h"
#include "DB_Dll.h"
#include "DefClientePalm.h"
#include "FixedRecordFile.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"
#include "VbText.h"
#include <QFile>
#include <QFileInfo>

namespace {
// The delivery moment a record gives: its date and time, day first, or now when they
// are blank, still the placeholders, or no valid moment.
QDateTime momentoEntrega(const Def_ClientePalm& r)
{
    const QString texto = r.FechaEntrega + QLatin1Char(' ') + r.HoraEntrega;
    // Blank text skips parsing; a parse that yields an invalid moment also falls back to now.
    const QDateTime momento = TextoVb::Trim(texto).isEmpty() ? QDateTime() : VbText::parseDate(texto);
    return momento.isValid() ? momento : ModGlobal::ahora();
}

// Copies the results file to "TESTIGO" and deletes it, but only once the copy is there
// whole: the handheld's results exist nowhere else.
bool guardarYBorrar(const QString& archivo, const QString& vendedor)
{
    // The copy runs under a Pasos from Pasos::omitir(); whether it worked is judged from the files
    // below, not from that step.
    Pasos omitir = Pasos::omitir();
    QString carpetaCopia;
    omitir([&] { ModGlobal::GuardaTestigoRecepcion(archivo, vendedor, carpetaCopia); });
    QString carpeta, nombre, extension;
    Utiles::PartesRuta(archivo, carpeta, nombre, extension);
    const QFileInfo copia(Utiles::AgregarSeparador(carpetaCopia) + nombre + QLatin1Char('.') + extension);
    const QFileInfo original(archivo);
    // No folder reported, no file at the copy's place, or a size unlike the original's keeps the
    // results file; a failed removal also gives false.
    if (carpetaCopia.isEmpty() || !copia.isFile() || copia.size() != original.size())
        return false;
    return QFile::remove(archivo);
}
}  // namespace

QString Novedades::ArchivoNovedades(const QString& vendedor)
{
    return IntercambioArchivos::ArchivoResultados(
        IntercambioArchivos::Carpeta(IntercambioArchivos::NombreArchivo(vendedor)));
}

void Novedades::leerArchivo(const QString& archivo, Pasos& paso, Resumen& resumen)
{
    DB_Dll& db = DB_Dll::instance();
    FixedRecordFile resultados;
    qint64 n = 0;
    // A false answer from paso ends the reading of this file; the caller recognizes an abort by
    // paso.left().
    if (!paso([&] {
            resultados.openForReading(archivo, ClientePalm::Largo);
            // Records are then read as numbers 1 to n, n being one less than nextRecord().
            n = resultados.nextRecord() - 1;
        }))
        return;

    for (qint64 k = 1; k <= n; ++k) {
        Def_ClientePalm r;
        bool entregado = false;
        if (!paso([&] {
                r = Def_ClientePalm::desde(resultados.read(k));
                ++resumen.registros;
                entregado = TextoVb::Trim(r.Estado).compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
            }))
            return;
        // Records not marked delivered only count toward registros; no query is made for them.
        if (!entregado)
            continue;

        QDateTime momento;
        if (!paso([&] { momento = momentoEntrega(r); }))
            return;
        Recordset rs;
        // The type code and the id are trimmed and quoted before they enter the statement.
        QString sql = QStringLiteral("select * from v_mv_cpte where tc = '") + SqlText::quote(TextoVb::Trim(r.Tc))
            + QStringLiteral("' and idcomprobante = '") + SqlText::quote(TextoVb::Trim(r.IdComprobante))
            + QStringLiteral("'");
        if (!paso([&] { db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true); }))
            return;
        bool encontrado = false;
        if (!paso([&] {
                // A voucher missing from the view is neither dated, counted nor listed, but the
                // key step below still runs for its record.
                encontrado = !rs.eof();
                if (encontrado) {
                    rs.moveFirst();
                    rs.setValue(QStringLiteral("FechaEntrega"), momento);
                    rs.update();
                    ++resumen.fechados;
                }
            }))
            return;
        if (!paso([&] {
                if (encontrado && cargarList2)
                    cargarList2(rs);
            }))
            return;
        if (!paso([&] { db.CierraRecordset(rs); }))
            return;

        QString clave;
        if (!paso([&] { clave = ModGlobal::LimpiarTexto(r.Clave); }))
            return;
        // A record without a key ends here, after its voucher has been handled.
        if (clave.isEmpty())
            continue;
        QString cuenta;
        if (!paso([&] { cuenta = ModGlobal::LimpiarTexto(r.Cuenta); }))
            return;
        Recordset cliente;
        sql = QStringLiteral("Select * from ma_cuentasadic where codigo = '") + SqlText::quote(cuenta)
            + QStringLiteral("'");
        if (!paso([&] { db.AbrirRecordset(sql, cliente, nullptr, 2, 3, -1, true); }))
            return;
        if (!paso([&] {
                // A customer who already has a key keeps it, whatever the handheld sent.
                if (!cliente.eof() && Utiles::SinNuloTexto(cliente.value(QStringLiteral("Clave"))).isEmpty()) {
                    // The key is stored encoded, not as the handheld sent it.
                    cliente.setValue(QStringLiteral("Clave"), Utiles::CodificarClave(clave));
                    cliente.update();
                    ++resumen.claves;
                }
            }))
            return;
        if (!paso([&] { db.CierraRecordset(cliente); }))
            return;
    }
    paso([&] { resultados.close(); });
}

Novedades::Resumen Novedades::CargarNovedades(const QStringList& vendedores)
{
    Resumen resumen;
    bool error = false;  // the current seller's file met an error
    // Every failure flags the file being read, whatever the answer, so a file that met an error is
    // kept even when Ignore let the reading finish.
    Pasos paso([&error](const AppError& e) {
        error = true;
        return Utiles::MostrarError(e);
    });
    paso([&] {
        if (encolumnar)
            encolumnar();
    });

    for (const QString& vendedor : vendedores) {
        if (paso.left())
            break;
        error = false;
        QString archivo;
        bool existe = false;
        if (!paso([&] { archivo = ArchivoNovedades(vendedor); }))
            break;
        if (!paso([&] { existe = ModGlobal::ExisteArchivo(archivo); }))
            break;
        // A seller without a results file counts neither as saved nor as kept.
        if (!existe)
            continue;
        leerArchivo(archivo, paso, resumen);
        // An abort inside the file also counts it as kept; the next round then breaks out of the
        // loop.
        if (!paso.left() && !error && guardarYBorrar(archivo, vendedor))
            ++resumen.guardados;
        else
            ++resumen.conservados;
    }
    // After an abort the delivered tab is not shown.
    if (paso.left()) {
        resumen.abandonado = true;
        return resumen;
    }
    paso([&] {
        if (mostrarEntregados)
            mostrarEntregados();
    });
    resumen.abandonado = paso.left();
    return resumen;
}
