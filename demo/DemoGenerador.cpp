/*
 * Fills the seller, family, article, customer and voucher tables from one seeded DemoRandom, with
 * each DemoInsercion writing one table row by row. cargarArticulos and cargarClientes keep what
 * the vouchers need: the articles on sale and the open customers. cargarComprobantes draws from
 * those lists, so both must run before it. Every draw advances the one shared sequence, so a seed
 * gives the same rows only when the calls come in the same order. The customer, pending and line
 * counters are filled as rows are written and read back through the accessors.
 */
#include "DemoGenerador.h"
#include "DemoDatabase.h"
#include "DemoInsercion.h"
#include "DemoTextos.h"
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDias = 60;                 // vouchers spread over the last two months
constexpr double kPendienteViejo = 0.17;  // older vouchers still on the road
constexpr double kPendienteNuevo = 0.70;  // vouchers of the last two days

// Rounds half away from zero at the given decimal place: redondear(12.345678, 2) scales to
// 1234.5678, rounds to 1235 and divides back to 12.35.
double redondear(double valor, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(valor * f) / f;
}

// Customers grow with the vouchers, within sensible bounds; every seller gets some.
int cantidadClientes(const DemoOpciones& opciones)
{
    // With the defaults of 2000 vouchers and 8 sellers this is max(20, min(5000, 250), 16) = 250;
    // the 2 * vendedores floor gives every seller at least two customers in the round robin.
    return std::max({20, std::min(5000, opciones.comprobantes / 8), 2 * opciones.vendedores});
}

// One uniform draw over the list's indices; the list must not be empty, since below needs n > 0.
template <typename T>
const T& elegir(DemoRandom& azar, const QList<T>& lista)
{
    return lista.at(azar.below(static_cast<int>(lista.size())));
}

}  // namespace

DemoGenerador::DemoGenerador(const QSqlDatabase& db, const DemoOpciones& opciones,
                             CodificadorClave codificador)
    : m_db(db), m_opciones(opciones), m_codificador(codificador), m_azar(opciones.semilla)
{
}

QString DemoGenerador::nombrePersona()
{
    const QString nombre = elegir(m_azar, DemoTextos::nombres());
    return nombre + QLatin1Char(' ') + elegir(m_azar, DemoTextos::apellidos());
}

QString DemoGenerador::razonSocial()
{
    const QStringList& apellidos = DemoTextos::apellidos();
    // One draw per statement: the order of operands of + is unspecified.
    switch (m_azar.below(5)) {
    case 0: {
        const QString rubro = elegir(m_azar, DemoTextos::rubros());
        return rubro + QLatin1Char(' ') + elegir(m_azar, apellidos);
    }
    case 1: {
        const QString rubro = elegir(m_azar, DemoTextos::rubros());
        return rubro + QStringLiteral(" Don ") + elegir(m_azar, DemoTextos::nombres());
    }
    case 2: {
        const QString primero = elegir(m_azar, apellidos);
        return primero + QStringLiteral(" y ") + elegir(m_azar, apellidos);
    }
    case 3:
        return QStringLiteral("Distribuidora ") + elegir(m_azar, apellidos) + QStringLiteral(" S.R.L.");
    default: {
        const QString apellido = elegir(m_azar, apellidos);
        return apellido + QLatin1Char(' ') + elegir(m_azar, DemoTextos::nombres());
    }
    }
}

QString DemoGenerador::domicilio()
{
    const QString calle = elegir(m_azar, DemoTextos::calles());
    // House numbers run from 1 to 3999.
    return calle + QLatin1Char(' ') + QString::number(m_azar.between(1, 3999));
}

QString DemoGenerador::telefono()
{
    const int numero = m_azar.between(4000000, 4999999);
    // The seven digits split three and four, so 4123456 becomes "0341 412-3456"; the padding keeps
    // the zeros of the last four, as in 4120045 giving "412-0045".
    return QStringLiteral("0341 %1-%2").arg(numero / 10000).arg(numero % 10000, 4, 10, QLatin1Char('0'));
}

