/*
 * Turns a report definition and source rows into grouped data. leer pulls every row of the
 * definition's source into memory and passes them to armar. armar finds each definition column and
 * the grouping field among the source columns, checks the group templates, and binds the selection
 * formula and sort order to the columns. It then filters and stable-sorts with the group column
 * first, and walks the sorted rows: each change of group value opens a group, and summed columns
 * add to both the group subtotals and the grand totals.
 */
#include "ReporteDatos.h"
#include "Connection.h"
#include "Formula.h"
#include "FormulaValor.h"
#include "Recordset.h"
#include "ReporteErrores.h"
#include "ReporteOrden.h"
#include "ReportePlantilla.h"
#include <QLocale>
#include <algorithm>

namespace {
// The first column whose name matches in any case wins; -1 means there is none.
int columnaDe(const QStringList& columnas, const QString& nombre)
{
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Null gives 0. A string is tried with the C locale first, then with the system locale, so "1.5",
// and "1,5" where the system decimal separator is ',', both give 1.5; text neither reads gives 0.
double comoNumero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double n = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        return ok ? n : QLocale::system().toDouble(v.toString().trimmed());
    }
    return v.toDouble();
}

AppError faltaColumna(const ReporteDefinicion& def, const QString& columna)
{
    return AppError(ErrReporte::Definicion,
                    QStringLiteral("Definición del reporte %1: el origen no da la columna %2.").arg(def.nombre, columna),
                    ErrReporte::fuente());
}

// The column fields of the group lines must be columns of the source.
void revisarPlantilla(const ReporteDefinicion& def, const QStringList& columnas, const QString& plantilla)
{
    QList<ReportePlantilla::Marca> marcas;
    ReportePlantilla::marcas(plantilla, marcas);
    for (const auto& m : marcas) {
        // Only fields with no class mark name source columns; '#' fields were checked when the
        // definition was read.
        if (m.clase.isNull() && columnaDe(columnas, m.nombre) < 0)
            throw faltaColumna(def, m.nombre);
    }
}

// Rows whose grouping values are equal, or both Null, belong to one group.
bool mismoGrupo(const QVariant& a, const QVariant& b)
{
    const FormulaValor x = FormulaValor::desdeColumna(a);
    const FormulaValor y = FormulaValor::desdeColumna(b);
    const FormulaValor::Orden o = FormulaValor::comparar(x, y);
    // When the comparison gives Nulo, two rows share a group only if both values are Null.
    if (o == FormulaValor::Orden::Nulo)
        return x.esNulo() && y.esNulo();
    return o == FormulaValor::Orden::Igual;
}
}  // namespace

ReporteDatos ReporteDatos::leer(const ReporteDefinicion& def, Connection& conexion, Formula& seleccion,
                                ReporteOrden& orden)
{
    if (conexion.state() != 1)
        throw AppError(ErrReporte::Conexion, QStringLiteral("No hay conexión abierta con la base de datos para el reporte %1.")
                                                 .arg(def.nombre),
                       ErrReporte::fuente());
    Recordset rs;
    rs.open(def.origen, conexion, 0, 1);
    QStringList columnas;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columnas << rs.field(i).name();
    QList<Fila> filas;
    // Every source row is held in memory before the selection filters them.
    while (!rs.eof()) {
        Fila fila;
        fila.reserve(columnas.size());
        for (int i = 0; i < columnas.size(); ++i)
            fila.append(rs.field(i).value());
        filas.append(fila);
        rs.moveNext();
    }
    rs.close();
    return armar(def, columnas, filas, seleccion, orden);
}

ReporteDatos ReporteDatos::armar(const ReporteDefinicion& def, const QStringList& columnas, const QList<Fila>& filas,
                                 Formula& seleccion, ReporteOrden& orden)
{
    ReporteDatos d;
    d.columnas = columnas;
    for (const auto& c : def.columnas) {
        const int i = columnaDe(columnas, c.columna);
        if (i < 0)
            throw faltaColumna(def, c.columna);
        d.indices << i;
    }
    d.grupoColumna = columnaDe(columnas, def.grupoCampo);
    if (d.grupoColumna < 0)
        throw faltaColumna(def, def.grupoCampo);
    revisarPlantilla(def, columnas, def.grupoEncabezado);
    revisarPlantilla(def, columnas, def.grupoPie);
    // Both must be bound before seleccionada and comparar are used. anteponer puts the grouping
    // column ahead of the sort list, so equal group values end up next to each other, as the
    // grouping loop below needs.
    seleccion.vincular(def.vista, columnas);
    orden.vincular(def.vista, columnas);
    orden.anteponer(d.grupoColumna);

    QList<Fila> elegidas;
    for (const Fila& f : filas) {
        if (seleccion.seleccionada(f))
            elegidas.append(f);
    }
    // Rows that the sort list finds equal keep their source order.
    std::stable_sort(elegidas.begin(), elegidas.end(),
                     [&](const Fila& a, const Fila& b) { return orden.comparar(a, b) < 0; });

    const int n = static_cast<int>(def.columnas.size());
    d.totales = QList<double>(n, 0.0);
    for (const Fila& f : elegidas) {
        // A group starts when there is none yet or when this row's group value differs from the
        // current group's first row: sorted values A, A, B, Null, Null give three groups.
        if (d.grupos.isEmpty()
            || !mismoGrupo(d.grupos.last().filas.first().value(d.grupoColumna), f.value(d.grupoColumna)))
            d.grupos.append(Grupo{{}, QList<double>(n, 0.0)});
        Grupo& g = d.grupos.last();
        g.filas.append(f);
        for (int c = 0; c < n; ++c) {
            if (!def.columnas.at(c).suma)
                continue;
            // Only columns marked suma are added, and text that does not read as a number adds 0.
            const double v = comoNumero(f.value(d.indices.at(c)));
            g.sumas[c] += v;
            d.totales[c] += v;
        }
        ++d.filas;
    }
    return d;
}

QVariant ReporteDatos::valor(const Fila& fila, const QString& columna) const
{
    const int i = columnaDe(columnas, columna);
    return i < 0 ? QVariant() : fila.value(i);
}
