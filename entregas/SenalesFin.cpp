/*
 * Turns SIGTERM and SIGINT into the signal recibida() through a pipe. The handler only sets the
 * atomic g_pedido and writes one byte to the pipe's write end. The QSocketNotifier on the read end
 * then wakes the event loop, which empties the pipe and emits recibida(). The globals g_pedido and
 * g_tubo join the handler to the instance.
 */
#include "SenalesFin.h"
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_pedido{false};
int g_tubo[2] = {-1, -1};

extern "C" void alRecibir(int)
{
    g_pedido = true;
    const char b = 1;
    // With the pipe non-blocking, a full pipe makes this write fail instead of stalling the
    // handler. The flag has already recorded the signal.
    [[maybe_unused]] const ssize_t n = ::write(g_tubo[1], &b, 1);
}
}  // namespace

SenalesFin::SenalesFin(QObject* parent) : QObject(parent)
{
    g_pedido = false;
    if (::pipe(g_tubo) == 0) {
        ::fcntl(g_tubo[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_tubo[1], F_SETFL, O_NONBLOCK);
    }
    m_aviso = std::make_unique<QSocketNotifier>(g_tubo[0], QSocketNotifier::Read);
    connect(m_aviso.get(), &QSocketNotifier::activated, this, [this] {
        char b[16];
        // Reads until nothing is left, so several signals that arrive close together produce one
        // emission.
        while (::read(g_tubo[0], b, sizeof b) > 0) {
        }
        emit recibida();
    });
    struct sigaction sa = {};
    sa.sa_handler = alRecibir;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

SenalesFin::~SenalesFin()
{
    // The default handlers come back before the pipe is closed, so a late signal does not reach
    // the closed descriptors.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    m_aviso.reset();
    ::close(g_tubo[0]);
    ::close(g_tubo[1]);
    g_tubo[0] = g_tubo[1] = -1;
}

bool SenalesFin::pedido()
{
    return g_pedido;
}
