/*
 * Builds the application and loads Qt's Spanish translations from its constructor. It also wraps
 * every event dispatch so that an exception from a handler goes to EventoProtegido::mostrar with
 * the receiver's object name, and the event then counts as not handled.
 */
#include "AplicacionRuvanto.h"
#include "EventoProtegido.h"
#include <QLibraryInfo>
#include <QTranslator>

AplicacionRuvanto::AplicacionRuvanto(int& argc, char** argv) : QApplication(argc, argv) { cargarTraducciones(); }

bool AplicacionRuvanto::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        EventoProtegido::mostrar(std::current_exception(), receiver ? receiver->objectName() : QString());
        return false;
    }
}

bool AplicacionRuvanto::cargarTraducciones()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The object name marks the translator among the application's direct children, so a second
    // call finds it and returns without loading again.
    if (app->findChild<QTranslator*>(QStringLiteral("TraduccionQt"), Qt::FindDirectChildrenOnly))
        return true;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* traduccion = new QTranslator(app);
    traduccion->setObjectName(QStringLiteral("TraduccionQt"));
    // qtbase holds the widgets' texts; qt_es gathers every module's.
    if ((traduccion->load(QStringLiteral("qtbase_es"), carpeta) || traduccion->load(QStringLiteral("qt_es"), carpeta))
        && QCoreApplication::installTranslator(traduccion))
        return true;
    // When neither file loads, or installing fails, the translator is destroyed so that no unused
    // marked child fools the check above.
    delete traduccion;
    return false;
}
