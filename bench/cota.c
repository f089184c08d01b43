/* One-pass bounds for the benchmarks: the work of "ruvanto generar|importar|consultar" on a
 * SQLite demo database, compiled, on the same libsqlite3 as the program, with as few
 * statements as SQLite allows and the same care for the disk, so that the program's time can
 * be read against the machine's.
 *
 *   cota generar DB SALIDA FECHA_DESDE   the pending vouchers with their lines and customer
 *                                        keys in one statement; each seller folder's
 *                                        CLIENTES.TXT and DETALLE.TXT written under SALIDA +
 *                                        the folder's path, aside, flushed and renamed
 *   cota importar DB TESTIGO             every folder's ClientesHH.txt applied in one
 *                                        transaction; then each file copied under TESTIGO,
 *                                        flushed, and deleted
 *   cota consultar DB SALIDA FECHA_DESDE the pending and delivered vouchers with their line
 *                                        sums, written as "ruvanto consultar" does
 *   cota huella DB                       the delivery dates and customer keys, one row a line
 *
 * Each command but huella prints what it did on one line ("clave=valor ..."). Dates are day
 * first. Text goes to the exchange files in Windows-1252, as the program writes it.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <sqlite3.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Size in bytes of one customer record of the exchange files. escribir_comprobante builds 139
   bytes of fields, then adds 15 spaces, a 10-byte date, a 5-byte time and CR LF (139+15+10+5+2 =
   171). importar walks ClientesHH.txt in steps of this size, reading the state at offset 123, the
   date at 154 and the time at 164. */
enum { LARGO_CLIENTE = 171 };

/* Every error ends here. The message goes to stderr with a "cota: " prefix and the process exits
   with status 1, so no caller checks a return value and nothing opened is closed first. */
static void fallar(const char* formato, ...)
{
    va_list args;
    va_start(args, formato);
    fputs("cota: ", stderr);
    vfprintf(stderr, formato, args);
    fputc('\n', stderr);
    va_end(args);
    exit(1);
}

static void* reservar(size_t n)
{
    /* At least one byte is asked for, so a zero size, as for an empty file in leer_archivo, can't
       give a NULL that would be taken for lack of memory. */
    void* p = malloc(n ? n : 1);
    if (!p)
        fallar("out of memory");
    return p;
}

static sqlite3* abrir(const char* db)
{
    sqlite3* con = NULL;
    /* Opening without SQLITE_OPEN_CREATE makes a missing database file an error instead of a new
       empty database. */
    if (sqlite3_open_v2(db, &con, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK)
        fallar("%s: %s", db, sqlite3_errmsg(con));
    return con;
}

static sqlite3_stmt* preparar(sqlite3* con, const char* sql)
{
    sqlite3_stmt* st = NULL;
    if (sqlite3_prepare_v2(con, sql, -1, &st, NULL) != SQLITE_OK)
        fallar("%s: %s", sql, sqlite3_errmsg(con));
    return st;
}

static void ejecutar(sqlite3* con, const char* sql)
{
    char* error = NULL;
    /* Used only for BEGIN and COMMIT; the error text SQLite returns is printed before the process
       exits. */
    if (sqlite3_exec(con, sql, NULL, NULL, &error) != SQLITE_OK)
        fallar("%s: %s", sql, error);
}

/* A growing byte buffer. */
typedef struct {
    /* NULL in a zero-initialized Texto. After any agregar it holds n bytes followed by a NUL, so p
       can also be used as a C string. */
    char* p;
    /* n is the used length without the terminator; cap is the allocated size. */
    size_t n, cap;
} Texto;

static void agregar(Texto* t, const char* s, size_t n)
{
    /* Growth leaves room for the terminator and doubles the needed size. Appending 5 bytes to an
       empty buffer allocates 12, so later appends of up to 6 bytes reuse it. */
    if (t->n + n + 1 > t->cap) {
        t->cap = (t->n + n + 1) * 2;
        t->p = realloc(t->p, t->cap);
        if (!t->p)
            fallar("out of memory");
    }
    memcpy(t->p + t->n, s, n);
    t->n += n;
    t->p[t->n] = 0;
}

static void agregar_c(Texto* t, const char* s) { agregar(t, s, strlen(s)); }

/* --- Windows-1252 ------------------------------------------------------------------------ */

static const unsigned short kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/* Code points below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252. Any other is
   searched in kAlto, where index i gives the byte 0x80+i, and what is found nowhere becomes '?'. */
static unsigned char a_1252(unsigned cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return (unsigned char)cp;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == cp)
            return (unsigned char)(0x80 + i);
    return '?';
}

/* UTF-8 text into Windows-1252 bytes (one byte per character, '?' for what it lacks). */
static size_t utf8_a_1252(const unsigned char* s, char* salida, size_t max)
{
    /* Reads up to a NUL or a NULL pointer and writes at most max bytes. It adds no terminator;
       callers put it themselves. */
    size_t n = 0;
    while (s && *s && n < max) {
        unsigned cp = *s++;
        int resto = 0;
        /* The lead byte tells how many continuation bytes follow and keeps only its payload bits.
           For "ñ" (C3 B1) the lead leaves 0x03, the continuation gives (0x03 << 6) | 0x31 = 0xF1,
           and a_1252 returns the byte 0xF1. */
        if (cp >= 0xF0) {
            cp &= 0x07;
            resto = 3;
        } else if (cp >= 0xE0) {
            cp &= 0x0F;
            resto = 2;
        } else if (cp >= 0xC0) {
            cp &= 0x1F;
            resto = 1;
        }
        /* Only bytes of the form 10xxxxxx are taken as continuations. A cut sequence ends early
           with the bits gathered so far, and a stray continuation byte is converted on its own. */
        while (resto-- > 0 && (*s & 0xC0) == 0x80)
            cp = (cp << 6) | (*s++ & 0x3F);
        salida[n++] = (char)a_1252(cp);
    }
    return n;
}

