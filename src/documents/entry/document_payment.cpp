// Immediate payment of a saved document and the steps after its commit.

#include "documents/entry/document_save.h"
#include "documents/entry/document_session.h"

namespace documents::entry {

void DocumentSession::AzonnaliFizetesDontes(SaveRun& run) { run.azonnalFizetve = false; }

void DocumentSession::PenzugyiKapcsolatok(SaveRun&) {}

void DocumentSession::RogzitesUtaniLepesek(SaveRun&, const TBizonylat&) {}

} // namespace documents::entry
