#pragma once
// The handhelds' results import: for every seller, the results file "ClientesHH.txt"
// beside the seller's exchange files is read record by record; each voucher marked
// delivered ("E") gets its delivery date, and a customer key captured on the road is
// stored for a customer who has none. A file read without error is copied to "TESTIGO"
// and deleted; a file that met an error stays and is read again by the next import.
// Every failure goes to the error dialog: Retry runs the step again, Ignore goes on,
// Abort ends the import at once.
#include <QString>
#include <QStringList>
#include <functional>

class Pasos;
class Recordset;

class Novedades {
public:
    struct Resumen {
        long registros = 0;       // records read from the results files
        long fechados = 0;        // vouchers that received a delivery date
        long claves = 0;          // customer keys stored
        long guardados = 0;       // files copied to "TESTIGO" and deleted
        long conservados = 0;     // files left in place (an error, or their copy failed)
        bool abandonado = false;  // the error dialog ended the import
    };

    // What the window shows; an empty member does nothing.
    std::function<void()> encolumnar;             // empties the delivered list
    std::function<void(Recordset&)> cargarList2;  // adds a dated voucher to it
    std::function<void()> mostrarEntregados;      // shows the delivered vouchers' tab

    // vendedores: the seller codes in the order of the sellers' grid, as stored.
    Resumen CargarNovedades(const QStringList& vendedores);

    // The results file of a seller: "ClientesHH.txt" in the folder of its "CLIENTES.TXT",
    // found whatever the case of its name.
    static QString ArchivoNovedades(const QString& vendedor);

private:
    // Reads one results file; a failure answered Abort leaves `paso` left.
    void leerArchivo(const QString& archivo, Pasos& paso, Resumen& resumen);
};
