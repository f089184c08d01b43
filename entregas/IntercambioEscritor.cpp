#include "IntercambioEscritor.h"
#include "BusquedaTabla.h"
#include "Comprobante.h"
#include "DB_Dll.h"
#include "DefDetallePalm.h"
#include "DestinoArchivo.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Prompts.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

using Comprobante::texto;

namespace {
const QString kPuente = QStringLiteral(".puente.nuevo");
const QString kCuentasAdic = QStringLiteral("ma_cuentasadic");
const QString kCodigo = QStringLiteral("Codigo");

// The voucher of a detail record, and of a customers record: its type code and number,
// side by side in both.
QByteArray claveDetalle(const QByteArray& registro)
{
    return registro.mid(DetallePalm::Tc.offset, DetallePalm::Tc.ancho + DetallePalm::IdComprobante.ancho);
}
QByteArray claveCliente(const QByteArray& registro)
{
    return registro.mid(ClientePalm::Tc.offset, ClientePalm::Tc.ancho + ClientePalm::IdComprobante.ancho);
}

// A key or number that must reach its field whole; its trailing blanks do not count.
QString entero(const QString& valor, int ancho, const QString& campo, const QString& archivo, const QString& tc,
               const QString& id)
{
    QString sinBlancos = valor;
    while (sinBlancos.endsWith(QLatin1Char(' ')))
        sinBlancos.chop(1);
    if (sinBlancos.size() <= ancho)
        return valor;
    throw AppError(ErrNum::Overflow,
                   QStringLiteral("El comprobante %1 %2 no se escribió: %3 \"%4\" no cabe en los %5 caracteres de su "
                                  "campo en %6.")
                       .arg(tc.trimmed(), id.trimmed(), campo, sinBlancos)
                       .arg(ancho)
                       .arg(archivo),
                   archivo);
}

QString numero(const QString& valor, int ancho, const QString& campo, const QString& archivo, const QString& tc,
               const QString& id)
{
    const QString ajustado = Comprobante::numeroEnCampo(valor, ancho);
    if (ajustado.isEmpty() && !valor.trimmed().isEmpty())
        return entero(valor.trimmed(), ancho, campo, archivo, tc, id);
    return ajustado;
}
}  // namespace

IntercambioEscritor::IntercambioEscritor() : m_errores(Prompts::errorsGivenUp()) {}

void IntercambioEscritor::escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle)
{
    const QString tc = texto(row, QStringLiteral("Tc"));
    const QString id = texto(row, QStringLiteral("IdComprobante"));
    int desde = 0;
    if (m_reanudar) {
        if (m_reanudar->tc == tc && m_reanudar->idComprobante == id && m_reanudar->detalle == nombreDetalle)
            desde = m_reanudar->paso;
        else
            pasarPorAlto();
        m_reanudar.reset();
    }
    // A failure given up since the last voucher (its folder setting, its packages, the
    // walk) makes even this voucher's folder uncertain: the folder being written may be
    // the one it belongs to, so it does not go in place.
    if (desde == 0 && Prompts::errorsGivenUp() != m_errores)
        noColocar(QStringLiteral("hubo errores al leer el comprobante %1 %2").arg(tc.trimmed(), id.trimmed()));
    // Folders are told apart as the file system tells them: here "A/" and "a/" are two.
    const bool nuevaCarpeta = nombreDetalle != m_detalleAnterior;

    const std::array<std::function<void()>, 5> pasos = {
        [&] {
            if (nuevaCarpeta)
                terminarCarpeta();
        },
        [&] {
            if (nuevaCarpeta)
                abrirCarpeta(vendedor, nombreDetalle);
        },
        [&] { anotarVendedor(vendedor); },
        [&] {
            if (!m_actual || !m_actual->problema.isEmpty())
                return;
            const QByteArray registro = RegistroCliente(row, bultos).bytes();
            m_clientes.agregar(registro);
            m_actual->claves.insert(claveCliente(registro));
            ++(*m_resultados)[m_resultados->size() - 1].comprobantes;
        },
        [&] {
            if (!m_actual || !m_actual->problema.isEmpty())
                return;
            (*m_resultados)[m_resultados->size() - 1].lineas += GeneraDetalle(tc, id);
        },
    };
    for (int paso = desde; paso < static_cast<int>(pasos.size()); ++paso) {
        m_reanudar = Reanudacion{tc, id, nombreDetalle, paso};
        try {
            pasos[paso]();
        } catch (const AppError& e) {
            // Said again if the folder ends up not put in place.
            if (m_actual)
                m_actual->ultimoError = e.description;
            throw;
        }
    }
    m_reanudar.reset();
    // A failure given up while this voucher was read or written (its packages, its key,
    // a lookup that went on without its value) leaves it not as it must be.
    const int errores = Prompts::errorsGivenUp();
    if (errores != m_errores) {
        m_errores = errores;
        noColocar(QStringLiteral("hubo errores al leer o escribir el comprobante %1 %2").arg(tc.trimmed(), id.trimmed()));
    }
}

