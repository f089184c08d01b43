#pragma once
// One record of the query-definition file "consultas.bxd": fixed-width texts in the
// single-byte code page, left-aligned and blank-padded, closed by CR LF, so that the
// file reads as lines of 1,200 characters. Record n starts at byte (n - 1) * 1202.
#include "CampoRegistro.h"
#include <QByteArray>
#include <QString>

namespace QConsulta {
using Campo = CampoRegistro;
constexpr Campo Titulo{0, 100};
constexpr Campo Tabla{100, 100};
constexpr Campo Campos{200, 500};
constexpr Campo Filtro{700, 500};
constexpr Campo FinRegistro{1200, 2};
constexpr int Largo = 1202;
}  // namespace QConsulta

struct Def_QConsulta {
    QString Titulo;  // caption word; written, never read by the lookups
    QString Tabla;   // the key a record is found by
    QString Campos;  // "|COL1|COL2|": the columns shown, in order
    QString Filtro;  // condition without the word WHERE; blank for none

    QByteArray registro() const;  // the 1,202 bytes of the record
    static Def_QConsulta leer(const QByteArray& registro);

    // The texts as the lookups use them: NUL and character 255 removed from the table and
    // the condition, and every field trimmed.
    QString tablaLimpia() const;
    QString filtroLimpio() const;
    QString camposLimpios() const;
};
