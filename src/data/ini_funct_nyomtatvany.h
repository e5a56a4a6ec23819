#pragma once

// Printing a user-defined form (a letter or form kept as RTF) for a partner:
// choose the form, have its variables typed, fill it and preview it. The
// three windows the sequence shows belong to the forms' own module; it
// reaches them through NyomtatvanyAblakok, which the shell wires into the
// program's services (tests put their own in place).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace IniFunct {

// What the RTF print window is handed for one print.
struct NyomtatvanyElonezet {
    int partnerKod = 0;
    int nyomtatvanyKod = 0;
    QDateTime datum;          // the event's date: the server's moment
    QString megjegyzes;       // the form's name
    QStringList esemenyMemo;  // "description: value" of each described print variable
};

class NyomtatvanyAblakok {
public:
    virtual ~NyomtatvanyAblakok() = default;
    // The forms window in pick mode, shown modally: the chosen form's key, 0
    // when none was chosen.
    virtual int Valaszt() = 0;
    // The variable window of the form for the partner, shown modally; it
    // stores what is typed by TDM::SetPrintVariable. True when confirmed.
    virtual bool Valtozok(int nyomtatvanyKod, int partnerKod) = 0;
    // The RTF print window: builds the pages (merged by TDM::ChangeFields)
    // and is shown modally.
    virtual void Elonezet(const NyomtatvanyElonezet& adatok) = 0;
};

// The whole print: with form key 0 the user picks the form first (nothing
// happens when none is picked); the print variables are emptied before the
// variable window, and the print window comes only when that is confirmed.
// Without the windows in the services, the notice that this version lacks
// them.
void PrintNyomtatvany(TDM& dm, int partnerKod, int nyomtatvanyKod);

} // namespace IniFunct
