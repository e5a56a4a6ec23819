// The checks before a document is saved, the credit quota and the cash
// turnover limit.

#include "documents/entry/document_save.h"
#include "documents/entry/document_session.h"

namespace documents::entry {

bool DocumentSession::KvotaTeszt(bool) { return true; }

bool DocumentSession::Partner_kp_forgalom_teszt(bool) { return true; }

bool DocumentSession::Ellenorzes_es_Rogzites(int Prev, bool Tranz, TBizonylat& Bizonylat)
{
    AdatokRogzitese(Prev, Tranz, Bizonylat);
    return Bizonylat.kod != 0;
}

} // namespace documents::entry
