#include "ColacionSqlite.h"
#include <QChar>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVarLengthArray>
#include <QVariant>
#include <array>
#include <sqlite3.h>

namespace ColacionSqlite {
namespace {
using Letras = QVarLengthArray<char32_t, 128>;

bool esAscii(QByteArrayView s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char32_t minusculaAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

char32_t plegar(char32_t c) { return c < 0x80 ? minusculaAscii(c) : QChar::toCaseFolded(c); }

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
void decodificar(QByteArrayView s, Letras& salida)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        int largo = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t c = largo == 1 ? b : largo == 2 ? (b & 0x1F) : largo == 3 ? (b & 0x0F) : (b & 0x07);
        if (largo == 0 || i + largo > n)
            largo = 0;
        for (int k = 1; k < largo; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                largo = 0;
                break;
            }
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (largo == 0) {
            salida.append(b);
            ++i;
        } else {
            salida.append(c);
            i += largo;
        }
    }
}

// The letter a folded code point sorts as: its base letter with accents taken off, ñ as
// a letter of its own right after n; 0 for a combining mark, which sorts as nothing.
// Even weights for base letters leave the odd one after n free for ñ.
quint32 calcularPrimaria(char32_t f)
{
    if (f < 0x80)
        return f * 2;
    if (QChar::category(f) == QChar::Mark_NonSpacing)
        return 0;
    char32_t base = f;
    bool tilde = false;
    while (QChar::decompositionTag(base) == QChar::Canonical) {
        const QString partes = QChar::decomposition(base);
        const QList<uint> puntos = partes.toUcs4();
        if (puntos.isEmpty())
            break;
        for (qsizetype i = 1; i < puntos.size(); ++i)
            tilde = tilde || puntos[i] == 0x0303;
        base = puntos.first();
    }
    if (base != f)
        base = plegar(base);
    return base * 2 + (base == 'n' && tilde ? 1 : 0);
}

// The Latin letters are looked up, not decomposed at every comparison.
constexpr char32_t FinTabla = 0x250;

quint32 primaria(char32_t f)
{
    static const std::array<quint32, FinTabla> tabla = [] {
        std::array<quint32, FinTabla> t{};
        for (char32_t c = 0; c < FinTabla; ++c)
            t[c] = calcularPrimaria(c);
        return t;
    }();
    return f < FinTabla ? tabla[f] : calcularPrimaria(f);
}

template <typename T>
int signo(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compararLetras(QByteArrayView a, QByteArrayView b)
{
    Letras x, y;
    decodificar(a, x);
    decodificar(b, y);
    for (char32_t& c : x)
        c = plegar(c);
    for (char32_t& c : y)
        c = plegar(c);
    // First the letters alone, then the accents.
    qsizetype i = 0, j = 0;
    for (;;) {
        while (i < x.size() && primaria(x[i]) == 0)
            ++i;
        while (j < y.size() && primaria(y[j]) == 0)
            ++j;
        if (i == x.size() || j == y.size())
            break;
        if (const int s = signo(primaria(x[i]), primaria(y[j])))
            return s;
        ++i;
        ++j;
    }
    if (i != x.size() || j != y.size())
        return i == x.size() ? -1 : 1;
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype k = 0; k < n; ++k)
        if (const int s = signo(x[k], y[k]))
            return s;
    return signo(x.size(), y.size());
}

// A pattern as its pieces: a letter (folded), '_' or '%'. False when the pattern ends in
// the escape character, which SQLite's LIKE never matches.
struct Pieza {
    enum Tipo : quint8 { Letra, Una, Todas } tipo;
    char32_t letra;
};
using Piezas = QVarLengthArray<Pieza, 64>;

bool piezas(const Letras& patron, char32_t escape, Piezas& salida)
{
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const char32_t c = patron[i];
        if (escape != 0 && c == escape) {
            if (++i == patron.size())
                return false;
            salida.append({Pieza::Letra, plegar(patron[i])});
        } else if (c == '%') {
            salida.append({Pieza::Todas, 0});
        } else if (c == '_') {
            salida.append({Pieza::Una, 0});
        } else {
            salida.append({Pieza::Letra, plegar(c)});
        }
    }
    return true;
}

// The usual walk with one point to go back to: each '%' takes one letter more when what
// follows it does not match.
template <typename Letra>
bool coincide(const Letra* t, qsizetype n, const Piezas& p)
{
    qsizetype ti = 0, pi = 0, todas = -1, desde = 0;
    while (ti < n) {
        const char32_t c = plegar(static_cast<char32_t>(t[ti]));
        if (pi < p.size() && (p[pi].tipo == Pieza::Una || (p[pi].tipo == Pieza::Letra && p[pi].letra == c))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi].tipo == Pieza::Todas) {
            todas = pi++;
            desde = ti;
        } else if (todas >= 0) {
            pi = todas + 1;
            ti = ++desde;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].tipo == Pieza::Todas)
        ++pi;
    return pi == p.size();
}

