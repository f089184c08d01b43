#pragma once
// Writes the handhelds' exchange files of one generation run: for every pending voucher
// one record of the seller's "CLIENTES.TXT" and one record per voucher line in its
// "DETALLE.TXT". At the first voucher of each folder the old pair is copied to "TESTIGO"
// (a copy checked byte for byte and on the disk, or the error dialog says why not);
// the new pair is written aside and replaces the old one only when the folder is
// complete (the next folder starts or the run closes it), so a handheld finds the old
// pair or the complete new one. A failed step is raised to the query's error dialog;
// when the same voucher is handed in again (Retry) the writing resumes at the step
// that failed.
#include "ArchivoAparte.h"
#include "DefClientePalm.h"
#include "EscritorIntercambio.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class IntercambioEscritor : public EscritorIntercambio {
public:
    struct Carpeta {
        QString carpeta;        // the folder of the customers file
        long comprobantes = 0;  // records written into it
    };

    void escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle) override;
    // Puts the last folder's pair in place.
    void cerrar() override;

    // The customers record of a voucher row of the voucher view.
    static Def_ClientePalm RegistroCliente(Recordset& row, long bultos);

    // Every opening of a customers file in this run, in order, with its records. Shared,
    // so that a caller can read it after the run has destroyed the writer.
    std::shared_ptr<const QList<Carpeta>> carpetas() const { return m_carpetas; }

    // Removes an old exchange file once its copy is safe; false when it could not (the
    // new records then follow its old ones). Empty: the new file replaces it when the
    // folder is complete. Tests replace it to see what a failed removal leaves.
    std::function<bool(const QString&)> borrarArchivo;

private:
    struct Reanudacion {
        QString tc, idComprobante, detalle;
        int paso = 0;
    };
    // Copies an old file to "TESTIGO"; true when its records must stay at the start of
    // the new one (it could not be removed).
    bool guardarViejo(const QString& archivo, const QString& vendedor);
    // Appends the lines of one voucher to the open detail file.
    void GeneraDetalle(const QString& Tc, const QString& IdComprobante);

    QString m_detalleAnterior;
    bool m_conservarDetalle = false;
    bool m_conservarClientes = false;
    ArchivoAparte m_clientes;
    ArchivoAparte m_detalle;
    std::optional<Reanudacion> m_reanudar;  // the voucher whose writing failed, and where
    std::shared_ptr<QList<Carpeta>> m_carpetas = std::make_shared<QList<Carpeta>>();
};
