#pragma once

// "Tétel kapcsolat szülő törzs": the parent items (rows of `tetel` whose
// status is below 0), which carry only names and a text code and group
// ordinary items through tetel.tetel_kapcsolat_szulo. A master-table editor
// with a filter panel and paging; the item windows pick from it.

#include <array>

#include "data/windows/master_form.h"

class TDM;
class QLineEdit;

namespace items {

// The filter panel of the parent items.
struct SzuloSzuro {
    QString nev, sor2, sor3, sor4, szovegesKod;
    bool ures() const { return nev.isEmpty() && sor2.isEmpty() && sor3.isEmpty() && sor4.isEmpty() && szovegesKod.isEmpty(); }
};

struct SzuloListaSql {
    QStringList lines;    // without the limit line
    QVariantList values;  // $1, $2, ... of the text searches
    bool SzuroAktiv = false;
};

// The list statement: the template, each set filter as a bound condition
// (prefix, or every word anywhere with `teljesKereses`), always only the
// parent items, and the order (a listed column, else the name).
SzuloListaSql buildSzuloLista(const SzuloSzuro& szuro, bool teljesKereses, const QString& sor2Oszlop,
                              const QString& rendezoMezo, int rendezesIrany);

class Ttetel_kapcsolat_szuloForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Ttetel_kapcsolat_szuloForm(TDM& dm, QWidget* parent = nullptr);

    static master::MasterProfile profile();

    // The pick the item windows use: the current parent in, the chosen one
    // out (empty: none). Its second line becomes the first filter.
    QString szuloValasztas(const QString& kod);

    SzuloSzuro szuro;
    QString Sor2Szuro;       // the second-line filter preset by the caller
    bool TeljesTetelInfo = true;
    bool SzuroAktiv = false;

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2_szuro = nullptr;
    QLineEdit* Edit_sor3_szuro = nullptr;
    QLineEdit* Edit_sor4_szuro = nullptr;
    QLineEdit* Edit_szoveges_kod = nullptr;
    QAction* szures_torles = nullptr;

protected:
    void FormShow() override;
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void szuroKi();
    void szuroFokusz(QLineEdit* e);
    TDM& m_dm;
    bool m_syncing = false;
    bool m_elsoNyitas = true;
};

} // namespace items
