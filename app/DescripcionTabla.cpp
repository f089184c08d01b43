/*
 * Maps a table name to the names of its description, code and third columns through the ordered
 * rules of columnasDe, where the first match wins. DescripcionTabla writes those names into its
 * out-parameters. When Consultar is set, it also runs the shared lookup over a select of those two
 * columns plus Cola, replacing Codigo with the value chosen.
 */
#include "DescripcionTabla.h"
#include "Lib_ClsCons3.h"
#include <QStringList>
#include <optional>

namespace {
// An empty tercera means the rule names no third column.
struct Columnas {
    QString descripcion, codigo, tercera;
};

// Table names compare without regard to case.
bool es(const QString& tabla, const char* nombre) { return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; }

bool unaDe(const QString& tabla, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres) {
        if (es(tabla, n))
            return true;
    }
    return false;
}

bool empiezaCon(const QString& tabla, const char* prefijo) { return tabla.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); }

// "ID" + the name from the given position on, without a final S (or s) when asked.
QString id(const QString& tabla, int desde, bool sinS)
{
    // Example: id("V_TA_Bancos", 5, true) takes "Bancos", drops the S and gives "IDBanco".
    QString resto = tabla.mid(desde);
    if (sinS && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        resto.chop(1);
    return QStringLiteral("ID") + resto;
}

bool seisComo(const QString& tabla, std::initializer_list<const char*> prefijos)
{
    // Only the first six characters, upper-cased, are compared, so a prefix must be six upper-case
    // characters; a shorter name never matches.
    const QString seis = tabla.left(6).toUpper();
    for (const char* p : prefijos) {
        if (seis == QLatin1String(p))
            return true;
    }
    return false;
}

// The naming rules; nullopt: no rule knows the table.
std::optional<Columnas> columnasDe(const QString& t)
{
    // Order matters: exact names come before the generic TA_ and MA_ prefixes; "TA_USUARIOS", for
    // instance, would otherwise get DESCRIPCION and CODIGO.
    if (es(t, "V_TA_RETENCIONES"))
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("IdRetencion"), {}};
    if (es(t, "V_TA_Cpte"))
        // The voucher types are known by their code.
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("CODIGO"), {}};
    if (unaDe(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos", "V_TA_Tareas",
                  "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CPRA_VTA",
                  "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // Example: V_TA_Tecnicos gives NOMBRE and IDTecnico.
        const QString descripcion = es(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION");
        QString codigo = id(t, 5, true);
        // Two names the general rule would get wrong: "IDCPRA_VTA" and "IDTipoArticulo".
        if (es(t, "V_TA_CPRA_VTA"))
            codigo = QStringLiteral("IDCOND_CPRA_VTA");
        else if (es(t, "V_TA_TipoArticulo"))
            codigo = QStringLiteral("IDTIPO");
        return Columnas{descripcion, codigo, {}};
    }
    if (unaDe(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                  "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
                  "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS", "P_TA_TITULOs",
                  "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        const QString descripcion = es(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion");
        // P_TA_Areas keeps its S ("IDAreas"); the others drop it, either case: P_TA_TITULOs gives
        // "IDTITULO", P_MA_Empresas "IDEmpresa".
        return Columnas{descripcion, id(t, 5, !es(t, "P_TA_Areas")), {}};
    }
    if (es(t, "P_SINDICATOS"))
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), {}};
    if (es(t, "P_TA_Funciones"))
        return Columnas{QStringLiteral("DESCRIPCION"), id(t, 5, false), {}};
    if (unaDe(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"}))
        return Columnas{QStringLiteral("DESCRIPCION"), es(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : id(t, 3, true), {}};
    if (es(t, "P_MA_Clientes"))
        return Columnas{QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), {}};
    if (es(t, "TA_Cpte"))
        return Columnas{QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    if (es(t, "V_MA_ARTICULOS"))
        return Columnas{QStringLiteral("DESCRIPCION"), id(t, 5, true), QStringLiteral("DESCRIPCION")};
    if (es(t, "MA_ARTICULOS"))
        return Columnas{QStringLiteral("DESCRIPCION"), id(t, 3, true), QStringLiteral("DESCRIPCION")};
    if (es(t, "MA_MODELOS"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")};
    if (es(t, "MA_CHOFERES"))
        return Columnas{QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRES")};
    if (es(t, "MA_DESTINATARIOS"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
    if (es(t, "MA_VEHICULOS"))
        return Columnas{QStringLiteral("PATENTE"), QStringLiteral("PATENTE"), QStringLiteral("MODELO")};
    if (es(t, "MV_EJERCICIOS"))
        return Columnas{QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"), QStringLiteral("DESCRIPCION")};
    if (es(t, "V_MV_REPARTO"))
        return Columnas{QStringLiteral("IDCOMPLEMENTO"), QStringLiteral("IDREPARTO"), QStringLiteral("FECHA")};
    if (es(t, "TA_USUARIOS"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), {}};
    if (es(t, "V_MA_PRECIOSCAB"))
        return Columnas{QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), {}};
    // Any other TA_ table.
    if (empiezaCon(t, "TA_"))
        return Columnas{QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    // MA_CLIENTES and the like fall through to the next rule, which adds the branch code as the
    // third column.
    if (empiezaCon(t, "MA_") && seisComo(t, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
        return Columnas{QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
    if (seisComo(t, {"MA_CLI"}))
        return Columnas{QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
    // Any other MA_ table.
    if (empiezaCon(t, "MA_"))
        return Columnas{QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
    // A bracketed name does not start with "MA_", so it needs this rule of its own.
    if (seisComo(t, {"[MA_CA"}))
        return Columnas{QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre")};
    if (seisComo(t, {"MV_PRO"}))
        return Columnas{QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO")};
    // Not known: DescripcionTabla leaves its out-parameters as the caller passed them.
    return std::nullopt;
}
}  // namespace

void DescripcionTabla(const QString& Tabla, QString& Descripcion, QString& Codigo, QString& Tercera, bool Consultar,
                      const QString& Cola)
{
    // For an unknown table, the query below is built from the names the caller passed in.
    if (const std::optional<Columnas> c = columnasDe(Tabla)) {
        Descripcion = c->descripcion;
        Codigo = c->codigo;
        Tercera = c->tercera;
    }
    if (!Consultar)
        return;
    Lib_ClsCons3& consulta = Lib_ClsCons3::instance();
    // Set before the search so that ValorDevuelto carries the code column of the row chosen.
    consulta.CampoDevuelto = Codigo;
    QString campoBusqueda, where;
    // Example: V_TA_Bancos with Cola "where X" gives "select DESCRIPCION,IDBanco from V_TA_Bancos
    // where X".
    consulta.ConsultaSearch(QStringLiteral("select ") + Descripcion + QLatin1Char(',') + Codigo + QStringLiteral(" from ")
                                + Tabla + QLatin1Char(' ') + Cola,
                            nullptr, QString(), campoBusqueda, where, QString(), false, QString());
    const QString elegido = consulta.ValorDevuelto.toString();
    // An empty choice empties Codigo, so the column name is never returned as if it were a code.
    Codigo = elegido.isEmpty() ? QString() : elegido;
}
