#pragma once

// "ABEV (ANyK) nyomtatványok mezőértékei": the firm's values of the named
// fields of every form the form filler's field lists name. The forms are a
// master list (filter, paging, sort); the current form's values are edited
// in the value table under it and saved into the row.

#include "data/windows/master_form.h"

class TDM;

class QTableWidget;

namespace tax {

class Tabev_nyomtatvanyok_mezoiForm : public master::MasterForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Tabev_nyomtatvanyok_mezoiForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    QLineEdit* Edit_Nev = nullptr;            // "Nyomtatvány név:", begins with
    QTableWidget* ValueListEditor1 = nullptr; // "Mező neve" / "Mező értéke"
    QAction* Mezok_frissitese = nullptr;

    // Adds the forms and field names of the field lists, then reads the
    // list again.
    void Mezok_frissiteseExecute();
    // Saves the value table into the current form.
    void RogzitesExecute();
    int CurrentKod() const;
    // Positions the list on the form of that name; false when not listed.
    bool SelectForm(const QString& name);
    // The value table's lines "name=value".
    QStringList Values() const;
    bool valuesEdited() const { return m_edited; }

    // Closing with unsaved values asks first.
    void done(int result) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadValues();
    void loadIfMoved();
    void setEdited(bool edited);
    bool m_loading = false;
    bool m_edited = false;
    int m_loadedKod = -1;
};

} // namespace tax
