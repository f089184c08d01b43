#pragma once
// Manual deliveries: today becomes the delivery date of each voucher named, as long as
// it has none. The statement itself carries that condition, so a voucher dated after
// the list was read (by an import that ran meanwhile) keeps the handheld's date and time
// and is counted as already delivered. A failure goes to the caller's error treatment:
// Retry runs the voucher again, Ignore goes on with the next one, any other answer ends
// the recording.
#include "AppError.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace GrabacionEntregas {
struct Comprobante {
    QString tc;             // trimmed
    QString idComprobante;  // trimmed
};

// A voucher named that this run did not date.
struct Omitido {
    Comprobante comprobante;
    QString fechaEntrega;  // the date it already had; empty when it is gone or its statement failed
};

struct Resultado {
    long fechados = 0;              // vouchers this run dated
    QList<Omitido> yaEntregados;    // already dated when their statement ran: left as they were
    QList<Omitido> sinGrabar;       // no longer there, or their statement failed (its error was shown)
    bool error = false;             // the error treatment was called
    bool abandonado = false;
};

// filas: how many rows there are; fila(i): the voucher of row i when it is to be recorded,
// none when it is not. Reading a row is part of its step: a failure there goes to the
// error treatment like a failed statement.
Resultado GrabarEntregas(int filas, const std::function<std::optional<Comprobante>(int i)>& fila,
                         const std::function<int(const AppError&)>& tratarError);
Resultado GrabarEntregas(const QList<Comprobante>& comprobantes,
                         const std::function<int(const AppError&)>& tratarError);

// The statement that dates one voucher, only while it is still pending.
QString SentenciaEntrega(const Comprobante& c, const QString& hoy);

// What the dispatcher is told: how many were recorded and, when there were any, how many
// ticked vouchers were already delivered or could not be recorded.
QString Aviso(const Resultado& r);
}  // namespace GrabacionEntregas
