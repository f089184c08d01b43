/*
 * Simulates a handheld coming back from its trip. It reads the fixed-length records of a seller's
 * CLIENTES.TXT and shuffles their positions with a generator seeded from semilla. It marks the
 * first share of that shuffled order as delivered, with the day, a random time and sometimes a new
 * key. It then writes every record, in its original order, to ClientesHH.txt through QSaveFile.
 * comando parses the command line into a SimuladorPalm, runs it, and reports the counts or the
 * error with an exit status.
 */
#include "SimuladorPalm.h"
#include "AppError.h"
#include "DefClientePalm.h"
#include "DemoRandom.h"
#include "FixedRecordFile.h"
#include <QDir>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
const char* const kUso
    = "Uso: ruvanto simular-palm CARPETA [--entregados PORCENTAJE] [--semilla N]\n"
      "  CARPETA       carpeta de intercambio de un vendedor, con su CLIENTES.TXT\n"
      "  --entregados  porcentaje de comprobantes entregados, 0 a 100 (70)\n"
      "  --semilla     la misma semilla marca los mismos comprobantes (1)\n";

// The customers file of a folder, whatever the case of its name.
QString archivoClientes(const QString& carpeta)
{
    // When no file matches in any case, the upper-case path is returned and opening it then raises
    // the error.
    const QString nombre = QStringLiteral("CLIENTES.TXT");
    const QDir dir(carpeta);
    for (const QString& a : dir.entryList(QDir::Files)) {
        if (a.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(a);
    }
    return dir.filePath(nombre);
}
}  // namespace

SimuladorPalm::Resultado SimuladorPalm::simular(const QString& carpeta) const
{
    FixedRecordFile clientes;
    clientes.openForReading(archivoClientes(carpeta), ClientePalm::Largo);
    // Integer division drops a trailing partial record.
    const qint64 n = clientes.length() / ClientePalm::Largo;  // only whole records travel
    QList<Def_ClientePalm> registros;
    registros.reserve(n);
    // Records are read as numbers 1 to n.
    for (qint64 k = 1; k <= n; ++k)
        registros.append(Def_ClientePalm::desde(clientes.read(k)));
    clientes.close();

    // Exactly the requested share of the records, chosen by the seed.
    DemoRandom azar(semilla);
    std::vector<int> orden(registros.size());
    std::iota(orden.begin(), orden.end(), 0);
    // Fisher–Yates shuffle of the indices driven by the seeded generator, so the same seed and
    // record count pick the same records.
    for (int i = static_cast<int>(orden.size()) - 1; i > 0; --i)
        std::swap(orden[i], orden[azar.below(i + 1)]);
    // Rounded to the nearest whole record, with halves away from zero: 7 records at 70% gives 4.9,
    // so 5 are marked; 5 records at 50% gives 2.5, so 3 are marked.
    const long entregar = std::lround(registros.size() * porcentajeEntregados / 100.0);

    Resultado r;
    r.registros = registros.size();
    // The first entregar shuffled indices are all distinct, so exactly that many different records
    // are marked.
    for (long i = 0; i < entregar; ++i) {
        Def_ClientePalm& reg = registros[orden[i]];
        reg.Estado = QStringLiteral("E");
        reg.FechaEntrega = fecha.toString(QStringLiteral("dd/MM/yyyy"));
        // Hour and minute are zero-padded to two digits, so 9 and 5 give "09:05".
        reg.HoraEntrega = QStringLiteral("%1:%2")
                              .arg(azar.between(8, 19), 2, 10, QLatin1Char('0'))
                              .arg(azar.between(0, 59), 2, 10, QLatin1Char('0'));
        ++r.entregados;
        // Half the customers without a key give one on delivery.
        if (reg.Clave.trimmed().isEmpty() && azar.chance(0.5)) {
            reg.Clave = QString::number(azar.between(1000, 9999));
            ++r.claves;
        }
    }

    // Always written under this exact name next to the input file, whatever the case of the
    // input's name.
    r.archivo = QDir(carpeta).filePath(QStringLiteral("ClientesHH.txt"));
    QSaveFile salida(r.archivo);
    // Nothing reaches the final name until commit(), so any failure leaves an earlier results file
    // untouched.
    if (!salida.open(QIODevice::WriteOnly))
        throw AppError(ErrNum::PermissionDenied, salida.errorString(), r.archivo);
    for (const Def_ClientePalm& reg : std::as_const(registros))
        salida.write(reg.bytes());
    if (!salida.commit())
        throw AppError(ErrNum::DeviceIO, salida.errorString(), r.archivo);
    return r;
}

int SimuladorPalm::comando(const QStringList& args, QTextStream& out, QTextStream& err)
{
    SimuladorPalm simulador;
    QString carpeta;
    QString error;
    // The loop stops at the first error; a help option returns at once with status 0.
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--ayuda") || arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << kUso;
            return 0;
        }
        if (arg == QLatin1String("--entregados") || arg == QLatin1String("--semilla")) {
            bool ok = false;
            // value(++i) gives an empty string when the option is the last word, which fails the
            // number check and is reported as an empty value.
            const QString valor = args.value(++i);
            if (arg == QLatin1String("--entregados")) {
                const int p = valor.toInt(&ok);
                ok = ok && p >= 0 && p <= 100;
                // Stored even when out of range, but ok is then false, so the command stops with
                // status 2 before simulating.
                simulador.porcentajeEntregados = p;
            } else {
                simulador.semilla = valor.toULongLong(&ok);
            }
            if (!ok)
                error = QStringLiteral("%1 no admite el valor \"%2\"").arg(arg, valor);
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("opción desconocida \"%1\"").arg(arg);
        } else if (carpeta.isEmpty()) {
            // The first word that is not an option is the folder; any further one is an error.
            carpeta = arg;
        } else {
            error = QStringLiteral("sobra \"%1\": se simula una carpeta por vez").arg(arg);
        }
    }
    if (error.isEmpty() && carpeta.isEmpty())
        error = QStringLiteral("falta la carpeta");
    if (!error.isEmpty()) {
        err << "ruvanto simular-palm: " << error << '\n' << kUso;
        err.flush();
        return 2;
    }
    try {
        const Resultado r = simulador.simular(carpeta);
        out << "simular-palm: " << r.registros << " registros, " << r.entregados << " entregados, " << r.claves
            << " claves capturadas -> " << QDir::toNativeSeparators(r.archivo) << '\n';
        out.flush();
        return 0;
    } catch (const AppError& e) {
        err << "ruvanto simular-palm: " << e.description
            << (e.source.isEmpty() ? QString() : QStringLiteral(" (") + e.source + QLatin1Char(')')) << '\n';
        err.flush();
        return 1;
    }
}
