#pragma once

// What the data module's start-up reports to its splash window. Callers
// reach it through startupOf(TDM&).

#include <QtCore/QString>

#include "data/dm_fwd.h"

class StartupSplash;

// What the start-up reports to its splash window (may be none; it also shows
// IniFunct's status texts while it is set), and the last status line.
class TStartupReport {
public:
    void SetSplash(StartupSplash* splash);
    StartupSplash* Splash() const { return m_splash; }
    // A start-up step: the splash's progress moves on.
    void Step(const QString& text);
    // A status line within a step (also kept for Status()).
    void StatusLine(const QString& text);
    QString Status() const { return m_status; }

private:
    StartupSplash* m_splash = nullptr;
    QString m_status;
};

// The data module's start-up report (TDM::Startup).
TStartupReport& startupOf(TDM& dm);
