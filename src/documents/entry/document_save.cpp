// The document writer: the header, the numbers and the transaction.

#include "documents/entry/document_save.h"
#include "documents/entry/document_session.h"

namespace documents::entry {

void DocumentSession::AdatokRogzitese(int, bool, TBizonylat& Bizonylat)
{
    Bizonylat = TBizonylat{};
}

} // namespace documents::entry
