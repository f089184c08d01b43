/*
 * A recursive-descent parser over the lexer's words. From lowest to highest precedence the levels
 * are or, and, not, one comparison or in, and operand. m_i indexes the current word in m_palabras,
 * and each rule consumes words by advancing it. The Fin word at the end keeps actual() valid.
 * Every fault goes through fallar, which throws the formula's AppError. and, or and not check
 * their operands with exigirCondicion, and analizar checks the root the same way.
 */
#include "FormulaParser.h"
#include "FormulaError.h"
#include <QDate>

using Clase = FormulaPalabra::Clase;

FormulaParser::FormulaParser(const QString& formula) : m_formula(formula) {}

// Anything left before Fin is reported, so "{V.A} = 1 2" raises "sobra el número 2".
std::unique_ptr<FormulaNodo> FormulaParser::analizar()
{
    m_palabras = FormulaLexico::leer(m_formula);
    m_i = 0;
    std::unique_ptr<FormulaNodo> raiz = o();
    if (actual().clase != Clase::Fin)
        fallar(actual().posicion, QStringLiteral("sobra %1").arg(descripcion(actual())));
    exigirCondicion(*raiz);
    return raiz;
}

// The loop makes or left-associative: a or b or c becomes O(O(a, b), c), each node at its
// operator's position.
std::unique_ptr<FormulaNodo> FormulaParser::o()
{
    std::unique_ptr<FormulaNodo> a = y();
    while (esNombre("or")) {
        const int pos = actual().posicion;
        ++m_i;
        a = unir(FormulaNodo::Clase::O, pos, std::move(a), y());
    }
    return a;
}

std::unique_ptr<FormulaNodo> FormulaParser::y()
{
    std::unique_ptr<FormulaNodo> a = no();
    while (esNombre("and")) {
        const int pos = actual().posicion;
        ++m_i;
        a = unir(FormulaNodo::Clase::Y, pos, std::move(a), no());
    }
    return a;
}

// not recurses on itself, so "not not x" nests. It binds tighter than and, so "not a and b" reads
// as (not a) and b.
std::unique_ptr<FormulaNodo> FormulaParser::no()
{
    if (esNombre("not")) {
        const int pos = actual().posicion;
        ++m_i;
        return unir(FormulaNodo::Clase::No, pos, no());
    }
    return comparacion();
}

// Only one comparison is taken, so in "a < b < c" the second "<" is left over and refused later as
// extra or as a missing ")".
std::unique_ptr<FormulaNodo> FormulaParser::comparacion()
{
    std::unique_ptr<FormulaNodo> a = operando();
    const FormulaPalabra p = actual();
    if (p.clase == Clase::Signo && p.texto != QLatin1String("(") && p.texto != QLatin1String(")")
        && p.texto != QLatin1String(",")) {
        ++m_i;
        auto n = std::make_unique<FormulaNodo>();
        n->clase = FormulaNodo::Clase::Comparacion;
        n->posicion = p.posicion;
        n->signo = p.texto;
        n->hijos.push_back(std::move(a));
        n->hijos.push_back(operando());
        return n;
    }
    // The node takes the position of "in". With "to" it becomes a Rango with three children;
    // without it, a Contiene with two.
    if (esNombre("in")) {
        ++m_i;
        auto n = std::make_unique<FormulaNodo>();
        n->posicion = p.posicion;
        n->hijos.push_back(std::move(a));
        n->hijos.push_back(operando());
        if (esNombre("to")) {
            ++m_i;
            n->clase = FormulaNodo::Clase::Rango;
            n->hijos.push_back(operando());
        } else {
            n->clase = FormulaNodo::Clase::Contiene;
        }
        return n;
    }
    return a;
}

// Each case that succeeds advances m_i past the words it used. Names other than Date, and signs
// other than "(", fall through to the final error.
std::unique_ptr<FormulaNodo> FormulaParser::operando()
{
    const FormulaPalabra p = actual();
    auto n = std::make_unique<FormulaNodo>();
    n->posicion = p.posicion;
    switch (p.clase) {
    case Clase::Campo:
        if (p.texto.isEmpty())
            fallar(p.posicion, QStringLiteral("campo sin nombre"));
        ++m_i;
        n->clase = FormulaNodo::Clase::Campo;
        n->campo = p.texto;
        return n;
    case Clase::Texto:
        ++m_i;
        n->valor = FormulaValor::texto(p.texto);
        return n;
    case Clase::Numero:
        ++m_i;
        n->valor = FormulaValor::numero(p.numero);
        return n;
    case Clase::Nombre:
        if (p.texto.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            ++m_i;
            return fecha(p);
        }
        break;
    case Clase::Signo:
        if (p.texto == QLatin1String("(")) {
            ++m_i;
            // A parenthesis restarts at the lowest level, so "(a or b) and c" groups as written.
            std::unique_ptr<FormulaNodo> dentro = o();
            esperarSigno(")");
            return dentro;
        }
        break;
    case Clase::Fin:
        fallar(p.posicion, QStringLiteral("la fórmula termina donde se esperaba un valor"));
    }
    fallar(p.posicion, QStringLiteral("se esperaba un campo, un texto, un número o Date(...) y se halló %1")
                           .arg(descripcion(p)));
}

