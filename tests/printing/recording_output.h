/*
 * Stands in for the printer and keeps printer name, page count, first page text and page range of
 * what it is sent, one entry per copy. It can be told to start refusing, which lets a test follow
 * a failure partway through a run.
 */
#pragma once

#include "printing/print_settings.h"

// A printer port that records each job instead of printing it.
class RecordingOutput : public printing::PrintOutput {
public:
    struct Job {
        QString printer;
        int pages;
        QStringList firstPageText;
        int fromPage = 0, toPage = 0;
    };
    QStringList printers{"HP_A", "Szamla1", "Szamla2", "Szamla3", "Szamla4", "Szamla5", "Blokk", "Default"};
    std::vector<Job> jobs;
    // The number of jobs taken before the port refuses every later one (-1: never).
    int refuseAfter = -1;
    // Counts refused calls too, so it can differ from the number of entries.
    int calls = 0;

    QStringList installedPrinters() const override { return printers; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString* error) override
    {
        ++calls;
        // The limit is tested before a job, not within it: with refuseAfter 2 and one entry kept,
        // a job of three copies is still taken whole, and the next is refused.
        if (refuseAfter >= 0 && int(jobs.size()) >= refuseAfter) {
            if (error) *error = QStringLiteral("A nyomtató nem érhető el.");
            return false;
        }
        for (int c = 0; c < job.copies; ++c)
            jobs.push_back({job.printerName, doc.pageCount(),
                            doc.pages.empty() ? QStringList() : doc.pages[0].textLines(), job.fromPage, job.toPage});
        return true;
    }
    QStringList printerNames() const
    {
        QStringList out;
        for (const Job& j : jobs) out << j.printer;
        return out;
    }
};
