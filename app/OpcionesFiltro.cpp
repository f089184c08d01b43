/*
 * Reads the query's filters from command-line words. leer sorts them into plain words, data-field
 * values kept in campos, type codes and the order, and checks the dates at once. filtros later
 * turns what was read into a FiltrosConsulta, filling in defaults and matching the type codes
 * against the stored voucher types. valor is the one lookup of campos, by name with case ignored.
 */
#include "OpcionesFiltro.h"
#include "FiltrosConsulta.h"
#include "TiposComprobante.h"
#include "Utiles.h"
#include <QDate>

namespace {
struct OpcionCampo {
    const char* opcion;
    const char* dataField;
};
// Each option sets one data field; these names differ in case from the ones looked up later, which
// valor allows.
const OpcionCampo OpcionesCampo[] = {
    {"--fecha-desde", "Fecha_desde"},       {"--fecha-hasta", "Fecha_Hasta"},
    {"--vendedor-desde", "VENDEDOR_DESDE"}, {"--vendedor-hasta", "VENDEDOR_Hasta"},
    {"--cliente-desde", "Cliente_DESDE"},   {"--cliente-hasta", "Cliente_Hasta"},
};
}  // namespace

QString OpcionesFiltro::uso()
{
    return QStringLiteral("filtros: --fecha-desde D --fecha-hasta D --vendedor-desde V --vendedor-hasta V "
                          "--cliente-desde C --cliente-hasta C --tipos FA,RE --orden 0..3");
}

bool OpcionesFiltro::leer(const QStringList& args, QStringList& resto, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        // Words not starting with "--" pass through to resto untouched, in their order.
        if (!palabra.startsWith(QLatin1String("--"))) {
            resto.append(palabra);
            continue;
        }
        // The value is required before the option is matched, so a trailing unknown "--x" reports
        // a missing value, not an unknown option.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + palabra;
            return false;
        }
        // The next word is taken as the value even when it starts with "--".
        const QString valor = args[++i];
        bool conocida = false;
        for (const OpcionCampo& o : OpcionesCampo) {
            if (palabra == QLatin1String(o.opcion)) {
                campos[QString::fromLatin1(o.dataField)] = valor;
                conocida = true;
            }
        }
        if (conocida)
            continue;
        if (palabra == QLatin1String("--tipos")) {
            QStringList codigos;
            // For "FA, RE," the codes are FA and RE; a value of only commas gives an empty list,
            // which still replaces any earlier one, so no type is chosen later.
            for (const QString& codigo : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
                codigos.append(codigo.trimmed());
            tipos = codigos;
        } else if (palabra == QLatin1String("--orden")) {
            bool esNumero = false;
            const int n = valor.toInt(&esNumero);
            if (!esNumero || n < 0 || n > 3) {
                error = QStringLiteral("--orden va de 0 a 3");
                return false;
            }
            // A repeated option keeps its last value.
            orden = n;
        } else {
            error = QStringLiteral("opción desconocida ") + palabra;
            return false;
        }
    }
    FiltrosConsulta fechas;
    fechas.fechaDesde = valor(QStringLiteral("FECHA_DESDE"));
    fechas.fechaHasta = valor(QStringLiteral("FECHA_HASTA"));
    // Only the dates are checked here, as given and before any default is filled in.
    error = fechas.errorFechas();
    return error.isEmpty();
}

QString OpcionesFiltro::valor(const QString& dataField) const
{
    for (auto c = campos.cbegin(); c != campos.cend(); ++c) {
        if (c.key().compare(dataField, Qt::CaseInsensitive) == 0)
            return c.value().trimmed();
    }
    return QString();
}

bool OpcionesFiltro::filtros(FiltrosConsulta& f, QString& error, QStringList* elegidasOut) const
{
    f.clienteDesde = valor(QStringLiteral("CLIENTE_DESDE"));
    f.clienteHasta = valor(QStringLiteral("CLIENTE_HASTA"));
    f.vendedorDesde = Utiles::FormatoCodigo(valor(QStringLiteral("VENDEDOR_DESDE")), 4);
    f.vendedorHasta = Utiles::FormatoCodigo(valor(QStringLiteral("VENDEDOR_HASTA")), 4);
    f.fechaDesde = valor(QStringLiteral("FECHA_DESDE"));
    // Without a first date the query starts today.
    if (f.fechaDesde.isEmpty())
        f.fechaDesde = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    f.fechaHasta = valor(QStringLiteral("FECHA_HASTA"));
    // Without --orden the order is 0.
    f.orden = orden.value_or(0);
    error = f.errorFechas();
    if (!error.isEmpty())
        return false;

    QStringList elegidas;
    QStringList faltan = tipos.value_or(QStringList());
    for (const TiposComprobante::Entrada& t : TiposComprobante::Leer()) {
        // Given codes choose types by code, case ignored; without --tipos each type keeps its
        // stored choice.
        const bool elegida = tipos ? tipos->contains(t.codigo, Qt::CaseInsensitive) : t.elegida;
        if (elegida)
            elegidas.append(t.texto);
        // Each known code is struck from faltan, so what remains are codes that match no type.
        faltan.removeIf([&](const QString& codigo) { return codigo.compare(t.codigo, Qt::CaseInsensitive) == 0; });
    }
    if (!faltan.isEmpty()) {
        error = QStringLiteral("tipo de comprobante desconocido: ") + faltan.join(QLatin1Char(','));
        return false;
    }
    // The filter is built from the chosen types' texts, not their codes.
    f.tipos = FiltrosConsulta::FComprobantes(elegidas, false);
    if (elegidasOut)
        *elegidasOut = elegidas;
    return true;
}