QString DemoGenerador::claveCliente()
{
    // 32 symbols, letters and digits without I, O, 0 and 1; six draws make the key, which the
    // codificador, when set, turns into its stored form.
    static const QString simbolos = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString clave;
    for (int i = 0; i < 6; ++i)
        clave += simbolos.at(m_azar.below(static_cast<int>(simbolos.size())));
    return m_codificador ? m_codificador(clave) : clave;
}

QString DemoGenerador::tipoComprobante()
{
    // Mostly invoices and delivery notes; a few credit notes and pro-formas.
    const int n = m_azar.below(100);
    // Cut points on one draw of 0 to 99 give FA 30%, FB 35%, RE 25%, NC 4% and FP 6%.
    if (n < 30)
        return QStringLiteral("FA");
    if (n < 65)
        return QStringLiteral("FB");
    if (n < 90)
        return QStringLiteral("RE");
    if (n < 94)
        return QStringLiteral("NC");
    return QStringLiteral("FP");
}

void DemoGenerador::cargarVendedores()
{
    DemoInsercion vendedores(m_db, QStringLiteral("v_ta_vendedores"),
                             {QStringLiteral("IdVendedor"), QStringLiteral("Nombre")});
    // Sellers are numbered from 1, the same numbers cargarClientes hands out in its round robin.
    for (int n = 1; n <= m_opciones.vendedores; ++n)
        vendedores.fila({DemoDatabase::codigoVendedor(n), nombrePersona()});
}

void DemoGenerador::cargarArticulos()
{
    DemoInsercion familias(m_db, QStringLiteral("V_TA_FAMILIAS"),
                           {QStringLiteral("IDFAMILIA"), QStringLiteral("Descripcion")});
    for (const DemoTextos::Familia& f : DemoTextos::familias())
        familias.fila({f.codigo, f.descripcion});

    DemoInsercion articulos(m_db, QStringLiteral("MA_ARTICULOS"),
                            {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"),
                             QStringLiteral("IDFAMILIA"), QStringLiteral("PUNTOPEDIDO"),
                             QStringLiteral("Stock"), QStringLiteral("SUSPENDIDO"),
                             QStringLiteral("PRECIO1"), QStringLiteral("PRECIO2"),
                             QStringLiteral("PRECIO3"), QStringLiteral("PRECIO4"),
                             QStringLiteral("PRECIO5"), QStringLiteral("PRECIO6"),
                             QStringLiteral("PRECIO7"), QStringLiteral("PRECIO8"),
                             QStringLiteral("Peso"), QStringLiteral("Volumen")});
    // Price lists 2 to 8 are fixed margins over list 1.
    static const double margenes[8] = {1.00, 0.92, 1.10, 0.95, 0.88, 0.97, 1.05, 0.85};
    // A running count for each family, so each article code is its family code plus a three-digit
    // serial: the third article of a family ends in "003".
    QHash<QString, int> porFamilia;
    const QStringList& marcas = DemoTextos::marcas();
    for (const DemoTextos::Producto& p : DemoTextos::productos()) {
        // Two to four brands of each product; the first is always on sale.
        const int cuantas = m_azar.between(2, 4);
        // The k brands follow this start in the list, wrapping with %, so a start near the end
        // continues at the first brand.
        const int desde = m_azar.below(static_cast<int>(marcas.size()));
        for (int k = 0; k < cuantas; ++k) {
            const QString descripcion = p.nombre + QLatin1Char(' ') + marcas.at((desde + k) % marcas.size());
            const QString codigo = p.familia + QStringLiteral("%1").arg(++porFamilia[p.familia], 3, 10, QLatin1Char('0'));
            // The list-1 price varies around the product's base by a factor in [0.85, 1.15).
            const double precio = redondear(p.precio * (0.85 + 0.3 * m_azar.unit()), 2);
            // The chance is drawn first and the between only when it fails, so a zero reorder
            // point spends one draw fewer; otherwise the values are 5, 10 ... 100.
            const int puntoPedido = m_azar.chance(0.2) ? 0 : 5 * m_azar.between(1, 20);
            const int stock = m_azar.chance(0.1) ? 0 : m_azar.between(0, 300);
            // k > 0 short-circuits, so the first brand spends no draw here.
            const bool suspendido = k > 0 && m_azar.chance(0.08);
            QVariant precios[8];
            for (int i = 0; i < 8; ++i)
                precios[i] = redondear(precio * margenes[i], 2);
            articulos.fila({codigo, descripcion, p.familia, puntoPedido, stock, suspendido ? 1 : 0,
                            precios[0], precios[1], precios[2], precios[3], precios[4], precios[5],
                            precios[6], precios[7], p.peso, p.volumen});
            // Suspended articles still get their table row but stay out of m_articulos, so no
            // voucher line uses them.
            if (!suspendido)
                m_articulos.append({codigo, descripcion, precio, p.peso, p.volumen});
        }
    }
}

