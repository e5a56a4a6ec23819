// Nobody answers boxes in a benchmark: each box is counted as a failure and
// written to the error output.
#pragma once

#include <cstdio>

#include "platform/ui/dialog_service.h"

namespace benchsupport {

class NoBoxes : public platform::ui::DialogService {
public:
    explicit NoBoxes(int& failures) : m_failures(failures) {}
    platform::ui::DialogButton show(const platform::ui::DialogRequest& r) override
    {
        ++m_failures;
        std::fprintf(stderr, "box: %s\n", r.text.toUtf8().constData());
        return platform::ui::DialogButton::Ok;
    }
    void logged(const QString& entry) override { std::fprintf(stderr, "log: %s\n", entry.toUtf8().constData()); }

private:
    int& m_failures;
};

} // namespace benchsupport