/* Windows-1252 bytes as UTF-8 (U+FFFD for the five bytes it leaves undefined). */
static void de_1252(const unsigned char* s, size_t n, Texto* t)
{
    /* Resetting the length and appending nothing leaves p allocated and NUL-terminated even when n
       is 0, so callers can bind t->p for an empty field. */
    t->n = 0;
    agregar(t, "", 0);
    for (size_t i = 0; i < n; ++i) {
        unsigned cp = s[i];
        /* Bytes 0x80 to 0x9F go through kAlto; its zero entries become U+FFFD. */
        if (cp >= 0x80 && cp < 0xA0)
            cp = kAlto[cp - 0x80] ? kAlto[cp - 0x80] : 0xFFFD;
        char b[3];
        /* Every code point reaching here is below 0x10000, so three UTF-8 bytes always suffice;
           0xF1 comes out as C3 B1. */
        if (cp < 0x80) {
            b[0] = (char)cp;
            agregar(t, b, 1);
        } else if (cp < 0x800) {
            b[0] = (char)(0xC0 | (cp >> 6));
            b[1] = (char)(0x80 | (cp & 0x3F));
            agregar(t, b, 2);
        } else {
            b[0] = (char)(0xE0 | (cp >> 12));
            b[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
            b[2] = (char)(0x80 | (cp & 0x3F));
            agregar(t, b, 3);
        }
    }
}

/* A field of the exchange files: the text cut or padded with spaces to its width. */
static void campo(Texto* t, const unsigned char* texto, size_t ancho)
{
    /* Conversion is capped at the buffer's 256 bytes. Each character becomes one byte, so the
       width counts characters, and the cut falls on the converted bytes. */
    char buf[256];
    size_t n = utf8_a_1252(texto, buf, ancho < sizeof buf ? ancho : sizeof buf);
    agregar(t, buf, n);
    for (; n < ancho; ++n)
        agregar(t, " ", 1);
}

/* --- values as the program shows them ------------------------------------------------------ */

/* dd/mm/yyyy [hh:mm:ss] of an ISO date or date-time; empty for NULL. */
static void texto_fecha(const unsigned char* iso, char* salida)
{
    /* The input is read by position as yyyy-mm-dd, with an optional " hh:mm:ss". Shorter text and
       NULL give an empty string. */
    salida[0] = 0;
    if (!iso || strlen((const char*)iso) < 10)
        return;
    const char* s = (const char*)iso;
    sprintf(salida, "%.2s/%.2s/%.4s", s + 8, s + 5, s);
    /* The time is added only when a full time follows a space and isn't midnight, so "yyyy-mm-dd
       00:00:00" prints as the date alone. */
    if (strlen(s) >= 19 && s[10] == ' ' && strncmp(s + 11, "00:00:00", 8) != 0)
        sprintf(salida + 10, " %.8s", s + 11);
}

/* A number: fifteen significant digits, in its shortest plain form. */
static void numero(double valor, char* salida)
{
    /* The value is first rounded to fifteen significant digits, so 0.1+0.2, stored as
       0.30000000000000004, becomes 0.3. */
    char buf[64];
    snprintf(buf, sizeof buf, "%.15g", valor);
    double v = strtod(buf, NULL);
    /* Both zero and negative zero print as "0". */
    if (v == 0) {
        strcpy(salida, "0");
        return;
    }
    int p = 1;
    /* Finds the fewest significant digits p whose scientific form reads back as the same double.
       For 0.3 that is p=1, "3e-01". */
    for (; p < 17; ++p) {
        snprintf(buf, sizeof buf, "%.*e", p - 1, v);
        if (strtod(buf, NULL) == v)
            break;
    }
    snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    int exponente = atoi(strchr(buf, 'e') + 1);
    /* The decimals needed are the significant digits after the first, minus the exponent. 0.3
       gives 1-1-(-1) = 1 and "0.3"; 1234.5 gives p=5, exponent 3, 1 decimal; 1e20 gives a negative
       count, clamped to 0, so it prints in full without an exponent. */
    int decimales = p - 1 - exponente;
    sprintf(salida, "%.*f", decimales > 0 ? decimales : 0, v);
}

static void numero_columna(sqlite3_stmt* st, int i, char* salida)
{
    /* NULL gives an empty field and integers print exactly. Reals and any other type go through
       sqlite3_column_double and numero. */
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        salida[0] = 0;
        break;
    case SQLITE_INTEGER:
        sprintf(salida, "%lld", sqlite3_column_int64(st, i));
        break;
    default:
        numero(sqlite3_column_double(st, i), salida);
    }
}

/* nearbyint follows the current rounding mode, which the program never changes from the default,
   to nearest. */
static long long redondear(double v) { return (long long)nearbyint(v); } /* half to even */

/* An amount with the configured decimals, an exact half to the even digit, no grouping. */
static void formato_importe(double valor, int decimales, char* salida)
{
    /* Decimals are clamped to 0..4 because the amount is first fixed to ten-thousandths. */
    if (decimales < 0)
        decimales = 0;
    if (decimales > 4)
        decimales = 4;
    long long n = redondear(valor * 10000);
    int negativo = n < 0;
    long long divisor = 1;
    for (int i = 0; i < 4 - decimales; ++i)
        divisor *= 10;
    long long a = n < 0 ? -n : n;
    long long q = a / divisor, r = a % divisor;
    /* The second rounding, from ten-thousandths to the wanted decimals, also sends an exact half
       to the even digit. -0.005 with 2 decimals gives n=-50, divisor 100, q=0 and r=50: a tie with
       an even q, so q stays 0. */
    if (2 * r > divisor || (2 * r == divisor && q % 2 == 1))
        ++q;
    char cifras[48];
    /* Zero-padding to decimals+1 digits guarantees a digit before the point: q=5 with 2 decimals
       gives "005", then "0.05". */
    sprintf(cifras, "%0*lld", decimales + 1, q);
    char* s = salida;
    /* A minus sign is written only when something nonzero remains, so the -0.005 example prints
       "0.00", not "-0.00". */
    if (negativo && q)
        *s++ = '-';
    size_t largo = strlen(cifras);
    if (decimales) {
        memcpy(s, cifras, largo - decimales);
        s += largo - decimales;
        *s++ = '.';
        strcpy(s, cifras + largo - decimales);
    } else {
        strcpy(s, cifras);
    }
}

/* Converts d/m/yyyy to zero-padded yyyy-mm-dd without range checks, so the text compares as text
   against ISO dates. The heap string stays bound to the statement while it runs. */
static char* fecha_iso(const char* dia_primero)
{
    int d, m, a;
    if (sscanf(dia_primero, "%d/%d/%d", &d, &m, &a) != 3)
        fallar("bad date %s", dia_primero);
    char* s = reservar(16);
    sprintf(s, "%04d-%02d-%02d", a, m, d);
    return s;
}

/* --- files ---------------------------------------------------------------------------------- */