void IntercambioEscritor::pasarPorAlto()
{
    const Reanudacion r = *m_reanudar;
    m_reanudar.reset();
    if (r.paso == 0) {
        // The previous folder could not be put in place and the user went on.
        if (m_actual)
            soltarCarpeta(m_actual->noColocar.isEmpty() ? QStringLiteral("no se pudieron colocar sus archivos nuevos")
                                                        : m_actual->noColocar);
    }
    // The box that passed the voucher over is accounted for here.
    ++m_errores;
    const QString motivo = QStringLiteral("el comprobante %1 %2 no se escribió").arg(r.tc.trimmed(), r.idComprobante.trimmed());
    if (m_actual && m_actual->detalle == r.detalle)
        noColocar(motivo);
    // Also when the folder opens again (its opening failed, or a later seller shares it).
    m_cortas.insert(r.detalle);
}

void IntercambioEscritor::abrirCarpeta(const QString& vendedor, const QString& nombreDetalle)
{
    // A Retry resumes an opening that failed half-way (a copy already made is not made again).
    if (!m_actual || m_actual->detalle != nombreDetalle) {
        Carpeta c;
        c.detalle = nombreDetalle;
        c.clientes = IntercambioArchivos::NombreArchivo(vendedor);
        c.etiqueta = vendedor;
        c.problema = IntercambioArchivos::ProblemaCarpeta(IntercambioArchivos::Carpeta(nombreDetalle));
        c.primerResultado = m_resultados->size();
        if (m_cortas.contains(nombreDetalle))
            c.noColocar = QStringLiteral("un comprobante no se escribió");
        m_actual = c;
        m_conservarDetalle = m_conservarClientes = false;
    }
    Carpeta& c = *m_actual;
    if (c.problema.isEmpty()) {
        // What a run killed while putting a folder in place left aside.
        QFile::remove(ArchivoAparte::nombreAparte(DestinoArchivo::resolver(c.detalle), kPuente));
        if (!c.testigoDetalle) {
            m_conservarDetalle = guardarViejo(c.detalle, vendedor);
            c.testigoDetalle = true;
        }
        if (!c.testigoClientes) {
            m_conservarClientes = guardarViejo(c.clientes, vendedor);
            c.testigoClientes = true;
        }
        m_clientes.abrir(c.clientes, ClientePalm::Largo, m_conservarClientes);
        m_detalle.abrir(c.detalle, DetallePalm::Largo, m_conservarDetalle);
    }
    m_detalleAnterior = nombreDetalle;
}

