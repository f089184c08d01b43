#pragma once
// A report definition file, <name>.rpt in the report folder; its format is told at
// the top of the shipped reportes/QUVA_01.rpt. Definitions shipped with the program
// are installed into the report folder when missing there.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct ReporteDefinicion {
    struct Columna {
        enum class Formato { Texto, Fecha, Entero, Decimal };
        QString titulo;
        QString columna;  // of the source
        int ancho = 10;   // in characters, scaled to the page
        Formato formato = Formato::Texto;
        int decimales = 0;
        bool suma = false;
        bool numerica() const { return formato == Formato::Entero || formato == Formato::Decimal; }
    };
    struct Linea {
        QString izquierda, centro, derecha;
        bool titulo = false;  // larger and bold
    };

    QString nombre;
    QString vista;
    QString origen;
    bool horizontal = false;
    QMap<QString, QString> formulas;  // defaults of the formula fields, keyed by lower-case name
    QList<Linea> encabezado;
    QList<Columna> columnas;
    QString grupoCampo, grupoEncabezado, grupoPie;
    QString totalTexto;
    QList<Linea> pie;

    // Reads <carpeta><nombre>.rpt, installing a shipped definition of that name
    // first when the file is missing. AppError 53 when there is none; the
    // definition's own AppError when it does not read.
    static ReporteDefinicion cargar(const QString& carpeta, const QString& nombre);
    // The definition from its text; raises AppError naming the line at fault.
    static ReporteDefinicion analizar(const QString& texto, const QString& nombre);
    // Copies every shipped definition that is missing into the folder; a folder
    // that cannot be written is left as it is (the shipped copy is read instead).
    static void instalarFaltantes(const QString& carpeta);
};
