#pragma once

// "ABEV (ANyK) nyomtatványok mezőértékei": the firm's values of the named
// fields of every form the form filler's field lists name.

#include "data/windows/lumaro_form.h"

class QLineEdit;
class QListWidget;
class QTableWidget;

namespace tax {

class Tabev_nyomtatvanyok_mezoiForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tabev_nyomtatvanyok_mezoiForm(QWidget* parent = nullptr);

    QLineEdit* Edit_Nev = nullptr;          // "Nyomtatvány név:", begins with
    QListWidget* DBGridMAIN = nullptr;      // the forms, by name
    QTableWidget* ValueListEditor1 = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Mezok_frissitese = nullptr;
    QAction* Torles = nullptr;

    // Reads the forms again (the filter), keeping the current one.
    void FrissitExecute();
    // Adds the forms and field names of the field lists.
    void Mezok_frissiteseExecute();
    // Saves the value table into the current form.
    void RogzitesExecute();
    // Deletes the current form after the question (a superuser's right).
    void TorlesExecute();
    int CurrentKod() const;
    bool SelectForm(const QString& name);
    // The value table's lines "name=value".
    QStringList Values() const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadValues();
    void setEdited(bool edited);
    bool m_loading = false;
};

} // namespace tax