void DemoGenerador::cargarClientes()
{
    DemoInsercion cuentas(m_db, QStringLiteral("MA_CUENTAS"),
                          {QStringLiteral("Codigo"), QStringLiteral("Razon_Social"),
                           QStringLiteral("Domicilio"), QStringLiteral("Localidad"),
                           QStringLiteral("Telefono"), QStringLiteral("Contacto"),
                           QStringLiteral("IdVendedor"), QStringLiteral("Dada_De_Baja")});
    DemoInsercion adicionales(m_db, QStringLiteral("MA_CUENTASADIC"),
                              {QStringLiteral("Codigo"), QStringLiteral("Clave")});
    m_cantidadClientes = cantidadClientes(m_opciones);
    for (int i = 1; i <= m_cantidadClientes; ++i) {
        Cliente c;
        // The customer number padded to six digits: 7 becomes "000007".
        c.codigo = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        c.nombre = razonSocial();
        c.domicilio = domicilio();
        c.localidad = elegir(m_azar, DemoTextos::localidades());
        // Each seller covers a share of the customers: his route.
        c.vendedor = DemoDatabase::codigoVendedor((i - 1) % m_opciones.vendedores + 1);
        const bool deBaja = i > 1 && m_azar.chance(0.03);  // one at least stays to sell to
        cuentas.fila({c.codigo, c.nombre, c.domicilio, c.localidad, telefono(), nombrePersona(),
                      c.vendedor, deBaja ? 1 : 0});
        // Some customers already gave a key, some have the row waiting for one, some have none.
        const int adicional = m_azar.below(100);
        // One draw decides the extra row: under 15 a stored key, 15 to 69 a row with a null key,
        // 70 and over no MA_CUENTASADIC row.
        if (adicional < 15)
            adicionales.fila({c.codigo, claveCliente()});
        else if (adicional < 70)
            adicionales.fila({c.codigo, QVariant()});
        if (!deBaja)
            m_clientes.append(c);
    }
}

