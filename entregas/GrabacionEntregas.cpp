/*
 * Records today's date as the delivery date of each given voucher, with one statement per voucher
 * inside a transaction. The transaction is opened at the first voucher to be recorded and ended
 * after the loop. Each voucher is one step run through Pasos, whose error handler passes the
 * failure to the caller's tratarError. When a statement dates nothing, porQueNoSeFecho reads the
 * voucher again to sort it into already delivered or not recorded. Aviso turns the Resultado into
 * the message the user sees.
 */
#include "GrabacionEntregas.h"
#include "DB_Dll.h"
#include "Pasos.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TransaccionPasada.h"
#include "Utiles.h"
#include "VbText.h"
#include <QDate>
#include <optional>

namespace GrabacionEntregas {
namespace {
// A voucher its statement did not date: already delivered (with the date it has), gone,
// or still pending because the statement failed. None when it cannot be read.
std::optional<Omitido> porQueNoSeFecho(const Comprobante& c)
{
    // The voucher is looked up with bound values. Any recordset state other than 1 gives none, and
    // the caller then counts the voucher as not recorded.
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("select fechaentrega from v_mv_cpte where tc = ? and idcomprobante = ?"),
                      {c.tc, c.idComprobante}, rs);
    if (rs.state() != 1)
        return std::nullopt;
    // The date stays empty when no row is found, so a voucher that is gone ends up in sinGrabar.
    Omitido o{c, QString()};
    if (!rs.eof())
        o.fechaEntrega = VbText::str(Utiles::SinNulo(rs.value(QStringLiteral("fechaentrega"))));
    db.CierraRecordset(rs);
    return o;
}
}  // namespace

QString SentenciaEntrega(const Comprobante& c, const QString& hoy)
{
    // hoy comes from GrabarEntregas in dd/MM/yyyy form and the keys go through SqlText::quote. The
    // "fechaentrega is null" test leaves a date that is already set untouched.
    return QStringLiteral("update v_mv_cpte set fechaentrega = '") + hoy + QStringLiteral("' where tc = '")
        + SqlText::quote(c.tc) + QStringLiteral("' and idcomprobante = '") + SqlText::quote(c.idComprobante)
        + QStringLiteral("' and fechaentrega is null");
}

Resultado GrabarEntregas(const QList<Comprobante>& comprobantes,
                         const std::function<int(const AppError&)>& tratarError)
{
    // The list form is adapted to the row form: every index yields its voucher, so every entry in
    // the list is recorded.
    return GrabarEntregas(
        comprobantes.size(), [&](int i) { return std::optional<Comprobante>(comprobantes[i]); }, tratarError);
}

Resultado GrabarEntregas(int filas, const std::function<std::optional<Comprobante>(int i)>& fila,
                         const std::function<int(const AppError&)>& tratarError)
{
    Resultado r;
    std::optional<TransaccionPasada> transaccion;
    // The handler runs on every failed step: r.error is set whatever the answer, and the answer
    // goes back to Pasos.
    Pasos paso([&](const AppError& e) {
        // What was recorded stays recorded, whatever the user answers.
        Pasos::omitir()([&] { transaccion.reset(); });
        r.error = true;
        return tratarError(e);
    });
    // The date is computed once, so every voucher of a run gets the same date even if the run
    // crosses midnight.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < filas; ++i) {
        const bool seguir = paso([&] {
            const std::optional<Comprobante> c = fila(i);
            if (!c)
                return;
            // The transaction is opened lazily at the first voucher to be recorded, so a run with
            // nothing ticked opens none. After the error handler resets it, the next voucher opens
            // a new one.
            if (!transaccion)
                transaccion.emplace();
            QString sql = SentenciaEntrega(*c, hoy);
            // A failed statement leaves the count at 0 (its error was shown already). A
            // driver that counts nothing gives -1, taken as dated: the condition has kept
            // any earlier date anyway.
            long fechadas = 0;
            DB_Dll::instance().EjecutaConsultaSQL(sql, fechadas);
            // Any nonzero count is taken as dated, whether it is a real count or the -1 of a
            // driver that does not count.
            if (fechadas != 0) {
                ++r.fechados;
                return;
            }
            // When nothing was dated, a date found on reading means the voucher was dated
            // meanwhile. No row, no date, or an unreadable state all go to sinGrabar.
            const std::optional<Omitido> o = porQueNoSeFecho(*c);
            if (o && !o->fechaEntrega.isEmpty())
                r.yaEntregados.append(*o);
            else
                r.sinGrabar.append(o.value_or(Omitido{*c, QString()}));
        });
        // seguir is false when the error treatment answered something other than Retry or Ignore,
        // so the remaining rows are not attempted.
        if (!seguir) {
            r.abandonado = true;
            break;
        }
    }
    // Only a transaction that is still held is ended here; one reset by the error handler is not.
    if (transaccion)
        transaccion->terminar();
    return r;
}

QString Aviso(const Resultado& r)
{
    // The first sentence is singular when fechados is 1 and plural otherwise. The other two lines
    // are added only when their lists are not empty.
    QString aviso = r.fechados == 1 ? QStringLiteral("1 comprobante registrado como entregado")
                                    : QStringLiteral("%1 comprobantes registrados como entregados").arg(r.fechados);
    if (const qsizetype n = r.yaEntregados.size())
        aviso += n == 1 ? QStringLiteral("\n1 comprobante tildado ya estaba entregado: se dejó como estaba")
                        : QStringLiteral("\n%1 comprobantes tildados ya estaban entregados: se dejaron como estaban").arg(n);
    if (const qsizetype n = r.sinGrabar.size())
        aviso += n == 1 ? QStringLiteral("\n1 comprobante tildado no se pudo registrar")
                        : QStringLiteral("\n%1 comprobantes tildados no se pudieron registrar").arg(n);
    return aviso;
}
}  // namespace GrabacionEntregas
