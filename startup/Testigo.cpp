#include "EnDisco.h"
#include "ModGlobal.h"
#include "ProgramFolder.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <sys/stat.h>

namespace ModGlobal {
bool (*copiarTestigo)(const QString&, const QString&, QString&) = &CopiarANuevo;

namespace {
constexpr qint64 Trozo = 65536;

struct Testigo {
    QString carpeta;  // the copy folder chosen, also when the copy failed
    QString copia;    // the copy, when made
    QString motivo;   // why not, for the user
};

// creada: the folder is new, so the folder that holds it must be flushed.
bool crearCarpeta(const QString& carpeta, bool& creada, QString& motivo)
{
    // The copies hold customers' names and addresses: owner and group only.
    creada = ::mkdir(QFile::encodeName(carpeta).constData(), 0750) == 0;
    if (creada)
        return true;
    const int error = errno;
    if (error == EEXIST && QFileInfo(carpeta).isDir())
        return true;
    motivo = QStringLiteral("No se pudo crear la carpeta %1: %2").arg(carpeta, qt_error_string(error));
    return false;
}

// The first of base, base-2, base-3 ... that holds no file of the name: an earlier copy
// is never written over.
QString carpetaLibre(const QString& base, const QString& archivo)
{
    for (int n = 1;; ++n) {
        const QString carpeta = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        const QFileInfo info(carpeta);
        if (!info.exists() || (info.isDir() && !QFileInfo::exists(carpeta + QLatin1Char('/') + archivo)))
            return carpeta;
    }
}

// Empty when both files hold the same bytes; otherwise why they do not. leida, when
// given, receives the copy's bytes as they were read.
QString diferencia(const QString& ruta, const QString& copia, QByteArray* leida)
{
    QFile original(ruta);
    QFile copiado(copia);
    if (!original.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo releer %1: %2").arg(ruta, original.errorString());
    if (!copiado.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo releer la copia %1: %2").arg(copia, copiado.errorString());
    for (;;) {
        const QByteArray a = original.read(Trozo);
        const QByteArray b = copiado.read(Trozo);
        if (original.error() != QFileDevice::NoError)
            return QStringLiteral("No se pudo releer %1: %2").arg(ruta, original.errorString());
        if (copiado.error() != QFileDevice::NoError)
            return QStringLiteral("No se pudo releer la copia %1: %2").arg(copia, copiado.errorString());
        if (a != b)
            return QStringLiteral("La copia %1 no es igual al archivo %2").arg(copia, ruta);
        if (leida)
            leida->append(b);
        if (a.isEmpty())
            return QString();
    }
}

// Copies, compares and flushes; a copy that fails any of these is removed again.
// The copy step removes a copy it could not finish.
Testigo guardar(const QString& ruta, const QString& etiqueta, QString archivo = QString(), QByteArray* leida = nullptr)
{
    Testigo t;
    if (archivo.isEmpty()) {
        QString carpetaOrigen, nombre, extension;
        Utiles::PartesRuta(ruta, carpetaOrigen, nombre, extension);
        archivo = nombre + QLatin1Char('.') + extension;
    }
    const QDateTime momento = ahora();
    const QString programa = Utiles::AgregarSeparador(ProgramFolder::path());
    const QString base = programa + QStringLiteral("TESTIGO");
    const QString dia = base + QLatin1Char('/') + momento.toString(QStringLiteral("yyyyMMdd"));
    t.carpeta = carpetaLibre(dia + QLatin1Char('/') + momento.toString(QStringLiteral("HHmm")) + QLatin1Char('-') + etiqueta,
                             archivo);
    // The folders above the copy's whose entries are all on the disk, as far as this run
    // knows: a run killed between making a folder and flushing the one above leaves an
    // entry only in memory, so each is flushed once a run, and again when a folder is made
    // in it.
    static QSet<QString> asentadas;
    const struct {
        const QString& carpeta;
        const QString& arriba;
    } niveles[] = {{base, programa}, {dia, base}, {t.carpeta, dia}};
    for (const auto& n : niveles) {
        bool creada = false;
        if (!crearCarpeta(n.carpeta, creada, t.motivo))
            return t;
        if (creada)
            asentadas.remove(n.arriba);
    }

    const QString copia = t.carpeta + QLatin1Char('/') + archivo;
    QString error;
    if (!copiarTestigo(ruta, copia, error)) {
        t.motivo = QStringLiteral("No se pudo copiar %1 en %2: %3").arg(ruta, copia, error);
        QDir().rmdir(t.carpeta);  // only when nothing else is in it
        return t;
    }
    t.motivo = diferencia(ruta, copia, leida);
    // The copy's data, then each folder entry down to it, so that none is lost in a power cut.
    for (const QString& asentado : {copia, t.carpeta, dia, base, programa}) {
        if (!t.motivo.isEmpty())
            break;
        const bool arriba = asentado != copia && asentado != t.carpeta;
        if (arriba && asentadas.contains(asentado))
            continue;
        if (!EnDisco::asentar(asentado, error))
            t.motivo = QStringLiteral("No se pudo asentar en disco %1: %2").arg(asentado, error);
        else if (arriba)
            asentadas.insert(asentado);
    }
    if (t.motivo.isEmpty()) {
        t.copia = copia;
    } else {
        QFile::remove(copia);
        QDir().rmdir(t.carpeta);
    }
    return t;
}
}  // namespace

void GuardaTestigoRecepcion(const QString& path, const QString& tag, QString& folder)
{
    folder = guardar(path, tag).carpeta;
}

bool GuardaTestigoVerificado(const QString& ruta, const QString& etiqueta, QString& copia, QString& motivo,
                             const QString& nombre, QByteArray* contenido)
{
    if (contenido)
        contenido->clear();
    const Testigo t = guardar(ruta, etiqueta, nombre, contenido);
    copia = t.copia;
    motivo = t.motivo;
    return motivo.isEmpty();
}
}  // namespace ModGlobal
