#pragma once
// Builds the demo database: every table and view the system reads or writes,
// with settings, users, voucher types, sellers, customers, articles and vouchers.
#include "DemoOpciones.h"
#include <QSqlDatabase>
#include <QString>

class DemoDatabase {
public:
    struct Resumen {
        int clientes = 0;
        int comprobantes = 0;
        int pendientes = 0;
        long lineas = 0;
    };

    explicit DemoDatabase(const QSqlDatabase& db);
    void setCodificadorClave(CodificadorClave codificador) { m_codificador = codificador; }

    // The empty schema, for callers that bring their own rows.
    void crearEsquema();
    // Schema and data in one transaction; nothing is left behind when it fails.
    Resumen crear(const DemoOpciones& opciones);

    // A new SQLite file holding crear()'s result, written with the bulk-load settings
    // (no journal: a failed load leaves only a file the caller throws away).
    static Resumen crearArchivo(const QString& archivo, const DemoOpciones& opciones,
                                CodificadorClave codificador = nullptr);

    static QString codigoVendedor(int numero);  // right-aligned in four characters: "   1"
    static QString carpetaVendedor(const QString& carpetaPalm, int numero);  // .../vdorN/
    static QString claveCarpeta(int numero);    // settings key of that folder: "QUVA_VDOR_N"

private:
    void ejecutar(const QString& sql);
    Resumen cargarDatos(const DemoOpciones& opciones);
    void cargarConfiguracion(const DemoOpciones& opciones);
    void cargarTiposYUsuarios(const DemoOpciones& opciones);
    void cargarTablasAuxiliares(const DemoOpciones& opciones);

    QSqlDatabase m_db;
    CodificadorClave m_codificador = nullptr;
};
