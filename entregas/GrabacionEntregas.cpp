#include "GrabacionEntregas.h"
#include "DB_Dll.h"
#include "Pasos.h"
#include "SqlText.h"
#include "TransaccionPasada.h"
#include <QDate>
#include <optional>

namespace GrabacionEntregas {
Resultado GrabarEntregas(const QList<Comprobante>& comprobantes,
                         const std::function<int(const AppError&)>& tratarError)
{
    return GrabarEntregas(
        comprobantes.size(), [&](int i) { return std::optional<Comprobante>(comprobantes[i]); }, tratarError);
}

Resultado GrabarEntregas(int filas, const std::function<std::optional<Comprobante>(int i)>& fila,
                         const std::function<int(const AppError&)>& tratarError)
{
    Resultado r;
    std::optional<TransaccionPasada> transaccion;
    Pasos paso([&](const AppError& e) {
        // What was recorded stays recorded, whatever the user answers.
        Pasos::omitir()([&] { transaccion.reset(); });
        r.error = true;
        return tratarError(e);
    });
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < filas; ++i) {
        const bool seguir = paso([&] {
            const std::optional<Comprobante> c = fila(i);
            if (!c)
                return;
            if (!transaccion)
                transaccion.emplace();
            QString sql = QStringLiteral("update v_mv_cpte set fechaentrega = '") + hoy
                + QStringLiteral("' where tc = '") + SqlText::quote(c->tc) + QStringLiteral("' and idcomprobante = '")
                + SqlText::quote(c->idComprobante) + QStringLiteral("'");
            long filas = 0;
            DB_Dll::instance().EjecutaConsultaSQL(sql, filas);
            ++r.fechados;
        });
        if (!seguir) {
            r.abandonado = true;
            break;
        }
    }
    if (transaccion)
        transaccion->terminar();
    return r;
}
}  // namespace GrabacionEntregas
