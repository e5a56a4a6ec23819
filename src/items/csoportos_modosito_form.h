#pragma once

// The three bulk item-change windows: one design (filters, a list preview, a
// start action with a stop) around TetelCsoportosModositas, which lists and
// writes; each window adds its new-value panel.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "data/tetel_csoportos_modositas.h"
#include "data/windows/lumaro_form.h"
#include "items/fajta_szuro_panel.h"

class QAction;
class QButtonGroup;
class QEvent;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace platform::db {
class Connection;
}

namespace items {

// The panel's parts the bulk item tools share.
// A titled group of exclusive choices, the first one chosen.
QButtonGroup* valasztok(QWidget* host, QLayout* into, const QString& cim, const QString& nev,
                        const QStringList& elemek, int oszlopok);
// The partner window in pick mode: every kind, the active ones; 0 when
// nothing was chosen.
int partnerValasztas(int kod);
// A read-only edit with a pick button beside it, as a row of `form`; the
// edit passes its keys to `figyelo`.
QLineEdit* valasztoSor(QWidget* host, QFormLayout* form, const QString& cim, const char* nev, QObject* figyelo,
                       QToolButton** gombKi);

// The filters of the bulk item tools, top to bottom: item type, on sale,
// permit, the list order, the typical supplier with its "aktív" box, the
// name lines (none without `nevSzurok`) and the categories.
struct TetelSzuroVezerlok {
    QButtonGroup* teteltipus = nullptr;
    QButtonGroup* akcios = nullptr;
    QButtonGroup* engkot = nullptr;
    QButtonGroup* sorrend = nullptr;
    QLineEdit* beszallito = nullptr;
    QToolButton* beszallitoGomb = nullptr;
    QCheckBox* beszallitoAktiv = nullptr;
    QLineEdit* nev = nullptr; // the name filters: null without them
    QLineEdit* sor2 = nullptr;
    QLineEdit* sor3 = nullptr;
    QLineEdit* sor4 = nullptr;
    FajtaSzuroPanel fajta;
};
struct TetelSzuroNevek {
    const char* beszallito;      // the supplier edit's object name
    const char* beszallitoAktiv; // its check box's
    QString sor2Cim, sor3Cim, sor4Cim;
    QString cimVeg;              // after a name line's label
    bool nevSzurok = true;
};
// Builds them into `col`; the edits pass their keys to `figyelo`.
TetelSzuroVezerlok tetelSzuroVezerlok(QWidget* host, QVBoxLayout* col, QObject* figyelo, const TetelSzuroNevek& n);
// The name of a category code, as the window reads it.
using FajtaNevOlvaso = std::function<QString(int)>;
// The six category names of `kodok` into their edits.
void tetelFajtaNevek(const TetelSzuroVezerlok& v, const std::array<int, 6>& kodok, const FajtaNevOlvaso& nev);
// The category picker on `kodok`, then the names shown and the category
// filter on (also when the picker was closed without a pick).
void tetelFajtaValasztas(const TetelSzuroVezerlok& v, std::array<int, 6>& kodok, const FajtaNevOlvaso& nev);
// Back to nothing chosen: no supplier, the empty categories with the
// category filter off, the first of every choice.
void tetelSzurokAlap(const TetelSzuroVezerlok& v, int& beszallitoKod, std::array<int, 6>& fajtaKod, const FajtaNevOlvaso& nev);
// The controls' filters, with the codes chosen behind them (the categories,
// the supplier) and the captions of the item's name lines 2 to 4.
CsoportosSzurok tetelSzurokOlvas(const TetelSzuroVezerlok& v, const std::array<int, 6>& fajtaKod, int beszallitoKod,
                                 const QStringList& sorCimek);
// The list orders by number: the name, then the name lines 2 to 4 under
// their captions (`sorCimek`).
QStringList tetelSorrendNevek(const QStringList& sorCimek);
// F2 in the supplier edit or in a category edit runs that pick; whether
// it was one of them.
bool tetelSzuroF2(const TetelSzuroVezerlok& v, QObject* watched, QEvent* event, const std::function<void()>& beszallito,
                  const std::function<void()>& fajta);
// The supplier picker on `kod`; a pick is shown, kept in `kod` and turns the
// supplier filter on.
void tetelBeszallitoValasztas(TDM& dm, const TetelSzuroVezerlok& v, int& kod);

// The bottom row of the bulk item tools' windows: "Lista előnézet", the
// start action, "Megszakítás" (off until a run), "Segítség" (F1, the help
// page) and "Kilépés", each with a button that follows its enabled state.
// `ujAkcio` is the window's own maker of a named action.
struct TetelFutasAkciok {
    QAction*& nyomtatas;
    QAction*& inditas;
    QAction*& megszakitas;
    QAction*& segitseg;
    QAction*& kilepes;
};
struct TetelFutasSor {
    QString inditasCim;
    int sugoOldal = 0;
    std::function<void()> elonezet, inditas, megszakitas, kilepes;
};
QHBoxLayout* tetelFutasSor(QWidget* host, const std::function<void(QAction*&, const char*, const QString&)>& ujAkcio,
                           const TetelFutasAkciok& a, const TetelFutasSor& s);

class SzurtLista;
struct SzurtListaOszlop;

// The bulk item tools' printed list on `conn`: the window's `name`, the
// `cim` as its title, a one-line statement, the window's `oszlopok`, then
// the item's name lines 2-4 (`sorCimek`) as columns 6, 7 and 8.
std::unique_ptr<SzurtLista> tetelSzurtLista(platform::db::Connection& conn, const QString& name, const QString& cim,
                                            std::vector<SzurtListaOszlop> oszlopok, const QStringList& sorCimek);
// The bulk item tools' window frame: the window's own panel on top
// (`sajatPanel`) and below it the scrolled `host` with its column `col`.
struct TetelAblakVaz {
    QVBoxLayout* outer;
    QVBoxLayout* sajatPanel;
    QWidget* host;
    QVBoxLayout* col;
};
TetelAblakVaz tetelAblakVaz(QWidget* w);

// The bulk item tools' list preview (under the wait cursor): `lista` emptied,
// filled with `sql` and its `params`, the subtitle and the filter parts,
// opened, the item count shown in the summary ("Tételek száma: n"; its label
// is added to the report once, `dbCimke` remembers it) and printed as report
// `riport`.
struct TetelElonezet {
    QString sql;
    QVariantList params;
    QString alcim;
    QStringList szurok;
    int riport = 0;
};
void tetelListaElonezet(SzurtLista& lista, const TetelElonezet& e, bool& dbCimke);

class TCsoportosModositoForm : public LumaroForm {
    Q_OBJECT
public:
    ~TCsoportosModositoForm() override;

