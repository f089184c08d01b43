// A seeded fuzz of the results import: files of mutated records (random bytes, state
// letters, NULs, line ends, cut fields and files, apostrophes, SQL fragments, Windows-1252
// high bytes) read by Novedades on a small SQLite database. Nothing may crash; afterwards
// nothing in the database differs from before but delivery dates and keys of customers
// that had none; a file that left its folder has its copy in TESTIGO and its intact
// delivered records recorded.
#include "DefClientePalm.h"
#include "IntercambioPrueba.h"
#include "Novedades.h"
#include "ScriptedPrompts.h"
#include "Utiles.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {
constexpr quint32 kSemilla = 7351;
constexpr int kArchivos = 50;
// Fifty files of 4000 records each give 200000 mutated records, the floor checked at 279.
constexpr int kMutados = 4000;      // per file
constexpr int kCentinelas = 3;      // intact delivered records at the start of every file
// Mutated records draw their ids from 4 to 60 only (see 65), so vouchers 1 to 3 appear intact only
// in the sentinels.
constexpr int kComprobantes = 60;  // vouchers 1..kCentinelas are the sentinels
constexpr int kClientes = 40;

// Installed as ModGlobal::ahora at 209, so every TESTIGO copy falls under 20240315 and the minute
// 1030 (see 245).
QDateTime ahoraFijo()
{
    return QDateTime(QDate(2024, 3, 15), QTime(10, 30));
}

QString numero(int id)
{
    // For example, numero(7) gives "0001-00000007", 13 characters.
    return QStringLiteral("0001-%1").arg(id, 8, 10, QLatin1Char('0'));
}
QString tc(int id)
{
    // Odd ids are FA and even ids RE.
    return id % 2 ? QStringLiteral("FA") : QStringLiteral("RE");
}
QString cuenta(int id)
{
    // The id is taken modulo kClientes, so cuenta(45) gives "C005", one of the 40 customers
    // created at 197.
    return QStringLiteral("C%1").arg(id % kClientes, 3, 10, QLatin1Char('0'));
}

// Builds one well-formed record whose delivery date and time are the values the import may store
// for the voucher.
QByteArray registro(int id, const QString& estado, const QString& clave)
{
    Def_ClientePalm r;
    r.Cuenta = cuenta(id);
    r.Nombre = QStringLiteral("Cliente %1").arg(id);
    r.Fecha = QStringLiteral("01/03/2024");
    r.Tc = tc(id);
    r.IdComprobante = numero(id);
    r.Bultos = QStringLiteral("2");
    r.Estado = estado;
    r.Clave = clave;
    r.FechaEntrega = QStringLiteral("16/03/2024");
    r.HoraEntrega = QStringLiteral("09:15");
    return r.bytes();
}

class Mutador {
public:
    explicit Mutador(quint32 semilla) : m_azar(semilla) {}

    QByteArray registroMutado()
    {
        // The upper bound of bounded() is exclusive, so ids run from kCentinelas + 1 = 4 up to 60.
        const int id = m_azar.bounded(kCentinelas + 1, kComprobantes + 1);
        const char* estados[] = {"E", "P", "e", " "};
        // About one record in three carries a key from K0 to K999; the rest carry an empty key.
        const QString clave = m_azar.bounded(3) == 0 ? QStringLiteral("K%1").arg(m_azar.bounded(1000)) : QString();
        QByteArray r = registro(id, QString::fromLatin1(estados[m_azar.bounded(4)]), clave);
        // Each record gets one, two or three mutations, since the upper bound 4 is excluded.
        for (int veces = m_azar.bounded(1, 4); veces > 0; --veces)
            mutar(r);
        return r;
    }