static void crear_carpetas(const char* ruta)
{
    /* Creates each prefix that ends at a '/', then the whole path, accepting those that already
       exist. Scanning starts after the first character, so a leading '/' never leads to an attempt
       on an empty name. */
    char* p = strdup(ruta);
    for (char* s = p + 1; *s; ++s) {
        if (*s == '/') {
            *s = 0;
            if (mkdir(p, 0777) != 0 && errno != EEXIST)
                fallar("mkdir %s: %s", p, strerror(errno));
            *s = '/';
        }
    }
    if (mkdir(p, 0777) != 0 && errno != EEXIST)
        fallar("mkdir %s: %s", p, strerror(errno));
    free(p);
}

static void asentar_carpeta(const char* carpeta)
{
    /* Flushing a directory makes the names created, renamed or removed in it durable; each call
       follows such a change. */
    int fd = open(carpeta, O_RDONLY | O_DIRECTORY);
    if (fd < 0 || fsync(fd) != 0)
        fallar("fsync %s: %s", carpeta, strerror(errno));
    close(fd);
}

/* A buffered file written aside (".NAME.nuevo") and moved into place when closed. */
typedef struct {
    /* aparte is a hidden working name in the same folder, so the later rename stays within one
       directory; final is the name it replaces. */
    char aparte[4096], final[4096];
    int fd;
    /* Output collects here and reaches the disk on aparte_vaciar. aparte_abrir only empties it and
       keeps the allocation, so the next folder reuses it. */
    Texto buf;
} Aparte;

static void aparte_abrir(Aparte* a, const char* carpeta, const char* nombre)
{
    snprintf(a->aparte, sizeof a->aparte, "%s/.%s.nuevo", carpeta, nombre);
    snprintf(a->final, sizeof a->final, "%s/%s", carpeta, nombre);
    /* O_TRUNC discards a working file left by an earlier interrupted run. */
    a->fd = open(a->aparte, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (a->fd < 0)
        fallar("%s: %s", a->aparte, strerror(errno));
    a->buf.n = 0;
}

static void escribir_todo(int fd, const char* p, size_t n, const char* nombre)
{
    /* write may accept fewer bytes than asked, so the loop resumes from where it stopped. */
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0)
            fallar("write %s: %s", nombre, strerror(errno));
        p += w;
        n -= (size_t)w;
    }
}

static void aparte_vaciar(Aparte* a)
{
    escribir_todo(a->fd, a->buf.p, a->buf.n, a->aparte);
    a->buf.n = 0;
}

static void aparte_cerrar(Aparte* a)
{
    /* Data is written and fsynced before the rename, so the final name never refers to content not
       yet on disk. The directory itself is flushed by the caller. */
    aparte_vaciar(a);
    if (fsync(a->fd) != 0 || close(a->fd) != 0)
        fallar("%s: %s", a->aparte, strerror(errno));
    if (rename(a->aparte, a->final) != 0)
        fallar("rename %s: %s", a->aparte, strerror(errno));
}

/* --- settings: seller code -> exchange folder ------------------------------------------------- */

typedef struct {
    /* The part of the setting key after "QUVA_VDOR_", trimmed and in capitals. */
    char codigo[64];
    /* The setting's value, always ending in '/' or '\\'; an empty or NULL value becomes " /". */
    char carpeta[4096];
} Carpeta;

static void recortar(char* s)
{
    /* Trailing spaces, tabs, CR and LF are cut, but only spaces and tabs at the start: "  12\r\n"
       becomes "12". */
    size_t n = strlen(s);
    while (n && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n'))
        s[--n] = 0;
    size_t i = 0;
    while (s[i] == ' ' || s[i] == '\t')
        ++i;
    memmove(s, s + i, n - i + 1);
}

static void mayusculas(char* s)
{
    /* Only ASCII letters change; bytes above 127 stay as they are. */
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z')
            *s = (char)(*s - 'a' + 'A');
}

static Carpeta* carpetas(sqlite3* con, int* cuantas)
{
    /* The escaped underscores match literally, and UPPER lets keys written in any case qualify. */
    sqlite3_stmt* st = preparar(
        con, "SELECT Clave, Valor FROM TA_CONFIGURACION WHERE UPPER(Clave) LIKE 'QUVA\\_VDOR\\_%' ESCAPE '\\'");
    Carpeta* lista = NULL;
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        lista = realloc(lista, sizeof(Carpeta) * (size_t)(n + 1));
        Carpeta* c = &lista[n++];
        /* The LIKE guarantees the key is at least ten characters long, so skipping the prefix
           stays inside the string. */
        snprintf(c->codigo, sizeof c->codigo, "%s", (const char*)sqlite3_column_text(st, 0) + strlen("QUVA_VDOR_"));
        recortar(c->codigo);
        mayusculas(c->codigo);
        const char* valor = (const char*)sqlite3_column_text(st, 1);
        snprintf(c->carpeta, sizeof c->carpeta, "%s", valor && *valor ? valor : " ");
        size_t l = strlen(c->carpeta);
        /* A separator is added only when the value lacks one and there is room. This lets SALIDA +
           folder and folder + file name be joined directly. */
        if (c->carpeta[l - 1] != '/' && c->carpeta[l - 1] != '\\' && l + 1 < sizeof c->carpeta)
            strcat(c->carpeta, "/");
    }
    sqlite3_finalize(st);
    *cuantas = n;
    return lista;
}

/* The seller code is normalized as the settings keys are, and the first matching entry wins. A
   seller without an entry gets " /", the same folder as an empty setting. */
static const char* carpeta_de(const Carpeta* lista, int n, const unsigned char* vendedor)
{
    char codigo[64];
    snprintf(codigo, sizeof codigo, "%s", vendedor ? (const char*)vendedor : "");
    recortar(codigo);
    mayusculas(codigo);
    for (int i = 0; i < n; ++i)
        if (strcmp(lista[i].codigo, codigo) == 0)
            return lista[i].carpeta;
    return " /";
}

/* --- generar --------------------------------------------------------------------------------- */

/* The customer key as the handheld reads it (the stored key is kept encoded). */
static void decodificar(char* s)
{
    /* Each printable ASCII byte (33 to 126) is shifted back by (7 + 11*i) % 94 within those 94
       values, where i is its position. At position 0 the shift is 7, so 'H' (72) becomes 'A' (65).
       Other bytes stay put but still count as positions. */
    for (int i = 0; s[i]; ++i) {
        int n = (unsigned char)s[i];
        /* C's % can give a negative result, so 94 is added before the last modulo. '!' at position
           0 gives (0-7) % 94 = -7, then 87, so the byte is 33+87, 'x'. */
        if (n >= 33 && n <= 126)
            s[i] = (char)(33 + ((n - 33 - (7 + 11 * i) % 94) % 94 + 94) % 94);
    }
}

