/*
 * Rewrites SQL so that non-administrators reach the SS_ synonyms of a fixed set of tables. aplicar
 * runs every row of the replacement table over the text, in order and ignoring case, and then
 * removes the @Admin_ prefix. For an administrator, only the prefix removal happens.
 */
#include "Sinonimos.h"
#include "DB_Dll.h"
#include <iterator>

namespace Sinonimos {
namespace {
// A text to find and the synonym text that replaces it.
struct Reemplazo {
    const char* buscado;
    const char* sinonimo;
};

// In this order. The synonym of AC_CUENTASDIARIO_CCOSTO is spelled with an underscore
// between CUENTAS and DIARIO: that is the name the database administrators created.
constexpr Reemplazo kTabla[] = {
    {" MA_CUENTAS ", " SS_MA_CUENTAS "},
    {"(MA_CUENTAS ", "(SS_MA_CUENTAS "},
    {" MA_CUENTAS.", " SS_MA_CUENTAS."},
    {"(MA_CUENTAS.", "(SS_MA_CUENTAS."},
    {",MA_CUENTAS.", ",SS_MA_CUENTAS."},
    {"{MA_CUENTAS.", "{SS_MA_CUENTAS."},
    {"@Admin_MA_CUENTAS", "MA_CUENTAS"},
    {" V_TA_DEPOSITO ", " SS_V_TA_DEPOSITO "},
    {"(V_TA_DEPOSITO ", "(SS_V_TA_DEPOSITO "},
    {" V_TA_DEPOSITO.", " SS_V_TA_DEPOSITO."},
    {"(V_TA_DEPOSITO.", "(SS_V_TA_DEPOSITO."},
    {",V_TA_DEPOSITO.", ",SS_V_TA_DEPOSITO."},
    {" MV_ASIENTOS ", " SS_MV_ASIENTOS "},
    {"(MV_ASIENTOS ", "(SS_MV_ASIENTOS "},
    {" MV_ASIENTOS.", " SS_MV_ASIENTOS."},
    {"(MV_ASIENTOS.", "(SS_MV_ASIENTOS."},
    {",MV_ASIENTOS.", ",SS_MV_ASIENTOS."},
    {" V_TA_FAMILIAS ", " SS_V_TA_FAMILIAS "},
    {"(V_TA_FAMILIAS ", "(SS_V_TA_FAMILIAS "},
    {" V_TA_FAMILIAS.", " SS_V_TA_FAMILIAS."},
    {"(V_TA_FAMILIAS.", "(SS_V_TA_FAMILIAS."},
    {",V_TA_FAMILIAS.", ",SS_V_TA_FAMILIAS."},
    {" V_TA_CAJAS ", " SS_V_TA_CAJAS "},
    {"(V_TA_CAJAS ", "(SS_V_TA_CAJAS "},
    {" V_TA_CAJAS.", " SS_V_TA_CAJAS."},
    {"(V_TA_CAJAS.", "(SS_V_TA_CAJAS."},
    {",V_TA_CAJAS.", ",SS_V_TA_CAJAS."},
    {" AC_CUENTASDIARIO ", " SS_AC_CUENTASDIARIO "},
    {"(AC_CUENTASDIARIO ", "(SS_AC_CUENTASDIARIO "},
    {" AC_CUENTASDIARIO.", " SS_AC_CUENTASDIARIO."},
    {"(AC_CUENTASDIARIO.", "(SS_AC_CUENTASDIARIO."},
    {",AC_CUENTASDIARIO.", ",SS_AC_CUENTASDIARIO."},
    {" AC_CUENTASDIARIO_CCOSTO ", " SS_AC_CUENTAS_DIARIO_CCOSTO "},
    {"(AC_CUENTASDIARIO_CCOSTO ", "(SS_AC_CUENTAS_DIARIO_CCOSTO "},
    {" AC_CUENTASDIARIO_CCOSTO.", " SS_AC_CUENTAS_DIARIO_CCOSTO."},
    {"(AC_CUENTASDIARIO_CCOSTO.", "(SS_AC_CUENTAS_DIARIO_CCOSTO."},
    {",AC_CUENTASDIARIO_CCOSTO.", ",SS_AC_CUENTAS_DIARIO_CCOSTO."},
};
// Holds the row count at 37: adding or removing a row means changing this number too.
static_assert(std::size(kTabla) == 37);
}  // namespace

QString quitarPrefijoAdmin(const QString& sql)
{
    // Most statements have no prefix at all: a look for its first character is enough.
    if (!sql.contains(QLatin1Char('@')))
        return sql;
    // Removal ignores letter case, so "@ADMIN_" and "@admin_" go as well.
    QString s = sql;
    return s.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}

QString aplicar(const QString& sql, bool esAdmin)
{
    if (esAdmin)
        return quitarPrefijoAdmin(sql);
    QString s = sql;
    // Order matters. " MA_CUENTAS " needs a blank before it, so "@Admin_MA_CUENTAS" escapes it,
    // and the later row turns that into "MA_CUENTAS" only after the MA_CUENTAS rows have run,
    // leaving the real table. Likewise " AC_CUENTASDIARIO " needs a blank or point after it, so
    // AC_CUENTASDIARIO_CCOSTO is left for its own rows.
    for (const Reemplazo& r : kTabla)
        s.replace(QLatin1String(r.buscado), QLatin1String(r.sinonimo), Qt::CaseInsensitive);
    // The prefix goes last, so any @Admin_ the rows left in place, on other tables too, is
    // stripped here.
    return quitarPrefijoAdmin(s);
}
}  // namespace Sinonimos

// gEsAdmin chooses between the two paths of aplicar.
QString DB_Dll::SS_TSinonimos(const QString& SQL) const { return Sinonimos::aplicar(SQL, gEsAdmin); }
