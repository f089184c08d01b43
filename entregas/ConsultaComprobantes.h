#pragma once
// One run of the voucher query: the pending pass (which, when generating, writes the
// handhelds' exchange files instead of listing) and the delivered pass, with the totals
// of the pending vouchers. Rows and totals go to a destination; the progress display,
// its cancel question and the error dialog ("Cargar Clientes") are the program's
// prompt and progress services, so the window and the batch commands behave alike.
// Every failure goes to the error dialog: Retry runs the step again, Ignore goes on
// with the next one, any other answer ends the run as a confirmed cancel does (rows
// kept, no sorting, totals not handed on).
#include "Comprobante.h"
#include "FiltrosConsulta.h"
#include "TotalesConsulta.h"
#include <QString>

class EscritorIntercambio;

class DestinoConsulta {
public:
    virtual ~DestinoConsulta() = default;
    // The run starts (not when generating): both lists are emptied.
    virtual void vaciar() {}
    virtual void pendiente(const FilaComprobante& fila) = 0;
    virtual void entregado(const FilaComprobante& fila) = 0;
    // The rows handed on so far must be visible now (before a cancel question).
    virtual void mostrarHastaAhora() {}
    // Both passes ended: the lists take their sort order.
    virtual void ordenar() {}
    virtual void totales(const TotalesConsulta& totales) = 0;
};

class ConsultaComprobantes {
public:
    // tabla: the voucher view; escritor: the exchange-file writer when generating
    // (null: the rows go to the destination's lists).
    ConsultaComprobantes(const FiltrosConsulta& filtros, const QString& tabla, DestinoConsulta& destino,
                         EscritorIntercambio* escritor = nullptr);

    // Runs both passes; false when the run ended early (a confirmed cancel or an answer
    // of the error dialog that ends it).
    bool ejecutar();

    // Reads the filters as the first step of the run; a failure there goes to the same
    // dialog. Empty: the filters given to the constructor.
    std::function<FiltrosConsulta()> leerFiltros;

private:
    struct Corrida;
    FiltrosConsulta m_filtros;
    QString m_tabla;
    DestinoConsulta& m_destino;
    EscritorIntercambio* m_escritor;
};
