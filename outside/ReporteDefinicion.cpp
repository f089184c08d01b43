/*
 * Loads report definitions from a folder and parses their text into a ReporteDefinicion, with
 * copies shipped as Qt resources under :/reportes/ as a fallback. cargar installs a missing file
 * from the resources when a definition of that name is shipped, reads it and hands the text to
 * Lector; instalarFaltantes copies each shipped definition that is not yet present. Lector first
 * joins continuation lines, then processes each line in the way its current section decides, and
 * finally checks the required keys. Every problem raises AppError through exigir with the report's
 * name and, while lines are processed, the line number.
 */
#include "ReporteDefinicion.h"
#include "AppError.h"
#include "ReporteErrores.h"
#include "ReportePlantilla.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kRecursos = QStringLiteral(":/reportes/");
const QString kExtension = QStringLiteral(".rpt");

// Names of the definitions shipped with the program.
QStringList enviadas()
{
    QStringList nombres;
    const QStringList archivos = QDir(kRecursos).entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name);
    for (const QString& a : archivos)
        nombres << QFileInfo(a).completeBaseName();
    return nombres;
}

// Names match in any case; the path uses the shipped spelling, and an empty string means no such
// definition is shipped.
QString recursoDe(const QString& nombre)
{
    const QStringList nombres = enviadas();
    for (const QString& n : nombres) {
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return kRecursos + n + kExtension;
    }
    return QString();
}

bool instalar(const QString& recurso, const QString& destino)
{
    // QFile::copy fails when the destination already exists, so an installed file is never
    // overwritten.
    if (!QFile::copy(recurso, destino))
        return false;
    // The copy keeps the resource's read-only mode; the user may edit the installed file.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return true;
}

class Lector {
public:
    explicit Lector(const QString& nombre) { d.nombre = nombre; }

    ReporteDefinicion leer(const QString& texto)
    {
        // A line that starts with blanks continues the value of the line before it.
        QList<QPair<int, QString>> lineas;
        // Example: "Origen = SELECT a," followed by "   FROM t" becomes one line, "Origen = SELECT
        // a, FROM t". Blank and '#' lines are dropped without breaking a continuation, an indented
        // '[' line still starts a section, and each joined line keeps the 1-based number of its
        // first line.
        const QStringList crudas = texto.split(QLatin1Char('\n'));
        for (int i = 0; i < crudas.size(); ++i) {
            QString l = crudas.at(i);
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            const QString t = l.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
                continue;
            if ((l.at(0) == QLatin1Char(' ') || l.at(0) == QLatin1Char('\t')) && !lineas.isEmpty()
                && !t.startsWith(QLatin1Char('[')))
                lineas.last().second += QLatin1Char(' ') + t;
            else
                lineas.append({i + 1, t});
        }
        for (const auto& [numero, linea] : lineas) {
            m_linea = numero;
            procesar(linea);
        }
        m_linea = 0;
        // m_linea is reset so that these errors name no line.
        exigir(!d.vista.isEmpty(), QStringLiteral("falta Vista en [Reporte]"));
        exigir(!d.origen.isEmpty(), QStringLiteral("falta Origen en [Reporte]"));
        exigir(!d.columnas.isEmpty(), QStringLiteral("no hay columnas en [Columnas]"));
        exigir(!d.grupoCampo.isEmpty(), QStringLiteral("falta Campo en [Grupo]"));
        return d;
    }

private:
    void procesar(const QString& linea)
    {
        if (linea.startsWith(QLatin1Char('['))) {
            // The name is trimmed and lowercased, so [ Columnas ] is accepted.
            exigir(linea.endsWith(QLatin1Char(']')), QStringLiteral("sección mal escrita"));
            m_seccion = linea.mid(1, linea.size() - 2).trimmed().toLower();
            static const QStringList conocidas = {QStringLiteral("reporte"), QStringLiteral("formulas"),
                                                  QStringLiteral("encabezado"), QStringLiteral("columnas"),
                                                  QStringLiteral("grupo"), QStringLiteral("totales"),
                                                  QStringLiteral("pie")};
            exigir(conocidas.contains(m_seccion), QStringLiteral("sección desconocida %1").arg(linea));
            return;
        }
        // A line before the first section header is refused.
        exigir(!m_seccion.isEmpty(), QStringLiteral("línea fuera de toda sección"));
        if (m_seccion == QLatin1String("columnas")) {
            columna(linea);
            return;
        }
        // igual > 0 also refuses a line that starts with '='; only the first '=' splits, so a
        // value may contain more.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        exigir(igual > 0, QStringLiteral("se esperaba Clave = valor"));
        const QString clave = linea.left(igual).trimmed().toLower();
        const QString valor = linea.mid(igual + 1).trimmed();
        // Keys of every section, formula names included, are lowercased while values keep their
        // case. Encabezado and Pie admit '@' and '#' fields, Grupo admits unmarked and '#' fields,
        // and Totales only '#' fields.
        if (m_seccion == QLatin1String("reporte"))
            reporte(clave, valor);
        else if (m_seccion == QLatin1String("formulas"))
            d.formulas.insert(clave, valor);
        else if (m_seccion == QLatin1String("encabezado"))
            d.encabezado.append(lineaDe(clave, valor, {QLatin1Char('@'), QLatin1Char('#')}));
        else if (m_seccion == QLatin1String("pie"))
            d.pie.append(lineaDe(clave, valor, {QLatin1Char('@'), QLatin1Char('#')}));
        else if (m_seccion == QLatin1String("grupo"))
            grupo(clave, valor);
        else if (m_seccion == QLatin1String("totales")) {
            // [Totales] takes only Texto; a later Texto replaces an earlier one.
            exigir(clave == QLatin1String("texto"), QStringLiteral("clave desconocida en [Totales]"));
            d.totalTexto = plantilla(valor, {QLatin1Char('#')});
        }
    }

