// What a generation or an import did: the closing message and the status line that
// remembers the last run of each.
#include "FrmQUVA.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "ResumenCorrida.h"
#include "UltimasCorridas.h"
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

namespace {
// A status line never widens the window: what does not fit ends in "…", and the whole
// text is its tip.
class EtiquetaEstado : public QLabel {
public:
    explicit EtiquetaEstado(QWidget* parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        const QRect area = contentsRect();
        pintor.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                        fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};
}  // namespace

void FrmQUVA::mostrarUltimasCorridas()
{
    if (!LblUltimaGeneracion) {
        LblUltimaGeneracion = new EtiquetaEstado(this);
        LblUltimaGeneracion->setObjectName(QStringLiteral("LblUltimaGeneracion"));
        LblUltimaImportacion = new EtiquetaEstado(this);
        LblUltimaImportacion->setObjectName(QStringLiteral("LblUltimaImportacion"));
        statusBar()->addWidget(LblUltimaGeneracion, 1);
        statusBar()->addWidget(LblUltimaImportacion, 1);
        // Thin: at the design size the configuration tab has no pixel to spare.
        statusBar()->setSizeGripEnabled(false);
        statusBar()->setContentsMargins(0, 0, 0, 0);
    }
    const auto generacion = UltimasCorridas::ultimaGeneracion();
    const auto importacion = UltimasCorridas::ultimaImportacion();
    LblUltimaGeneracion->setText(generacion ? UltimasCorridas::textoGeneracion(*generacion)
                                            : QStringLiteral("Sin generaciones registradas"));
    LblUltimaImportacion->setText(importacion ? UltimasCorridas::textoImportacion(*importacion)
                                              : QStringLiteral("Sin importaciones registradas"));
    LblUltimaGeneracion->setToolTip(LblUltimaGeneracion->text());
    LblUltimaImportacion->setToolTip(LblUltimaImportacion->text());
}

void FrmQUVA::terminarGeneracion(const QList<IntercambioEscritor::Resultado>& resultados)
{
    // The memory of the run is a convenience: a settings file that cannot be written
    // does not stand between the dispatcher and the summary.
    Pasos::omitir()([&] { UltimasCorridas::recordarGeneracion(resultados, ModGlobal::ahora()); });
    Pasos::omitir()([&] { mostrarUltimasCorridas(); });
    bool faltan = false;
    QStringList lineas{QStringLiteral("Generación finalizada: ") + ResumenCorrida::totalGeneracion(resultados, false) + QLatin1Char('.')};
    if (resultados.isEmpty())
        lineas.append(QStringLiteral("No había comprobantes pendientes para los filtros indicados."));
    else
        lineas.append(QString());
    for (const IntercambioEscritor::Resultado& r : resultados) {
        faltan = faltan || r.estado != IntercambioEscritor::Estado::Escrito;
        lineas.append(ResumenCorrida::lineaVendedor(r));
    }
    Prompts::MsgBox(lineas.join(QLatin1Char('\n')), Vb::OKOnly + (faltan ? Vb::Exclamation : Vb::Information),
                    QStringLiteral("Aviso al Operador"));
}

void FrmQUVA::terminarImportacion(const std::optional<Novedades::Resumen>& resumen)
{
    QStringList lineas{QStringLiteral("Proceso Finalizado")};
    const bool faltan = resumen && (resumen->conservados > 0 || resumen->abandonado);
    if (resumen) {
        Pasos::omitir()([&] { UltimasCorridas::recordarImportacion(*resumen, ModGlobal::ahora()); });
        Pasos::omitir()([&] { mostrarUltimasCorridas(); });
        lineas << QString() << ResumenCorrida::totalImportacion(*resumen) + QLatin1Char('.');
        if (resumen->lecturas.isEmpty())
            lineas << QStringLiteral("No había archivos de resultados para leer.");
        for (const Novedades::Lectura& l : resumen->lecturas)
            lineas << ResumenCorrida::lineaLectura(l);
    }
    Prompts::MsgBox(lineas.join(QLatin1Char('\n')), Vb::OKOnly + (faltan ? Vb::Exclamation : Vb::Information),
                    QStringLiteral("Aviso al Operador"));
}
