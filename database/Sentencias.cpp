// Statements and result sets: the rewriting before they reach the database and what
// the user sees when they fail.
#include "DB_Dll.h"
#include "SqlText.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Sinonimos.h"

namespace {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Failures the callers expect and look for in the error collection themselves.
bool esErrorSilencioso(long numero)
{
    return numero == ErrNum::E_FAIL || numero == ErrNum::IntegrityViolation || numero == ErrNum::NoTable ||
           numero == ErrNum::ErrorsInCommand;
}
}  // namespace

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected)
{
    try {
        const bool guion = SentenciaSQL.contains(QLatin1String("DROP"), CI) &&
                           SentenciaSQL.contains(QLatin1String("CREATE"), CI) &&
                           !SentenciaSQL.contains(QLatin1String("DELETE"), CI) &&
                           !SentenciaSQL.contains(QLatin1String("@ADMIN_"), CI);
        SentenciaSQL = guion ? SS_TSinonimos(SentenciaSQL) : Sinonimos::quitarPrefijoAdmin(SentenciaSQL);

        Connection& cn = conexion();
        if (cn.connectionString().contains(QLatin1String("ORACLE"), CI)) {
            EjecutaScript(SentenciaSQL, RecordsAffected);
        } else {
            registrar(SentenciaSQL);
            cn.execute(SentenciaSQL, &RecordsAffected, -1);
        }
        // String truncation warnings are not failures for the callers.
        ErrorCollection& errores = cn.errors();
        if (errores.count() >= 1 && errores.count() <= 2 && errores.item(0).nativeError == 8152)
            errores.clear();
    } catch (...) {
        const AppError e = Pasos::asAppError(std::current_exception());
        if (esErrorSilencioso(e.number) || SentenciaSQL.contains(QLatin1String("TRANS"), CI))
            return;
        try {
            Prompts::MsgBox(sinPassword(e.description), Vb::OKOnly | Vb::Critical, QStringLiteral("Aviso al operador!!!"));
        } catch (...) {
            // The statement's failure was the news; a box that cannot show changes nothing.
        }
    }
}

namespace {
// Whether statements on this connection go through the Oracle translation. The connection
// string stays the same statement after statement, so it is searched once.
bool cadenaOracle(const QString& cadena)
{
    static QString vista;
    static bool oracle = false;
    if (cadena != vista) {
        vista = cadena;
        oracle = cadena.indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive) > 0;
    }
    return oracle;
}
}  // namespace

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* ConexionActiva, int CursorType,
                            int LockType, int Options, bool ConvOracle)
{
    Pasos paso([this](const AppError& e) { return TratamientoErrores(e, -1, QStringLiteral("AbrirRecordset")); });
    CierraRecordset(LRCS);
    if (!paso([&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); }))
        return;
    Connection& cn = ConexionActiva ? *ConexionActiva : conexion();
    QString texto;
    if (!paso([&] {
            texto = ConvOracle && cadenaOracle(cn.connectionString()) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
        }))
        return;
    paso([&] {
        registrar(texto);
        LRCS.open(texto, cn, CursorType, LockType, Options);
    });
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, const QVariantList& Valores, Recordset& LRCS,
                            Connection* ConexionActiva, int CursorType, int LockType, int Options, bool ConvOracle)
{
    Connection& cn = ConexionActiva ? *ConexionActiva : conexion();
    // The Oracle translation reads the whole statement: it gets the values written in.
    if (ConvOracle && cadenaOracle(cn.connectionString())) {
        QString texto = SqlText::conValores(SentenciaSQL, Valores);
        AbrirRecordset(texto, LRCS, &cn, CursorType, LockType, Options, ConvOracle);
        return;
    }
    Pasos paso([this](const AppError& e) { return TratamientoErrores(e, -1, QStringLiteral("AbrirRecordset")); });
    CierraRecordset(LRCS);
    QString texto;
    if (!paso([&] { texto = SS_TSinonimos(SentenciaSQL); }))
        return;
    paso([&] {
        if (gRegistrarSentencias)
            registrar(SqlText::conValores(texto, Valores));
        LRCS.open(texto, Valores, cn, CursorType, LockType, Options);
    });
}

QString DB_Dll::SentenciaEnviada(const QString& SentenciaSQL, const QVariantList& Valores) const
{
    const QString texto = SS_TSinonimos(SentenciaSQL);
    return Valores.isEmpty() ? texto : SqlText::conValores(texto, Valores);
}

bool DB_Dll::AnticipaLecturas() { return conexion().anticipa(); }

void DB_Dll::AnticiparLecturas(const QStringList& Sentencias) { conexion().anticipar(Sentencias); }

void DB_Dll::CierraRecordset(Recordset& LRCS)
{
    Pasos paso([this](const AppError& e) { return TratamientoErrores(e, -1, QStringLiteral("CierraRecordset")); });
    paso([&] {
        if (LRCS.state() != 0)
            LRCS.close();
    });
}
