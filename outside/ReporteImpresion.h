#pragma once
// Lays a report out on pages and paints them: on every page the header lines,
// the column titles and the footer lines; in the body each group's title line,
// its rows and its subtotal line, and after the last group the grand total line.
// A group's title never stays alone at the foot of a page, and a group that
// goes on to the next page is named again at its top. Widths given in
// characters are scaled to the page's width.
#include "ReporteDatos.h"
#include "ReporteDefinicion.h"
#include <QDateTime>
#include <QFont>
#include <QMap>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

class ReporteImpresion {
public:
    // formulas: formula fields by lower-case name (the definition's defaults
    // already replaced by the caller's values).
    ReporteImpresion(const ReporteDefinicion& def, const ReporteDatos& datos, const QMap<QString, QString>& formulas,
                     const QDateTime& fechaImpresion);

    // Paints every page on the device; returns the number of pages. Raises AppError
    // when the device cannot be painted on (a PDF file that cannot be written...).
    int imprimir(QPagedPaintDevice& hoja) const;

    // A page the caller paints before the report's first one, on the whole printable area
    // (counted among the pages).
    using Portada = std::function<void(QPainter&, const QRectF&)>;
    void setPortada(Portada portada) { m_portada = std::move(portada); }

private:
    enum class Clase { TituloGrupo, TituloGrupoSigue, Fila, PieGrupo, Total, SinFilas };
    struct Banda {
        Clase clase;
        int grupo = -1;
        int fila = -1;
        double alto = 0;
    };
    struct Medidas {
        double ancho = 0, alto = 0, linea = 0, cabecera = 0, pie = 0, trazo = 0;
        QList<double> x, anchos;  // per column
    };

    Medidas medir(QPagedPaintDevice& hoja) const;
    QList<Banda> bandas(const Medidas& m) const;
    QList<QList<Banda>> paginar(const QList<Banda>& bandas, const Medidas& m) const;
    double alturaLineas(QPagedPaintDevice& hoja, const QList<ReporteDefinicion::Linea>& lineas) const;
    double dibujarLineas(QPainter& p, const QList<ReporteDefinicion::Linea>& lineas, double y, const Medidas& m,
                         int pagina, int paginas) const;
    void dibujarTitulos(QPainter& p, double y, const Medidas& m) const;
    void dibujarBanda(QPainter& p, const Banda& b, double y, const Medidas& m, int pagina, int paginas) const;
    void dibujarSumas(QPainter& p, const QString& texto, const QList<double>& sumas, double y, double alto,
                      const Medidas& m) const;
    QString expandir(const QString& plantilla, int grupo, int pagina, int paginas) const;

    const ReporteDefinicion& m_def;
    const ReporteDatos& m_datos;
    QMap<QString, QString> m_formulas;
    QDateTime m_fecha;
    QFont m_normal, m_negrita, m_titulo;
    Portada m_portada;
};
