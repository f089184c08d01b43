#pragma once
// The program's application object. Every event passes through notify(): a failure
// that escaped a handler is shown with the error dialog and the program goes on. Qt's
// own dialogs (file picker, standard buttons) speak Spanish.
#include <QApplication>

class AplicacionRuvanto : public QApplication {
    Q_OBJECT
public:
    AplicacionRuvanto(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Installs Qt's Spanish translations once for the running application; false when
    // they are not installed on the machine (Qt's texts then stay in English).
    static bool cargarTraducciones();
};
