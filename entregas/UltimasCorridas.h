#pragma once
// The last generation and the last import of this installation, remembered across starts
// in "RUVANTO.INI" of the program folder, so that the next dispatcher sees when they ran
// and how they went ("Última generación: 13/12/2026 08:12, 4.348 comprobantes, 12
// vendedores"). A file that cannot be written loses only this memory, never the run.
#include "IntercambioEscritor.h"
#include "Novedades.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace UltimasCorridas {
struct Corrida {
    QDateTime momento;
    long comprobantes = 0;  // vouchers written (generation) or dated (import)
    long vendedores = 0;    // sellers whose files were written or read
    long pendientes = 0;    // sellers (generation) or files (import) left undone
};

// The settings file of the window and of these runs.
QString archivo();

void recordarGeneracion(const QList<IntercambioEscritor::Resultado>& resultados, const QDateTime& momento);
void recordarImportacion(const Novedades::Resumen& resumen, const QDateTime& momento);
std::optional<Corrida> ultimaGeneracion();
std::optional<Corrida> ultimaImportacion();

// "Última generación: 13/12/2026 08:12, 4.348 comprobantes, 12 vendedores"
QString textoGeneracion(const Corrida& c);
// "Última importación: 13/12/2026 08:30, 95 comprobantes fechados, 3 vendedores"
QString textoImportacion(const Corrida& c);
}  // namespace UltimasCorridas
