#pragma once
// Puts the prompts in scripted mode for one test and restores them after it.
// A prompt the test did not answer fails the running test when the fixture ends,
// even where the routine under test swallowed the error it raised.
#include "Prompts.h"
#include <initializer_list>

class ScriptedPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    ScriptedPrompts& answers(std::initializer_list<int> codes);   // queued in order
    ScriptedPrompts& texts(std::initializer_list<QString> replies);  // for input boxes
    QList<Prompts::Shown> shown() const;
    int count() const;
    Prompts::Shown last() const;  // fails the test when nothing was shown
    QString lastText() const;
    QString lastTitle() const;

private:
    Prompts::Mode m_previousMode;
};