/* The inverse of decodificar, adding the same shift: 'A' at position 0 becomes 'H'. */
static void codificar(char* s)
{
    for (int i = 0; s[i]; ++i) {
        int n = (unsigned char)s[i];
        if (n >= 33 && n <= 126)
            s[i] = (char)(33 + ((n - 33 + (7 + 11 * i) % 94) % 94 + 94) % 94);
    }
}

static char* copia_columna(sqlite3_stmt* st, int i)
{
    /* Column text is valid only until the next step, so a voucher's columns are copied to outlive
       the rows that follow. NULL stays NULL. */
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? strdup((const char*)t) : NULL;
}

/* State carried through generar's single pass: the voucher being collected, its lines, and the
   seller folder whose two files are open. */
typedef struct {
    Carpeta* destino;
    int n_carpetas;
    const char* salida;
    Aparte clientes, detalle;
    /* 1 while clientes and detalle are open in carpeta. */
    int abierto;
    char carpeta[8192];
    /* Printed at the end; carpetas counts folder openings. */
    long comprobantes, lineas, carpetas;
    char* cpte[9]; /* the current voucher's columns: Tc ... IdVendedor, the customer's key */
    /* Sum of the current voucher's line quantities, rounded into the record's packages field. */
    double bultos;
    Texto detalle_cpte; /* its detail lines, written after its customer record */
} Generacion;

static void cerrar_carpeta(Generacion* g)
{
    /* Does nothing when no folder is open, so it can run at the end of a pass that found no
       vouchers. */
    if (!g->abierto)
        return;
    aparte_cerrar(&g->clientes);
    aparte_cerrar(&g->detalle);
    /* One directory flush covers both renames. */
    asentar_carpeta(g->carpeta);
    g->abierto = 0;
}

/* The voucher's customer record (its packages are the sum of its lines) and its lines, in its
 * seller's folder. */
static void escribir_comprobante(Generacion* g)
{
    char carpeta[8192];
    /* SALIDA and the seller folder are joined without a separator, since the folder ends with one.
       The trailing '/' is then dropped so the path names a directory and compares with g->carpeta. */
    snprintf(carpeta, sizeof carpeta, "%s%s", g->salida,
             carpeta_de(g->destino, g->n_carpetas, (const unsigned char*)g->cpte[7]));
    size_t l = strlen(carpeta);
    if (l > 1 && carpeta[l - 1] == '/')
        carpeta[l - 1] = 0;
    /* Rows come ordered by seller, so a seller's vouchers arrive together. The previous folder is
       finished and a new one opened only when the path changes. */
    if (!g->abierto || strcmp(carpeta, g->carpeta) != 0) {
        cerrar_carpeta(g);
        crear_carpetas(carpeta);
        aparte_abrir(&g->clientes, carpeta, "CLIENTES.TXT");
        aparte_abrir(&g->detalle, carpeta, "DETALLE.TXT");
        strcpy(g->carpeta, carpeta);
        g->abierto = 1;
        ++g->carpetas;
    }
    char fecha[32], bultos[32], clave[64] = "";
    texto_fecha((const unsigned char*)g->cpte[2], fecha);
    sprintf(bultos, "%lld", redondear(g->bultos));
    /* The key is converted to Windows-1252 before being trimmed and decoded, then cut and padded
       by hand, because campo would read these bytes as UTF-8. */
    if (g->cpte[8]) {
        size_t k = utf8_a_1252((const unsigned char*)g->cpte[8], clave, sizeof clave - 1);
        clave[k] = 0;
        recortar(clave);
        decodificar(clave);
    }
    /* Widths 15+15+30+30+10+4+13+6, the state 'P' and a 15-byte key bring the record to 139 bytes.
       The tail adds 15 spaces, an empty date and time, and CR LF, for 171 bytes, the size importar
       reads back. */
    Texto* r = &g->clientes.buf;
    campo(r, (const unsigned char*)g->cpte[3], 15);
    campo(r, (const unsigned char*)g->cpte[4], 15);
    campo(r, (const unsigned char*)g->cpte[5], 30);
    campo(r, (const unsigned char*)g->cpte[6], 30);
    campo(r, (const unsigned char*)fecha, 10);
    campo(r, (const unsigned char*)g->cpte[0], 4);
    campo(r, (const unsigned char*)g->cpte[1], 13);
    campo(r, (const unsigned char*)bultos, 6);
    agregar_c(r, "P");
    size_t k = strlen(clave); /* already in Windows-1252 */
    agregar(r, clave, k > 15 ? 15 : k);
    for (; k < 15; ++k)
        agregar(r, " ", 1);
    agregar_c(r, "               00/00/000000:00\r\n");
    /* The voucher's lines follow its customer record. A voucher without lines may never have
       allocated detalle_cpte, hence the empty-string fallback with n=0. */
    agregar(&g->detalle.buf, g->detalle_cpte.p ? g->detalle_cpte.p : "", g->detalle_cpte.n);
    /* Buffers are written out once past 64 KiB, so memory stays bounded on large runs. */
    if (g->clientes.buf.n > 65536)
        aparte_vaciar(&g->clientes);
    if (g->detalle.buf.n > 65536)
        aparte_vaciar(&g->detalle);
    ++g->comprobantes;
}

/* Builds one 60-byte detail record (4+13+15+20+6 plus CR LF) from columns 9 to 13 of the row. */
static void linea_detalle(Generacion* g, sqlite3_stmt* st)
{
    char cantidad[64], articulo[64];
    numero_columna(st, 13, cantidad);
    /* Unlike the other fields, the article code is trimmed at both ends after conversion, then cut
       or padded to 15 by hand. */
    size_t k = utf8_a_1252(sqlite3_column_text(st, 11), articulo, sizeof articulo - 1);
    articulo[k] = 0;
    recortar(articulo);
    Texto* l = &g->detalle_cpte;
    campo(l, sqlite3_column_text(st, 9), 4);
    campo(l, sqlite3_column_text(st, 10), 13);
    size_t a = strlen(articulo);
    agregar(l, articulo, a > 15 ? 15 : a);
    for (; a < 15; ++a)
        agregar(l, " ", 1);
    campo(l, sqlite3_column_text(st, 12), 20);
    campo(l, (const unsigned char*)cantidad, 6);
    agregar_c(l, "\r\n");
    /* The raw quantity is summed as a double and rounded only when the record is written; a NULL
       quantity adds 0. */
    g->bultos += sqlite3_column_double(st, 13);
    ++g->lineas;
}

