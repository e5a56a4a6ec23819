#pragma once

// What the partner window's actions open: windows of other parts of the
// program, reached through hooks the shell wires when those windows exist
// (tests wire their own). An unwired hook keeps its entry and shows the
// shared notice. Every entry is a road into its window, so the window's menu
// item decides: a hidden item refuses with the program's no-right message.

#include <functional>
#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "partners/rules/partner_data.h"

class TDM;

namespace partners {

// The main documents window opened on one partner's documents of a kind.
struct FoBizonylatNyitas {
    int fajta = 0;
    QDate tol, ig;  // the current month
    int ev = 0;
    int partnerKod = 0;
    QString partnerNev;
};

// The form letter the user chose (kod 0: none).
struct KorlevelValasztas {
    int kod = 0;
    QString nev;
    QString leiras;
};

// One form letter printed for a partner.
struct KorlevelNyomat {
    bool elfogadva = false;  // the printer took the job
    QStringList cimzett;     // the postal address block as printed
    QByteArray level;        // the letter's RTF text
    QString hiba;            // why it was not printed
};

// Where a form-letter run shows how far it has got, and whether the user
// has stopped it. The run asks only between two letters: a letter once
// begun is printed and recorded whole.
class KorlevelHaladas {
public:
    virtual ~KorlevelHaladas() = default;
    // Before the first letter: how many the run prints.
    virtual void kezdes(int osszes) = 0;
    // Before the letter `sorszam` (from 1) to the partner.
    virtual void level(int sorszam, const QString& partnerNev) = 0;
    // Whether the user has asked to stop.
    virtual bool megszakitva() = 0;
    // After the last letter, or the stop.
    virtual void vege() = 0;
};

// The shared progress window with its "Megszakítás" button.
std::unique_ptr<KorlevelHaladas> korlevelHaladasAblak();

struct PartnerAblakok {
    using Open = std::function<void(int partnerKod)>;
    // The partner list report, with the window's filters.
    std::function<void(const PartnerFilter& szuro)> partnerLista;
    Open esemenyNaplo;
    Open szerzodesek;
    Open projektek;       // pick mode, the partner filter fixed
    Open kapcsoltFajlok;
    Open foglalasok;      // the item filter emptied
    Open egyediLevel;
    // Whether the main documents window is on screen now.
    std::function<bool()> foBizonylatokNyitva;
    std::function<void(const FoBizonylatNyitas&)> foBizonylatok;
    std::function<KorlevelValasztas()> korlevelValaszt;
    // Prints the letter for the partner at once: whether the printer took
    // the job, the printed addressee lines and the letter's text.
    std::function<KorlevelNyomat(int partnerKod, int levelKod)> korlevelNyomtat;
    // The progress of a form-letter run (unset: the shared progress window).
    std::function<std::unique_ptr<KorlevelHaladas>()> korlevelHaladas;
    // The envelope layout chosen (0: none), and its print for a partner.
    std::function<int()> boritekValaszt;
    std::function<void(int boritekKod, int partnerKod)> boritekNyomtat;
    // The spreadsheet import onto the partner list.
    std::function<void()> import;
    // The mailing-list subscriptions of a partner's contact.
    std::function<void(int partnerKod, int emailKod, const QString& fejlec)> emailtar;

    // The menu item standing for each hook's window, by the hook's name
    // ("esemenyNaplo", ...; the documents window by "foBizonylatok/<kind>").
    // A hook without an item needs no menu right.
    QHash<QString, QString> menuPontok;
};

// The one set of the run.
PartnerAblakok& partnerAblakok();

// The partners a form-letter or envelope run prints for, in order: the
// cursor's partner first unless it is among the selected, then the selected
// in list order.
QList<int> korlevelSorrend(int cursor, const QList<int>& selected);

// The rules of the partner window's actions, without the window.
class PartnerMuveletek {
public:
    explicit PartnerMuveletek(TDM& dm) : m_dm(dm) {}

    // Whether the user may open the hook's window (its menu item is shown);
    // tells the user when not.
    bool szabad(const QString& hook);

    void partnerLista(const PartnerFilter& szuro);
    void megnyit(const QString& hook, const PartnerAblakok::Open& ablak, int partnerKod);
    // The documents of a kind: refused while the documents window is on
    // screen; `ma` gives the month and the year.
    void foBizonylatok(int fajta, int partnerKod, const QDate& ma);
    // The form letter for each partner of the run; an event is recorded for
    // each partner whose letter the printer took. A refused print stops the
    // run and names the partners left without a letter. The run shows its
    // progress and may be stopped between two letters (then it says how far
    // it got). The letters printed.
    int korlevel(int cursor, const QList<int>& selected);
    // The envelopes; the envelopes printed.
    int boritek(int cursor, const QList<int>& selected);
    // For superusers only.
    void import();
    void emailtar(int partnerKod, int emailKod, const QString& partnerNev, const QString& kapcsolatNev);

private:
    TDM& m_dm;
};

} // namespace partners