void IntercambioEscritor::anotarVendedor(const QString& vendedor)
{
    if (!m_actual)
        return;
    const Carpeta& c = *m_actual;
    if (m_resultados->size() > c.primerResultado && m_resultados->last().vendedor == vendedor)
        return;
    Resultado r;
    r.vendedor = vendedor;
    r.carpeta = IntercambioArchivos::Carpeta(c.clientes);
    if (m_resultados->size() == c.primerResultado)
        r.testigo = c.testigo;
    if (!c.problema.isEmpty()) {
        r.estado = Estado::Omitido;
        r.motivo = c.problema;
        m_resultados->append(r);
        // One message per seller; the run goes on with the next one.
        Prompts::MsgBox(QStringLiteral("Vendedor %1: %2.\r\nSus archivos para la Palm no se generaron; los demás "
                                       "vendedores siguen.\r\nCorrija su carpeta en la solapa de carpetas (o con "
                                       "\"ruvanto carpeta %1 RUTA\") y vuelva a generar.")
                            .arg(vendedor, c.problema),
                        Vb::OKOnly + Vb::Exclamation, QStringLiteral("Generar Información"));
        return;
    }
    r.motivo = QStringLiteral("la generación terminó antes de completar la carpeta");
    m_resultados->append(r);
}

void IntercambioEscritor::noColocar(const QString& motivo)
{
    if (m_actual && m_actual->problema.isEmpty() && m_actual->noColocar.isEmpty())
        m_actual->noColocar = motivo;
}

void IntercambioEscritor::terminarCarpeta()
{
    if (!m_actual)
        return;
    if (!m_actual->problema.isEmpty()) {
        m_actual.reset();
        return;
    }
    if (!m_actual->noColocar.isEmpty()) {
        soltarCarpeta(m_actual->noColocar);
        return;
    }
    try {
        colocarCarpeta();
    } catch (const AppError& e) {
        m_actual->noColocar = QStringLiteral("no se pudieron colocar sus archivos nuevos (%1)").arg(e.description);
        throw;
    }
    for (qsizetype i = m_actual->primerResultado; i < m_resultados->size(); ++i) {
        (*m_resultados)[i].estado = Estado::Escrito;
        (*m_resultados)[i].motivo.clear();
    }
    m_actual.reset();
}

void IntercambioEscritor::soltarCarpeta(const QString& motivo)
{
    m_puente.descartar();
    m_detalle.descartar();
    m_clientes.descartar();
    if (m_actual) {
        for (qsizetype i = m_actual->primerResultado; i < m_resultados->size(); ++i) {
            Resultado& r = (*m_resultados)[i];
            if (r.estado == Estado::Omitido)
                continue;
            r.estado = Estado::NoColocado;
            r.motivo = motivo + QStringLiteral(": quedan los archivos anteriores");
        }
    }
    m_actual.reset();
}

void IntercambioEscritor::colocarCarpeta()
{
    // A customers file never names vouchers whose lines are missing beside it. Half a new
    // pair (the other half lost to a failure) is dropped, the old pair staying; both new
    // files reach the disk before either replaces an old one, so that a full disk fails
    // here with the old pair whole.
    if (m_detalle.abierto() != m_clientes.abierto()) {
        const QString carpeta = QDir::toNativeSeparators(IntercambioArchivos::Carpeta(m_clientes.final()));
        m_puente.descartar();
        m_detalle.descartar();
        m_clientes.descartar();
        throw AppError(ErrNum::DeviceIO,
                       QStringLiteral("Los archivos nuevos de %1 no se completaron: quedan los anteriores").arg(carpeta),
                       m_clientes.final());
    }
    if (!m_clientes.abierto())
        return;
    m_detalle.asentar();
    m_clientes.asentar();
    prepararPuente();
    // Each rename leaves a whole pair: the old customers file with the bridge (its
    // vouchers' lines are all there), the new customers file with the bridge (the extra
    // lines name no voucher of it), the new pair.
    if (m_puente.abierto()) {
        m_puente.colocar();
        m_clientes.colocar();
        m_detalle.colocar();
    } else {
        m_detalle.colocar();
        m_clientes.colocar();
    }
}