/* Tc and IdComprobante are compared with NULL taken as empty. Before the first voucher cpte[0] is
   NULL and the answer is no, which starts the first voucher. */
static int mismo_comprobante(Generacion* g, sqlite3_stmt* st)
{
    const char* tc = (const char*)sqlite3_column_text(st, 0);
    const char* num = (const char*)sqlite3_column_text(st, 1);
    return g->cpte[0] && strcmp(g->cpte[0], tc ? tc : "") == 0 && strcmp(g->cpte[1] ? g->cpte[1] : "", num ? num : "") == 0;
}

static int generar(const char* db, const char* salida, const char* desde)
{
    sqlite3* con = abrir(db);
    Generacion g = {0};
    g.salida = salida;
    g.destino = carpetas(con, &g.n_carpetas);
    /* The LEFT JOINs keep vouchers with no key or no lines, which then yield one row with NULL
       line columns. Ordering by seller, date, Tc and IdComprobante keeps each voucher's rows
       adjacent. */
    sqlite3_stmt* st = preparar(
        con, "SELECT c.Tc, c.IdComprobante, c.Fecha, c.Cuenta, c.Nombre, c.Domicilio, c.Localidad, c.IdVendedor,"
             " a.Clave, i.Tc, i.IdComprobante, i.IdArticulo, i.Descripcion, i.Cantidad"
             " FROM V_MV_CPTE c LEFT JOIN MA_CUENTASADIC a ON a.Codigo = c.Cuenta"
             " LEFT JOIN V_mv_CpteInsumos i ON i.Tc = c.Tc AND i.IdComprobante = c.IdComprobante"
             " WHERE c.Fecha >= ? AND c.FechaEntrega IS NULL ORDER BY c.IdVendedor, c.Fecha, c.Tc, c.IdComprobante");
    char* iso = fecha_iso(desde);
    /* SQLITE_STATIC is enough because iso is never freed. */
    sqlite3_bind_text(st, 1, iso, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        /* A new voucher first writes out the previous one, whose lines have all been read by now. */
        if (!mismo_comprobante(&g, st)) {
            if (g.cpte[0])
                escribir_comprobante(&g);
            for (int i = 0; i < 9; ++i) {
                free(g.cpte[i]);
                g.cpte[i] = copia_columna(st, i);
            }
            /* A NULL Tc is stored as "", so a non-NULL cpte[0] always means a voucher is held. */
            if (!g.cpte[0])
                g.cpte[0] = strdup("");
            g.bultos = 0;
            g.detalle_cpte.n = 0;
        }
        /* Only rows with a joined line add one. A voucher without lines is written with 0 packages
           and no detail. */
        if (sqlite3_column_type(st, 9) != SQLITE_NULL)
            linea_detalle(&g, st);
    }
    if (rc != SQLITE_DONE)
        fallar("generar: %s", sqlite3_errmsg(con));
    /* The last voucher has no following row to write it out. */
    if (g.cpte[0])
        escribir_comprobante(&g);
    cerrar_carpeta(&g);
    sqlite3_finalize(st);
    sqlite3_close(con);
    printf("comprobantes=%ld lineas=%ld carpetas=%ld\n", g.comprobantes, g.lineas, g.carpetas);
    return 0;
}

/* --- importar -------------------------------------------------------------------------------- */

/* A field of a results record: Windows-1252 bytes without NUL, 0xFF and line feeds, spaces
 * trimmed at both ends. */
static void limpiar(const unsigned char* r, size_t n, Texto* t)
{
    /* Only 15-byte fields of a 171-byte record come through here, well within the 64-byte buffer. */
    char buf[64];
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
        if (r[i] != 0 && r[i] != 0xFF && r[i] != '\n')
            buf[k++] = (char)r[i];
    /* Only spaces are trimmed, after the removed bytes are gone, so a field of NULs and spaces
       ends up empty. */
    size_t a = 0;
    while (a < k && buf[a] == ' ')
        ++a;
    while (k > a && buf[k - 1] == ' ')
        --k;
    de_1252((const unsigned char*)buf + a, k - a, t);
}

/* Whitespace trimmed at both ends, as Python's str.strip() on these ASCII fields. */
static void recortado(const unsigned char* r, size_t n, Texto* t)
{
    /* Strips spaces, the controls 9 to 13 and 0x1C to 0x1F, and the bytes 0x85 and 0xA0 from both
       ends before the rest is decoded. */
    size_t a = 0;
    while (a < n && (r[a] == ' ' || (r[a] >= 9 && r[a] <= 13) || r[a] == 0x1C || r[a] == 0x1D || r[a] == 0x1E ||
                     r[a] == 0x1F || r[a] == 0x85 || r[a] == 0xA0))
        ++a;
    while (n > a && (r[n - 1] == ' ' || (r[n - 1] >= 9 && r[n - 1] <= 13) || r[n - 1] == 0x1C || r[n - 1] == 0x1D ||
                     r[n - 1] == 0x1E || r[n - 1] == 0x1F || r[n - 1] == 0x85 || r[n - 1] == 0xA0))
        --n;
    de_1252(r + a, n - a, t);
}

/* yyyy-mm-dd hh:mm:ss of the record's date and time; the present moment when they are no date. */
static void momento(const unsigned char* fecha, const unsigned char* hora, char* salida)
{
    char texto[32];
    /* Ten bytes come from the date field and five from the time field; a zero byte ends either one
       early. */
    snprintf(texto, sizeof texto, "%.10s %.5s", (const char*)fecha, (const char*)hora);
    int d, m, a, h, mi, fin = 0;
    /* %n and the check on texto[fin] reject trailing text. The ranges reject the "00/00/0000" and
       "00:00" that generar writes, so records left as written get the present moment. */
    if (sscanf(texto, "%2d/%2d/%4d %2d:%2d%n", &d, &m, &a, &h, &mi, &fin) == 5 && texto[fin] == 0 && m >= 1 &&
        m <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && a >= 1) {
        static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        /* A year divisible by 4 is a leap year unless it is divisible by 100 and not by 400;
           February 29 in any other year falls through to the present moment. */
        int bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
        if (d <= dias[m - 1] && !(m == 2 && d == 29 && !bisiesto)) {
            /* Seconds are always 00, since the record carries only hours and minutes. */
            sprintf(salida, "%04d-%02d-%02d %02d:%02d:00", a, m, d, h, mi);
            return;
        }
    }
    time_t t = time(NULL);
    strftime(salida, 32, "%Y-%m-%d %H:%M:%S", localtime(&t));
}

