/*
 * Writes pending vouchers into a seller's handheld exchange files: one fixed-length client record
 * per voucher, plus the voucher's item lines in the detail file. escribir splits each voucher into
 * six steps and records the step under way in m_reanudar, so a call that throws leaves a point to
 * resume from. When the detail name differs from the previous call's, the old files are set aside
 * and deleted and the client file is reopened. Each reopening adds an entry to m_carpetas that
 * counts its vouchers. cerrar closes the client file when the run ends.
 */
#include "IntercambioEscritor.h"
#include "DB_Dll.h"
#include "DefDetallePalm.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QFile>
#include <QFileInfo>
#include <array>

namespace {
QString texto(Recordset& rs, const char* campo)
{
    return Utiles::SinNuloTexto(rs.value(QString::fromLatin1(campo)));
}
}  // namespace

void IntercambioEscritor::escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle)
{
    const QString tc = texto(row, "Tc");
    const QString id = texto(row, "IdComprobante");
    int desde = 0;
    if (m_reanudar) {
        // Resumes only for the same voucher in the same detail file; desde is then the step that
        // threw, which runs again.
        if (m_reanudar->tc == tc && m_reanudar->idComprobante == id && m_reanudar->detalle == nombreDetalle) {
            desde = m_reanudar->paso;
        } else {
            // The failed voucher was passed over: the run went on as if it had been written.
            m_detalleAnterior = m_reanudar->detalle;
        }
        m_reanudar.reset();
    }
    // Names that differ only in letter case count as the same detail, so its files are not
    // replaced again.
    const bool nuevaCarpeta = QString::compare(nombreDetalle, m_detalleAnterior, Qt::CaseInsensitive) != 0;

    const std::array<std::function<void()>, 6> pasos = {
        [&] {
            if (nuevaCarpeta)
                reemplazar(nombreDetalle, vendedor);
        },
        [&] {
            if (nuevaCarpeta) {
                m_nombreClientes = IntercambioArchivos::NombreArchivo(vendedor);
                reemplazar(m_nombreClientes, vendedor);
            }
        },
        [&] {
            if (nuevaCarpeta)
                m_clientes.close();
        },
        [&] {
            if (nuevaCarpeta) {
                // Each new client file adds an entry to m_carpetas, whose voucher count the next
                // step raises.
                m_clientes.open(m_nombreClientes, ClientePalm::Largo);
                m_carpetas->append({IntercambioArchivos::Carpeta(m_nombreClientes), 0});
            }
        },
        [&] {
            m_clientes.write(m_clientes.nextRecord(), RegistroCliente(row, bultos).bytes());
            // If m_carpetas has no entry yet, the voucher is written but counted nowhere.
            if (!m_carpetas->isEmpty())
                ++m_carpetas->last().comprobantes;
        },
        [&] { GeneraDetalle(tc, id, vendedor); },
    };
    for (int paso = desde; paso < static_cast<int>(pasos.size()); ++paso) {
        // This is set before each step, so an exception leaves that step to repeat. For example, a
        // throw in GeneraDetalle leaves paso 5, and the next call for that voucher redoes only the
        // detail.
        m_reanudar = Reanudacion{tc, id, nombreDetalle, paso};
        pasos[paso]();
    }
    // Reached only when all six steps ran: nothing is pending, and this detail becomes the one
    // later vouchers are compared with.
    m_reanudar.reset();
    m_detalleAnterior = nombreDetalle;
}

void IntercambioEscritor::cerrar()
{
    m_clientes.close();
}

void IntercambioEscritor::reemplazar(const QString& archivo, const QString& vendedor)
{
    // There is nothing to replace when the file does not exist yet.
    if (!QFileInfo(archivo).isFile())
        return;
    QString copia;
    // A receipt copy is kept before deletion; borrarArchivo, when set, takes the place of
    // QFile::remove.
    ModGlobal::GuardaTestigoRecepcion(archivo, vendedor, copia);
    // A file that cannot be deleted stays: the new records then follow its old ones.
    if (borrarArchivo)
        borrarArchivo(archivo);
    else
        QFile::remove(archivo);
}

