/*
 * Sets the global Prompts to scripted mode with empty queues for one fixture's lifetime. While it
 * lives, the test queues answers and texts in order and reads back the log of prompts shown. On
 * destruction it restores the previous mode.
 */
#include "ScriptedPrompts.h"
#include <QTest>

ScriptedPrompts::ScriptedPrompts() : m_previousMode(Prompts::mode())
{
    Prompts::setMode(Prompts::Mode::Scripted);
    Prompts::clearAll();
    Prompts::resetErrorShown();
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Read before clearAll resets the counters; the failure below is raised only when the test has
    // not already failed, so an earlier failure message is kept.
    const int unanswered = Prompts::unansweredCount();
    if (Prompts::pendingAnswers() > 0)
        qWarning("ScriptedPrompts: %d queued answer(s) were never asked for", Prompts::pendingAnswers());
    Prompts::clearAll();
    Prompts::setMode(m_previousMode);
    if (unanswered > 0 && !QTest::currentTestFailed())
        QTest::qFail("a prompt was shown that the test did not answer (see stderr)", __FILE__, __LINE__);
}

ScriptedPrompts& ScriptedPrompts::answers(std::initializer_list<int> codes)
{
    for (int c : codes)
        Prompts::queueAnswer(c);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::texts(std::initializer_list<QString> replies)
{
    for (const QString& t : replies)
        Prompts::queueText(t);
    return *this;
}

QList<Prompts::Shown> ScriptedPrompts::shown() const { return Prompts::log(); }

int ScriptedPrompts::count() const { return Prompts::log().size(); }

Prompts::Shown ScriptedPrompts::last() const
{
    const QList<Prompts::Shown> all = Prompts::log();
    if (all.isEmpty()) {
        // qFail records the failure but cannot stop the caller, so an empty Shown is still
        // returned.
        QTest::qFail("no prompt was shown", __FILE__, __LINE__);
        return Prompts::Shown();
    }
    return all.last();
}

QString ScriptedPrompts::lastText() const { return last().text; }
QString ScriptedPrompts::lastTitle() const { return last().title; }
