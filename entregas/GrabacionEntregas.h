#pragma once
// Manual deliveries: today becomes the delivery date of each voucher named. A failure
// goes to the caller's error treatment: Retry runs the voucher again, Ignore goes on
// with the next one, any other answer ends the recording.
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

struct Resultado {
    long fechados = 0;    // vouchers whose statement ran
    bool error = false;   // the error treatment was called
    bool abandonado = false;
};

// filas: how many rows there are; fila(i): the voucher of row i when it is to be recorded,
// none when it is not. Reading a row is part of its step: a failure there goes to the
// error treatment like a failed statement.
Resultado GrabarEntregas(int filas, const std::function<std::optional<Comprobante>(int i)>& fila,
                         const std::function<int(const AppError&)>& tratarError);
Resultado GrabarEntregas(const QList<Comprobante>& comprobantes,
                         const std::function<int(const AppError&)>& tratarError);
}  // namespace GrabacionEntregas
