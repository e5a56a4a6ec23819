#pragma once

// "Több nyelvű adatlap": one record of a caller's dataset with an edit per
// language of `lang_key`, so that a master table's names (or clauses, notes)
// are typed in every language side by side. The caller sets the record, the
// field prefix and the title, and shows it modally.

#include <array>
#include <functional>

#include "data/windows/lumaro_form.h"

class QAction;
class QLabel;
class QLineEdit;

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db
namespace platform::ui {
class FieldBinder;
}

class TTobbNyelvuAdatlapForm : public LumaroForm {
    Q_OBJECT
public:
    TTobbNyelvuAdatlapForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Set by the caller before showing the sheet.
    platform::db::Dataset* DataSource = nullptr;
    QString OszlopElotag; // empty for names; "zaradek_", "megjegyzes_", "leiras_"
    QString AblakCim;
    // How the caller stores or gives up its record (unset: the dataset's own
    // post and cancel).
    std::function<void()> rogzit;
    std::function<void()> visszavon;

    QLabel* Label_cim = nullptr;
    std::array<QLabel*, 5> LabelForField{};
    std::array<QLineEdit*, 5> DataField{};
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;

    void RogzitesExecute();
    void VisszavonasExecute();

    // The sheet on the current record of `record`: its fields named by
    // `elotag`, under the title `cim`, stored and given up through `rogzit`
    // and `visszavon` (unset: the dataset's own post and cancel); shown
    // modally.
    static void Megnyit(TDM& dm, platform::db::Connection& conn, QWidget* parent, platform::db::Dataset& record,
                        const QString& elotag, const QString& cim, std::function<void()> rogzit = {},
                        std::function<void()> visszavon = {});

protected:
    void FormShow() override;

private:
    platform::db::Connection& m_conn;
    std::array<platform::ui::FieldBinder*, 5> m_binders{};
};
