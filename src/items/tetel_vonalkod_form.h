#pragma once

// "Vonalkódok": the further barcodes of one item, and "Kizárt vonalkódok
// intervallumai": the barcode ranges the firm keeps off its items, with the
// check list of the items whose barcodes fall into a range.

#include "data/windows/master_form.h"

class QLineEdit;
class QAction;
class TDM;

namespace items {

class Ttetel_vonalkodForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Ttetel_vonalkodForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    // The item whose barcodes are shown; set before showing.
    int TetelKod = 0;
    // Shows the window modally on the item.
    void megnyit(int tetelKod);

    QLineEdit* Edit_tetel_nev = nullptr; // "Érintett tétel:"
    QLineEdit* VonalkodEdit = nullptr;
    QLineEdit* MennyisegEdit = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
};

// The order of a range's ends and the check of a barcode against a range
// both follow the bytes of the text ("C" order), whatever the database's
// collation.
bool vonalkodIntervallumban(const QString& vonalkod, const QString& eleje, const QString& vege);

class Ttetel_kizart_vonalkodokForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Ttetel_kizart_vonalkodokForm(TDM& dm, QWidget* parent = nullptr,
                                          platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();
    // The check list's statement: every barcode row of every item that lies
    // in at least one range.
    static QStringList EllenorzoListaSql();
    static std::vector<master::ReportColumn> EllenorzoListaOszlopok(const QString& sor2Cim);

    // Hands the check list (report 114) to the list-report engine.
    void EllenorzoLista_();

    QAction* EllenorzoLista = nullptr;
    QLineEdit* Vonalkod1Edit = nullptr;
    QLineEdit* Vonalkod2Edit = nullptr;
    TZReadOnlyQuery& ellenorzoQuery() { return *m_ellenorzo; }

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    std::unique_ptr<TZReadOnlyQuery> m_ellenorzo;
    QString m_sor2Cim;
};

} // namespace items
