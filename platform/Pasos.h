#pragma once
// The three ways a routine treats a failing step.
//   (a) handler:  Pasos p(handler); each p([&]{ ... }) runs one step; on a failure
//                 the handler answers: 4 runs the step again, 5 goes on with the next
//                 step, anything else leaves (p returns false and stays "left").
//   (b) skip:     Pasos p = Pasos::omitir(); every failing step is passed over silently.
//   (c) pass on:  no Pasos at all; the failure reaches the caller.
// Usage:  if (!p([&]{ step1(); })) return;  if (!p([&]{ step2(); })) return;
#include "AppError.h"
#include <functional>

class Pasos {
public:
    using Handler = std::function<int(const AppError&)>;
    explicit Pasos(Handler handler);
    static Pasos omitir();

    // Runs one step; true to go on, false when the routine must leave.
    bool operator()(const std::function<void()>& step);
    bool left() const { return m_left; }
    int lastAnswer() const { return m_lastAnswer; }

    // Any exception as the AppError a handler receives: an AppError unchanged, a
    // std::exception as number 440 (ErrNum::ComponentFailure) with its what() text.
    static AppError asAppError(std::exception_ptr e);

private:
    Handler m_handler;  // empty: skip silently
    bool m_left = false;
    int m_lastAnswer = 0;
};
