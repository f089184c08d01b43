#pragma once
// What the demo database is built from; the defaults are those of "ruvanto demo".
#include <QDate>
#include <QString>

struct DemoOpciones {
    int vendedores = 8;
    int comprobantes = 2000;
    int lineas = 5;                    // lines of every voucher
    quint64 semilla = 1;               // the same seed gives the same data
    QDate hoy = QDate::currentDate();  // voucher dates are counted back from it
    QString carpetaPalm;               // each seller's exchange folder is carpetaPalm/vdorN/
};

// Turns a customer key into its stored form; nullptr stores the key as it is.
using CodificadorClave = QString (*)(const QString&);
