/*
 * Chooses the Spanish locale the program formats and speaks with, keeping the user's own settings
 * when they already are Spanish.
 */
#include "IdiomaEspanol.h"

namespace IdiomaEspanol {
QLocale locale()
{
    const QLocale sistema = QLocale::system();
    return sistema.language() == QLocale::Spanish ? sistema : QLocale(QLocale::Spanish, QLocale::Spain);
}
}  // namespace IdiomaEspanol