typedef struct {
    /* Code of the first settings entry, in sorted order, that points at this file. */
    char codigo[64];
    /* Path of the file read; it is needed again to delete the file after the commit. */
    char* archivo;
    /* The whole file, kept until it has been copied under TESTIGO. */
    unsigned char* datos;
    size_t largo;
} Leido;

static int por_codigo(const void* a, const void* b)
{
    const Carpeta* x = a;
    const Carpeta* y = b;
    char cx[80], cy[80];
    /* Codes compare right-aligned in four columns, so "7" ("   7") sorts before "12" ("  12").
       Longer codes compare as they are. */
    snprintf(cx, sizeof cx, "%4s", x->codigo);
    snprintf(cy, sizeof cy, "%4s", y->codigo);
    return strcmp(cx, cy);
}

static unsigned char* leer_archivo(const char* ruta, size_t* largo)
{
    /* NULL when the file can't be opened. Otherwise exactly st_size bytes are read, and a file
       that shrinks meanwhile ends the program. */
    int fd = open(ruta, O_RDONLY);
    if (fd < 0)
        return NULL;
    struct stat s;
    fstat(fd, &s);
    unsigned char* datos = reservar((size_t)s.st_size);
    size_t n = 0;
    while (n < (size_t)s.st_size) {
        ssize_t r = read(fd, datos + n, (size_t)s.st_size - n);
        if (r <= 0)
            fallar("read %s: %s", ruta, strerror(errno));
        n += (size_t)r;
    }
    close(fd);
    *largo = n;
    return datos;
}

/* The copy under TESTIGO/yyyymmdd/hhmm-SELLER, flushed with the folders down to it; then the
 * file is deleted and its folder flushed. */