    TetelCsoportosModositas& szolgaltatas() { return m_svc; }
    // The filters and the new value as the controls hold them, copied into
    // the service.
    void vezerlokbol();
    SzurtLista& lista() { return *m_lista; }

    // "Lista előnézet"; the start action; "Megszakítás".
    void Elonezet_();
    void Inditas_();
    void Megszakitas_();

    void BeszallitoSzuroValasztas();
    void FajtaValasztas();

    // Window state.
    std::array<int, 6> FajtaSzuroKod{};
    int BeszallitoSzuroKod = 0;
    bool Leallitas = false;

    TetelSzuroVezerlok Szurok;
    QCheckBox* CheckBox_beszallito = nullptr; // Szurok.beszallitoAktiv

    QAction* Nyomtatas = nullptr;
    QAction* Inditas = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    TCsoportosModositoForm(TDM& dm, CsoportosValtozat valtozat, const QString& name, const QString& inditasCim,
                           int sugoOldal, QWidget* parent);
    TDM& m_dm;
    // The new-value panel's place (top of the window).
    QVBoxLayout* ujErtekPanel() { return m_ujPanel; }
    // The window's part of the filters and the new value.
    virtual void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const = 0;
    // Controls locked while a run goes, besides the common ones.
    virtual QList<QWidget*> zarolandok() const { return {}; }
    void befejez();
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QWidget*> m_zarolt;

private:

    TetelCsoportosModositas m_svc;
    std::unique_ptr<SzurtLista> m_lista;
    QVBoxLayout* m_ujPanel = nullptr;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    bool m_dbCimke = false; // the summary's count label is on the report
};

class Takcio_jel_feltoltoForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Takcio_jel_feltoltoForm(TDM& dm, QWidget* parent = nullptr);
    QCheckBox* CheckBox_akcios = nullptr;

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
};

class Tvtsz_feltoltoForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Tvtsz_feltoltoForm(TDM& dm, QWidget* parent = nullptr);
    QLineEdit* Edit_kod = nullptr;
    QCheckBox* CheckBox_csak_ures = nullptr;

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
};

class Tbeszallito_csoportos_modositasaForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Tbeszallito_csoportos_modositasaForm(TDM& dm, QWidget* parent = nullptr);
    int CelBeszallitoKod = 0;
    QLineEdit* Edit_cel_beszallito = nullptr;
    void CelBeszallitoValasztas();

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
    QList<QWidget*> zarolandok() const override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_celGomb = nullptr;
};

} // namespace items