    // Line ends inserted or the file cut, after the sentinels; now and then the whole
    // file copied as text (every line end a single byte).
    void mutarArchivo(QByteArray& archivo)
    {
        // About one file in eight has every CR LF pair replaced by a lone LF or a lone CR.
        if (m_azar.bounded(8) == 0)
            archivo.replace("\r\n", m_azar.bounded(2) ? "\n" : "\r");
        // Insertions and cuts start at this offset, past the three sentinel records.
        const int desde = kCentinelas * ClientePalm::Largo;
        if (m_azar.bounded(10) == 0) {
            const char* fines[] = {"\r", "\n", "\r\n"};
            archivo.insert(m_azar.bounded(desde, int(archivo.size())), fines[m_azar.bounded(3)]);
        }
        if (m_azar.bounded(10) == 0)
            archivo.truncate(m_azar.bounded(desde, int(archivo.size())));
    }

private:
    struct Zona {
        int offset, ancho;
    };
    Zona campo()
    {
        // Each pair is an offset and a width into the record; one of the seven is picked
        // uniformly.
        static const Zona campos[] = {{0, 15}, {100, 4}, {104, 13}, {123, 1}, {124, 15}, {154, 10}, {164, 5}};
        return campos[m_azar.bounded(int(std::size(campos)))];
    }
    void sobrescribir(QByteArray& r, const Zona& z, const QByteArray& texto)
    {
        // The text is cut to the zone's width and replaces exactly as many bytes, so the record
        // keeps its length.
        const QByteArray valor = texto.left(z.ancho);
        r.replace(z.offset, valor.size(), valor);
    }

    void mutar(QByteArray& r)
    {
        switch (m_azar.bounded(8)) {
        case 0:  // random bytes anywhere
            for (int n = m_azar.bounded(1, 9); n > 0; --n)
                r[m_azar.bounded(ClientePalm::Largo)] = char(m_azar.bounded(256));
            break;
        case 1: {  // a state the handheld may or may not write
            const char estados[] = {'P', 'E', 'p', 'e', ' ', 'X', '\0', '?'};
            r[ClientePalm::Estado.offset] = estados[m_azar.bounded(8)];
            break;
        }
        case 2: {  // NULs over part of a field
            const Zona z = campo();
            const int desde = m_azar.bounded(z.ancho);
            // For example, zone {104, 13} with desde 10 becomes zone {114, 3}, and 1 to 3 NULs are
            // written from byte 114.
            sobrescribir(r, {z.offset + desde, z.ancho - desde}, QByteArray(m_azar.bounded(1, z.ancho - desde + 1), '\0'));
            break;
        }
        case 3: {  // a line end inserted: the rest of the record moves right and is cut
            const char* fines[] = {"\r", "\n", "\r\n"};
            r.insert(m_azar.bounded(ClientePalm::Largo), fines[m_azar.bounded(3)]);
            // Cutting back to ClientePalm::Largo drops the bytes pushed past the end, so the
            // record stays one fixed length.
            r.truncate(ClientePalm::Largo);
            break;
        }
        case 4: {  // a field cut short
            const Zona z = campo();
            const int queda = m_azar.bounded(z.ancho);
            // queda characters of the field survive and the rest is blanked; for example, {0, 15}
            // with queda 4 turns bytes 4 to 14 into spaces.
            sobrescribir(r, {z.offset + queda, z.ancho - queda}, QByteArray(z.ancho - queda, ' '));
            break;
        }
        case 5: {  // apostrophes
            const Zona z = campo();
            r[z.offset + m_azar.bounded(z.ancho)] = '\'';
            break;
        }
        case 6: {  // SQL fragments
            const char* sql[] = {"' OR '1'='1", "'; DELETE FROM V_MV_CPTE; --", "') OR 1=1 --", "\" OR \"\"=\"",
                                 "'||(SELECT Clave FROM MA_CUENTASADIC)||'", "%' --", "0001-0000000'"};
            // Fragments are cut to the zone's width, so the one-byte zone {123, 1} receives only
            // the leading character of the fragment.
            sobrescribir(r, campo(), QByteArray(sql[m_azar.bounded(int(std::size(sql)))]));
            break;
        }
        default: {  // Windows-1252 high bytes, 0x81 and 0x8D included (no character there), and 0xFF
            const Zona z = campo();
            for (int n = m_azar.bounded(1, 4); n > 0; --n)
                r[z.offset + m_azar.bounded(z.ancho)] = char(m_azar.bounded(0x80, 0x100));
            break;
        }
        }
    }