void IntercambioEscritor::prepararPuente()
{
    if (m_conservarDetalle || !QFileInfo(DestinoArchivo::resolver(m_clientes.final())).isFile())
        return;
    QFile viejo(DestinoArchivo::resolver(m_detalle.final()));
    if (!viejo.open(QIODevice::ReadOnly))
        return;
    const QByteArray lineasViejas = viejo.readAll();
    QList<QByteArray> otras;
    for (qsizetype k = 0; k + DetallePalm::Largo <= lineasViejas.size(); k += DetallePalm::Largo) {
        const QByteArray r = lineasViejas.mid(k, DetallePalm::Largo);
        if (!m_actual->claves.contains(claveDetalle(r)))
            otras.append(r);
    }
    if (otras.isEmpty())
        return;
    QFile nuevo(m_detalle.enEspera());
    if (!nuevo.open(QIODevice::ReadOnly))
        ArchivoAparte::fallarSistema(EIO, m_detalle.final());
    const QByteArray lineasNuevas = nuevo.readAll();
    m_puente.abrir(m_detalle.final(), DetallePalm::Largo, false, kPuente);
    for (qsizetype k = 0; k + DetallePalm::Largo <= lineasNuevas.size(); k += DetallePalm::Largo)
        m_puente.agregar(lineasNuevas.mid(k, DetallePalm::Largo));
    for (const QByteArray& r : std::as_const(otras))
        m_puente.agregar(r);
    m_puente.asentar();
}

void IntercambioEscritor::cerrar()
{
    if (m_reanudar)
        pasarPorAlto();
    // A driver may end a list of rows early without a word when the connection is lost
    // while it is read, and only the last folder can be short of the rows that never
    // came: before it goes in place the database must still answer, and its folder
    // setting must still be the one written.
    bool mismaCarpeta = true;
    if (m_actual && m_actual->problema.isEmpty() && m_actual->noColocar.isEmpty())
        mismaCarpeta = IntercambioArchivos::NombreArchivoDet(m_actual->etiqueta) == m_actual->detalle;
    // A failure given up after the last voucher was handed in (the walk over the
    // pending vouchers ended by it) may have left vouchers out.
    const int errores = Prompts::errorsGivenUp();
    if (errores != m_errores) {
        m_errores = errores;
        noColocar(QStringLiteral("hubo errores al leer los comprobantes pendientes"));
    }
    if (!mismaCarpeta)
        noColocar(QStringLiteral("su carpeta cambió durante la generación"));
    terminarCarpeta();
}

void IntercambioEscritor::abandonar()
{
    m_reanudar.reset();
    if (m_actual && m_actual->problema.isEmpty()) {
        QString motivo = m_actual->noColocar;
        if (motivo.isEmpty()) {
            motivo = QStringLiteral("la generación terminó antes de completar la carpeta");
            if (!m_actual->ultimoError.isEmpty())
                motivo += QStringLiteral(" (") + m_actual->ultimoError + QLatin1Char(')');
        }
        soltarCarpeta(motivo);
    }
    m_actual.reset();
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
    if (m_actual)
        m_actual->testigo.append(copia);
    return borrarArchivo && !borrarArchivo(archivo);
}

