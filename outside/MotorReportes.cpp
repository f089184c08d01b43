/*
 * Runs a named report from start to end through one engine object. It loads the definition from
 * the report folder, merges the formula fields and parses the selection and the sort order. It
 * then reads the rows through the connection handed to setConexion and lays out the pages. Last it
 * either writes a PDF or shows a preview. m_ultimo is filled before any output starts, and its
 * page count is set only once printing returns.
 */
#include "MotorReportes.h"
#include "Connection.h"
#include "DestinoArchivo.h"
#include "Formula.h"
#include "FormulaFiltros.h"
#include "FormulaParametro.h"
#include "ProgramFolder.h"
#include "Prompts.h"
#include "ReporteDatos.h"
#include "ReporteDefinicion.h"
#include "ReporteErrores.h"
#include "ReporteImpresion.h"
#include "ReporteOrden.h"
#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <memory>

// The shipped definitions live in this library's resources, which a static
// library must register by hand.
static void registrarDefiniciones() { Q_INIT_RESOURCE(reportes); }

namespace {
std::unique_ptr<MotorReportes>& unico()
{
    // release() destroys this object; the next instance() builds a new one, which registers the
    // resources again and resets the folder to ProgramFolder::path().
    static std::unique_ptr<MotorReportes> motor;
    return motor;
}

// A4 with 10 mm margins, turned as the definition asks.
QPageLayout hojaDe(const ReporteDefinicion& def)
{
    return QPageLayout(QPageSize(QPageSize::A4), def.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The definition's defaults, replaced by every non-blank value the caller hands.
QMap<QString, QString> camposDeFormula(const ReporteDefinicion& def, const QStringList& textos)
{
    // Names are lower-cased before the lookup and the insert. A blank value therefore keeps a
    // default only when a key equal to the lower-cased name is already there; a blank value for a
    // new name is still added, as an empty text.
    QMap<QString, QString> campos = def.formulas;
    for (const QString& t : textos) {
        if (t.trimmed().isEmpty())
            continue;
        const FormulaParametro p = FormulaParametro::leer(t);
        if (!p.valor.trimmed().isEmpty() || !campos.contains(p.nombre.toLower()))
            campos.insert(p.nombre.toLower(), p.valor);
    }
    return campos;
}

void escribirPdf(const QString& ruta, const ReporteDefinicion& def, const QString& titulo,
                 const ReporteImpresion& impresion, int& paginas)
{
    // A device, a pipe or a folder of that name is refused: renaming the new file over
    // it would put a plain file in its place. A link is written through.
    const QString rechazo = DestinoArchivo::rechazo(ruta);
    if (!rechazo.isEmpty())
        throw AppError(ErrNum::PathFileAccess, rechazo, ErrReporte::fuente());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // before it leaves the old file as it was.
    QSaveFile archivo(DestinoArchivo::resolver(ruta));
    if (!archivo.open(QIODevice::WriteOnly))
        throw AppError(ErrNum::PathFileAccess,
                       QStringLiteral("No se puede escribir el archivo %1: %2.")
                           .arg(QDir::toNativeSeparators(ruta), archivo.errorString()),
                       ErrReporte::fuente());
    {
        // The writer sits in its own scope so it is destroyed, finishing the PDF, before commit()
        // replaces the target.
        QPdfWriter pdf(&archivo);
        pdf.setPageLayout(hojaDe(def));
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("Ruvanto"));
        paginas = impresion.imprimir(pdf);
    }
    if (!archivo.commit())
        throw AppError(ErrNum::PathFileAccess,
                       QStringLiteral("No se puede escribir el archivo %1: %2.")
                           .arg(QDir::toNativeSeparators(ruta), archivo.errorString()),
                       ErrReporte::fuente());
}
}  // namespace

MotorReportes::MotorReportes() : m_carpeta(ProgramFolder::path()) { registrarDefiniciones(); }

MotorReportes& MotorReportes::instance()
{
    if (!unico())
        unico().reset(new MotorReportes());
    return *unico();
}

void MotorReportes::release() { unico().reset(); }

void MotorReportes::CarpetaReportes(const QString& carpeta)
{
    m_carpeta = carpeta;
    // A trailing '/' is added so that definition names can be appended to the folder; an empty
    // folder stays empty. Missing shipped definitions are installed each time the folder is set.
    if (!m_carpeta.isEmpty() && !m_carpeta.endsWith(QLatin1Char('/')) && !m_carpeta.endsWith(QLatin1Char('\\')))
        m_carpeta += QLatin1Char('/');
    ReporteDefinicion::instalarFaltantes(m_carpeta);
}

void MotorReportes::ArmarFormula(const QList<ReporteFiltro>& filtros, QString& formula) const
{
    formula = FormulaFiltros::armar(filtros);
}

void MotorReportes::OpcionesReporte(const QStringList&, int) {}

void MotorReportes::IndicadorReporte(bool) {}

void MotorReportes::ValorReporte(int) {}

void MotorReportes::EjecutarReporte(const QString& Reporte, const QStringList& Orden, const QString& Seleccion,
                                    const QString& /*Conexion: never used, shown or logged*/, const QString& Formula1,
                                    const QString& Formula2, const QString& Formula3, const QString& Formula4,
                                    const QString& Formula5, const QString&, const QString&, const QString&)
{
    // The definition, the formula fields, the selection and the sort are all loaded before the
    // connection is checked, so their errors come first even when no connection is open.
    const ReporteDefinicion def = ReporteDefinicion::cargar(m_carpeta, Reporte.trimmed());
    const QStringList textos = {Formula1, Formula2, Formula3, Formula4, Formula5};
    const QMap<QString, QString> campos = camposDeFormula(def, textos);
    Formula seleccion(Seleccion);
    ReporteOrden orden(Orden);
    // State 1 is the only one taken as open.
    if (!m_conexion || m_conexion->state() != 1)
        throw AppError(ErrReporte::Conexion,
                       QStringLiteral("No hay conexión abierta con la base de datos para el reporte %1.").arg(def.nombre),
                       ErrReporte::fuente());
    const ReporteDatos datos = ReporteDatos::leer(def, *m_conexion, seleccion, orden);
    ReporteImpresion impresion(def, datos, campos, QDateTime::currentDateTime());
    impresion.setPortada(m_portada);
    // The "tituloparametro" field, or the definition's name when there is no such field; after
    // trimming it may be empty, which the window title below allows for.
    const QString titulo = campos.value(QStringLiteral("tituloparametro"), def.nombre).trimmed();

    // Recorded before output with 0 pages; escribirPdf or the paint handler fills in the count by
    // reference.
    m_ultimo = Resultado{def.nombre, Seleccion, Orden, textos, datos.filas, 0, m_destinoPdf};
    if (!m_destinoPdf.isEmpty()) {
        escribirPdf(m_destinoPdf, def, titulo, impresion, m_ultimo.paginas);
        return;
    }

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(hojaDe(def));
    impresora.setDocName(titulo);
    QPrintPreviewDialog vista(&impresora, QApplication::activeWindow());
    vista.setWindowTitle(titulo.isEmpty() ? def.nombre : titulo);
    // The handler runs on each repaint of the preview and when the user prints from it; impresion
    // and def are captured by reference and live until this function returns, which is after the
    // dialog closes.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&](QPrinter* p) {
        // The preview's own event loop runs this: a failure is shown here, it cannot travel on.
        try {
            m_ultimo.paginas = impresion.imprimir(*p);
        } catch (const AppError& e) {
            Prompts::MsgBox(e.description, Vb::OKOnly | Vb::Critical, def.nombre);
        }
    });
    // A test function gets the dialog before it is shown; the dialog is still destroyed when
    // EjecutarReporte returns.
    if (m_vista)
        m_vista(vista);
    else
        vista.exec();
}
