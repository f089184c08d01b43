/*
 * Reads and writes rows of the settings table named by gTablaConfiguracion. SentenciaCfg builds
 * the lookup that Cfg runs. In Cfg and GrabaDfg each database call is one step handed to Pasos.
 * When a step does not go on, the function leaves at once, so later steps never touch a recordset
 * that failed to open.
 */
#include "ModGlobal.h"
#include "DB_Dll.h"
#include "Pasos.h"
#include "Prompts.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"

namespace ModGlobal {
namespace {
bool esClaveDeFecha(const QString& clave)
{
    return clave.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0
        || clave.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0;
}
}  // namespace

// The key is trimmed. For the two date keys the whole statement and the bound value are put in
// capitals, so " [fecha desde] " binds "[FECHA DESDE]", while any other key binds as written.
QString SentenciaCfg(const QString& Clave, QString& Valor)
{
    // A blank table name falls back to TA_CONFIGURACION, and the fallback stays set for later
    // calls.
    if (TextoVb::Trim(gTablaConfiguracion).isEmpty())
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    const QString clave = TextoVb::Trim(Clave);
    // The key is bound as a value; the statement is compiled once for every key.
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion + QStringLiteral(" WHERE CLAVE = ?");
    Valor = clave;
    if (esClaveDeFecha(clave)) {
        sql = sql.toUpper();
        Valor = Valor.toUpper();
    }
    return sql;
}

QString Cfg(const QString& Clave, QString& ValorAux)
{
    DB_Dll& db = DB_Dll::instance();
    // Only "ignore" goes on; a retry gives up like an abort, with the empty text.
    Pasos paso([&db](const AppError& e) {
        return db.TratamientoErrores(e, -1, QStringLiteral("Cfg")) == Vb::Ignore ? Vb::Ignore : Vb::Abort;
    });
    QString valor;
    const QString sql = SentenciaCfg(Clave, valor);
    QString resultado;
    Recordset rs;

    if (!paso([&] { db.AbrirRecordset(sql, {valor}, rs, nullptr, 0, 1, -1, true); }))
        return QString();
    if (!paso([&] {
            // A missing key gives a single blank, unlike the empty text of a failed step, so
            // callers can tell the two cases apart.
            if (rs.eof()) {
                resultado = QStringLiteral(" ");
                ValorAux = QString();
            } else {
                resultado = Utiles::SinNuloTexto(rs.value(QStringLiteral("Valor")));
                ValorAux = Utiles::SinNuloTexto(rs.value(QStringLiteral("ValorAux")));
            }
        }))
        return QString();
    if (!paso([&] { db.CierraRecordset(rs); }))
        return QString();
    return resultado;
}

QString Cfg(const QString& Clave)
{
    QString valorAux;
    return Cfg(Clave, valorAux);
}

void GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo)
{
    DB_Dll& db = DB_Dll::instance();
    // The error handler's answer is passed on unchanged, unlike in Cfg, where anything but ignore
    // becomes abort.
    Pasos paso([&db](const AppError& e) { return db.TratamientoErrores(e, -1, QStringLiteral("GrabaDfg")); });
    // The existing row is looked for with the key as given; it is stored trimmed and in capitals.
    QString sql = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion + QStringLiteral(" WHERE CLAVE = '")
        + SqlText::quote(Clave) + QLatin1Char('\'');
    Recordset rs;

    if (!paso([&] { db.AbrirRecordset(sql, rs, db.gCnn.get(), 2, 3, -1, true); }))
        return;
    // An existing row is overwritten; when none matched, a new row is added.
    if (!paso([&] {
            if (!rs.eof())
                rs.moveFirst();
            else
                rs.addNew();
        }))
        return;
    if (!paso([&] { rs.setValue(QStringLiteral("Grupo"), Grupo); }))
        return;
    if (!paso([&] { rs.setValue(QStringLiteral("Clave"), TextoVb::Trim(Clave).toUpper()); }))
        return;
    // An invalid QVariant stores NULL; any other value is stored as trimmed text.
    if (!paso([&] {
            rs.setValue(QStringLiteral("Valor"),
                        !Valor.isValid() ? QVariant() : QVariant(TextoVb::Trim(Utiles::SinNuloTexto(Valor))));
        }))
        return;
    if (!paso([&] { rs.setValue(QStringLiteral("PoliticaNegocio"), PoliticaNegocio); }))
        return;
    // An empty ValorAux leaves that column as it was, on an old row or on a new one.
    if (!ValorAux.isEmpty() && !paso([&] { rs.setValue(QStringLiteral("ValorAux"), TextoVb::Trim(ValorAux)); }))
        return;
    if (!paso([&] { rs.update(); }))
        return;
    paso([&] { db.CierraRecordset(rs); });
}
}  // namespace ModGlobal
