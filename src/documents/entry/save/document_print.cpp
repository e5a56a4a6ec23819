// Finishing a document: save, save and print, the print after a save and the
// preview of an unsaved document.

#include <QtCore/QScopeGuard>

#include "data/cash_service.h"
#include "data/print_support.h"
#include "data/ini_funct_print.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

// The save behind both save actions: they are unusable while it runs and
// usable again afterwards whatever happened.
bool mentesAkcio(DocumentSession& s, bool nyomtat)
{
    s.UtolsoBizonylat = TBizonylat{};
    TBizonylat b;
    bool ok = false;
    {
        const QString rogzites = QStringLiteral("Rogzites");
        const QString nyomtatas = QStringLiteral("Nyomtatas");
        s.setActionEnabled(rogzites, false);
        s.setActionEnabled(nyomtatas, false);
        auto ujra = qScopeGuard([&] {
            s.setActionEnabled(rogzites, true);
            s.setActionEnabled(nyomtatas, true);
        });
        try {
            ok = s.Ellenorzes_es_Rogzites(0, true, b) && b.kod != 0;
        } catch (...) {
            ujra.dismiss();
            s.setActionEnabled(rogzites, true);
            s.setActionEnabled(nyomtatas, true);
            emit s.rogzitesLefutott(false);
            throw;
        }
        if (ok) {
            s.UtolsoBizonylat = b;
            s.UtolsoFejKod = b.kod;
        }
        if (nyomtat) s.Utolso_bizonylat_es_penztarbiz_nyomtatas(b);
    }
    emit s.rogzitesLefutott(ok);
    // A document filled from outside is done once it is saved; a refused one
    // stays on screen for the user to mend.
    if (ok && s.KulsoFeltoltes) emit s.bezarasKerese();
    return ok;
}

} // namespace

int DocumentSession::nyomtatasiMod(int kind)
{
    return static_cast<int>(printRole(kind));
}

bool DocumentSession::RogzitesExecute() { return mentesAkcio(*this, false); }

bool DocumentSession::NyomtatasExecute() { return mentesAkcio(*this, true); }

void DocumentSession::Utolso_bizonylat_es_penztarbiz_nyomtatas(const TBizonylat& Bizonylat)
{
    // A refused or rolled-back save printed nothing and booked no voucher.
    if (Bizonylat.kod == 0) return;
    const PrintRole role = printRole(Bizonylat.bizonylat_fajta);
    IniFunct::PrintBizonylat({.kod = Bizonylat.kod, .role = role});
    if (Bizonylat.bizonylat_fajta == Fajta::ProjektSzallito
        && platform::ui::confirm(QStringLiteral("Nyomtat még egy példányt az Átadási jegyzékből?"),
                                 platform::ui::dialogCaption()))
        IniFunct::PrintBizonylat({.kod = Bizonylat.kod, .role = role});
    dmcash::Print_PenztarbizonylatRogzitve(m_dm, m_writer.UtolsoPenztarIrany, m_writer.UtolsoPenztarBizonylatszam);
}

void DocumentSession::PrevExecute()
{
    const QString prev = QStringLiteral("Prev");
    setActionEnabled(prev, false);
    auto ujra = qScopeGuard([&] { setActionEnabled(prev, true); });
    TBizonylat b;
    Ellenorzes_es_Rogzites(1, true, b);
    // Without a printer the draft is erased here, as a printer would.
    if (b.kod != 0
        && !IniFunct::PrintBizonylat({.kod = b.kod,
                                      .kind = IniFunct::PrintKind::Preview,
                                      .role = printRole(b.bizonylat_fajta),
                                      .draft = true}))
        printSupportOf(m_dm).ErasePrev(b.kod);
}

} // namespace documents::entry
