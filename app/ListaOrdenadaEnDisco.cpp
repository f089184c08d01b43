/*
 * Spreads rows among temporary files, one per case-folded key, and plays them back. agregar
 * appends each row as one UTF-8 line to its key's file and counts the bytes. terminar flushes
 * every file and checks it against that count. volcar runs terminar, then reads each file from its
 * start, in key order, keeping the order of addition within a key.
 */
#include "ListaOrdenadaEnDisco.h"
#include "AppError.h"
#include <QDir>

namespace {
[[noreturn]] void fallaTemporal(const QString& que, const QFileDevice& archivo)
{
    throw AppError(ErrNum::PathFileAccess,
                   que + QDir::toNativeSeparators(archivo.fileName()) + QStringLiteral(": ") + archivo.errorString(),
                   QStringLiteral("consultar"));
}
}  // namespace

void ListaOrdenadaEnDisco::agregar(const QString& clave, const QString& linea)
{
    // Keys that differ only in case share one file, so "fa" and "FA" come out together.
    Grupo& grupo = m_grupos[clave.toCaseFolded()];
    if (!grupo.archivo) {
        grupo.archivo = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ruvanto-lista-XXXXXX"));
        if (!grupo.archivo->open())
            throw AppError(ErrNum::PathFileAccess, QStringLiteral("No se puede crear un archivo temporal en ")
                                                       + QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral(": ")
                                                       + grupo.archivo->errorString(),
                           QStringLiteral("consultar"));
    }
    const QByteArray bytes = linea.toUtf8() + '\n';
    if (grupo.archivo->write(bytes) != bytes.size())
        fallaTemporal(QStringLiteral("No se puede escribir el archivo temporal "), *grupo.archivo);
    grupo.bytes += bytes.size();
}

void ListaOrdenadaEnDisco::terminar()
{
    // The writes above may only have filled the file's buffer: a full disk shows here.
    for (auto& entrada : m_grupos) {
        QTemporaryFile& archivo = *entrada.second.archivo;
        // A size short of the count means buffered bytes never reached the file.
        if (!archivo.flush() || archivo.size() != entrada.second.bytes)
            fallaTemporal(QStringLiteral("No se puede escribir el archivo temporal "), archivo);
    }
}

bool ListaOrdenadaEnDisco::volcar(const std::function<bool(const QString& linea)>& escribir)
{
    terminar();
    for (auto& entrada : m_grupos) {
        QTemporaryFile& archivo = *entrada.second.archivo;
        if (!archivo.seek(0))
            fallaTemporal(QStringLiteral("No se puede leer el archivo temporal "), archivo);
        qint64 leidos = 0;
        // The loop stops at the counted bytes, not at the end of the file; a line without its
        // newline means the file holds less than was written.
        while (leidos < entrada.second.bytes) {
            QByteArray linea = archivo.readLine();
            if (!linea.endsWith('\n'))
                fallaTemporal(QStringLiteral("No se puede leer el archivo temporal "), archivo);
            leidos += linea.size();
            linea.chop(1);
            if (!escribir(QString::fromUtf8(linea)))
                return false;
        }
    }
    // The files are dropped only after every line went out; a false answer returns before this and
    // keeps them.
    m_grupos.clear();
    return true;
}
