#pragma once
// A long routine of the window without a cancel of its own (the import of the Palm's
// results, the recording of deliveries): while it runs the cursor shows the wait and
// the progress window shows what is being done, without a "Cancelar" button. Both go
// when the guard leaves, also on a failure.
#include <QString>

class Ocupado {
public:
    explicit Ocupado(const QString& mensaje);
    ~Ocupado();
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

    // One step: the progress window shows the texts (at most every few milliseconds).
    void avanzar(const QString& t1, const QString& t2 = QString());
    // An error dialog is about to be shown: the progress window must not stand over it.
    void interrumpir();
};
