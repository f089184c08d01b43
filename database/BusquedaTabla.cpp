/*
 * Builds the SELECT TOP 1 statements of the two small lookups and runs them for DB_Dll.
 * ExisteEnTabla builds its statement, rewrites it to the synonyms and then to the Oracle dialect,
 * and opens either a recordset of its own or the caller's; the answer is whether a row came back.
 * DatosTabla uses a template with a ? when it searches a text with no condition, and a full
 * statement otherwise, then reads one field of the first row. Each step runs inside Pasos with
 * avisoFallo, and a step that reports failure ends the method with the result it had so far.
 */
#include "BusquedaTabla.h"
#include "DB_Dll.h"
#include "Pasos.h"
#include "Prompts.h"
#include "SqlText.h"
#include "Utiles.h"

namespace BusquedaTabla {
namespace {
constexpr int kTexto = 8;
constexpr int kFecha = 7;

// The three numeric type codes share one branch, where the value is normalised by numero.
bool esNumero(int t) { return t == 3 || t == 4 || t == 5; }

// The ADO type code of a TipoDato; 0 when it names none.
int tipo(const QVariant& tipoDato)
{
    // A missing or non-numeric TipoDato gives 0, which matches no branch, so the value goes into
    // the statement unchanged.
    bool ok = false;
    const int t = tipoDato.isValid() ? tipoDato.toInt(&ok) : 0;
    return ok ? t : 0;
}

// Fixes four decimals and then strips trailing zeros and a bare point: 12.5 gives "12.5000" and
// then "12.5", and 3 gives "3.0000" and then "3".
QString numero(const QString& valor)
{
    QString s = QString::number(Utiles::ValorNumerico(valor), 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // A value that rounds to -0.0000 ends as "-0" after stripping and is written as "0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}
}  // namespace

QString sentenciaExiste(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                        const QString& condicion)
{
    // A condition replaces the value and the field entirely: condition "x=1" on table t gives
    // "SELECT TOP 1 * FROM t WHERE x=1", and one that already contains " WHERE " is appended after
    // a single blank.
    if (!condicion.isEmpty()) {
        const bool conWhere = condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        return QStringLiteral("SELECT TOP 1 * FROM ") + tabla +
               (conWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + condicion;
    }
    const int t = tipo(tipoDato);
    // Text compares the field, trimmed on both sides, with the trimmed value quoted by SqlText.
    if (t == kTexto) {
        return QStringLiteral("SELECT TOP 1  * FROM ") + tabla + QStringLiteral(" WHERE LTRIM(RTRIM(") + campo +
               QStringLiteral(")) ='") + SqlText::quote(valor.trimmed()) + QStringLiteral("'");
    }
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + tabla + QStringLiteral(" WHERE ") + campo +
                           QStringLiteral(" = ");
    // A date is written trimmed and bare, without the # delimiters that sentenciaDatos adds.
    if (t == kFecha)
        return inicio + valor.trimmed() + QStringLiteral(" ");
    if (esNumero(t))
        return inicio + numero(valor);
    return inicio + valor;
}

QString plantillaDatos(const QString& tabla, const QString& campo, const QVariant& tipoDato, const QString& condicion,
                       bool usaTrim)
{
    // An empty result tells DatosTabla to build the full statement with sentenciaDatos instead.
    if (tipo(tipoDato) != kTexto || !condicion.isEmpty())
        return QString();
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + tabla + QStringLiteral(" WHERE ");
    if (usaTrim)
        return inicio + QStringLiteral("LTRIM(RTRIM(") + campo + QStringLiteral(")) =? ");
    return inicio + campo + QStringLiteral(" =? ");
}

QString sentenciaDatos(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                       const QString& condicion, bool usaTrim)
{
    // " AND " is added only when the condition has non-blank text, so an empty condition leaves
    // nothing after the value.
    const QString y = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + tabla + QStringLiteral(" WHERE ");
    const int t = tipo(tipoDato);
    if (t == kTexto && usaTrim) {
        return inicio + QStringLiteral("LTRIM(RTRIM(") + campo + QStringLiteral(")) ='") +
               SqlText::quote(valor.trimmed()) + QStringLiteral("' ") + y + condicion;
    }
    if (t == kTexto)
        return inicio + campo + QStringLiteral(" ='") + SqlText::quote(valor.trimmed()) + QStringLiteral("' ") + y + condicion;
    if (t == kFecha)
        return inicio + campo + QStringLiteral(" = #") + valor.trimmed() + QStringLiteral("# ") + y + condicion;
    if (esNumero(t))
        return inicio + campo + QStringLiteral(" = ") + numero(valor) + y + condicion;
    return inicio + campo + QStringLiteral(" = ") + valor + y + condicion;
}
}  // namespace BusquedaTabla

namespace {
// The lookups' own failure box: the description alone, Abort, Retry and Ignore.
int avisoFallo(const AppError& e)
{
    return Prompts::MsgBox(DB_Dll::sinPassword(e.description), Vb::AbortRetryIgnore | Vb::Critical,
                           QStringLiteral("Aviso al Operador"));
}
}  // namespace

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, Recordset* LRCS,
                           const QVariant& TipoDato, const QString& Condicion)
{
    Pasos paso(avisoFallo);
    bool existe = false;
    QString sentencia;
    if (!paso([&] { sentencia = BusquedaTabla::sentenciaExiste(Tabla, ValorBuscado, Campo, TipoDato, Condicion); }))
        return existe;
    if (!paso([&] { sentencia = ORACLE_Dicc(SS_TSinonimos(sentencia)); }))
        return existe;
    // With no recordset from the caller, a local one is opened, tested and closed; bof stays true
    // on an empty result.
    if (!LRCS) {
        Recordset rs;
        paso([&] {
            registrar(sentencia);
            rs.open(sentencia, conexion(), 0, 1, -1);
            existe = !rs.bof();
        });
        // Closing runs as its own step, so a failure there does not change the answer already
        // read.
        paso([&] {
            if (rs.state() != 0)
                rs.close();
        });
        return existe;
    }
    // The caller's recordset is closed and then reopened with its own cursor and lock types, so it
    // comes back open on the row that was found.
    if (!paso([&] {
            if (LRCS->state() != 0)
                LRCS->close();
        }))
        return existe;
    paso([&] {
        registrar(sentencia);
        LRCS->open(sentencia, conexion(), LRCS->cursorType(), LRCS->lockType(), -1);
        existe = !LRCS->bof();
    });
    return existe;
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, const QVariant& TipoDato, const QString& Condicion, bool UsaTrim)
{
    Pasos paso(avisoFallo);
    QVariant resultado;
    QString sentencia;
    QString plantilla;
    // The template and the full statement are exclusive: exactly one of them is set for
    // AbrirRecordset.
    if (!paso([&] {
            plantilla = BusquedaTabla::plantillaDatos(Tabla, Campo, TipoDato, Condicion, UsaTrim);
            if (plantilla.isEmpty())
                sentencia = BusquedaTabla::sentenciaDatos(Tabla, ValorBuscado, Campo, TipoDato, Condicion, UsaTrim);
        }))
        return resultado;
    Recordset rs;
    // A text searched for is bound as a value: a lookup made once per row is compiled once.
    if (!plantilla.isEmpty())
        AbrirRecordset(plantilla, {ValorBuscado.trimmed()}, rs, &conexion(), 0, 1, -1, true);
    else
        AbrirRecordset(sentencia, rs, &conexion(), 0, 1, -1, true);
    // A failed open was already shown by AbrirRecordset, and the user chose to go on without it.
    if (rs.state() == 0)
        return resultado;
    // No row gives "", which is distinct from the invalid QVariant returned when an earlier step
    // was abandoned.
    paso([&] { resultado = rs.eof() ? QStringLiteral("") : Utiles::SinNuloTexto(rs.value(CampoDevuelto)); });
    CierraRecordset(rs);
    return resultado;
}
