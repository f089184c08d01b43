#include "IntercambioEscritor.h"
#include "Comprobante.h"
#include "DB_Dll.h"
#include "DefDetallePalm.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

using Comprobante::texto;

void IntercambioEscritor::escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle)
{
    const QString tc = texto(row, QStringLiteral("Tc"));
    const QString id = texto(row, QStringLiteral("IdComprobante"));
    int desde = 0;
    if (m_reanudar) {
        if (m_reanudar->tc == tc && m_reanudar->idComprobante == id && m_reanudar->detalle == nombreDetalle) {
            desde = m_reanudar->paso;
        } else {
            // The failed voucher was passed over: the run went on as if it had been written.
            m_detalleAnterior = m_reanudar->detalle;
        }
        m_reanudar.reset();
    }
    // Folders are told apart as the file system tells them: here "A/" and "a/" are two.
    const bool nuevaCarpeta = nombreDetalle != m_detalleAnterior;
    const QString nombreClientes = IntercambioArchivos::NombreArchivo(vendedor);

    const std::array<std::function<void()>, 6> pasos = {
        [&] {
            if (nuevaCarpeta)
                cerrar();
        },
        [&] {
            if (nuevaCarpeta)
                m_conservarDetalle = guardarViejo(nombreDetalle, vendedor);
        },
        [&] {
            if (nuevaCarpeta)
                m_conservarClientes = guardarViejo(nombreClientes, vendedor);
        },
        [&] {
            if (nuevaCarpeta) {
                m_clientes.abrir(nombreClientes, ClientePalm::Largo, m_conservarClientes);
                m_detalle.abrir(nombreDetalle, DetallePalm::Largo, m_conservarDetalle);
                m_carpetas->append({IntercambioArchivos::Carpeta(nombreClientes), 0});
            }
        },
        [&] {
            m_clientes.agregar(RegistroCliente(row, bultos).bytes());
            if (!m_carpetas->isEmpty())
                ++m_carpetas->last().comprobantes;
        },
        [&] { GeneraDetalle(tc, id); },
    };
    for (int paso = desde; paso < static_cast<int>(pasos.size()); ++paso) {
        m_reanudar = Reanudacion{tc, id, nombreDetalle, paso};
        pasos[paso]();
    }
    m_reanudar.reset();
    m_detalleAnterior = nombreDetalle;
}

void IntercambioEscritor::cerrar()
{
    // A customers file never names vouchers whose lines are missing beside it. Half a new
    // pair (the other half lost to a failure) is dropped, the old pair staying; both new
    // files reach the disk before either replaces an old one, so that a full disk fails
    // here with the old pair whole; then the old customers file (its copy is in TESTIGO)
    // leaves, so that a run killed before the new one is in place leaves no customers file
    // rather than one whose vouchers' lines were just replaced; the detail goes in first.
    if (m_detalle.abierto() != m_clientes.abierto()) {
        m_detalle.descartar();
        m_clientes.descartar();
        throw AppError(ErrNum::DeviceIO,
                       QStringLiteral("Los archivos nuevos de %1 no se completaron: quedan los anteriores")
                           .arg(QDir::toNativeSeparators(IntercambioArchivos::Carpeta(m_clientes.final()))),
                       m_clientes.final());
    }
    m_detalle.asentar();
    m_clientes.asentar();
    m_clientes.quitarFinal();
    m_detalle.colocar();
    m_clientes.colocar();
}

bool IntercambioEscritor::guardarViejo(const QString& archivo, const QString& vendedor)
{
    if (!QFileInfo(archivo).isFile())
        return false;
    QString copia;
    QString motivo;
    // The old pair exists nowhere else once it is replaced.
    if (!ModGlobal::GuardaTestigoVerificado(archivo, vendedor, copia, motivo))
        throw AppError(ErrNum::PathFileAccess, QStringLiteral("No se pudo guardar en TESTIGO la copia de ")
                                                   + QDir::toNativeSeparators(archivo) + QStringLiteral(": ") + motivo,
                       archivo);
    return borrarArchivo && !borrarArchivo(archivo);
}

Def_ClientePalm IntercambioEscritor::RegistroCliente(Recordset& row, long bultos)
{
    const QString cuenta = texto(row, QStringLiteral("Cuenta"));
    QString clave = TextoVb::Trim(DB_Dll::instance()
                                      .DatosTabla(QStringLiteral("ma_cuentasadic"), cuenta, QStringLiteral("Clave"),
                                                  QStringLiteral("Codigo"), 8, QString(), true)
                                      .toString());
    if (!clave.isEmpty())
        clave = Utiles::DecodificarClave(clave);

    Def_ClientePalm r;
    r.Cuenta = Utiles::AjustarIzquierda(cuenta, ClientePalm::Cuenta.ancho);
    r.Nombre = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Nombre")), ClientePalm::Nombre.ancho);
    r.Domicilio = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Domicilio")), ClientePalm::Domicilio.ancho);
    r.Localidad = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Localidad")), ClientePalm::Localidad.ancho);
    r.Fecha = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Fecha")), ClientePalm::Fecha.ancho);
    r.Tc = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Tc")), 10);
    r.IdComprobante = Utiles::AjustarIzquierda(texto(row, QStringLiteral("IdComprobante")), ClientePalm::IdComprobante.ancho);
    r.Bultos = Utiles::AjustarIzquierda(QString::number(bultos), 12);
    r.Estado = QStringLiteral("P");
    r.Clave = Utiles::AjustarIzquierda(TextoVb::Trim(clave), ClientePalm::Clave.ancho);
    r.Libre = Utiles::AjustarIzquierda(QString(), ClientePalm::Libre.ancho);
    r.FechaEntrega = QStringLiteral("00/00/0000");
    r.HoraEntrega = QStringLiteral("00:00");
    return r;
}

void IntercambioEscritor::GeneraDetalle(const QString& Tc, const QString& IdComprobante)
{
    // A name taken by something that is no file cannot receive the new pair: said now,
    // while the voucher can still be retried, rather than when the folder is put in place.
    const QFileInfo final(m_detalle.final());
    if (final.exists() && !final.isFile())
        throw AppError::ejecucion(ErrNum::PathFileAccess, m_detalle.final());
    // The values come from the voucher row; quoted so that an apostrophe in a voucher
    // number cannot end the literal.
    QString sql = QStringLiteral("Select * from V_mv_CpteInsumos where tc = '") + SqlText::quote(Tc)
        + QStringLiteral("' and idcomprobante = '") + SqlText::quote(IdComprobante) + QStringLiteral("'");
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A voucher's lines reach the file together: a failure halfway leaves none of them,
    // so that Retry does not write the first ones twice.
    QList<QByteArray> registros;
    if (!(rs.bof() && rs.eof())) {
        while (!rs.eof()) {
            Def_DetallePalm d;
            d.Tc = texto(rs, QStringLiteral("Tc"));
            d.IdComprobante = texto(rs, QStringLiteral("IdComprobante"));
            d.IdArticulo = TextoVb::Trim(texto(rs, QStringLiteral("IdArticulo")));
            d.Descripcion = texto(rs, QStringLiteral("Descripcion"));
            d.Cantidad = texto(rs, QStringLiteral("Cantidad"));
            registros.append(d.bytes());
            rs.moveNext();
        }
    }
    db.CierraRecordset(rs);
    for (const QByteArray& r : std::as_const(registros))
        m_detalle.agregar(r);
}
