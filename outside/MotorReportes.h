#pragma once
// The report engine: one object shared by the whole program, created on first use.
//
//   CarpetaReportes(folder)   where the report definitions (<name>.rpt) live; the
//                             definitions shipped with the program are installed
//                             there when missing
//   setConexion(connection)   the open database connection the reports read from
//                             (not owned; set by the program after start-up)
//   ArmarFormula(filters, out formula)   the selection formula of a filter list
//   EjecutarReporte(...)      reads the report's source, keeps the rows its
//                             selection formula selects, sorts and groups them and
//                             opens the print preview, from which the user prints
//                             or saves a PDF; with setDestinoPdf() it writes that
//                             PDF file instead
//   OpcionesReporte, IndicadorReporte, ValorReporte: accepted and ignored.
//
// Every failure (a missing definition, a formula that does not parse, no open
// connection, a statement the database refuses, a PDF that cannot be written) is
// raised to the caller as AppError with its reason.
#include "ReporteFiltro.h"
#include "ReporteImpresion.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class QPrintPreviewDialog;

class MotorReportes {
public:
    static MotorReportes& instance();  // created on first use
    static void release();

    void CarpetaReportes(const QString& carpeta);
    void setConexion(Connection* conexion) { m_conexion = conexion; }

    void ArmarFormula(const QList<ReporteFiltro>& filtros, QString& formula) const;
    void OpcionesReporte(const QStringList& textos, int numero);
    void IndicadorReporte(bool indicador);
    void ValorReporte(int valor);

    // Reporte: the definition's name ("QUVA_01"). Orden: the sort list, entries
    // "+ {View.Column}" or "- {View.Column}". Seleccion: the selection formula.
    // Conexion: the caller's connection text; it holds a password and is neither
    // used, shown nor logged (the rows come through setConexion()).
    // Formula1 to Formula5: formula fields "Name = 'value'" (blank ones are skipped).
    // Texto1 to Texto3: accepted and ignored.
    void EjecutarReporte(const QString& Reporte, const QStringList& Orden, const QString& Seleccion,
                         const QString& Conexion, const QString& Formula1 = QString(),
                         const QString& Formula2 = QString(), const QString& Formula3 = QString(),
                         const QString& Formula4 = QString(), const QString& Formula5 = QString(),
                         const QString& Texto1 = QString(), const QString& Texto2 = QString(),
                         const QString& Texto3 = QString());

    // Non-empty: EjecutarReporte writes the report as this PDF file (replacing it
    // only once the new one is complete) instead of opening the preview.
    void setDestinoPdf(const QString& ruta) { m_destinoPdf = ruta; }

    // Non-empty: EjecutarReporte paints this page before the report's first page (preview
    // and PDF alike).
    void setPortada(ReporteImpresion::Portada portada) { m_portada = std::move(portada); }

    // Tests: the preview, ready to show, is handed to this function instead of
    // being shown modally (empty function: shown with exec()).
    void setVistaPrevia(std::function<void(QPrintPreviewDialog&)> vista) { m_vista = std::move(vista); }

    // What the last EjecutarReporte that got as far as laying out the pages did.
    struct Resultado {
        QString reporte;
        QString seleccion;
        QStringList orden;
        QStringList formulas;  // the formula texts as handed
        int filas = 0;         // rows selected
        int paginas = 0;
        QString pdf;           // the file written; empty for the preview
    };
    Resultado ultimoReporte() const { return m_ultimo; }

private:
    MotorReportes();

    QString m_carpeta;
    Connection* m_conexion = nullptr;
    QString m_destinoPdf;
    ReporteImpresion::Portada m_portada;
    std::function<void(QPrintPreviewDialog&)> m_vista;
    Resultado m_ultimo;
};
