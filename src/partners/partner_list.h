#pragma once

// "Partnertörzs", the list half without widgets: the partner table as a
// master-table editor (rights "partner", audit "PARTNER") whose statement
// is built from the filter panel before every opening, paging by the user's
// row limit, refresh, clearing of the filters, the saved statement, and
// pick mode with the contract other windows rely on.

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include "data/dm_info_records.h"
#include "data/windows/master_editor.h"
#include "partners/rules/partner_data.h"

class TDM;

namespace partners {

class PartnerList : public QObject {
    Q_OBJECT
public:
    explicit PartnerList(TDM& dm, QObject* parent = nullptr);
    // Over the editor of a window that shows the list (the window owns it):
    // the list puts its statement and new-row hooks into it.
    PartnerList(TDM& dm, master::MasterEditor& editor, QObject* parent = nullptr);
    ~PartnerList() override;

    // The editor's profile: table, rights, audit, columns.
    static master::MasterProfile Profile();

    master::MasterEditor& editor() { return *m_editor; }
    platform::db::Query& query() { return m_editor->query(); }

    // The filter panel.
    PartnerFilter filter;
    // Filled from the settings at every opening.
    PartnerListContext context;

    // -- pick contract
    bool KivalasztoMod = false;
    int KezdoKod = 0;
    QString KezdoNevSzuro;
    QString KivalasztottKod;
    TPartnerInfo KivalasztottPartner;
    QStringList KivalasztottKodok;
    QStringList KivalasztottNevek;

    // The window's creation: "Aktív", no type, the purchase period of the
    // last 365 days ("vásárolt").
    void FormCreate();
    // Every showing (the list's part): results emptied, cached look-ups
    // closed, pick-mode presets, list opened, in pick mode on KezdoKod.
    void FormShow();
    // The two halves of FormShow around the opening of the list, for a
    // window whose own showing opens it: before (results emptied, cached
    // look-ups closed, pick-mode presets) and after (on KezdoKod).
    void prepareShow();
    void finishShow();
    // Reloads the list keeping the current partner; page 1 when asked.
    void RefreshData(bool resetPage);
    // Empties the text, code and look-up filters and the quota choice.
    void szures_torles();
    // What szures_torles empties, without the refresh.
    void clearFilterValues();
    // Pick: the current row, and the codes of the selected rows (list order)
    // for the lists; false outside pick mode or on an empty list.
    bool Kivalaszt(const QList<int>& selectedKods = {});
    // Left without a choice (Esc, Kilépés, closing).
    void FormClose();

    // The last page for the row count; the page an entry stands for.
    int pageCount() const;
    void setPageFromEntry(const QString& entry);

    // Where the last statement was saved.
    static QString statementFileName() { return QStringLiteral("PartnerForm_PartnerZQuery.SQL"); }

private:
    void beforeOpen(platform::db::Query& q);
    void fillPartner();

    void installHooks();

    TDM& m_dm;
    std::unique_ptr<master::MasterEditor> m_ownEditor;
    master::MasterEditor* m_editor = nullptr;
};

} // namespace partners