Def_ClientePalm IntercambioEscritor::RegistroCliente(Recordset& row, long bultos)
{
    const QString cuenta = texto(row, "Cuenta");
    QString clave = TextoVb::Trim(DB_Dll::instance()
                                      .DatosTabla(QStringLiteral("ma_cuentasadic"), cuenta, QStringLiteral("Clave"),
                                                  QStringLiteral("Codigo"), 8, QString(), true)
                                      .toString());
    // Only a key that was found is decoded; an empty one stays empty.
    if (!clave.isEmpty())
        clave = Utiles::DecodificarClave(clave);

    Def_ClientePalm r;
    // Each field is fitted to its width so that the record has the length ClientePalm::Largo; Tc
    // and Bultos use the fixed widths 10 and 12.
    r.Cuenta = Utiles::AjustarIzquierda(cuenta, ClientePalm::Cuenta.ancho);
    r.Nombre = Utiles::AjustarIzquierda(texto(row, "Nombre"), ClientePalm::Nombre.ancho);
    r.Domicilio = Utiles::AjustarIzquierda(texto(row, "Domicilio"), ClientePalm::Domicilio.ancho);
    r.Localidad = Utiles::AjustarIzquierda(texto(row, "Localidad"), ClientePalm::Localidad.ancho);
    r.Fecha = Utiles::AjustarIzquierda(texto(row, "Fecha"), ClientePalm::Fecha.ancho);
    r.Tc = Utiles::AjustarIzquierda(texto(row, "Tc"), 10);
    r.IdComprobante = Utiles::AjustarIzquierda(texto(row, "IdComprobante"), ClientePalm::IdComprobante.ancho);
    r.Bultos = Utiles::AjustarIzquierda(QString::number(bultos), 12);
    // Every new record starts pending, with no delivery date or time.
    r.Estado = QStringLiteral("P");
    r.Clave = Utiles::AjustarIzquierda(TextoVb::Trim(clave), ClientePalm::Clave.ancho);
    r.Libre = Utiles::AjustarIzquierda(QString(), ClientePalm::Libre.ancho);
    r.FechaEntrega = QStringLiteral("00/00/0000");
    r.HoraEntrega = QStringLiteral("00:00");
    return r;
}

void IntercambioEscritor::GeneraDetalle(const QString& Tc, const QString& IdComprobante, const QString& Vdor)
{
    FixedRecordFile detalle;
    // The detail file is opened for each voucher and closed once its lines are written.
    detalle.open(IntercambioArchivos::NombreArchivoDet(Vdor), DetallePalm::Largo);
    // The values come from the voucher row; quoted so that an apostrophe in a voucher
    // number cannot end the literal.
    QString sql = QStringLiteral("Select * from V_mv_CpteInsumos where tc = '") + SqlText::quote(Tc)
        + QStringLiteral("' and idcomprobante = '") + SqlText::quote(IdComprobante) + QStringLiteral("'");
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // bof and eof both true means no rows, so the voucher adds no lines.
    if (!(rs.bof() && rs.eof())) {
        while (!rs.eof()) {
            Def_DetallePalm d;
            d.Tc = texto(rs, "Tc");
            d.IdComprobante = texto(rs, "IdComprobante");
            // Only the article code is trimmed; the other fields are kept as read.
            d.IdArticulo = TextoVb::Trim(texto(rs, "IdArticulo"));
            d.Descripcion = texto(rs, "Descripcion");
            d.Cantidad = texto(rs, "Cantidad");
            detalle.write(detalle.nextRecord(), d.bytes());
            rs.moveNext();
        }
    }
    db.CierraRecordset(rs);
    detalle.close();
}
