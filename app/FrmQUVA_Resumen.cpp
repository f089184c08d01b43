// What a generation or an import did: the closing message and the status line that
// remembers the last run of each.
#include "FrmQUVA.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "ResumenCorrida.h"
#include "UltimasCorridas.h"
#include <QLabel>
#include <QStatusBar>

void FrmQUVA::mostrarUltimasCorridas()
{
    if (!LblUltimaGeneracion) {
        LblUltimaGeneracion = new QLabel(this);
        LblUltimaGeneracion->setObjectName(QStringLiteral("LblUltimaGeneracion"));
        LblUltimaImportacion = new QLabel(this);
        LblUltimaImportacion->setObjectName(QStringLiteral("LblUltimaImportacion"));
        statusBar()->addWidget(LblUltimaGeneracion, 1);
        statusBar()->addWidget(LblUltimaImportacion, 1);
        statusBar()->setSizeGripEnabled(true);
    }
    const auto generacion = UltimasCorridas::ultimaGeneracion();
    const auto importacion = UltimasCorridas::ultimaImportacion();
    LblUltimaGeneracion->setText(generacion ? UltimasCorridas::textoGeneracion(*generacion)
                                            : QStringLiteral("Sin generaciones registradas"));
    LblUltimaImportacion->setText(importacion ? UltimasCorridas::textoImportacion(*importacion)
                                              : QStringLiteral("Sin importaciones registradas"));
}

void FrmQUVA::terminarGeneracion(const QList<IntercambioEscritor::Resultado>& resultados)
{
    // The memory of the run is a convenience: a settings file that cannot be written
    // does not stand between the dispatcher and the summary.
    Pasos::omitir()([&] { UltimasCorridas::recordarGeneracion(resultados, ModGlobal::ahora()); });
    Pasos::omitir()([&] { mostrarUltimasCorridas(); });
    bool faltan = false;
    QStringList lineas{QStringLiteral("Generación finalizada: ") + ResumenCorrida::totalGeneracion(resultados) + QLatin1Char('.')};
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
