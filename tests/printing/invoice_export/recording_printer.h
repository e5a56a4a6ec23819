/*
 * Adds up the copies of successive jobs without printing; a negative copy count adds nothing, and
 * callers clear the sum themselves.
 */
#pragma once

#include "printing/print_settings.h"

// Counts the copies printed.
class RecordingPrinter : public printing::PrintOutput {
public:
    size_t jobs = 0;
    QStringList installedPrinters() const override { return {QStringLiteral("Lezer")}; }
    bool print(const platform::report::Document&, const platform::report::PrintJob& job, QString*) override
    {
        jobs += size_t(std::max(0, job.copies));
        return true;
    }
};
