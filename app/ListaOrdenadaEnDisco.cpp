#include "ListaOrdenadaEnDisco.h"
#include "AppError.h"
#include <QDir>

void ListaOrdenadaEnDisco::agregar(const QString& clave, const QString& linea)
{
    std::unique_ptr<QTemporaryFile>& grupo = m_grupos[clave.toCaseFolded()];
    if (!grupo) {
        grupo = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ruvanto-lista-XXXXXX"));
        if (!grupo->open())
            throw AppError(ErrNum::PathFileAccess, QStringLiteral("No se puede crear un archivo temporal en ")
                                                       + QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral(": ")
                                                       + grupo->errorString(),
                           QStringLiteral("consultar"));
    }
    const QByteArray bytes = linea.toUtf8() + '\n';
    if (grupo->write(bytes) != bytes.size())
        throw AppError(ErrNum::PathFileAccess,
                       QStringLiteral("No se puede escribir el archivo temporal ") + grupo->fileName() + QStringLiteral(": ")
                           + grupo->errorString(),
                       QStringLiteral("consultar"));
}

void ListaOrdenadaEnDisco::volcar(const std::function<void(const QString& linea)>& escribir)
{
    for (auto& entrada : m_grupos) {
        QTemporaryFile* grupo = entrada.second.get();
        grupo->flush();
        grupo->seek(0);
        while (!grupo->atEnd()) {
            QByteArray linea = grupo->readLine();
            if (linea.endsWith('\n'))
                linea.chop(1);
            escribir(QString::fromUtf8(linea));
        }
    }
    m_grupos.clear();
}
