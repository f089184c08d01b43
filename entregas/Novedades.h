#pragma once
// The handhelds' results import: for every seller, the results file "ClientesHH.txt"
// beside the seller's exchange files is taken (ResultadoTomado: renamed aside and locked,
// so that a file the handheld writes meanwhile is never deleted unread) and read record by
// record; each voucher marked delivered ("E") gets its delivery date, and a customer key
// captured on the road is stored for a customer who has none. The writes of all the files
// share one transaction on every engine, committed before any error dialog, at every stop
// and at the end; only then is each file read without error copied to "TESTIGO", and
// deleted once that copy holds the bytes the file had when it was read and is on the disk,
// and the file has not changed since. A file that met an error, whose copy failed, or that
// was written again meanwhile stays and is read again by the next import. A file whose
// length is no whole number of records is still being written: reported and left alone.
// Only regular files are read, and a file in which no record has the handheld's form is
// reported and left in place. A delivered record whose date or time is impossible is
// dated with the moment of the import, and reported.
// Every failure goes to the error dialog: Retry runs the step again, Ignore goes on,
// Abort ends the import at once.
#include <QList>
#include <QString>
#include <QStringList>
#include "TransaccionPasada.h"
#include <functional>
#include <memory>
#include <vector>
#include <optional>

class FixedRecordFile;
class Pasos;
class Recordset;
class ResultadoTomado;
struct Def_ClientePalm;

class Novedades {
public:
    // What became of one seller's results file.
    struct Lectura {
        QString vendedor;
        QString archivo;       // the results file as found
        long registros = 0;    // its records read
        long fechados = 0;     // vouchers it dated
        long claves = 0;       // customer keys it stored
        QString copia;         // its copy in "TESTIGO" when it was put away
        QString motivo;        // why it stays in its folder (empty when put away)
    };
    struct Resumen {
        long registros = 0;       // records read from the results files
        long fechados = 0;        // vouchers that received a delivery date
        long claves = 0;          // customer keys stored
        long guardados = 0;       // files copied to "TESTIGO" and deleted
        long conservados = 0;     // files left in place (an error, or their copy failed)
        long enEscritura = 0;     // of those, files still being written
        long fechasInvalidas = 0; // delivered records with an impossible date or time
        bool abandonado = false;  // the error dialog ended the import
        QList<Lectura> lecturas;  // per results file met, in the order of the sellers
    };

    Novedades();
    ~Novedades();

    // What the window shows; an empty member does nothing.
    std::function<void()> encolumnar;             // empties the delivered list
    std::function<void(Recordset&)> cargarList2;  // adds a dated voucher to it
    std::function<void()> mostrarEntregados;      // shows the delivered vouchers' tab
    // A warning about one record (its seller and number), for the run's output; it also
    // goes to "BXERR.LOG".
    std::function<void(const QString&)> advertir;
    // How long to wait for another import that holds a results file (ms).
    int esperaTomado = 30000;

    // vendedores: the seller codes in the order of the sellers' grid, as stored.
    Resumen CargarNovedades(const QStringList& vendedores);

    // The results file of a seller: "ClientesHH.txt" in the folder of its "CLIENTES.TXT",
    // found whatever the case of its name.
    static QString ArchivoNovedades(const QString& vendedor);

    // Why a results file is not opened (it is no regular file); empty when it may be.
    static QString motivoNoLegible(const QString& archivo);

private:
    enum class Registro { Aplicado, Fallido, Abandonado };
    // Reads one results file; true when every record was applied. A failure answered
    // Abort leaves `paso` left.
    bool leerArchivo(const QString& archivo, const QString& vendedor, Pasos& paso, Resumen& resumen);
    Registro aplicarRegistro(FixedRecordFile& resultados, qint64 k, Pasos& paso, Resumen& resumen);
    // Records desde..hasta tried ahead as one batch through libpq's pipeline; true when the
    // batch stands, as if its records had run one by one. False when there is no pipeline or
    // anything failed: nothing of the batch was done, and it is to run one record at a time.
    bool intentarLote(FixedRecordFile& resultados, qint64 desde, qint64 hasta, Pasos& paso, Resumen& resumen);
    // The record being read, for the error dialog and the warnings.
    void situar(qint64 k);
    // Copies the taken file to "TESTIGO" and deletes it; false (and said) when it stays,
    // also when its content is no longer `leida` (its bytes when it was read; none when
    // they could not be read). copia: where its copy in "TESTIGO" went.
    static bool guardarYBorrar(ResultadoTomado& tomado, const QString& vendedor, const std::optional<QByteArray>& leida,
                               QString& copia);
    // Reports a delivered record whose date or time is no real moment.
    void advertirFecha(const Def_ClientePalm& r);
    void anunciar(const QString& advertencia);  // to the output and "BXERR.LOG"
    // The file's bytes; none when it cannot be read.
    static std::optional<QByteArray> contenido(const QString& archivo);
    static void avisar(const QString& archivo, const QString& motivo);

    std::optional<TransaccionPasada> m_transaccion;  // the writes of the import
    QString m_contexto;  // seller and record the error dialog names
    QString m_vendedor;  // the file's seller, the file and the record being read
    QString m_archivo;
    qint64 m_registro = 0;
    // What a batch tried ahead holds until it stands: a warning, or a dated voucher for the
    // delivered list.
    struct Retenido {
        QString advertencia;
        std::unique_ptr<Recordset> entregado;
    };
    std::vector<Retenido> m_retenidos;
    bool m_ignorado = false;  // the last failure shown was answered Ignore
    // The record's writes were undone by going back to its mark; with Retry the record is
    // applied again from its start (its date would otherwise be lost with the step alone).
    bool m_deshecho = false;
    bool m_repetir = false;
    bool m_escrito = false;  // the record has written something since its mark
};
