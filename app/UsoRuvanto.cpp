/*
 * Answers help and version requests and rejects a mistyped start before any Qt application object
 * exists. atender scans the words after the program name, and help wins over version. A batch
 * command's name hands everything on. Any other words are checked as the window's own, where only
 * @-parameters are allowed.
 */
#include "UsoRuvanto.h"
#include "ComandosLote.h"
#include <QTextStream>
#include <algorithm>

namespace UsoRuvanto {
namespace {
bool pideAyuda(const QString& palabra)
{
    // Three spellings are accepted, "--ayuda" among them, though the usage text lists only two.
    return palabra == QLatin1String("--help") || palabra == QLatin1String("-h") || palabra == QLatin1String("--ayuda");
}

bool pideVersion(const QString& palabra) { return palabra == QLatin1String("--version"); }
}  // namespace

QString texto()
{
    // The filter lines restate by hand the options OpcionesFiltro reads and must change along with
    // them.
    return QStringLiteral(
        "Uso:\n"
        "  ruvanto [@-parámetros]                         la ventana principal\n"
        "  ruvanto consultar [filtros] [--formato texto|csv|json] [--resumen] [@-parámetros]\n"
        "                                                 listas de pendientes y entregados y sus totales\n"
        "  ruvanto generar [filtros] [@-parámetros]       \"1: Generar Informacion\": archivos de intercambio\n"
        "  ruvanto importar [@-parámetros]                \"3: Obtener Información de la Palm\"\n"
        "  ruvanto entregar TC NUMERO [TC NUMERO ...] [filtros] [@-parámetros]\n"
        "                                                 registra la entrega de esos comprobantes pendientes\n"
        "  ruvanto carpeta VENDEDOR RUTA [@-parámetros]   guarda la carpeta de intercambio de un vendedor\n"
        "  ruvanto reporte --pdf ARCHIVO [--titulo TEXTO] [filtros] [@-parámetros]\n"
        "                                                 el reporte de entregas pendientes en PDF\n"
        "  ruvanto vigilar [--intervalo S] [--quietud S] [@-parámetros]\n"
        "                                                 importa cada archivo de resultados apenas llega entero\n"
        "                                                 (--quietud: segundos sin cambios antes de leerlo, 3)\n"
        "  ruvanto indices [--crear] [@-parámetros]       los índices que necesitan las entregas y cuáles faltan;\n"
        "                                                 --crear crea los que faltan\n"
        "  ruvanto demo [CARPETA] [--vendedores N] [--comprobantes N] [--lineas N] [--semilla N] [@-parámetros]\n"
        "                                                 la base y las carpetas de demostración\n"
        "  ruvanto simular-palm CARPETA [--entregados PORCENTAJE] [--semilla N]\n"
        "                                                 el archivo de resultados de una Palm, para la demostración\n"
        "  ruvanto --help | -h                            esta ayuda\n"
        "  ruvanto --version                              la versión del programa\n"
        "\n"
        "Filtros: --fecha-desde D --fecha-hasta D --vendedor-desde V --vendedor-hasta V\n"
        "         --cliente-desde C --cliente-hasta C --tipos FA,RE --orden 0..3\n"
        "         fechas día/mes/año: 01/03/2004, 1/3/04, 1-3-2004 o 1.3.2004 (años de dos cifras:\n"
        "         00 a 29 son 2000 a 2029, 30 a 99 son 1930 a 1999)\n"
        "@-parámetros: \"@Server=SERVIDOR;\" (un \"#\" delante indica Oracle) \"@DbName=BASE;\"\n"
        "              \"@Usuario=USUARIO;\" \"@Password=CLAVE;\"; sin servidor la ventana pide los datos\n"
        "Los comandos no abren ventanas: los avisos van a la salida de errores, los errores responden\n"
        "Anular (Ignorar con --ignorar-errores) y las preguntas No.\n"
        "Estado de salida: 0 terminado, 1 se mostró un error (o importar dejó archivos en su carpeta),\n"
        "2 uso incorrecto o sin conexión.\n");
}

QString version()
{
    // RUVANTO_VERSION must expand to a string literal, since it is joined to the others at compile
    // time.
    return QStringLiteral("ruvanto (Ruvanto) " RUVANTO_VERSION "\n"
                          "Control de entregas de comprobantes de venta.\n");
}

std::optional<int> atender(const QStringList& palabras, QTextStream& out, QTextStream& err)
{
    // A help word is found anywhere, even after a command, so "consultar --help" prints the usage
    // and returns 0 instead of running the command.
    if (std::any_of(palabras.begin(), palabras.end(), pideAyuda)) {
        out << texto();
        out.flush();
        return 0;
    }
    // Version is only looked at when no help word is present, so with both the usage is printed.
    if (std::any_of(palabras.begin(), palabras.end(), pideVersion)) {
        out << version();
        out.flush();
        return 0;
    }
    // The batch commands read their own options.
    const QString primera = palabras.value(0);
    // This check comes before the option scan below, so a command's own options, such as
    // --formato, are not taken as unknown.
    if (ComandosLote::esComando(primera))
        return std::nullopt;
    // A mistyped command would otherwise open the window with no parameters.
    if (!primera.isEmpty() && !primera.startsWith(QLatin1Char('@')) && !primera.startsWith(QLatin1Char('-'))
        && primera != QLatin1String("demo") && primera != QLatin1String("simular-palm")) {
        // Only a word that is empty, begins with @ or -, or is demo or simular-palm gets past
        // here. The last two pass because main never calls atender for them; if it did, their
        // options would fail the scan below.
        err << "ruvanto: comando desconocido " << primera << "\n\n" << texto();
        err.flush();
        return 2;
    }
    // Reached only for the window. An empty list, or one made only of @-parameters, gives nullopt,
    // while "@Server=X; -v" ends with 2.
    for (const QString& palabra : palabras) {
        if (palabra.startsWith(QLatin1Char('-'))) {
            err << "ruvanto: opción desconocida " << palabra << "\n\n" << texto();
            err.flush();
            return 2;
        }
    }
    return std::nullopt;
}
}  // namespace UsoRuvanto