    // One generator serves every call in turn, so the same seed and call order give the same
    // files.
    QRandomGenerator m_azar;
};
}  // namespace

class TstFuzzImportacion : public QObject {
    Q_OBJECT
private slots:
    void registrosMutados();

private:
    QMap<QString, QStringList> instantanea(const IntercambioPrueba& b) const;
};

// Every table as its rows, but for the two columns the import may write, which are
// compared apart.
QMap<QString, QStringList> TstFuzzImportacion::instantanea(const IntercambioPrueba& b) const
{
    // The sqlite_master rows record the schema, so a table or index created or dropped by the
    // import shows up even though the loop at 260 walks only the tables that existed before.
    QMap<QString, QStringList> tablas;
    tablas.insert(QStringLiteral("sqlite_master"),
                  b.filas(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")));
    for (const QString& t : b.filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        // Rows are ordered by rowid or Id, so equal contents compare equal as lists.
        QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t);
        if (t == QLatin1String("V_MV_CPTE"))
            sql = QStringLiteral("SELECT Id, Tc, IdComprobante, Fecha, Cuenta, Nombre, Domicilio, Localidad, IdVendedor, "
                                 "Importe, Kg, BL, M3 FROM V_MV_CPTE ORDER BY Id");
        else if (t == QLatin1String("MA_CUENTASADIC"))
            sql = QStringLiteral("SELECT Codigo FROM MA_CUENTASADIC ORDER BY rowid");
        tablas.insert(t, b.filas(sql));
    }
    return tablas;
}

void TstFuzzImportacion::registrosMutados()
{
    IntercambioPrueba b;
    ScriptedPrompts prompts;
    int avisos = 0;
    // Abort/Retry/Ignore prompts are answered with Ignore and every other prompt with OK, so the
    // import runs on past bad records.
    Prompts::setResponder([&avisos](const Prompts::Shown& s) {
        ++avisos;
        return s.buttons == Vb::AbortRetryIgnore ? Vb::Ignore : Vb::OK;
    });
    const QString carpeta = b.tmp().makeFolder(QStringLiteral("vdor1"));
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta);
    for (int c = 0; c < kClientes; ++c) {
        const QString codigo = QStringLiteral("C%1").arg(c, 3, 10, QLatin1Char('0'));
        // Customers cycle through an encoded key (c % 3 == 0), NULL (1) and an empty string (2);
        // COALESCE at 214 makes NULL and empty alike.
        const QVariant clave = c % 3 == 0 ? QVariant(Utiles::CodificarClave(QStringLiteral("P%1").arg(c)))
                             : c % 3 == 1 ? QVariant() : QVariant(QString());
        b.cliente(codigo, clave);
    }
    // Each of the 60 vouchers has exactly one line.
    for (int id = 1; id <= kComprobantes; ++id) {
        b.comprobante({id, tc(id), numero(id), "2024-03-01", cuenta(id), "Cliente", "d", "l", "   1"});
        b.linea(tc(id), numero(id), QStringLiteral("ART%1").arg(id), QStringLiteral("Yerba"), id);
    }
    b.conectar();
    QDateTime (*ahoraPrevio)() = ModGlobal::ahora;
    ModGlobal::ahora = &ahoraFijo;
    // The guard puts the previous clock back on every exit, including an early return from a
    // failed QCOMPARE.
    const auto restaurarReloj = qScopeGuard([ahoraPrevio] { ModGlobal::ahora = ahoraPrevio; });

    const QMap<QString, QStringList> antes = instantanea(b);
    const QStringList clavesAntes
        = b.filas(QStringLiteral("SELECT Codigo, COALESCE(Clave, '') FROM MA_CUENTASADIC ORDER BY Codigo"));
    QByteArray centinelas;
    // Each file begins with three intact delivered records, with state E and no key.
    for (int id = 1; id <= kCentinelas; ++id)
        centinelas += registro(id, QStringLiteral("E"), QString());

    Mutador mutador(kSemilla);
    const QString resultados = carpeta + QStringLiteral("ClientesHH.txt");
    QElapsedTimer reloj;
    reloj.start();
    long mutados = 0;
    long leidos = 0;
    int guardados = 0;
    int conservados = 0;
    QStringList fallos;
    for (int a = 1; a <= kArchivos; ++a) {
        QByteArray archivo = centinelas;
        for (int k = 0; k < kMutados; ++k)
            archivo += mutador.registroMutado();
        mutados += kMutados;
        mutador.mutarArchivo(archivo);
        // Clearing the sentinels' delivery dates before each file makes the count at 249 reflect
        // that file alone.
        b.ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL WHERE Id <= ?"), {kCentinelas});
        IntercambioPrueba::escribir(resultados, archivo);

        const Novedades::Resumen r = Novedades().CargarNovedades({QStringLiteral("   1")});
        leidos += r.registros;
        // A file still in the folder was not taken by the import, so there is no TESTIGO copy to
        // check.
        if (QFile::exists(resultados)) {
            ++conservados;
            continue;
        }
        ++guardados;
        // The copies of one minute go to 1030-   1, 1030-   1-2, 1030-   1-3 ...
        const QString copia = QStringLiteral("TESTIGO/20240315/1030-   1%1/ClientesHH.txt")
                                  .arg(guardados == 1 ? QString() : QStringLiteral("-%1").arg(guardados));
        // The copy must match byte for byte the file as written, after mutarArchivo.
        if (IntercambioPrueba::leer(b.tmp().file(copia)) != archivo)
            fallos << QStringLiteral("archivo %1: su copia %2 no es igual").arg(a).arg(copia);
        const QString fechados = b.valor(
            QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE Id <= %1 AND FechaEntrega IS NOT NULL").arg(kCentinelas));
        // All three sentinels must be dated, whatever the mutated records after them did.
        if (fechados != QString::number(kCentinelas))
            fallos << QStringLiteral("archivo %1: guardado con %2 de sus %3 entregas intactas registradas")
                          .arg(a)
                          .arg(fechados)
                          .arg(kCentinelas);
    }
    const qint64 ms = reloj.elapsed();

    const QMap<QString, QStringList> despues = instantanea(b);
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        if (despues.value(it.key()) != it.value())
            fallos << QStringLiteral("la tabla %1 cambió").arg(it.key());
    }
    const QStringList clavesDespues
        = b.filas(QStringLiteral("SELECT Codigo, COALESCE(Clave, '') FROM MA_CUENTASADIC ORDER BY Codigo"));
    // Equal counts let the rows be paired by index below, since both lists are sorted by Codigo.
    QCOMPARE(clavesDespues.size(), clavesAntes.size());
    int clavesNuevas = 0;
    for (int i = 0; i < clavesAntes.size(); ++i) {
        if (clavesAntes[i] == clavesDespues[i])
            continue;
        ++clavesNuevas;
        // Only a customer whose key was NULL or empty may gain one; any other change counts as a
        // key replaced.
        if (!clavesAntes[i].endsWith(QLatin1Char('|')))
            fallos << QStringLiteral("clave reemplazada: %1 -> %2").arg(clavesAntes[i], clavesDespues[i]);
    }
    qInfo("fuzz: %ld mutated records in %d files (%ld read) in %lld ms; %d files put in TESTIGO, %d kept; "
          "%d prompts answered; %d keys stored; 0 crashes",
          mutados, kArchivos, leidos, ms, guardados, conservados, avisos, clavesNuevas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
    QVERIFY(mutados >= 200000);
    // The fuzz reached both ends: files read and put away, files kept.
    QVERIFY(guardados > 0);
    QVERIFY(conservados > 0);
    // At least one mutated record must have stored a key for a customer that had none.
    QVERIFY(clavesNuevas > 0);
}

QTEST_GUILESS_MAIN(TstFuzzImportacion)
#include "tst_fuzzimportacion.moc"
