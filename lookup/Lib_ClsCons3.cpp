/*
 * Keeps the one shared request in a function-static pointer that instance() fills on first use and
 * release() empties; exists() never creates it. The constructor reads its settings in separate
 * steps, so a failing read leaves that field as default. ConsultaSearch normalises the condition
 * and reads the row limit. armarSentencia then picks a given statement, the definition file, an
 * optional statement, or the table's columns. The list or tree dialog runs modally and its result
 * is copied into the shared fields. CampoDevuelto and the caller's list are emptied afterwards, so
 * each request sets them anew.
 */
#include "Lib_ClsCons3.h"
#include "DB_Dll.h"
#include "Lib_FrmCons3.h"
#include "Lib_FrmCons3Tree.h"
#include "MascaraConsultas.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Recordset.h"
#include "SentenciaConsulta.h"
#include "Utiles.h"
#include <QApplication>
#include <memory>

namespace {
std::unique_ptr<Lib_ClsCons3>& compartida()
{
    static std::unique_ptr<Lib_ClsCons3> instancia;
    return instancia;
}

QVariant nivelStock(const QString& clave)
{
    const QString valor = ModGlobal::Cfg(clave);
    return valor.trimmed().isEmpty() ? QVariant(0) : QVariant(valor);
}

// A dialog needs a display; a batch run has nobody to ask.
bool puedeMostrar()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && Prompts::mode() != Prompts::Mode::Batch;
}
}  // namespace

Lib_ClsCons3& Lib_ClsCons3::instance()
{
    if (!compartida())
        compartida().reset(new Lib_ClsCons3);
    return *compartida();
}

bool Lib_ClsCons3::exists() { return compartida() != nullptr; }

void Lib_ClsCons3::release() { compartida().reset(); }