    void reporte(const QString& clave, const QString& valor)
    {
        if (clave == QLatin1String("vista"))
            d.vista = valor;
        else if (clave == QLatin1String("origen"))
            d.origen = valor;
        else if (clave == QLatin1String("hoja")) {
            // Only horizontal or vertical is accepted, in any case.
            exigir(valor.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0
                       || valor.compare(QLatin1String("vertical"), Qt::CaseInsensitive) == 0,
                   QStringLiteral("Hoja es horizontal o vertical"));
            d.horizontal = valor.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0;
        } else
            exigir(false, QStringLiteral("clave desconocida en [Reporte]"));
    }

    void grupo(const QString& clave, const QString& valor)
    {
        if (clave == QLatin1String("campo"))
            d.grupoCampo = valor;
        else if (clave == QLatin1String("encabezado"))
            d.grupoEncabezado = plantilla(valor, {QChar(), QLatin1Char('#')});
        else if (clave == QLatin1String("pie"))
            d.grupoPie = plantilla(valor, {QChar(), QLatin1Char('#')});
        else
            exigir(false, QStringLiteral("clave desconocida en [Grupo]"));
    }

    void columna(const QString& linea)
    {
        // Example: "Importe | importe | 12 | decimal:2 | suma" gives title Importe, column
        // importe, width 12, two decimals and a sum; a '|' inside a title adds a part and fails
        // the count.
        const QStringList partes = linea.split(QLatin1Char('|'));
        exigir(partes.size() >= 4 && partes.size() <= 5,
               QStringLiteral("una columna es: título | columna | ancho | formato [| suma]"));
        ReporteDefinicion::Columna c;
        c.titulo = partes.at(0).trimmed();
        c.columna = partes.at(1).trimmed();
        exigir(!c.columna.isEmpty(), QStringLiteral("columna sin nombre"));
        bool ok = false;
        c.ancho = partes.at(2).trimmed().toInt(&ok);
        // The width must read as a whole number above zero.
        exigir(ok && c.ancho > 0, QStringLiteral("el ancho es un número entero mayor que cero"));
        const QString formato = partes.at(3).trimmed().toLower();
        if (formato == QLatin1String("texto"))
            c.formato = ReporteDefinicion::Columna::Formato::Texto;
        else if (formato == QLatin1String("fecha"))
            c.formato = ReporteDefinicion::Columna::Formato::Fecha;
        else if (formato == QLatin1String("entero"))
            c.formato = ReporteDefinicion::Columna::Formato::Entero;
        else if (formato.startsWith(QLatin1String("decimal:"))) {
            c.formato = ReporteDefinicion::Columna::Formato::Decimal;
            // mid(8) skips the eight characters of "decimal:"; nothing after the colon fails
            // toInt.
            c.decimales = formato.mid(8).toInt(&ok);
            exigir(ok && c.decimales >= 0 && c.decimales <= 6, QStringLiteral("decimal:N lleva de 0 a 6 decimales"));
        } else
            exigir(false, QStringLiteral("formato desconocido \"%1\" (texto, fecha, entero, decimal:N)").arg(formato));
        // A fifth part can only be "suma", in any case, and only on a numeric column.
        if (partes.size() == 5) {
            exigir(partes.at(4).trimmed().compare(QLatin1String("suma"), Qt::CaseInsensitive) == 0,
                   QStringLiteral("la quinta parte de una columna sólo puede ser \"suma\""));
            exigir(c.numerica(), QStringLiteral("sólo se suman columnas de formato entero o decimal"));
            c.suma = true;
        }
        d.columnas.append(c);
    }

