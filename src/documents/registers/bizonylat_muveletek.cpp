/*
 * Carries out the print, cheque, item and export operations on the document selected in the main
 * documents window. Each function takes its input from the FoBizonylatKornyezet it is given and
 * fills a request for the print dispatcher or another window, so the operations share no state
 * apart from the one cheque window that is kept between calls.
 */
#include "documents/registers/bizonylat_muveletek.h"

#include <QtCore/QPointer>

#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "data/windows/master_editor.h"
#include "documents/registers/rules/fo_bizonylatok_lista.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "items/tetel_pick.h"
#include "platform/ui/dialog_service.h"
#include "printing/window/csekk_nyomtatas_form.h"

namespace documents::registers {

namespace Fajta = ::kinds::Fajta;

// ---------------------------------------------------------------- printing

using IniFunct::PrintKind;
using IniFunct::PrintRole;

void FobizonylatNezet(FoBizonylatKornyezet& env)
{
    // The goods receipt kind KomissioBevet is previewed with the picking role, every other kind as
    // a plain document.
    IniFunct::PrintBizonylat({.kod = env.kod,
                              .kind = PrintKind::Preview,
                              .role = env.Fajta == Fajta::KomissioBevet ? PrintRole::Picking : PrintRole::Document});
}

void RaktarbizonylatNezet(FoBizonylatKornyezet& env)
{
    if (env.kod == 0) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintBizonylat({.kod = env.kod, .kind = PrintKind::Preview, .role = PrintRole::StockMovement});
}

void KomissioNezet(FoBizonylatKornyezet& env)
{
    IniFunct::PrintBizonylat({.kod = env.kod, .kind = PrintKind::Preview, .role = PrintRole::Picking});
}

void UjraNyomtatas(FoBizonylatKornyezet& env)
{
    // Only the code is given; the kind and role of printing keep the request's defaults.
    IniFunct::PrintBizonylat({.kod = env.kod});
}

void SzamlaCsoportosNyomtatasa(FoBizonylatKornyezet& env)
{
    if (!platform::ui::confirm(QStringLiteral("A jelenleg listázott bizonylatok mindegyike nyomtatásra kerüljön?")))
        return;
    // The list is read only after the user has agreed. Without a list callback it is empty and
    // nothing is printed.
    const QList<int> kodok = env.listaKodok ? env.listaKodok() : QList<int>{};
    for (int kod : kodok) IniFunct::PrintBizonylat({.kod = kod, .group = true});
}

// ---------------------------------------------------------------- cheque, item

void Csekk_print(FoBizonylatKornyezet& env)
{
    if (env.kod == 0) return;
    // One window for the program's run, as the other windows are made.
    static QPointer<printing::TCsekkNyomtatasForm> ablak;
    // QPointer turns null if the window is deleted elsewhere, in which case a new one is made
    // instead of using a dangling pointer.
    if (!ablak) ablak = new printing::TCsekkNyomtatasForm(*env.dm, nullptr);
    // The code is set on every call, before show, since the reused window still holds the previous
    // document's code.
    ablak->BizonylatKod = env.kod;
    ablak->setWindowModality(Qt::ApplicationModal);
    ablak->show();
}

void Tetel_torzs(FoBizonylatKornyezet& env)
{
    const QVariant kod = env.tetel ? env.tetel(QStringLiteral("tetel_kod")) : QVariant();
    // No selected line, or a line without an item code, gives an invalid or null value, and there
    // is nothing to look up.
    if (!kod.isValid() || kod.isNull()) return;
    const QString nev = tetelNev(*env.dm, kod.toInt());
    items::TetelPickKeres keres;
    keres.KeresettKod = kod.toInt();
    keres.NevSzuro = nev;
    items::TetelValaszto::pick(keres);
}

// ---------------------------------------------------------------- export

void Export(FoBizonylatKornyezet& env)
{
    if (env.kod == 0) return;
    // The lines of the selected document, as the line grid reads them.
    master::ExportRequest r;
    r.title = QStringLiteral("Export");
    // The export request takes the statement line by line; blank lines are dropped. The
    // statement's parameter is bound by the name "kod" below.
    for (const QString& l : FoBizonylatTetelSql().split(u'\n'))
        if (!l.trimmed().isEmpty()) r.sqlLines << l;
    r.params.insert(QStringLiteral("kod"), qlonglong(env.kod));
    master::runExport(r);
}

} // namespace documents::registers
