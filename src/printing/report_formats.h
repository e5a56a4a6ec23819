#pragma once

#include <array>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace printing {

// One list report's stored layout for the current user: page values as
// text, and 41 column entries (header-label position, ticked) plus the
// minimum and maximum width of the column whose tag is the entry's number.
struct ReportFormat {
    QString oriental = QStringLiteral("0");     // "0" portrait, "1" landscape
    QString page = QStringLiteral("1");         // "0" A3, "1" A4, "2" A5, "3" A2
    QString marginLeft = QStringLiteral("10");  // shown as "Jobb margó"
    QString marginRight = QStringLiteral("10"); // shown as "Bal margó"
    QString marginTop = QStringLiteral("10");
    QString marginBottom = QStringLiteral("15");
    QString emptyCol = QStringLiteral("0");
    int kod = -1;
    static constexpr int entries = 41;
    std::array<int, entries> fieldNo;
    std::array<bool, entries> fieldCheck{};
    std::array<int, entries> sizeMin{};
    std::array<int, entries> sizeMax{};

    ReportFormat() { fieldNo.fill(-1); }
    bool hasColumns() const { return fieldNo[0] != -1; }
};

// The 120 report slotCount (numbered 1..120) with their fixed names; slotCount
// 115..120 have none and are neither loaded nor saved.
class ReportFormats {
public:
    static constexpr int slotCount = 120;
    static QString reportName(int number);
    ReportFormat& operator[](int number) { return m_formats[size_t(std::clamp(number, 1, slotCount) - 1)]; }
    const ReportFormat& operator[](int number) const { return m_formats[size_t(std::clamp(number, 1, slotCount) - 1)]; }

    // Reads every named slot of the user (defaults where nothing is stored).
    void load(platform::db::Connection& conn, const QString& userId);
    // Writes one slot of the user: the page row (insert or update) and its
    // column rows anew.
    void save(platform::db::Connection& conn, const QString& userId, int number);

private:
    std::array<ReportFormat, slotCount> m_formats;
};

} // namespace printing
