#pragma once

// "Nyomtatványok": the register of the user-defined printed forms on the
// master-table editor, with a form's pages and its variables below the list.
// The rules of the register (internal codes, a form started from the
// defaults, page numbers, the order of the variables) live in
// NyomtatvanyTorzs; this window only binds them. In pick mode it lists the
// forms in use of one kind (the letterheads apart) and returns the chosen
// one's key.

#include <QtWidgets/QFrame>

#include "data/windows/master_form.h"

class TDM;

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QListWidget;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace printing::forms {

// One page of a form in the "Oldalak" list: its number and remark, edited
// in place; the number turns red under the pointer. A double click on the
// tile (outside the two fields) asks for the page's text.
class OldalCsempe : public QFrame {
    Q_OBJECT
public:
    OldalCsempe(int lapKod, int lap, const QString& megjegyzes, QWidget* parent = nullptr);
    const int LapKod;
    QSpinBox* Lap = nullptr;
    QLineEdit* Megjegyzes = nullptr;

signals:
    void modositva(int lapKod, int lap, const QString& megjegyzes);
    void szovegSzerkesztes(int lapKod);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void jelol(bool piros);
    void kesz();
    int m_lap;
    QString m_megjegyzes;
};

class TNyomtatvanyEditForm : public master::MasterForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TNyomtatvanyEditForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    // Pick mode: set by the caller before showing, cleared at close.
    bool Valaszt = false;
    // The kind listed in pick mode: 0 the forms, 1 the letterheads.
    int FejlecSzuro = 0;
    // The chosen form's key as text (empty: none) and its name, code and flags.
    QString ValasztottKod;
    QVariantMap ValasztottAdatok;

    // Shows the window in pick mode, modally; the chosen form's key, 0 when
    // none was chosen.
    int Valasztas();

    // The current form's key; 0 when none (or one being inserted).
    int AktualisKod() const;

    // -- the window's parts ----------------------------------------------------------
    QAction* Teszt = nullptr;
    QLineEdit* Edit_Nev = nullptr;
    QLineEdit* Edit_Kod = nullptr;
    QLineEdit* Edit_Leiras = nullptr;
    QCheckBox* Check_Hasznalatban = nullptr;
    QCheckBox* Check_Fejlec = nullptr;
    QCheckBox* Check_FejlecKapcsolodik = nullptr;
    QCheckBox* Check_Alapertelmezett = nullptr;
    QCheckBox* Check_A5 = nullptr;
    QTabWidget* Lapok = nullptr;
    QListWidget* Oldalak = nullptr;       // one tile per page
    QToolButton* UjOldal = nullptr;
    QToolButton* OldalTorles = nullptr;
    QTableWidget* Mezok = nullptr;        // the variables by position
    QToolButton* UjMezo = nullptr;
    QToolButton* MezoTorles = nullptr;
    QToolButton* MezoFel = nullptr;
    QToolButton* MezoLe = nullptr;
    QToolButton* MezoRogzites = nullptr;  // posts the variable row being edited
    QToolButton* MezoMegse = nullptr;     // drops its changes

    // The actions behind the buttons (also for callers that drive them).
    void UjNyomtatvany();
    void OldalHozzaadas();
    void OldalTorlese();
    void MezoHozzaadas();
    void MezoTorlese();
    void MezoMozgatas(bool fel);
    void TesztNyomtatas();
    // The tile of the page with this key (nullptr when it is not listed).
    OldalCsempe* Csempe(int lapKod) const;
    // A page's number and remark as typed in its tile.
    void OldalModositas(int lapKod, int lap, const QString& megjegyzes);
    // The page's RTF text edited outside the program; a changed text is
    // written back.
    void OldalSzoveg(int lapKod);
    // The choices of the variable in `sor` in the memo editor.
    void Valaszthatok(int sor);
    // Writes the variable row being edited; false when it was refused (its
    // changes then stay for the user to mend or drop).
    bool MezoRogzit();
    void MezoElvet();
    // The row of the variable grid with changes not yet written; -1 when none.
    int ModositottMezo() const { return m_modositottSor; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kovet();
    void oldalakOlvasasa(int fejKod);
    void mezokOlvasasa(int fejKod, int kivalasztott = 0);
    void gombokAllapota();
    bool jog(master::Right right);
    QString formaNeve() const;
    void mezoValtozott(int sor);
    void ujraOldalak();
    int m_kovetett = -1;
    int m_modositottSor = -1;   // the variable row with unwritten changes
    int m_mezoFej = 0;          // the form whose variables the grid holds
    bool m_mezoToltes = false;  // the grid is being filled: no change to note
    int m_utolsoValasztott = 0;  // the form picked last: selected again
};

} // namespace printing::forms
