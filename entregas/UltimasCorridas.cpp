/*
 * Remembers the last generation and the last import in the INI file of archivo(), each in its own
 * group, and turns them back into one-line texts. recordarGeneracion and recordarImportacion
 * reduce a run to a Corrida, which guardar writes over the group's previous values.
 * ultimaGeneracion and ultimaImportacion read it back through leer. textoGeneracion and
 * textoImportacion format it through comun.
 */
#include "UltimasCorridas.h"
#include "ProgramFolder.h"
#include "ResumenCorrida.h"
#include <QSet>
#include <QSettings>

namespace UltimasCorridas {
namespace {
const QString Generacion = QStringLiteral("UltimaGeneracion");
const QString Importacion = QStringLiteral("UltimaImportacion");

void guardar(const QString& grupo, const Corrida& c)
{
    QSettings s(archivo(), QSettings::IniFormat);
    s.beginGroup(grupo);
    // Stored as ISO text, the same format leer parses back.
    s.setValue(QStringLiteral("Momento"), c.momento.toString(Qt::ISODate));
    s.setValue(QStringLiteral("Comprobantes"), qlonglong(c.comprobantes));
    s.setValue(QStringLiteral("Vendedores"), qlonglong(c.vendedores));
    s.setValue(QStringLiteral("Pendientes"), qlonglong(c.pendientes));
    s.endGroup();
    // status() is not read afterwards, so a file that cannot be written raises nothing here.
    s.sync();
}

std::optional<Corrida> leer(const QString& grupo)
{
    QSettings s(archivo(), QSettings::IniFormat);
    s.beginGroup(grupo);
    Corrida c;
    c.momento = QDateTime::fromString(s.value(QStringLiteral("Momento")).toString(), Qt::ISODate);
    // A missing group or key gives an empty string, hence an invalid date and no Corrida. Absent
    // counts read as 0 through toLongLong.
    if (!c.momento.isValid())
        return std::nullopt;
    c.comprobantes = s.value(QStringLiteral("Comprobantes")).toLongLong();
    c.vendedores = s.value(QStringLiteral("Vendedores")).toLongLong();
    c.pendientes = s.value(QStringLiteral("Pendientes")).toLongLong();
    return c;
}

QString comun(const QString& titulo, const Corrida& c, const QString& comprobantes)
{
    // Builds the title, the date as "dd/MM/yyyy HH:mm", the count through numero with its suffix,
    // then the sellers, in the singular only for exactly 1.
    return titulo + c.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(", ")
        + ResumenCorrida::numero(c.comprobantes) + comprobantes + QStringLiteral(", ")
        + ResumenCorrida::numero(c.vendedores) + (c.vendedores == 1 ? QStringLiteral(" vendedor")
                                                                     : QStringLiteral(" vendedores"));
}
}  // namespace

QString archivo() { return ProgramFolder::path() + QStringLiteral("RUVANTO.INI"); }

void recordarGeneracion(const QList<IntercambioEscritor::Resultado>& resultados, const QDateTime& momento)
{
    Corrida c;
    c.momento = momento;
    // The sets count distinct sellers, and a seller with results of both kinds counts in both. For
    // example, A written (10), A omitted and B written (5) give comprobantes 15, vendedores 2 and
    // pendientes 1.
    QSet<QString> escritos, pendientes;
    for (const IntercambioEscritor::Resultado& r : resultados) {
        if (r.estado == IntercambioEscritor::Estado::Escrito) {
            c.comprobantes += r.comprobantes;
            escritos.insert(r.vendedor);
        } else {
            pendientes.insert(r.vendedor);
        }
    }
    c.vendedores = escritos.size();
    c.pendientes = pendientes.size();
    guardar(Generacion, c);
}

void recordarImportacion(const Novedades::Resumen& resumen, const QDateTime& momento)
{
    Corrida c;
    c.momento = momento;
    c.comprobantes = resumen.fechados;
    QSet<QString> leidos;
    for (const Novedades::Lectura& l : resumen.lecturas) {
        // A seller counts as read when it gave records or its file was copied to TESTIGO.
        if (l.registros > 0 || !l.copia.isEmpty())
            leidos.insert(l.vendedor);
    }
    c.vendedores = leidos.size();
    // Here pendientes counts the files kept for the next reading, not sellers.
    c.pendientes = resumen.conservados;
    guardar(Importacion, c);
}

std::optional<Corrida> ultimaGeneracion() { return leer(Generacion); }
std::optional<Corrida> ultimaImportacion() { return leer(Importacion); }

QString textoGeneracion(const Corrida& c)
{
    QString texto = comun(QStringLiteral("Última generación: "), c, QStringLiteral(" comprobantes"));
    // The "sin generar" part is added only when some seller was left undone.
    if (c.pendientes > 0)
        texto += QStringLiteral(" (%1 sin generar)").arg(ResumenCorrida::numero(c.pendientes));
    return texto;
}

QString textoImportacion(const Corrida& c)
{
    QString texto = comun(QStringLiteral("Última importación: "), c, QStringLiteral(" comprobantes fechados"));
    // For example, pendientes 1 gives "(1 archivo queda en su carpeta)" and 3 gives "(3 archivos
    // quedan en su carpeta)".
    if (c.pendientes > 0)
        texto += QStringLiteral(" (%1 %2 en su carpeta)")
                     .arg(ResumenCorrida::numero(c.pendientes))
                     .arg(c.pendientes == 1 ? QStringLiteral("archivo queda") : QStringLiteral("archivos quedan"));
    return texto;
}
}  // namespace UltimasCorridas
