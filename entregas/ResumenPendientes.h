#pragma once
// The pending work at a glance: per seller, the pending vouchers with their packages,
// kilograms and amount, and how long they have waited: the days from the voucher's date
// to today, in the bands 0-1, 2-3, 4-7 and more than 7. Fed row by row as a query run
// hands its pending vouchers on; it keeps one line per seller, whatever the run's size.
#include "ConsultaComprobantes.h"
#include "SumaFija.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

class ResumenPendientes : public DestinoConsulta {
public:
    static constexpr int Bandas = 4;

    struct Linea {
        QString vendedor;  // trimmed code; empty in the total line
        long comprobantes = 0;
        long bultos = 0;  // counted from the voucher lines, as the list shows them
        double kilos = 0;
        double importe = 0;
        std::array<long, Bandas> bandas{};  // vouchers per band of days waited
    };

    // hoy: the day the waiting is counted to.
    explicit ResumenPendientes(const QDate& hoy = QDate::currentDate());

    // Throws AppError 6 (overflow) when an amount or a sum does not fit; nothing is then added.
    void agregar(const FilaComprobante& fila);

    // One line per seller, ordered by code (numeric codes by their number, first).
    QList<Linea> vendedores() const;
    Linea total() const;

    // The band of a wait in days: 0 for 0-1 (and a date after today), 1 for 2-3, 2 for
    // 4-7, 3 for more than 7.
    static int banda(qint64 dias);
    // The bands' captions, in order.
    static QStringList titulosBandas();

    void pendiente(const FilaComprobante& fila) override { agregar(fila); }
    void entregado(const FilaComprobante&) override {}
    void totales(const TotalesConsulta&) override {}

private:
    // Amounts kept as the query's totals keep them: exact, and an overflow is an error.
    struct Suma {
        long comprobantes = 0;
        long bultos = 0;
        SumaFija kilos;
        SumaFija importe;
        std::array<long, Bandas> bandas{};
    };
    // The voucher added to s; throws before changing s when an amount does not fit.
    static void sumar(Suma& s, const FilaComprobante& fila, int banda);
    static Linea linea(const QString& vendedor, const Suma& s);

    QDate m_hoy;
    std::map<std::pair<long long, QString>, Suma> m_vendedores;  // (number, or past all numbers, and code)
    Suma m_total;  // kept as the rows come, so that an overflow of the total is met there too
};
