#pragma once
// Writes the handhelds' exchange files of one generation run: for every pending voucher
// one record of the seller's "CLIENTES.TXT" and one record per voucher line in its
// "DETALLE.TXT".
//
// Before a seller's first voucher its folder is checked (IntercambioArchivos::
// ProblemaCarpeta): a folder that cannot be used gives one message naming the seller,
// the folder and what to do, and that seller's vouchers are passed over while the run
// goes on with the others. At the first voucher of each folder the old pair is copied to
// "TESTIGO" (a copy checked byte for byte and on the disk, or the error dialog says why
// not). The new pair is written aside and put in place only when every voucher of the
// folder was written whole: a failure given up on the way (Ignore, or a database error
// that a lookup passed over) or a run that ends early leaves the old pair as it was.
//
// The old pair is replaced by renames over it, never removed first, so that a handheld
// finds a whole pair at every moment: when the old customers file names vouchers whose
// lines the new detail file lacks, a bridge detail file (the new lines and the old lines
// of those vouchers) goes in first, then the customers file, then the new detail file.
// A failed step is raised to the query's error dialog; when the same voucher is handed
// in again (Retry) the writing resumes at the step that failed.
#include "ArchivoAparte.h"
#include "DefClientePalm.h"
#include "EscritorIntercambio.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IntercambioEscritor : public EscritorIntercambio {
public:
    enum class Estado {
        Escrito,     // its vouchers are in the folder's new pair, in place
        NoColocado,  // the folder was not completed: its old pair stays
        Omitido,     // its folder cannot be used: nothing written
    };
    // What the run did for one seller (one entry per seller met, in order).
    struct Resultado {
        QString vendedor;
        QString carpeta;         // the folder as configured, with its final separator
        long comprobantes = 0;   // records written into the new customers file
        long lineas = 0;         // records written into the new detail file
        QStringList testigo;     // copies of the old pair kept in "TESTIGO"
        Estado estado = Estado::NoColocado;
        QString motivo;          // why not written or not put in place
    };

    IntercambioEscritor();

    void escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle) override;
    // Puts the last folder's pair in place.
    void cerrar() override;
    // Drops a folder not yet in place; its sellers are reported as not written.
    void abandonar() override;

    // The customers record of a voucher row of the voucher view. A number or a key that
    // does not fit its field is refused (error 6) rather than cut.
    static Def_ClientePalm RegistroCliente(Recordset& row, long bultos);

    // Per seller, what the run did. Shared, so that a caller can read it after the run
    // has destroyed the writer.
    std::shared_ptr<const QList<Resultado>> resultados() const { return m_resultados; }

    // Removes an old exchange file once its copy is safe; false when it could not (the
    // new records then follow its old ones). Empty: the new file replaces it when the
    // folder is complete. Tests replace it to see what a failed removal leaves.
    std::function<bool(const QString&)> borrarArchivo;

private:
    struct Reanudacion {
        QString tc, idComprobante, detalle;
        int paso = 0;
    };
    // The folder being written.
    struct Carpeta {
        QString detalle;          // its detail file name: a folder is told by it
        QString clientes;
        QString etiqueta;         // the seller that opened it: its TESTIGO copies' label
        QString problema;         // not empty: the folder cannot be used
        QString noColocar;        // not empty: not complete, the old pair stays
        QStringList testigo;      // copies of its old pair
        QString ultimoError;      // the last failure met while writing it
        qsizetype primerResultado = 0;
        bool testigoDetalle = false, testigoClientes = false;  // old file copied (or none)
        QSet<QByteArray> claves;  // type code and number of each new customers record
    };

    void abrirCarpeta(const QString& vendedor, const QString& nombreDetalle);
    void anotarVendedor(const QString& vendedor);
    // Puts the folder in place when it is complete, otherwise drops it.
    void terminarCarpeta();
    void colocarCarpeta();
    // The bridge detail file; not opened when the new detail file serves as one.
    void prepararPuente();
    void soltarCarpeta(const QString& motivo);
    void noColocar(const QString& motivo);
    // The voucher whose writing failed was not handed in again: its folder is short.
    void pasarPorAlto();
    // Copies an old file to "TESTIGO"; true when its records must stay at the start of
    // the new one (it could not be removed).
    bool guardarViejo(const QString& archivo, const QString& vendedor);
    // Appends the lines of one voucher to the open detail file; how many.
    long GeneraDetalle(const QString& Tc, const QString& IdComprobante);
public:
    // The statements a voucher's records read: its customer's key and its lines.
    static QString SentenciaClave(const QString& Cuenta);
    static const QString& SentenciaDetalle();  // its ? bound to the voucher's type and number
private:

    QString m_detalleAnterior;
    std::optional<Carpeta> m_actual;
    QSet<QString> m_cortas;  // folders (detail names) that lost a voucher before they opened
    int m_errores;           // error boxes given up so far (Prompts::errorsGivenUp)
    bool m_conservarDetalle = false;
    bool m_conservarClientes = false;
    ArchivoAparte m_clientes;
    ArchivoAparte m_detalle;
    ArchivoAparte m_puente;
    std::optional<Reanudacion> m_reanudar;  // the voucher whose writing failed, and where
    std::shared_ptr<QList<Resultado>> m_resultados = std::make_shared<QList<Resultado>>();
};