// Each part must be an integer word, and QDate then rejects impossible dates, such as day 31 in a
// 30-day month, at the Date name's position.
std::unique_ptr<FormulaNodo> FormulaParser::fecha(const FormulaPalabra& nombre)
{
    esperarSigno("(");
    const int anio = entero(QStringLiteral("el año"));
    esperarSigno(",");
    const int mes = entero(QStringLiteral("el mes"));
    esperarSigno(",");
    const int dia = entero(QStringLiteral("el día"));
    esperarSigno(")");
    const QDate d(anio, mes, dia);
    if (!d.isValid())
        fallar(nombre.posicion, QStringLiteral("Date(%1, %2, %3) no es una fecha válida").arg(anio).arg(mes).arg(dia));
    auto n = std::make_unique<FormulaNodo>();
    n->posicion = nombre.posicion;
    n->valor = FormulaValor::fecha(d);
    return n;
}

int FormulaParser::entero(const QString& que)
{
    const FormulaPalabra p = actual();
    // Only a number word with no dot and no greater than 9999 is accepted, which also keeps the
    // int cast in range.
    if (p.clase != Clase::Numero || p.texto.contains(QLatin1Char('.')) || p.numero > 9999)
        fallar(p.posicion, QStringLiteral("se esperaba %1 como número entero y se halló %2").arg(que, descripcion(p)));
    ++m_i;
    return static_cast<int>(p.numero);
}

bool FormulaParser::esNombre(const char* nombre) const
{
    return actual().clase == Clase::Nombre && actual().texto.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

bool FormulaParser::esSigno(const char* signo) const
{
    return actual().clase == Clase::Signo && actual().texto == QLatin1String(signo);
}

void FormulaParser::esperarSigno(const char* signo)
{
    if (!esSigno(signo))
        fallar(actual().posicion, QStringLiteral("se esperaba \"%1\" y se halló %2")
                                      .arg(QLatin1String(signo), descripcion(actual())));
    ++m_i;
}

// not calls this with b empty and gets a node with one child; and and or pass two.
std::unique_ptr<FormulaNodo> FormulaParser::unir(FormulaNodo::Clase clase, int posicion, std::unique_ptr<FormulaNodo> a,
                                                 std::unique_ptr<FormulaNodo> b)
{
    exigirCondicion(*a);
    if (b)
        exigirCondicion(*b);
    auto n = std::make_unique<FormulaNodo>();
    n->clase = clase;
    n->posicion = posicion;
    n->hijos.push_back(std::move(a));
    if (b)
        n->hijos.push_back(std::move(b));
    return n;
}

// and, or, not and the formula itself need conditions; a constant of another
// kind is refused now rather than on the first row.
void FormulaParser::exigirCondicion(const FormulaNodo& nodo)
{
    const std::optional<FormulaValor::Tipo> t = nodo.tipoFijo();
    if (t && *t != FormulaValor::Tipo::Logico)
        fallar(nodo.posicion, QStringLiteral("se esperaba una condición y se halló un valor de tipo %1")
                                  .arg(FormulaValor::nombreTipo(*t)));
}

// Always throws, so code after a call to fallar never runs.
void FormulaParser::fallar(int posicion, const QString& problema) const
{
    throw FormulaError::en(m_formula, posicion, problema);
}

QString FormulaParser::descripcion(const FormulaPalabra& p) const
{
    switch (p.clase) {
    case Clase::Campo: return QStringLiteral("el campo {%1}").arg(p.texto);
    case Clase::Texto: return QStringLiteral("el texto '%1'").arg(p.texto);
    case Clase::Numero: return QStringLiteral("el número %1").arg(p.texto);
    case Clase::Nombre: return QStringLiteral("\"%1\"").arg(p.texto);
    case Clase::Signo: return QStringLiteral("\"%1\"").arg(p.texto);
    case Clase::Fin: return QStringLiteral("el final de la fórmula");
    }
    return QString();
}
