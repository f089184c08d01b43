#pragma once
// SIGTERM and SIGINT as a request to end: the handler only records it and writes one
// byte to a pipe, and the event loop hands it on as recibida(), so that the work under
// way finishes before anything reacts. One instance per process.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

class SenalesFin : public QObject {
    Q_OBJECT
public:
    explicit SenalesFin(QObject* parent = nullptr);
    ~SenalesFin() override;

    // True once a signal has arrived (readable at any moment, also inside other work).
    static bool pedido();

signals:
    void recibida();

private:
    std::unique_ptr<QSocketNotifier> m_aviso;
};
