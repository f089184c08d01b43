#include "Pasos.h"
#include "Prompts.h"
#include "Tentativa.h"

Pasos::Pasos(Handler handler) : m_handler(std::move(handler)) {}

Pasos Pasos::omitir() { return Pasos(Handler()); }

bool Pasos::operator()(const std::function<void()>& step)
{
    if (m_left)
        return false;
    for (;;) {
        try {
            step();
            return true;
        } catch (...) {
            if (Tentativa::activa())
                throw;
            if (!m_handler)
                return true;
            m_lastAnswer = m_handler(asAppError(std::current_exception()));
            if (m_lastAnswer == Vb::Retry)
                continue;
            if (m_lastAnswer == Vb::Ignore)
                return true;
            m_left = true;
            return false;
        }
    }
}

AppError Pasos::asAppError(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const AppError& error) {
        return error;
    } catch (const std::exception& error) {
        // VB's "Automation error": a failure raised inside a component rather than one
        // of the program's own numbered errors, which is what a library exception is.
        return AppError(ErrNum::ComponentFailure, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return AppError(ErrNum::ComponentFailure, QStringLiteral("Error desconocido"));
    }
}
