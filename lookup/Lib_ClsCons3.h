#pragma once
// The lookup request: one shared instance through which every window lets the user
// pick a code. The caller names a table (or hands over a statement); the request turns
// it into a statement with the query-definition file (or from the table's columns),
// shows the list or the tree dialog modally and keeps what the user chose.
//   1. set CampoDevuelto (and Checks, UsaCantidades when wanted);
//   2. ConsultaSearch(...);
//   3. read ValorDevuelto, Valores or Cantidades.
// No step reports a failure to the caller: an empty ValorDevuelto means nothing chosen.
#include "Def_QConsulta.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Lib_ClsCons3 {
public:
    static Lib_ClsCons3& instance();  // created on first use: reads its settings then
    static bool exists();
    static void release();

    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // settings "Stk_Nivel1".."4"; 0 when empty
    QString MuestraStock;                                 // setting "MostrarStockenConsultas"
    QStringList CmpsDevueltos;
    std::optional<QVariantList> Valores;     // after a request; nullopt when the dialog released it
    std::optional<QVariantList> Cantidades;  // after a list request
    bool Checks = false;                     // the next request checks rows (or nodes); one-shot
    QVariant ValorDevuelto;                  // empty when nothing was chosen
    QString gConnString;
    QString gRutaMascaraConsultas;           // the query-definition file (its name in any case)
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;                   // column returned in ValorDevuelto; one-shot

    // SQL: a table or view name, or a statement (it contains "SELECT"). CmpsDevueltos may
    // be null; when given it is emptied before the request returns. CampoBusqueda: the
    // column to order by, chosen and written back when empty. Where: condition, written
    // back in its parenthesised form. SentenciaOpcional: the statement of a table that
    // the file does not define. TreeView: the tree dialog instead of the list.
    // ValoresDefault: rows whose returned value occurs in it start checked.
    void ConsultaSearch(QString SQL, QStringList* CmpsDevueltos, const QString& Clave, QString& CampoBusqueda,
                        QString& Where, const QString& SentenciaOpcional, bool TreeView,
                        const QString& ValoresDefault);

    bool usaConsultaLike() const { return m_usaConsultaLike; }  // setting "UsaConsultaLIKE" is "SI"
    Def_QConsulta registro() const { return m_registro; }       // the definition last read

private:
    Lib_ClsCons3();
    // The statement for a table name; false when the request must end without a dialog.
    bool armarSentencia(QString& SQL, int limite, QString& CampoBusqueda, const QString& Where,
                        const QString& SentenciaOpcional);
    QString desdeColumnas(const QString& tabla, int limite, QString& CampoBusqueda, const QString& Where);
    void mostrarLista(const QString& SQL, QStringList* CmpsDevueltos, const QString& Clave,
                      const QString& ValoresDefault);
    void mostrarArbol(const QString& SQL);

    Def_QConsulta m_registro;
    bool m_usaConsultaLike = false;
};

// Appends the seven default query definitions to the shared request's file, creating
// it when missing.
void CrearMascaraConsultas();

// Start-up step: the shared request takes the connection string and the file in the
// program folder (writing the default file when there is none).
void PrepararConsultas(const QString& carpetaPrograma, const QString& conexion);