// Valores starts as an empty list, not nullopt. A failing step leaves its field as constructed,
// for instance a level as an empty QVariant rather than 0.
Lib_ClsCons3::Lib_ClsCons3() : Valores(QVariantList())
{
    Pasos paso = Pasos::omitir();
    paso([&] { MuestraStock = ModGlobal::Cfg(QStringLiteral("MostrarStockenConsultas")); });
    paso([&] { StkNivel1 = nivelStock(QStringLiteral("Stk_Nivel1")); });
    paso([&] { StkNivel2 = nivelStock(QStringLiteral("Stk_Nivel2")); });
    paso([&] { StkNivel3 = nivelStock(QStringLiteral("Stk_Nivel3")); });
    paso([&] { StkNivel4 = nivelStock(QStringLiteral("Stk_Nivel4")); });
    paso([&] {
        // Only "SI" in any case turns it on; any other text, "S" included, leaves it off.
        m_usaConsultaLike = ModGlobal::Cfg(QStringLiteral("UsaConsultaLIKE")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
}

void Lib_ClsCons3::ConsultaSearch(QString SQL, QStringList* CmpsDevueltos, const QString& Clave,
                                  QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault)
{
    // Each step runs on its own: a failing one is passed over without a word.
    Pasos paso = Pasos::omitir();
    paso([&] { Where = SentenciaConsulta::condicion(Where); });
    int limite = 1000;
    paso([&] { limite = SentenciaConsulta::limiteFilas(ModGlobal::Cfg(QStringLiteral("TopConsArt"))); });
    bool seguir = true;
    // If armarSentencia itself fails, seguir stays true and SQL may still be the bare name. The
    // step below then treats the request as a cancel.
    paso([&] { seguir = armarSentencia(SQL, limite, CampoBusqueda, Where, SentenciaOpcional); });
    if (!seguir)
        return;

    paso([&] {
        // Nothing to show (a table that could not be read, no display): as a cancel.
        if (!SQL.contains(QLatin1String("SELECT"), Qt::CaseInsensitive) || !puedeMostrar()) {
            ValorDevuelto = QVariant();
            Valores.reset();
            Cantidades.reset();
            Checks = false;
            return;
        }
        if (TreeView)
            mostrarArbol(SQL);
        else
            mostrarLista(SQL, CmpsDevueltos, Clave, ValoresDefault);
    });

    // Cleared even after a cancel, so the next request starts without them.
    paso([&] { CampoDevuelto.clear(); });
    paso([&] {
        if (CmpsDevueltos)
            CmpsDevueltos->clear();
    });
}

// A statement is passed through conVistaArticulos. Otherwise the definition file is searched, and
// a lookup that fails leaves no record. With no record, the optional statement wins over the
// table's own columns. A record that yields no statement ends the request with a message.
bool Lib_ClsCons3::armarSentencia(QString& SQL, int limite, QString& CampoBusqueda, const QString& Where,
                                  const QString& SentenciaOpcional)
{
    if (SQL.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        SQL = SentenciaConsulta::conVistaArticulos(SQL);
        return true;
    }
    std::optional<Def_QConsulta> registro;
    if (gUsarMascarasConsultas) {
        const QString archivo = MascaraConsultas::ubicar(gRutaMascaraConsultas);
        // A file that cannot be read defines nothing: the table's columns are shown.
        if (!archivo.isEmpty())
            Pasos::omitir()([&] { registro = MascaraConsultas::buscar(archivo, SQL); });
    }
    if (!registro) {
        SQL = SentenciaOpcional.isEmpty() ? desdeColumnas(SQL, limite, CampoBusqueda, Where) : SentenciaOpcional;
        return true;
    }
    // Set only when a record was found, so registro() can still give an earlier request's
    // definition.
    m_registro = *registro;
    const std::optional<QString> sentencia = SentenciaConsulta::desdeMascara(*registro, limite, CampoBusqueda, Where);
    if (!sentencia) {
        Prompts::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), Vb::OKOnly | Vb::Information,
                        QStringLiteral("Aviso al operador"));
        return false;
    }
    SQL = *sentencia;
    return true;
}

QString Lib_ClsCons3::desdeColumnas(const QString& tabla, int limite, QString& CampoBusqueda, const QString& Where)
{
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    QString sql = QStringLiteral("select top 1 * from ") + tabla;
    // One row is enough: only the column names are read.
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A table that cannot be read leaves the bare name, which shows nothing.
    if (rs.state() == 0)
        return tabla;
    QStringList columnas;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columnas << rs.field(i).name();
    db.CierraRecordset(rs);
    return SentenciaConsulta::desdeColumnas(tabla, columnas, limite, CampoBusqueda, Where);
}

void Lib_ClsCons3::mostrarLista(const QString& SQL, QStringList* CmpsDevueltos, const QString& Clave,
                                const QString& ValoresDefault)
{
    Lib_FrmCons3 dialogo(QApplication::activeWindow());
    dialogo.StkNivel1 = StkNivel1;
    dialogo.StkNivel2 = StkNivel2;
    dialogo.StkNivel3 = StkNivel3;
    dialogo.StkNivel4 = StkNivel4;
    dialogo.MuestraStock = MuestraStock;
    dialogo.CfgUsaConsultaLIKE = m_usaConsultaLike;
    // A statement with its own ORDER BY keeps the server's order; otherwise the list is sorted by
    // its first column after loading.
    dialogo.OrdenarPorLwv = !SQL.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
    dialogo.FiltroInicial = Clave;
    dialogo.SQL = SQL;
    dialogo.CampoDevuelto = CampoDevuelto;
    dialogo.CheckBoxes = Checks;
    dialogo.UsaCantidades = UsaCantidades;
    dialogo.ValoresDefault = ValoresDefault;
    dialogo.CmpsDevueltos = CmpsDevueltos;
    Valores.reset();
    Cantidades.reset();
    dialogo.Mostrar();
    // Checks is one-shot: the next request starts without check boxes unless the caller sets it
    // again.
    Checks = false;
    Valores = dialogo.Valores;
    Cantidades = dialogo.Cantidades;
    ValorDevuelto = dialogo.ValorDevuelto;
}

void Lib_ClsCons3::mostrarArbol(const QString& SQL)
{
    Lib_FrmCons3Tree dialogo(QApplication::activeWindow());
    dialogo.SQL = SQL;
    dialogo.CampoDevuelto = CampoDevuelto;
    dialogo.CheckBoxes = Checks;
    Valores.reset();
    dialogo.Mostrar();
    ValorDevuelto = dialogo.ValorDevuelto;
    Valores = dialogo.Valores;
    Checks = false;
}

void CrearMascaraConsultas()
{
    // The file path is read from the shared instance, which is created here if it does not exist
    // yet.
    MascaraConsultas::escribirPredeterminados(Lib_ClsCons3::instance().gRutaMascaraConsultas);
}

void PrepararConsultas(const QString& carpetaPrograma, const QString& conexion)
{
    Lib_ClsCons3& consultas = Lib_ClsCons3::instance();
    consultas.gConnString = conexion;
    consultas.gUsarMascarasConsultas = true;
    consultas.gRutaMascaraConsultas = Utiles::AgregarSeparador(carpetaPrograma) + QStringLiteral("consultas.bxd");
    // A folder that cannot take the file only costs the definitions: the lookups then show
    // the tables' own columns, and the start-up goes on to load the settings. A file torn
    // by an earlier failure is written again.
    Pasos::omitir()([&] {
        // The check and the write share one step, so a failure in either is passed over and the
        // start-up goes on.
        if (MascaraConsultas::faltaOIncompleta(consultas.gRutaMascaraConsultas))
            CrearMascaraConsultas();
    });
}
