#pragma once

// "Képadatok": one picture of an item (name, caption, type, the picture and
// its thumbnail). Opened modally by the item window's "Képek" tab and by the
// item picker for a new picture or the selected one; the row is written
// only by Rögzítés.

#include <functional>

#include "data/windows/lumaro_form.h"

class TDM;

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace items {

// Whether the logged user holds the item right `op` ("i", "e", "d").
bool TetelJog(platform::db::Connection& conn, const char* op);

class TTetel_Kepek_DlgForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TTetel_Kepek_DlgForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // Set by the caller before showing: the picture (0: a new one), the item
    // a new picture belongs to, and whether it may be changed.
    int KepKod = 0;
    int TetelKod = 0;
    bool Szerkesztheto = true;

    // Sets the three and shows the dialog modally.
    int Megnyitas(int kepKod, int tetelKod, bool szerkesztheto);

    // -- rules -------------------------------------------------------------------
    // Reads the row (a new one is started on the item when KepKod is 0) and
    // sets the controls' states.
    void KepekNyitas();
    // Loads a picture file: shrunk when over the size limit and shrinking is
    // on, refused with "Túl nagy fájl hiba..." when still over it; the
    // thumbnail made from it. False when nothing was loaded. A file that is
    // no JPEG picture is refused and changes nothing.
    bool KepBetoltes(const QString& path);
    // Writes the stored picture unchanged into `path`.
    bool KepMentes(const QString& path);
    // Clears the picture and its thumbnail.
    void KepTorles();
    // Posts the row; true when the dialog may close.
    bool RogzitesExecute();
    // Cancels the pending change.
    void VisszavonasExecute();

    // Asked for the file to load or save into (tests answer it); empty:
    // cancelled. By default the file dialogs.
    std::function<QString()> BetoltendoFajl;
    std::function<QString()> MentendoFajl;

    TZQuery* Tetel_KepekZQuery = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QLineEdit* DBEdit_leiras = nullptr;
    QComboBox* DBComboBox_tipus = nullptr;
    QLabel* Kep = nullptr;
    QScrollArea* KepPanel = nullptr;
    QCheckBox* KerethezIgazitas = nullptr;
    QAction* KEP_BETOLTES = nullptr;
    QAction* KEP_MENTES = nullptr;
    QAction* KEP_TORLES = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    void done(int result) override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void showPicture();
    void allapot();
    void requireRight(const char* op) const;
    bool szerkesztes() const;

    platform::db::Connection* m_conn;
    QString m_naplo;
};

} // namespace items