    ReporteDefinicion::Linea lineaDe(const QString& clave, const QString& valor, const QList<QChar>& admitidas)
    {
        exigir(clave == QLatin1String("linea") || clave == QLatin1String("titulo"),
               QStringLiteral("se esperaba Linea o Titulo"));
        // Parts that are not given come out empty through value(): "Ventas | | Hoja" gives left
        // Ventas, an empty centre and right Hoja, and "Ventas" alone fills only the left.
        const QStringList partes = valor.split(QLatin1Char('|'));
        exigir(partes.size() <= 3, QStringLiteral("una línea tiene a lo sumo tres partes: izquierda | centro | derecha"));
        ReporteDefinicion::Linea l;
        l.titulo = clave == QLatin1String("titulo");
        l.izquierda = plantilla(partes.value(0).trimmed(), admitidas);
        l.centro = plantilla(partes.value(1).trimmed(), admitidas);
        l.derecha = plantilla(partes.value(2).trimmed(), admitidas);
        return l;
    }

    // A text whose fields are of the kinds admitted here; specials must be known.
    QString plantilla(const QString& texto, const QList<QChar>& admitidas)
    {
        QList<ReportePlantilla::Marca> marcas;
        // A false result from marcas is reported as a missing closing brace.
        exigir(ReportePlantilla::marcas(texto, marcas), QStringLiteral("falta la llave \"}\""));
        static const QStringList especiales = {QStringLiteral("pagina"), QStringLiteral("paginas"),
                                               QStringLiteral("fechaimpresion"), QStringLiteral("filas")};
        for (const auto& m : marcas) {
            // The field's class must be one this line admits; a null QChar in the list stands for
            // a field with no class.
            exigir(admitidas.contains(m.clase), QStringLiteral("el campo {%1%2} no cabe en esta línea")
                                                    .arg(m.clase.isNull() ? QString() : QString(m.clase), m.nombre));
            exigir(!m.nombre.isEmpty(), QStringLiteral("campo sin nombre"));
            // Special names are compared in lower case, so {#Pagina} is accepted.
            if (m.clase == QLatin1Char('#'))
                exigir(especiales.contains(m.nombre.toLower()), QStringLiteral("campo especial desconocido {#%1}").arg(m.nombre));
        }
        return texto;
    }

    void exigir(bool condicion, const QString& problema) const
    {
        if (condicion)
            return;
        // The line number is left out once reading has ended, as in the final checks of leer.
        const QString donde = m_linea > 0 ? QStringLiteral(", línea %1").arg(m_linea) : QString();
        throw AppError(ErrReporte::Definicion,
                       QStringLiteral("Definición del reporte %1%2: %3.").arg(d.nombre, donde, problema),
                       ErrReporte::fuente());
    }

    ReporteDefinicion d;
    QString m_seccion;
    int m_linea = 0;
};
}  // namespace

void ReporteDefinicion::instalarFaltantes(const QString& carpeta)
{
    const QStringList nombres = enviadas();
    for (const QString& n : nombres) {
        const QString destino = carpeta + n + kExtension;
        // Existing files are kept, so the user's edits survive; a failed copy is ignored here.
        if (!QFileInfo::exists(destino))
            instalar(kRecursos + n + kExtension, destino);
    }
}

ReporteDefinicion ReporteDefinicion::cargar(const QString& carpeta, const QString& nombre)
{
    // carpeta is joined as given, so it must already end with a separator.
    QString ruta = carpeta + nombre + kExtension;
    if (!QFileInfo::exists(ruta)) {
        const QString recurso = recursoDe(nombre);
        if (recurso.isEmpty())
            throw AppError(ErrNum::FileNotFound,
                           QStringLiteral("No se encuentra la definición del reporte %1 (%2).")
                               .arg(nombre, QDir::toNativeSeparators(ruta)),
                           ErrReporte::fuente());
        // When the copy cannot be made, the definition is read from the resource itself.
        if (!instalar(recurso, ruta))
            ruta = recurso;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw AppError(ErrNum::PathFileAccess,
                       QStringLiteral("No se puede leer la definición del reporte %1 (%2): %3.")
                           .arg(nombre, QDir::toNativeSeparators(ruta), archivo.errorString()),
                       ErrReporte::fuente());
    // The file's bytes are decoded as UTF-8.
    return analizar(QString::fromUtf8(archivo.readAll()), nombre);
}

ReporteDefinicion ReporteDefinicion::analizar(const QString& texto, const QString& nombre)
{
    return Lector(nombre).leer(texto);
}
