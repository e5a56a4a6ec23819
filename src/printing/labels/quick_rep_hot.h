#pragma once

// The label sheet: a stored layout printed once for every record of the
// label print table (TDM::TableTemp), the labels filling the sheet column by
// column, after `Kihagy` positions left blank (labels already used on a
// partly used sheet).

#include <memory>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include "platform/report/page_model.h"
#include "platform/report/report.h"

class TDM;

namespace platform::report {
class DatasetSource;
}

namespace printing::labels {

class TQuickRepHot {
public:
    explicit TQuickRepHot(TDM& dm);
    ~TQuickRepHot();
    TQuickRepHot(const TQuickRepHot&) = delete;
    TQuickRepHot& operator=(const TQuickRepHot&) = delete;

    // Label positions at the start of the first sheet left blank.
    int Kihagy = 0;

    // Builds the sheet of a stored layout; false when there is none.
    bool InitReport(int kod);
    platform::report::Report& report() { return *m_report; }
    // The pages of the print table as it is now.
    platform::report::Document layout();
    // The printer of the workstation's label setting when it is installed,
    // otherwise empty (the system's default printer).
    static QString PrinterName();
    // The symbology of a layout's barcode type name (Code 128 for any name
    // it does not know).
    static platform::report::BarcodeType barcodeTypeOf(const QString& name);
    // The file a picture field's value names: "$\" stands for the program
    // folder and such a path must stay inside it. Empty when it leaves it.
    static QString picturePath(const QString& value, const QString& programFolder);

private:
    struct Objektum {
        platform::report::Control* control = nullptr;
        bool visible = true;
        bool picField = false;
        QString field;
    };
    void beforeLabel(bool& print);
    QByteArray pictureOf(const QString& value);
    bool encodable(const Objektum& o, const QString& value);

    TDM& m_dm;
    std::unique_ptr<platform::report::DatasetSource> m_source;
    std::unique_ptr<platform::report::Report> m_report;
    std::vector<Objektum> m_objektumok;
    QHash<QString, QByteArray> m_pictures;         // by value, for this run
    QHash<QString, bool> m_codes;                  // type + value -> encodable
    QSet<QString> m_logged;                        // failures already logged
};

} // namespace printing::labels
