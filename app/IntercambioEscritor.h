#pragma once
// Writes the handhelds' exchange files of one generation run: for every pending voucher
// one record of the seller's "CLIENTES.TXT" and one record per voucher line in its
// "DETALLE.TXT". At the first voucher of each folder the old pair is copied to "TESTIGO"
// and deleted; the customers file then stays open until the folder changes or the run
// ends. A failed step is raised to the query's error dialog; when the same voucher is
// handed in again (Retry) the writing resumes at the step that failed.
#include "DefClientePalm.h"
#include "EscritorIntercambio.h"
#include "FixedRecordFile.h"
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
    void cerrar() override;

    // Appends the lines of one voucher to the detail file of the seller Vdor.
    static void GeneraDetalle(const QString& Tc, const QString& IdComprobante, const QString& Vdor);
    // The customers record of a voucher row of the voucher view.
    static Def_ClientePalm RegistroCliente(Recordset& row, long bultos);

    // Every opening of a customers file in this run, in order, with its records. Shared,
    // so that a caller can read it after the run has destroyed the writer.
    std::shared_ptr<const QList<Carpeta>> carpetas() const { return m_carpetas; }

    // Deletes an old exchange file; false when it could not (the failure is passed over).
    // Tests replace it to see what a failed deletion leaves.
    std::function<bool(const QString&)> borrarArchivo;

private:
    struct Reanudacion {
        QString tc, idComprobante, detalle;
        int paso = 0;
    };
    void reemplazar(const QString& archivo, const QString& vendedor);

    QString m_detalleAnterior;
    QString m_nombreClientes;
    FixedRecordFile m_clientes;
    std::optional<Reanudacion> m_reanudar;  // the voucher whose writing failed, and where
    std::shared_ptr<QList<Carpeta>> m_carpetas = std::make_shared<QList<Carpeta>>();
};