Def_ClientePalm IntercambioEscritor::RegistroCliente(Recordset& row, long bultos)
{
    const QString cuenta = texto(row, QStringLiteral("Cuenta"));
    const QString tc = texto(row, QStringLiteral("Tc"));
    const QString id = texto(row, QStringLiteral("IdComprobante"));
    const QString archivo = QStringLiteral("CLIENTES.TXT");
    // The keys the import finds the voucher and the customer by, and the packages, go
    // whole or not at all.
    entero(cuenta, ClientePalm::Cuenta.ancho, QStringLiteral("la cuenta"), archivo, tc, id);
    entero(tc, ClientePalm::Tc.ancho, QStringLiteral("el tipo"), archivo, tc, id);
    entero(id, ClientePalm::IdComprobante.ancho, QStringLiteral("el número"), archivo, tc, id);
    const QString textoBultos
        = entero(QString::number(bultos), ClientePalm::Bultos.ancho, QStringLiteral("la cantidad de bultos"), archivo, tc, id);

    QString clave = TextoVb::Trim(DB_Dll::instance()
                                      .DatosTabla(kCuentasAdic, cuenta, QStringLiteral("Clave"), kCodigo, 8, QString(), true)
                                      .toString());
    if (!clave.isEmpty())
        clave = Utiles::DecodificarClave(clave);

    Def_ClientePalm r;
    r.Cuenta = Utiles::AjustarIzquierda(cuenta, ClientePalm::Cuenta.ancho);
    r.Nombre = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Nombre")), ClientePalm::Nombre.ancho);
    r.Domicilio = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Domicilio")), ClientePalm::Domicilio.ancho);
    r.Localidad = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Localidad")), ClientePalm::Localidad.ancho);
    r.Fecha = Utiles::AjustarIzquierda(texto(row, QStringLiteral("Fecha")), ClientePalm::Fecha.ancho);
    r.Tc = Utiles::AjustarIzquierda(tc, 10);
    r.IdComprobante = Utiles::AjustarIzquierda(id, ClientePalm::IdComprobante.ancho);
    r.Bultos = Utiles::AjustarIzquierda(textoBultos, 12);
    r.Estado = QStringLiteral("P");
    r.Clave = Utiles::AjustarIzquierda(TextoVb::Trim(clave), ClientePalm::Clave.ancho);
    r.Libre = Utiles::AjustarIzquierda(QString(), ClientePalm::Libre.ancho);
    r.FechaEntrega = QStringLiteral("00/00/0000");
    r.HoraEntrega = QStringLiteral("00:00");
    return r;
}

QString IntercambioEscritor::SentenciaClave(const QString& Cuenta)
{
    return BusquedaTabla::sentenciaDatos(kCuentasAdic, Cuenta, kCodigo, 8, QString(), true);
}

const QString& IntercambioEscritor::SentenciaDetalle()
{
    // The values come from the voucher row: bound apart from the text, so that any text
    // is only ever a value, and the statement is compiled and rewritten once for all vouchers.
    static const QString sql = QStringLiteral("Select * from V_mv_CpteInsumos where tc = ? and idcomprobante = ?");
    return sql;
}

long IntercambioEscritor::GeneraDetalle(const QString& Tc, const QString& IdComprobante)
{
    const QString& sql = SentenciaDetalle();
    DB_Dll& db = DB_Dll::instance();
    Recordset rs;
    db.AbrirRecordset(sql, {Tc, IdComprobante}, rs, nullptr, 0, 1, -1, true);
    // A voucher's lines reach the file together: a failure halfway leaves none of them,
    // so that Retry does not write the first ones twice.
    QList<QByteArray> registros;
    const QString archivo = QStringLiteral("DETALLE.TXT");
    if (!(rs.bof() && rs.eof())) {
        while (!rs.eof()) {
            Def_DetallePalm d;
            d.Tc = texto(rs, QStringLiteral("Tc"));
            d.IdComprobante = texto(rs, QStringLiteral("IdComprobante"));
            d.IdArticulo = TextoVb::Trim(texto(rs, QStringLiteral("IdArticulo")));
            d.Descripcion = texto(rs, QStringLiteral("Descripcion"));
            d.Cantidad = numero(texto(rs, QStringLiteral("Cantidad")), DetallePalm::Cantidad.ancho,
                                QStringLiteral("la cantidad de una línea"), archivo, Tc, IdComprobante);
            registros.append(d.bytes());
            rs.moveNext();
        }
    }
    db.CierraRecordset(rs);
    for (const QByteArray& r : std::as_const(registros))
        m_detalle.agregar(r);
    return registros.size();
}