static void guardar_y_borrar(const Leido* l, const char* testigo, int* asentadas)
{
    time_t t = time(NULL);
    char dia[16], hora[16];
    strftime(dia, sizeof dia, "%Y%m%d", localtime(&t));
    strftime(hora, sizeof hora, "%H%M", localtime(&t));
    char dia_completo[4096], carpeta[4200], copia[4300];
    snprintf(dia_completo, sizeof dia_completo, "%s/%s", testigo, dia);
    struct stat s;
    /* The first free name wins: hhmm-SELLER, then hhmm-SELLER-2, -3 and so on, when the same
       seller's file was already saved within the same minute. */
    for (int n = 1;; ++n) {
        if (n == 1)
            snprintf(carpeta, sizeof carpeta, "%s/%s-%s", dia_completo, hora, l->codigo);
        else
            snprintf(carpeta, sizeof carpeta, "%s/%s-%s-%d", dia_completo, hora, l->codigo, n);
        snprintf(copia, sizeof copia, "%s/ClientesHH.txt", carpeta);
        if (stat(copia, &s) != 0)
            break;
    }
    crear_carpetas(carpeta);
    /* O_EXCL refuses to overwrite a copy that appears between the check and the creation. */
    int fd = open(copia, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        fallar("%s: %s", copia, strerror(errno));
    escribir_todo(fd, (const char*)l->datos, l->largo, copia);
    if (fsync(fd) != 0 || close(fd) != 0)
        fallar("%s: %s", copia, strerror(errno));
    /* The copy, its folder and, once per run, the folders above are flushed before the original is
       deleted, so the data is on disk in one of the two places at every moment. */
    asentar_carpeta(carpeta);
    if (!*asentadas) { /* the day's folder and those above it, once per run */
        asentar_carpeta(dia_completo);
        asentar_carpeta(testigo);
        *asentadas = 1;
    }
    if (unlink(l->archivo) != 0)
        fallar("unlink %s: %s", l->archivo, strerror(errno));
    char origen[4096];
    snprintf(origen, sizeof origen, "%s", l->archivo);
    *strrchr(origen, '/') = 0;
    /* Flushing the original's folder makes the deletion durable. */
    asentar_carpeta(origen);
}

static int importar(const char* db, const char* testigo)
{
    sqlite3* con = abrir(db);
    int n_carpetas = 0;
    Carpeta* lista = carpetas(con, &n_carpetas);
    /* Sorting by code fixes the order in which the files are applied. When several sellers share a
       folder, the first code in that order names its copy. */
    qsort(lista, (size_t)n_carpetas, sizeof(Carpeta), por_codigo);
    /* At most one file per settings entry, since a path already read is skipped. */
    Leido* leidos = reservar(sizeof(Leido) * (size_t)(n_carpetas + 1));
    int n_leidos = 0;
    long registros = 0, entregados = 0, con_clave = 0, fechados = 0, guardadas = 0;
    sqlite3_stmt* fecha = preparar(con, "UPDATE V_MV_CPTE SET FechaEntrega = ? WHERE Tc = ? AND IdComprobante = ?");
    sqlite3_stmt* clave = preparar(
        con, "UPDATE MA_CUENTASADIC SET Clave = ? WHERE Codigo = ? AND (Clave IS NULL OR Clave = '')");
    Texto a = {0}, b = {0};
    /* All updates share one transaction, and the files are copied and deleted only after the
       COMMIT. An exit before it leaves every file in place. */
    ejecutar(con, "BEGIN");
    for (int i = 0; i < n_carpetas; ++i) {
        char archivo[4200];
        snprintf(archivo, sizeof archivo, "%sClientesHH.txt", lista[i].carpeta);
        int visto = 0;
        for (int j = 0; j < n_leidos; ++j)
            visto |= strcmp(leidos[j].archivo, archivo) == 0;
        struct stat s;
        if (visto || stat(archivo, &s) != 0 || !S_ISREG(s.st_mode))
            continue;
        Leido* l = &leidos[n_leidos++];
        snprintf(l->codigo, sizeof l->codigo, "%s", lista[i].codigo);
        l->archivo = strdup(archivo);
        l->datos = leer_archivo(archivo, &l->largo);
        /* The file is read in 171-byte records; a shorter last piece is padded with zeros and
           counted too. */
        for (size_t k = 0; k < l->largo; k += LARGO_CLIENTE) {
            unsigned char r[LARGO_CLIENTE];
            size_t n = l->largo - k < LARGO_CLIENTE ? l->largo - k : LARGO_CLIENTE;
            memset(r, 0, sizeof r);
            memcpy(r, l->datos + k, n);
            ++registros;
            /* Only records marked 'E' or 'e' at offset 123, where generar writes 'P', update the
               database. */
            if (r[123] != 'E' && r[123] != 'e')
                continue;
            ++entregados;
            char cuando[32];
            momento(r + 154, r + 164, cuando);
            /* Tc comes from offset 100 (4 bytes) and IdComprobante from offset 104 (13 bytes),
               where generar puts them. */
            recortado(r + 100, 4, &a);
            recortado(r + 104, 13, &b);
            /* SQLITE_STATIC holds because a and b are not changed until the statement has been
               stepped. */
            sqlite3_bind_text(fecha, 1, cuando, -1, SQLITE_STATIC);
            sqlite3_bind_text(fecha, 2, a.p, (int)a.n, SQLITE_STATIC);
            sqlite3_bind_text(fecha, 3, b.p, (int)b.n, SQLITE_STATIC);
            if (sqlite3_step(fecha) != SQLITE_DONE)
                fallar("update: %s", sqlite3_errmsg(con));
            /* fechados sums what sqlite3_changes reports for each update, so it can differ from
               entregados. */
            fechados += sqlite3_changes(con);
            sqlite3_reset(fecha);
            /* The key at offset 124 is encoded and stored for the customer at offset 0. The WHERE
               leaves accounts that already have a key untouched, so guardadas can be smaller than
               con_clave. */
            limpiar(r + 124, 15, &a);
            if (a.n) {
                ++con_clave;
                codificar(a.p);
                limpiar(r, 15, &b);
                sqlite3_bind_text(clave, 1, a.p, (int)a.n, SQLITE_STATIC);
                sqlite3_bind_text(clave, 2, b.p, (int)b.n, SQLITE_STATIC);
                if (sqlite3_step(clave) != SQLITE_DONE)
                    fallar("update: %s", sqlite3_errmsg(con));
                guardadas += sqlite3_changes(con);
                sqlite3_reset(clave);
            }
        }
    }
    ejecutar(con, "COMMIT");
    sqlite3_finalize(fecha);
    sqlite3_finalize(clave);
    sqlite3_close(con);
    /* The day folder and TESTIGO are flushed with the first copy only. */
    int asentadas = 0;
    for (int j = 0; j < n_leidos; ++j)
        guardar_y_borrar(&leidos[j], testigo, &asentadas);
    printf("registros=%ld entregados=%ld fechados=%ld con_clave=%ld claves_guardadas=%ld archivos=%d\n", registros,
           entregados, fechados, con_clave, guardadas, n_leidos);
    return 0;
}

/* --- consultar ------------------------------------------------------------------------------- */

typedef struct {
    char grupo[16]; /* the voucher type in capitals: the lists are grouped by it */
    /* Arrival position, used as the tie-break so rows of a group keep their query order. */
    long orden;
    /* The finished tab-separated line, with its newline. */
    char* linea;
} Fila;

static int por_grupo(const void* a, const void* b)
{
    const Fila* x = a;
    const Fila* y = b;
    int c = strcmp(x->grupo, y->grupo);
    /* With orden as the tie-break the sort acts as a stable one. Rows "FA", "nc", "fa" arriving in
       that order come out as FA(0), fa(2), nc(1). */
    return c ? c : (x->orden > y->orden) - (x->orden < y->orden);
}

static const char* o_vacio(const unsigned char* t) { return t ? (const char*)t : ""; }

static int consultar(const char* db, const char* salida, const char* desde)
{
    sqlite3* con = abrir(db);
    /* 2 when the setting is absent; otherwise the value is read as a number and truncated. */
    int decimales = 2;
    sqlite3_stmt* st = preparar(con, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'CANTIDADDECIMALES'");
    if (sqlite3_step(st) == SQLITE_ROW)
        decimales = (int)sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    int unidad_vacia = 0;
    st = preparar(con, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'UNIDADDEMEDIDA_BL'");
    if (sqlite3_step(st) == SQLITE_ROW)
        unidad_vacia = !sqlite3_column_text(st, 0) || !*sqlite3_column_text(st, 0);
    sqlite3_finalize(st);

    /* Both lists have the same columns. The subquery sums the voucher's line quantities and yields
       NULL, read as 0, when there are none. Pending rows are ordered by seller, date, Tc and
       number; delivered ones by seller only. */
    const char* sentencias[2] = {
        "SELECT c.Tc, c.IdComprobante, c.Fecha, c.Cuenta, c.Nombre, c.Importe,"
        " (SELECT SUM(i.Cantidad) FROM V_mv_CpteInsumos i WHERE i.Tc = c.Tc AND i.IdComprobante = c.IdComprobante),"
        " c.Domicilio, c.Localidad, c.IdVendedor, c.FechaEntrega, c.Kg, c.BL, c.M3"
        " FROM V_MV_CPTE c WHERE c.Fecha >= ? AND c.FechaEntrega IS  NULL ORDER BY c.IdVendedor, c.Fecha, c.Tc, "
        "c.IdComprobante",
        "SELECT c.Tc, c.IdComprobante, c.Fecha, c.Cuenta, c.Nombre, c.Importe,"
        " (SELECT SUM(i.Cantidad) FROM V_mv_CpteInsumos i WHERE i.Tc = c.Tc AND i.IdComprobante = c.IdComprobante),"
        " c.Domicilio, c.Localidad, c.IdVendedor, c.FechaEntrega, c.Kg, c.BL, c.M3"
        " FROM V_MV_CPTE c WHERE c.Fecha >= ? AND c.FechaEntrega IS NOT NULL ORDER BY c.IdVendedor"};
    char* iso = fecha_iso(desde);
    /* Kilos, BL, m3 and amounts are summed as integers in ten-thousandths, so many additions pile
       up no binary fraction error; packages are already whole. */
    long long totales[6] = {0}; /* vouchers, kg, bl, m3, amount, packages from lines */
    Fila* filas[2] = {NULL, NULL};
    long cuantas[2] = {0, 0}, cap[2] = {0, 0};
    Texto linea = {0};
    for (int lista = 0; lista < 2; ++lista) {
        st = preparar(con, sentencias[lista]);
        sqlite3_bind_text(st, 1, iso, -1, SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            long long bultos = redondear(sqlite3_column_double(st, 6));
            char fecha[32], entrega[32], importe[48], bultos_txt[32];
            texto_fecha(sqlite3_column_text(st, 2), fecha);
            texto_fecha(sqlite3_column_text(st, 10), entrega);
            formato_importe(sqlite3_column_double(st, 5), decimales, importe);
            /* Amount and packages are right-aligned in 12 columns. */
            sprintf(bultos_txt, "%12lld", bultos);
            char importe12[64];
            sprintf(importe12, "%12s", importe);
            linea.n = 0;
            /* The line has eleven fields in this order: Tc, number, date, account, name, amount,
               packages, address, locality, seller and delivery date. */
            const char* partes[11] = {o_vacio(sqlite3_column_text(st, 0)), o_vacio(sqlite3_column_text(st, 1)),
                                      fecha,
                                      o_vacio(sqlite3_column_text(st, 3)), o_vacio(sqlite3_column_text(st, 4)),
                                      importe12,
                                      bultos_txt,
                                      o_vacio(sqlite3_column_text(st, 7)), o_vacio(sqlite3_column_text(st, 8)),
                                      o_vacio(sqlite3_column_text(st, 9)), entrega};
            for (int k = 0; k < 11; ++k) {
                if (k)
                    agregar(&linea, "\t", 1);
                agregar_c(&linea, partes[k]);
            }
            agregar(&linea, "\n", 1);
            if (cuantas[lista] == cap[lista]) {
                cap[lista] = cap[lista] ? cap[lista] * 2 : 1024;
                filas[lista] = realloc(filas[lista], sizeof(Fila) * (size_t)cap[lista]);
                if (!filas[lista])
                    fallar("out of memory");
            }
            Fila* f = &filas[lista][cuantas[lista]];
            /* The Tc in capitals, cut to 15 bytes. */
            snprintf(f->grupo, sizeof f->grupo, "%s", partes[0]);
            mayusculas(f->grupo);
            f->orden = cuantas[lista]++;
            f->linea = strdup(linea.p);
            /* Only pending vouchers count in the totals. */
            if (lista == 0) {
                totales[0] += 1;
                totales[1] += redondear(sqlite3_column_double(st, 11) * 10000);
                totales[2] += redondear(sqlite3_column_double(st, 12) * 10000);
                totales[3] += redondear(sqlite3_column_double(st, 13) * 10000);
                totales[4] += redondear(sqlite3_column_double(st, 5) * 10000);
                totales[5] += bultos;
            }
        }
        if (rc != SQLITE_DONE)
            fallar("consultar: %s", sqlite3_errmsg(con));
        sqlite3_finalize(st);
        qsort(filas[lista], (size_t)cuantas[lista], sizeof(Fila), por_grupo);
    }
    /* With the setting empty, the BL total is the packages total, scaled to the same
       ten-thousandths. */
    if (unidad_vacia)
        totales[2] = totales[5] * 10000;
    /* The report is written directly to SALIDA, not aside. */
    FILE* out = fopen(salida, "w");
    if (!out)
        fallar("%s: %s", salida, strerror(errno));
    const char* titulos[2] = {"Comprobantes Pendientes\n", "Comprobantes Entregados\n"};
    for (int lista = 0; lista < 2; ++lista) {
        fputs(titulos[lista], out);
        for (long k = 0; k < cuantas[lista]; ++k)
            fputs(filas[lista][k].linea, out);
    }
    char bl[64], kg[64], m3[64], importe[64], importe_total[64];
    /* Totals go back to their shortest decimal form through numero. */
    numero(totales[2] / 10000.0, bl);
    numero(totales[1] / 10000.0, kg);
    numero(totales[3] / 10000.0, m3);
    numero(totales[4] / 10000.0, importe);
    /* The amount total is rounded again to the configured decimals. 123450 ten-thousandths become
       "12.345", then 123450 again; with 2 decimals, the tie q=1234, r=50 keeps the even 1234,
       giving "12.34". */
    formato_importe(strtod(importe, NULL), decimales, importe_total);
    fprintf(out, "Totales Pendientes:\tComprobantes\t%lld\tBultos:\t%s\tKilos\t%s\tMts. Cubicos\t%s\tImporte\t%s\n",
            totales[0], bl, kg, m3, importe_total);
    if (fclose(out) != 0)
        fallar("%s: %s", salida, strerror(errno));
    sqlite3_close(con);
    printf("pendientes=%ld entregados=%ld filas=%ld\n", cuantas[0], cuantas[1], cuantas[0] + cuantas[1]);
    return 0;
}

/* --- huella ---------------------------------------------------------------------------------- */

static int huella(const char* db)
{
    /* Both tables are dumped in a fixed order by Id and Codigo, with NULL written as the word,
       which makes the output of two databases comparable line by line. */
    sqlite3* con = abrir(db);
    const char* sentencias[2] = {"SELECT Tc, IdComprobante, FechaEntrega FROM V_MV_CPTE ORDER BY Id",
                                 "SELECT Codigo, Clave FROM MA_CUENTASADIC ORDER BY Codigo"};
    for (int s = 0; s < 2; ++s) {
        sqlite3_stmt* st = preparar(con, sentencias[s]);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                printf("%s%s", i ? "\t" : "", sqlite3_column_type(st, i) == SQLITE_NULL
                                                  ? "NULL"
                                                  : (const char*)sqlite3_column_text(st, i));
            putchar('\n');
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(con);
    return 0;
}

int main(int argc, char** argv)
{
    /* Each command needs its exact argument count. Anything else prints the usage and exits with
       2, distinct from fallar's 1. */
    if (argc == 5 && strcmp(argv[1], "generar") == 0)
        return generar(argv[2], argv[3], argv[4]);
    if (argc == 4 && strcmp(argv[1], "importar") == 0)
        return importar(argv[2], argv[3]);
    if (argc == 5 && strcmp(argv[1], "consultar") == 0)
        return consultar(argv[2], argv[3], argv[4]);
    if (argc == 3 && strcmp(argv[1], "huella") == 0)
        return huella(argv[2]);
    fputs("usage: cota generar DB SALIDA FECHA_DESDE | importar DB TESTIGO | consultar DB SALIDA FECHA_DESDE"
          " | huella DB\n",
          stderr);
    return 2;
}
