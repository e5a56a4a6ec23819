#pragma once

// Moving a saved project-consumption delivery note to another project (and
// partner). The rules live in ProjektCsere, which runs without the window;
// the window (Tprojekt_csereForm) only binds. The document is rebuilt in a
// document-entry session of its own with the new project and partner, its
// lines completed again from their items for that partner, and written back
// over the stored rows in one transaction: it keeps its key and number.

#include <functional>

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

class ProjektCsere {
public:
    explicit ProjektCsere(TDM& dm);

    // -- inputs, set by the opener
    int BizKod = 0;
    int BizFajta = 13;

    // -- working state
    int UjProjekt = 0;
    int UjPartner = 0;
    bool Szamlazott = false;

    // What the window shows.
    enum class Szin { Normal, Sarga, Piros };
    QString projektSzoveg;
    Szin projektSzin = Szin::Normal;
    QString partnerNev;
    QString bizonylatszam() const;

    bool visszavonasEngedelyezett() const;
    bool rogzitesEngedelyezett() const;
    bool kilepesEngedelyezett() const { return !visszavonasEngedelyezett(); }

    TZQuery FejZQuery;
    TZQuery TetelZQuery;

    void FormShow();
    // The pickers (the project ones of UjPartner; the partner's customers).
    void SpeedButton_projektClick();
    void SpeedButton1Click();
    void VisszavonasExecute();
    // Saves the move; true when written (the window then closes).
    bool rogzitesExecute();
    void RefreshProjekt();

    // Whether a document-entry window is open on screen (the save is
    // refused then); unset: any visible document-entry window.
    std::function<bool()> rogzitoAblakNyitva;
    // The progress window.
    std::function<void(const QString& heading, int maximum)> folyamatMutat;
    std::function<void(int position)> folyamatLepes;
    std::function<void()> folyamatRejt;

private:
    int taroltProjekt();
    int taroltPartner();
    void nyitas();
    void partnerNevFrissit();

    TDM& m_dm;
};

// The window "Projekt hovatartozás cseréje".
class Tprojekt_csereForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Tprojekt_csereForm(TDM& dm, QWidget* parent = nullptr);

    ProjektCsere& csere() { return m_c; }
    QAction* action(const QString& name) const;

    QLineEdit* Edit_projekt_kod = nullptr;
    QLineEdit* DBEdit_bizszam = nullptr;
    QLineEdit* Edit_partner_nev = nullptr;
    QToolButton* SpeedButton_projekt = nullptr;
    QToolButton* SpeedButton1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void megjelenit();

    ProjektCsere m_c;
    QAction* m_rogzites = nullptr;
    QAction* m_visszavonas = nullptr;
    QAction* m_kilepes = nullptr;
    QAction* m_segitseg = nullptr;
    bool m_mentes = false;
};

} // namespace documents::registers
