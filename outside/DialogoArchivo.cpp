/*
 * Shows Qt's own file dialog for a DialogoArchivo and turns its answer into the chosen path or an
 * AppError cancel. MostrarAbrir and MostrarGuardar each clear the last choice and then call
 * preguntar. That call answers from the scripted function when tests have set one, gives nullopt
 * in batch mode or without a QApplication, and otherwise builds a dialog from the stored title,
 * start folder, option and filter. An absent or empty answer raises ErrNum::Cancelled, and saving
 * over an existing file first asks through Prompts. The scripted answer is one process-wide value
 * that every instance reads.
 */
#include "DialogoArchivo.h"
#include "AppError.h"
#include "Prompts.h"
#include "Utiles.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Kept in a function-local static so that it is built on first use and shared by all dialogs; an
// empty function means answers come from the real dialog.
std::function<std::optional<QString>()>& scripted()
{
    static std::function<std::optional<QString>()> answer;
    return answer;
}

// The OpcionDialogo value that asks for a folder; any other value asks for a file.
constexpr int OpcionCarpeta = 1;

// The dialog's type column in Spanish: Qt's translations lack "Folder", and its file types
// come in the language of the default locale, which the program leaves to the system.
// Called from the dialog's file-information thread: it reads nothing shared.
class TiposEnEspanol : public QFileIconProvider {
public:
    // Roots are tested first because a root is also a directory. A file named "informe.csv" shows
    // as "Archivo CSV", and a file with no suffix shows as plain "Archivo".
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Unidad");
        if (info.isDir())
            return QStringLiteral("Carpeta");
        const QString extension = info.suffix();
        return extension.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + extension.toUpper();
    }
};

// "*.txt;*.csv" as a dialog pattern list.
QString patrones(const QString& list) { return list.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed(); }

}  // namespace

void DialogoArchivo::setScriptedAnswer(std::function<std::optional<QString>()> answer)
{
    scripted() = std::move(answer);
}

QString DialogoArchivo::filtroQt() const
{
    if (!m_filter.contains(QLatin1Char('|')))
        return patrones(m_filter);
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    QStringList filters;
    // A description that already shows its patterns, "Texto (*.txt)", shows Qt's list instead.
    static const QRegularExpression patronesAlFinal(QStringLiteral("\\s*\\([^()]*\\)$"));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QString(parts.at(i)).remove(patronesAlFinal).trimmed() + QStringLiteral(" (") + patrones(parts.at(i + 1))
                + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> DialogoArchivo::preguntar(bool guardar) const
{
    // A scripted answer wins even in batch mode, so tests get the same path whatever the prompt
    // mode.
    if (scripted())
        return scripted()();
    // A widget needs a QApplication; under a plain QCoreApplication this counts as a cancel.
    if (Prompts::mode() == Prompts::Mode::Batch || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QFileDialog dialog(m_parent ? m_parent : QApplication::activeWindow(), m_title);
    dialog.setObjectName(QStringLiteral("DialogoArchivo"));
    // Qt's own dialog: the native one could raise boxes that bypass the prompts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Climbs to the nearest existing folder: with only "C:/datos" present, "C:/datos/viejo/a.txt"
    // climbs to "C:/datos". The loop stops at a root, whose path is itself, and if that root is no
    // folder the dialog keeps its default directory.
    if (!m_inicial.trimmed().isEmpty()) {
        QString carpeta = QDir::cleanPath(QDir::fromNativeSeparators(m_inicial.trimmed()));
        while (!QFileInfo(carpeta).isDir() && QFileInfo(carpeta).path() != carpeta)
            carpeta = QFileInfo(carpeta).path();
        if (QFileInfo(carpeta).isDir())
            dialog.setDirectory(carpeta);
    }
    // The dialog only borrows the provider, which must stay alive while exec runs.
    TiposEnEspanol tipos;
    dialog.setIconProvider(&tipos);
    // Folder mode applies only to opening; a save with option 1 still asks for a file name.
    if (m_option == OpcionCarpeta && !guardar) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, through the prompts
        if (!filtroQt().isEmpty())
            dialog.setNameFilter(filtroQt());
    }
    // A dialog accepted with no selection is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void DialogoArchivo::MostrarAbrir()
{
    // Cleared first so that after a cancel ArchivoElegido returns empty rather than the previous
    // choice.
    m_chosen.clear();
    const std::optional<QString> answer = preguntar(false);
    if (!answer || answer->isEmpty())
        throw AppError(ErrNum::Cancelled, QStringLiteral("Se eligió Cancelar."), QStringLiteral("DialogoArchivo"));
    m_chosen = *answer;
    // The separator is added only for a folder with IndicadorDialogo set, so the caller can append
    // a file name directly.
    if (m_option == OpcionCarpeta && m_flag)
        m_chosen = Utiles::AgregarSeparador(m_chosen);
}

void DialogoArchivo::MostrarGuardar()
{
    m_chosen.clear();
    const std::optional<QString> answer = preguntar(true);
    if (!answer || answer->isEmpty())
        throw AppError(ErrNum::Cancelled, QStringLiteral("Se eligió Cancelar."), QStringLiteral("DialogoArchivo"));
    // The question defaults to the second button (No), and any answer other than Yes raises the
    // same cancel as the dialog's Cancel button.
    if (QFileInfo::exists(*answer)
        && Prompts::MsgBox(QStringLiteral("El archivo ") + *answer + QStringLiteral(" ya existe.\r\n¿Desea reemplazarlo?"),
                           Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2, m_title)
            != Vb::Yes)
        throw AppError(ErrNum::Cancelled, QStringLiteral("Se eligió Cancelar."), QStringLiteral("DialogoArchivo"));
    m_chosen = *answer;
}
