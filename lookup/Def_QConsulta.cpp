/*
 * Converts a query definition to and from its fixed-width record through the field descriptors of
 * QConsulta, and gives the cleaned texts.
 */
#include "Def_QConsulta.h"
#include "Utiles.h"

namespace {
QString limpio(const QString& texto)
{
    return Utiles::QuitarCaracteres(texto, QChar(0), QChar(255)).trimmed();
}
}  // namespace

// Fields are appended in offset order, then CR LF. The widths 100 + 100 + 500 + 500 plus the two
// end bytes make the 1,202 of Largo.
QByteArray Def_QConsulta::registro() const
{
    QByteArray r;
    r.reserve(QConsulta::Largo);
    r += QConsulta::Titulo.escribir(Titulo);
    r += QConsulta::Tabla.escribir(Tabla);
    r += QConsulta::Campos.escribir(Campos);
    r += QConsulta::Filtro.escribir(Filtro);
    r += "\r\n";
    return r;
}

Def_QConsulta Def_QConsulta::leer(const QByteArray& registro)
{
    Def_QConsulta d;
    d.Titulo = QConsulta::Titulo.leer(registro);
    d.Tabla = QConsulta::Tabla.leer(registro);
    d.Campos = QConsulta::Campos.leer(registro);
    d.Filtro = QConsulta::Filtro.leer(registro);
    return d;
}

QString Def_QConsulta::tablaLimpia() const { return limpio(Tabla); }
QString Def_QConsulta::filtroLimpio() const { return limpio(Filtro); }
QString Def_QConsulta::camposLimpios() const { return Campos.trimmed(); }
