#pragma once
// A handheld on its delivery trip, for the demo and the tests: it reads the customers
// exchange file "CLIENTES.TXT" of a seller's folder and leaves beside it the results
// file "ClientesHH.txt" as a synchronised handheld does: the same records, a share of
// them marked delivered ("E") with a delivery date and time, and some of those with a
// customer key captured for a customer who had none.
//
// ruvanto simular-palm CARPETA [--entregados PORCENTAJE] [--semilla N]
#include <QDate>
#include <QString>
#include <QStringList>

class QTextStream;

class SimuladorPalm {
public:
    struct Resultado {
        QString archivo;  // the results file written
        long registros = 0;
        long entregados = 0;
        long claves = 0;  // keys captured
    };

    int porcentajeEntregados = 70;       // 0..100: share of the records delivered
    quint64 semilla = 1;                 // the same seed marks the same records
    QDate fecha = QDate::currentDate();  // the day of the deliveries

    // Reads carpeta's "CLIENTES.TXT" and writes its "ClientesHH.txt" (replacing one
    // left there). Raises AppError when the customers file cannot be read or the
    // results file cannot be written; nothing half-written is left.
    Resultado simular(const QString& carpeta) const;

    // The command: args are the words after "simular-palm". Exit status 0 done,
    // 1 failed, 2 bad usage.
    static int comando(const QStringList& args, QTextStream& out, QTextStream& err);
};