QByteArrayView texto(sqlite3_value* v)
{
    const auto* datos = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return datos ? QByteArrayView(datos, sqlite3_value_bytes(v)) : QByteArrayView();
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text [, escape]), as SQLite calls it for "text LIKE pattern".
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        Letras e;
        decodificar(texto(argv[2]), e);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e.first();
    }
    const QByteArrayView patron = texto(argv[0]);
    if (patron.size() > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    sqlite3_result_int(ctx, parecido(texto(argv[1]), patron, escape) ? 1 : 0);
}

int compararNocase(void*, int na, const void* a, int nb, const void* b)
{
    return comparar(QByteArrayView(static_cast<const char*>(a), na), QByteArrayView(static_cast<const char*>(b), nb));
}

// SQLite's own NOCASE, for a connection whose file cannot take the new order.
int compararAscii(void*, int na, const void* a, int nb, const void* b)
{
    const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), qMin(na, nb));
    return r != 0 ? r : na - nb;
}

bool ejecutar(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int enteroDe(sqlite3* db, const char* sql, int siNo)
{
    sqlite3_stmt* q = nullptr;
    int valor = siNo;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        valor = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return valor;
}

sqlite3* manejador(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// Whether any index of the file orders a column under NOCASE.
bool hayIndicesNocase(sqlite3* db)
{
    return enteroDe(db,
                    "SELECT 1 FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                    "WHERE m.type = 'index' AND x.key AND upper(x.coll) = 'NOCASE' LIMIT 1",
                    0)
        == 1;
}

bool registrarNocase(sqlite3* db, int (*funcion)(void*, int, const void*, int, const void*))
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, funcion, nullptr) == SQLITE_OK;
}

// NOCASE in the new order, with the file's indexes rebuilt in it when they may still be
// in SQLite's.
void ordenarNocase(sqlite3* db)
{
    const int marca = enteroDe(db, "PRAGMA user_version", -1);
    if (marca == MarcaOrden) {
        registrarNocase(db, &compararNocase);
        return;
    }
    if (marca != 0 || sqlite3_db_readonly(db, "main") != 0)
        return;
    if (!registrarNocase(db, &compararNocase))
        return;
    if (!hayIndicesNocase(db))
        return;  // an index made from now on is built in the new order; the next opening marks the file
    const QByteArray marcar = "PRAGMA user_version = " + QByteArray::number(MarcaOrden);
    if (ejecutar(db, "BEGIN IMMEDIATE") && ejecutar(db, "REINDEX NOCASE") && ejecutar(db, marcar.constData())
        && ejecutar(db, "COMMIT"))
        return;
    if (!sqlite3_get_autocommit(db))
        ejecutar(db, "ROLLBACK");
    registrarNocase(db, &compararAscii);
}
}  // namespace

void instalar(const QSqlDatabase& conexion)
{
    sqlite3* db = manejador(conexion);
    if (!db)
        return;
    constexpr int comoFuncion = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, comoFuncion, nullptr, &like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, comoFuncion, nullptr, &like, nullptr, nullptr, nullptr);
    ordenarNocase(db);
}

int comparar(QByteArrayView a, QByteArrayView b)
{
    // Over ASCII letters the answer is SQLite's NOCASE; the first place where a letter is
    // not ASCII hands the rest to the full comparison, whose answer over an ASCII start
    // is the same.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return compararLetras(a.sliced(i), b.sliced(i));
        if (const int s = signo(minusculaAscii(x), minusculaAscii(y)))
            return s;
    }
    if (a.size() == b.size())
        return 0;
    const QByteArrayView resto = a.size() > n ? a.sliced(n) : b.sliced(n);
    if (esAscii(resto))
        return signo(a.size(), b.size());
    return compararLetras(a.sliced(n), b.sliced(n));
}

bool parecido(QByteArrayView textoDado, QByteArrayView patron, char32_t escape)
{
    Letras p;
    decodificar(patron, p);
    Piezas partes;
    if (!piezas(p, escape, partes))
        return false;
    if (esAscii(textoDado))
        return coincide(reinterpret_cast<const unsigned char*>(textoDado.data()), textoDado.size(), partes);
    Letras t;
    decodificar(textoDado, t);
    return coincide(t.constData(), t.size(), partes);
}
}  // namespace ColacionSqlite
