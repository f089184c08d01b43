#pragma once
// One entry of the filter list a caller hands to MotorReportes::ArmarFormula:
// a range on one field of the report's source. The list is numbered from 0 and
// entries whose bounds are both blank (entry 0 always) add nothing.
#include <QString>
#include <QtGlobal>

struct ReporteFiltro {
    // Field types, numbered as ADO numbers them.
    static constexpr qint16 TipoFecha = 7;    // dates typed day first: dd/mm/yyyy
    static constexpr qint16 TipoTexto = 129;  // text compared as a code

    QString desde;      // from value; blank leaves the range open below
    QString hasta;      // to value; blank leaves the range open above
    QString campo;      // "{View.Column}"
    qint16 tipo = 0;
    QString adicional;  // kept for callers that fill it; not used
};
