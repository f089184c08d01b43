/*
 * Runs the `indices` command: the @-parameters go to the run's start-up, and --crear asks for the
 * missing delivery indexes. The indexes are checked on the open connection, created when asked and
 * needed, then checked again, so the listing and the exit status describe the database as it is
 * afterwards. Status 2 means bad usage or no connection, and 1 means a refused creation or an
 * index still missing.
 */
#include "ComandoIndices.h"
#include "ComandosLote.h"
#include "DB_Dll.h"
#include "IndicesEntrega.h"
#include <QTextStream>

namespace ComandoIndices {
namespace {
// Desconocido falls out of the switch, so the reason is shown in parentheses, as in "no se sabe
// (motivo)".
QString estado(const IndicesEntrega::Comprobacion& c)
{
    switch (c.estado) {
    case IndicesEntrega::Estado::Presente: return QStringLiteral("presente");
    case IndicesEntrega::Estado::Falta: return QStringLiteral("falta");
    case IndicesEntrega::Estado::Desconocido: break;
    }
    return QStringLiteral("no se sabe (") + c.motivo + QLatin1Char(')');
}

void listar(const QList<IndicesEntrega::Comprobacion>& comprobaciones, QTextStream& out)
{
    for (const IndicesEntrega::Comprobacion& c : comprobaciones) {
        out << c.indice.nombre << ": " << estado(c) << " - " << c.indice.uso << '\n';
        // An index whose state is unknown also prints its creation statements, each on its own
        // line ending in ";".
        if (c.estado != IndicesEntrega::Estado::Presente)
            out << "  " << c.indice.crear.join(QStringLiteral(";\n  ")) << ";\n";
    }
}

// Only Falta counts: an unknown index neither triggers creation nor makes the exit status 1.
int faltan(const QList<IndicesEntrega::Comprobacion>& comprobaciones)
{
    return static_cast<int>(std::count_if(comprobaciones.begin(), comprobaciones.end(), [](const auto& c) {
        return c.estado == IndicesEntrega::Estado::Falta;
    }));
}
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList parametros;
    bool crear = false;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('@'))) {
            parametros.append(a);
        } else if (a == QLatin1String("--crear")) {
            crear = true;
        } else {
            err << "ruvanto indices: opción desconocida " << a << '\n'
                << "uso: ruvanto indices [--crear] [@-parámetros]" << Qt::endl;
            return 2;
        }
    }
    if (!ComandosLote::abrir(parametros, err))
        return 2;
    // The run was already opened, so it must be closed before leaving.
    if (!DB_Dll::instance().gCnn) {
        err << "ruvanto indices: sin conexión" << Qt::endl;
        ComandosLote::cerrar();
        return 2;
    }
    Connection& conexion = *DB_Dll::instance().gCnn;
    QList<IndicesEntrega::Comprobacion> comprobaciones = IndicesEntrega::comprobar(conexion);
    int estadoSalida = 0;
    if (crear && faltan(comprobaciones) > 0) {
        const QString rechazo = IndicesEntrega::crearFaltantes(conexion, comprobaciones);
        if (!rechazo.isEmpty()) {
            err << "ruvanto indices: no se crearon los índices: " << rechazo << Qt::endl;
            estadoSalida = 1;
        } else {
            // The list has not been refreshed yet, so this counts the indexes that were missing
            // before creation, which crearFaltantes creates all or none.
            const int creados = faltan(comprobaciones);
            out << "indices: " << creados << (creados == 1 ? " índice creado\n" : " índices creados\n");
        }
        // Checked again so the listing below shows the states after creation.
        comprobaciones = IndicesEntrega::comprobar(conexion);
    }
    listar(comprobaciones, out);
    out.flush();
    ComandosLote::cerrar();
    // Listing only: 1 says that some are missing, for scripts.
    return estadoSalida != 0 ? estadoSalida : faltan(comprobaciones) > 0 ? 1 : 0;
}
}  // namespace ComandoIndices
