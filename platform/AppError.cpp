/*
 * Builds the exception: the constructor fixes what() as "description (number)" in UTF-8, held in
 * m_what so the pointer lives with the object; ejecucion composes the description through
 * TextosError.
 */
#include "AppError.h"
#include "TextosError.h"

AppError::AppError(long number_, QString description_, QString source_)
    : number(number_), description(std::move(description_)), source(std::move(source_))
{
    m_what = QStringLiteral("%1 (%2)").arg(description).arg(number).toUtf8();
}

const char* AppError::what() const noexcept { return m_what.constData(); }

AppError AppError::ejecucion(long number, const QString& source, const QString& detalle)
{
    QString texto = TextosError::descripcion(number);
    if (!detalle.isEmpty())
        texto += QStringLiteral(": ") + TextosError::enEspanol(detalle);
    return AppError(number, texto, source);
}
