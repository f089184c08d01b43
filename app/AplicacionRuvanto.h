#pragma once
// The program's application object. Every event passes through notify(): a failure
// that escaped a handler is shown with the error dialog and the program goes on.
#include <QApplication>

class AplicacionRuvanto : public QApplication {
    Q_OBJECT
public:
    AplicacionRuvanto(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
