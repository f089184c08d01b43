#pragma once
// The filter values of a voucher query and the two statements built from them.
// Plain values in, statement texts out: no widget and no database involved, so the
// window and the batch commands build exactly the same statements.
#include <QString>
#include <QStringList>

struct FiltrosConsulta {
    QString clienteDesde;   // trimmed
    QString clienteHasta;   // trimmed
    QString fechaDesde;     // trimmed, day first as typed (converted where a statement takes it)
    QString fechaHasta;     // trimmed
    QString vendedorDesde;  // the four-character form of the seller code, or empty
    QString vendedorHasta;
    QString tipos;          // FComprobantes(false) of the selected types: " ('FA','RE')" or empty
    int orden = 0;          // the chosen ordering option 0..3; any other value: none chosen

    // A message naming the first date filter that holds no valid date (day first);
    // empty when both are valid dates or empty.
    QString errorFechas() const;
    // A date filter as the statements carry it: every form the date check accepts
    // (d/m/yy, d-m-yyyy, d.m.yyyy, yyyy-mm-dd, with or without a time; two-digit years
    // 00-29 are 20xx, 30-99 19xx) written dd/mm/yyyy[ hh:mm:ss], which the database
    // layer reads as a date on every engine. Any other text comes back unchanged.
    static QString fechaSentencia(const QString& texto);

    // The WHERE part (with its leading " WHERE "), or empty when no filter is set.
    QString condicion() const;
    QString sentenciaPendientes(const QString& tabla) const;
    QString sentenciaEntregados(const QString& tabla) const;

    // The secondary order of the pending list for an ordering option.
    static QString sufijoOrden(int opcion);
    // The voucher type code an entry of the type list ends with.
    static QString codigoDeEntrada(const QString& entrada);
    // The selected types as the query (ParaCrystal false: " ('FA','RE')") or the report
    // (true: " ('FA,RE')") takes them; empty when none is selected.
    static QString FComprobantes(const QStringList& entradasElegidas, bool ParaCrystal);
};
