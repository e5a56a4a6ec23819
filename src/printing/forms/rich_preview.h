#pragma once

// The pages of one print of a user-defined form ("Nyomtatás vezérlő"): each
// of the ten pages from its chosen variant, merged with the partner's data
// and the print variables, the default letterhead on page 1 when the form
// asks for it, an A5 form doubled onto its sheet; and the event filed in the
// partner's log with the printed pages.

#include <array>
#include <functional>
#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QTextDocument>

class TDM;

namespace platform::report {
class Report;
class MemoryDataSource;
}

namespace printing::forms {

// The line drawn between the halves of an A5 form's sheet.
QString A5Vagovonal();

class RichPreview {
public:
    static constexpr int OldalSzam = 10;
    explicit RichPreview(TDM& dm);
    ~RichPreview();

    // Set by the opener before LoadDocument.
    int PartnerKod = 0;
    int DocFejKod = 0;
    QDateTime EsemenyDatum;
    QString Megjegyzes;      // the event's remark (the form's name)
    QString Leiras;          // the event's text: "description: value" lines
    bool EsemenyRogzites = false;
    // Picks one of a page's variants: the index, -1 when cancelled (the
    // first is used then). Unset: the first.
    std::function<int(int lap, const QStringList& valasztek)> VariansValaszto;

    // Reads the form and builds the ten pages.
    void LoadDocument();
    // The pages as stored elsewhere (an event's linked documents, RTF each;
    // empty bytes: an empty page), in place of a form's; the form of
    // DocFejKod, when set, gives only the pages' caption.
    void OldalakBetoltese(const QList<QByteArray>& rtf);
    // Page 1..10.
    QTextDocument& Oldal(int n) { return *m_oldalak.at(size_t(n - 1)); }
    bool UresOldal(int n) const;
    QString Azonosito() const { return m_azonosito; }
    // The RTF of every page (empty for an empty page).
    QList<QByteArray> OldalakRtf() const;
    // The pages as they are printed: the non-empty ones, each paragraph
    // 40 points in from both sides.
    std::vector<std::unique_ptr<QTextDocument>> NyomtatasiOldalak() const;
    // The caption the print table gives each page ("<code>. sz. nyomtatvány"),
    // empty without a code.
    QString Dokumentum() const;

    // The print report: A4 portrait, one page per printed page (the print
    // table's record: kod, rtf, dokumentum), built afresh for every preview,
    // export and print. It reads the table kept by this object.
    std::unique_ptr<platform::report::Report> QuickRep_preprint();

    // Files the event when EsemenyRogzites is set: its key; 0 when none was
    // filed. A failing insert is logged and shown; the print goes on.
    int EsemenyIras();

private:
    TDM& m_dm;
    QString m_azonosito;
    std::array<std::unique_ptr<QTextDocument>, OldalSzam> m_oldalak;
    std::unique_ptr<platform::report::MemoryDataSource> m_preprint;
};

} // namespace printing::forms
