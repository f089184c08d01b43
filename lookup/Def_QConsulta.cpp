#include "Def_QConsulta.h"
#include "CodePage.h"
#include "Utiles.h"

namespace {
QString limpio(const QString& texto)
{
    return Utiles::QuitarCaracteres(texto, QChar(0), QChar(255)).trimmed();
}

QString campo(const QByteArray& registro, QConsulta::Campo c)
{
    return CodePage::fromAnsi(registro.mid(c.desde, c.ancho));
}
}  // namespace

QByteArray Def_QConsulta::registro() const
{
    QByteArray r;
    r.reserve(QConsulta::Largo);
    r += CodePage::field(Titulo, QConsulta::Titulo.ancho);
    r += CodePage::field(Tabla, QConsulta::Tabla.ancho);
    r += CodePage::field(Campos, QConsulta::Campos.ancho);
    r += CodePage::field(Filtro, QConsulta::Filtro.ancho);
    r += "\r\n";
    return r;
}

Def_QConsulta Def_QConsulta::leer(const QByteArray& registro)
{
    Def_QConsulta d;
    d.Titulo = campo(registro, QConsulta::Titulo);
    d.Tabla = campo(registro, QConsulta::Tabla);
    d.Campos = campo(registro, QConsulta::Campos);
    d.Filtro = campo(registro, QConsulta::Filtro);
    return d;
}

QString Def_QConsulta::tablaLimpia() const { return limpio(Tabla); }
QString Def_QConsulta::filtroLimpio() const { return limpio(Filtro); }
QString Def_QConsulta::camposLimpios() const { return Campos.trimmed(); }