void DemoGenerador::cargarComprobantes()
{
    DemoInsercion comprobantes(m_db, QStringLiteral("V_MV_CPTE"),
                               {QStringLiteral("Id"), QStringLiteral("Tc"), QStringLiteral("IdComprobante"),
                                QStringLiteral("Fecha"), QStringLiteral("Cuenta"), QStringLiteral("Nombre"),
                                QStringLiteral("Domicilio"), QStringLiteral("Localidad"),
                                QStringLiteral("IdVendedor"), QStringLiteral("Importe"), QStringLiteral("Kg"),
                                QStringLiteral("BL"), QStringLiteral("M3"), QStringLiteral("FechaEntrega")});
    DemoInsercion lineas(m_db, QStringLiteral("V_mv_CpteInsumos"),
                         {QStringLiteral("Tc"), QStringLiteral("IdComprobante"), QStringLiteral("IdArticulo"),
                          QStringLiteral("Descripcion"), QStringLiteral("Cantidad")});
    static const QHash<QString, QString> puntoDeVenta = {
        {QStringLiteral("FA"), QStringLiteral("0001")}, {QStringLiteral("FB"), QStringLiteral("0001")},
        {QStringLiteral("NC"), QStringLiteral("0001")}, {QStringLiteral("RE"), QStringLiteral("0002")},
        {QStringLiteral("FP"), QStringLiteral("0003")},
    };
    // A separate counter for each voucher type, so FA and FB both start at 0001-00000001 and only
    // Tc tells them apart.
    QHash<QString, int> numeros;
    struct Linea {
        const Articulo* articulo;
        int cantidad;
    };
    // Reused for every voucher. It holds pointers into m_articulos, which this method never
    // changes, so they stay valid.
    QList<Linea> renglones;
    const int total = m_opciones.comprobantes;
    for (int i = 0; i < total; ++i) {
        // Dates rise with the numbers, oldest first; Sunday's work is dated Saturday.
        QDate fecha = m_opciones.hoy.addDays(static_cast<qint64>(i) * kDias / total - (kDias - 1));
        if (fecha.dayOfWeek() == Qt::Sunday)
            fecha = fecha.addDays(-1);
        // Never negative: the offset is at most zero, and the Sunday step only moves back.
        const qint64 antiguedad = fecha.daysTo(m_opciones.hoy);

        const Cliente& cliente = elegir(m_azar, m_clientes);
        const QString tc = tipoComprobante();
        const QString numero = puntoDeVenta.value(tc) + QLatin1Char('-')
                               + QStringLiteral("%1").arg(++numeros[tc], 8, 10, QLatin1Char('0'));

        renglones.clear();
        double importe = 0, kg = 0, bultos = 0, m3 = 0;
        for (int l = 0; l < m_opciones.lineas; ++l) {
            const Articulo& a = elegir(m_azar, m_articulos);
            // 80% of the lines take 1 to 6 units, the rest 7 to 30.
            const int cantidad = m_azar.chance(0.8) ? m_azar.between(1, 6) : m_azar.between(7, 30);
            renglones.append({&a, cantidad});
            importe += cantidad * a.precio;
            kg += cantidad * a.peso;
            // bultos counts units, so BL is the voucher's total quantity.
            bultos += cantidad;
            m3 += cantidad * a.volumen;
        }

        // Today's vouchers are all still to deliver, recent ones mostly, older ones seldom.
        QVariant entrega;
        // antiguedad == 0 short-circuits, so today's vouchers spend no draw here.
        const bool pendiente = antiguedad == 0
                               || m_azar.chance(antiguedad <= 2 ? kPendienteNuevo : kPendienteViejo);
        if (pendiente) {
            ++m_pendientes;
        } else {
            // A voucher that is not pending has antiguedad of at least 1, so the range 0 to min(3,
            // antiguedad - 1) keeps delivery before today; a voucher two days old is delivered on
            // its own date or the day after.
            const int dias = m_azar.between(0, static_cast<int>(std::min<qint64>(3, antiguedad - 1)));
            const int hora = m_azar.between(8, 19);
            const int minuto = m_azar.between(0, 59);
            entrega = QDateTime(fecha.addDays(dias), QTime(hora, minuto)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }

        // Id is the loop index plus 1; a pending voucher writes a null FechaEntrega.
        comprobantes.fila({i + 1, tc, numero, fecha.toString(Qt::ISODate), cliente.codigo, cliente.nombre,
                           cliente.domicilio, cliente.localidad, cliente.vendedor, redondear(importe, 2),
                           redondear(kg, 3), bultos, redondear(m3, 4), entrega});
        for (const Linea& r : renglones)
            lineas.fila({tc, numero, r.articulo->codigo, r.articulo->descripcion, r.cantidad});
        // Counts written voucher lines across all vouchers for the lineas() accessor.
        m_lineas += renglones.size();
    }
}
