#pragma once

#include <vector>

#include "printing/print_settings.h"

// A printer port that keeps every printed document (one entry per copy).
class DocumentRecorder : public printing::PrintOutput {
public:
    struct Job {
        QString printer;
        platform::report::Document doc;
    };
    std::vector<Job> jobs;

    QStringList installedPrinters() const override { return {QStringLiteral("Blokk"), QStringLiteral("Lezer")}; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString*) override
    {
        for (int c = 0; c < job.copies; ++c) jobs.push_back({job.printerName, doc});
        return true;
    }
};
